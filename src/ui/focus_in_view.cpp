/*
 * Follows the keyboard focus and scrolls the flickable to it. The chain has two links: the
 * flickable's window is watched, and then the focus item of that window, so moving to another
 * window keeps working. Each focus change reaches reveal(), which measures the item in content
 * coordinates and lets revealing() compute the new position. The flickable is read and moved
 * through property names, without its C++ class.
 */
#include "focus_in_view.h"

#include <QQuickWindow>

void FocusInView::setFlickable(QQuickItem* flickable) {
    if (m_flickable == flickable)
        return;
    // Otherwise the previous flickable, on changing windows, would still redirect the focus watch.
    disconnect(m_windowWatch);
    m_flickable = flickable;
    if (flickable) {
        m_windowWatch = connect(flickable, &QQuickItem::windowChanged, this, &FocusInView::follow);
        // windowChanged reports only later changes, so the present window, possibly null, is taken
        // here.
        follow(flickable->window());
    }
    emit flickableChanged();
}

void FocusInView::follow(QQuickWindow* window) {
    disconnect(m_focusWatch);
    if (window)
        m_focusWatch =
            connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::revealFocus);
}

// With a view of 400 at position 0 over content of 1000, a target from 500 to 540 gives 540 + 16 -
// 400 = 156, within the bounds of 0 and 600.
qreal FocusInView::revealing(const QRectF& target, qreal contentY, qreal viewHeight, const Extent& extent) {
    qreal y = contentY;
    if (target.bottom() + margin > y + viewHeight)
        y = target.bottom() + margin - viewHeight;
    // Tested second so that the top wins when both edges cannot fit. With 40 covered and the view
    // at 80, a target top at 100 gives 100 - 16 - 40 = 44.
    if (target.top() - margin < y + extent.covered)
        y = target.top() - margin - extent.covered;
    if (y == contentY)
        return contentY;
    // Where the view stands is a valid place, whatever a list's header does to its extent.
    const qreal lowest = qMin(extent.top, contentY);
    // Content shorter than the view has no room to scroll: 300 in a view of 400 counts as 0, not
    // -100, which keeps the upper bound from falling below the lower one.
    const qreal highest = qMax(extent.top + qMax(0.0, extent.height - viewHeight), contentY);
    return qBound(lowest, y, highest);
}

namespace {
// A list view's header that stays over its rows rather than scrolling away with them.
qreal overlayHeaderHeight(const QQuickItem& flickable) {
    // A flickable without these properties yields a null header and so a height of 0.
    const auto* header = flickable.property("headerItem").value<QQuickItem*>();
    const QVariant positioning = flickable.property("headerPositioning");
    // ListView.InlineHeader is 0.
    return header && positioning.isValid() && positioning.toInt() != 0 ? header->height() : 0.0;
}

FocusInView::Extent extentOf(const QQuickItem& flickable) {
    return {flickable.property("originY").toReal(), flickable.property("contentHeight").toReal(),
            overlayHeaderHeight(flickable)};
}
} // namespace

void FocusInView::revealFocus() {
    if (m_flickable && m_flickable->window())
        reveal(m_flickable->window()->activeFocusItem());
}

void FocusInView::reveal(QQuickItem* first, QQuickItem* last) {
    if (!m_flickable || !first)
        return;
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(first))
        return;
    // A message shown since the last frame has moved what follows it only once its layouts are polished.
    for (QQuickItem* item : {first, last}) {
        // Polished from the outermost parent inwards, since a parent's layout places the items
        // inside it. A null `last` gives an empty chain.
        QList<QQuickItem*> chain;
        for (QQuickItem* step = item; step && step != content; step = step->parentItem())
            chain.prepend(step);
        for (QQuickItem* step : std::as_const(chain))
            step->ensurePolished();
    }
    const auto area = [content](QQuickItem* item) {
        return item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    };
    QRectF target = area(first);
    if (last && last->isVisible() && content->isAncestorOf(last))
        target = target.united(area(last));
    // Both margins count: in a view of 200, a field of 40 that reaches 180 with its message needs
    // 212, so the target is cut back to the field's 40.
    const qreal viewHeight = m_flickable->height();
    // Too tall to show whole: its top.
    if (target.height() + 2 * margin > viewHeight)
        target.setHeight(area(first).height());
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal shown = revealing(target, contentY, viewHeight, extentOf(*m_flickable));
    if (shown != contentY)
        m_flickable->setProperty("contentY", shown);
}
