/*
 * Keeps an event filter on the window that holds the item, moves it when the item changes window,
 * and reports presses outside the item without consuming them.
 */
#include "press_outside.h"

#include <QMouseEvent>
#include <QQuickWindow>

void PressOutside::setItem(QQuickItem* item) {
    if (item == m_item)
        return;
    disconnect(m_windowWatch);
    m_item = item;
    if (m_item)
        m_windowWatch = connect(m_item, &QQuickItem::windowChanged, this, &PressOutside::follow);
    follow(m_item ? m_item->window() : nullptr);
    emit itemChanged();
}

void PressOutside::follow(QQuickWindow* window) {
    // Left on the old window, the filter would go on reporting presses made there.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool PressOutside::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_item && m_item->isVisible()) {
        // contains() expects the item's own coordinates.
        const QPointF at = m_item->mapFromScene(static_cast<QMouseEvent*>(event)->scenePosition());
        if (!m_item->contains(at))
            emit pressed();
    }
    return QObject::eventFilter(watched, event);
}
