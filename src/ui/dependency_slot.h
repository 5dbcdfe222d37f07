#pragma once

#include <QObject>
#include <QPointer>

// Points one of `owner`'s required dependencies at `next`: the previous object's connections to
// `owner` go, and `follow(next)` makes the new ones. False, with nothing changed, when `next` is the
// dependency already: the caller then has nothing to recompute or announce.
template <typename T, typename Follow>
bool replaceDependency(QObject* owner, QPointer<T>& slot, T* next, Follow follow) {
    if (slot == next)
        return false;
    if (slot)
        slot->disconnect(owner);
    slot = next;
    if (next)
        follow(next);
    return true;
}
