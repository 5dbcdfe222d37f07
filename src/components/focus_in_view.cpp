/*
 * Two chained connections do the work: one follows the flickable into whichever window holds it,
 * the other hears that window's focus changes and scrolls.
 */
#include "focus_in_view.h"

#include <QQuickWindow>

void FocusInView::setFlickable(QQuickItem* flickable) {
    if (m_flickable == flickable)
        return;
    disconnect(m_windowWatch);
    m_flickable = flickable;
    if (flickable) {
        m_windowWatch = connect(flickable, &QQuickItem::windowChanged, this, &FocusInView::follow);
        // windowChanged reports later moves only, so a window already there is hooked up here.
        follow(flickable->window());
    }
    emit flickableChanged();
}

void FocusInView::follow(QQuickWindow* window) {
    disconnect(m_focusWatch);
    if (window)
        m_focusWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::reveal);
}

// With a view of 100 at 0 and a target from 150 to 180, y becomes 180 + 16 - 100 = 96; a content
// height of 190 then caps it at 90.
qreal FocusInView::revealing(const QRectF& target, qreal contentY, qreal viewHeight, qreal contentHeight) {
    qreal y = contentY;
    if (target.bottom() + margin > y + viewHeight)
        y = target.bottom() + margin - viewHeight;
    // Tested last, so a target taller than the view shows its top.
    if (target.top() - margin < y)
        y = target.top() - margin;
    return qBound(0.0, y, qMax(0.0, contentHeight - viewHeight));
}

void FocusInView::reveal() {
    if (!m_flickable || !m_flickable->window())
        return;
    QQuickItem* focused = m_flickable->window()->activeFocusItem();
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!focused || !content || !content->isAncestorOf(focused))
        return;
    const QRectF target = focused->mapRectToItem(content, QRectF(0, 0, focused->width(), focused->height()));
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal shown =
        revealing(target, contentY, m_flickable->height(), m_flickable->property("contentHeight").toReal());
    if (shown != contentY)
        m_flickable->setProperty("contentY", shown);
}
