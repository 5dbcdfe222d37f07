#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Scrolls a Flickable (the content of a ScrollView) so that the control holding the keyboard focus
// inside it is shown whole: a user moving with Tab sees where the focus went. A focus outside the
// flickable leaves it where it is.
class FocusInView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged REQUIRED)

public:
    // Room left between the focused control and the edge it is scrolled to.
    static constexpr qreal margin = 16;

    using QObject::QObject;

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);

    // The content position that shows `target` (in content coordinates) whole in a view of
    // `viewHeight`, moving as little as possible from `contentY`, within the content's extent.
    static qreal revealing(const QRectF& target, qreal contentY, qreal viewHeight, qreal contentHeight);

signals:
    void flickableChanged();

private:
    void follow(QQuickWindow* window);
    void reveal();

    QPointer<QQuickItem> m_flickable;
    QMetaObject::Connection m_windowWatch;
    QMetaObject::Connection m_focusWatch;
};
