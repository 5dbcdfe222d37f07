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

    // The part of the content a flickable scrolls over, in content coordinates: from `top` (a list's
    // origin, negative above a header) over `height`; `covered` of the view's top is hidden under an
    // overlay header.
    struct Extent {
        qreal top = 0;
        qreal height = 0;
        qreal covered = 0;
    };

    // The content position that shows `target` (in content coordinates) whole in a view of
    // `viewHeight`, moving as little as possible from `contentY`, within the content's extent.
    static qreal revealing(const QRectF& target, qreal contentY, qreal viewHeight, const Extent& extent);

    // Scrolls so that `first` down to `last` (a field and the message under it) is shown whole; the
    // top of `first` wins when both do not fit.
    Q_INVOKABLE void reveal(QQuickItem* first, QQuickItem* last = nullptr);

signals:
    void flickableChanged();

private:
    void follow(QQuickWindow* window);
    void revealFocus();

    QPointer<QQuickItem> m_flickable;
    QMetaObject::Connection m_windowWatch;
    QMetaObject::Connection m_focusWatch;
};
