#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

// What a keyboard user meets when pressing Tab: the controls that take the focus, in the order they
// take it, as they are seen on screen and by a screen reader.
namespace FocusChain {

// One control that took the focus, as it was at that moment.
struct Stop {
    QQuickItem* item = nullptr;
    QString objectName;
    // The name a screen reader reads for it.
    QString name;
    // Where it lies on its page as if nothing were scrolled, so that items keep their place in
    // reading order while scroll views move to show the focus.
    QRectF pageRect;
    // Why it could not be seen (no size, outside the window or its scroll view, transparent,
    // hidden); empty when it could.
    QString hidden;
    bool showsRing = false;
};

// Presses `key` (Tab or Backtab) until the focus comes back to a control it already visited; the
// stops of that cycle, from the first one visited twice. Empty when the focus never cycles within
// `limit` presses or rests on nothing.
QList<Stop> cycle(QQuickWindow* window, Qt::Key key, int limit = 60);

// The cycle turned to start at the stop that comes first in reading order.
QList<Stop> fromFirstInReadingOrder(QList<Stop> cycle);

// Reading order: top to bottom, then left to right; two items whose vertical middles lie within
// each other's height share a row.
bool readsBefore(const QRectF& first, const QRectF& second);

// True while the item, or something it draws, shows its keyboard focus ring.
bool showsFocusRing(const QQuickItem* item);

} // namespace FocusChain
