#include "ui_actions.h"

#include "app_window.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace UiActions {

namespace {
QPoint centreOf(const QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Scrolls the nearest enclosing Flickable so that the item sits as near its middle as the content allows,
// clear of the edges where scroll bars lie, as a user would.
void scrollIntoView(QQuickItem* item) {
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF area = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        const qreal furthest = qMax(0.0, view->property("contentHeight").toReal() - view->height());
        const qreal contentY = view->property("contentY").toReal() + area.center().y() - view->height() / 2;
        view->setProperty("contentY", qBound(0.0, contentY, furthest));
        return;
    }
}

QQuickItem* shown(const AppWindow& app, const QString& objectName) {
    // Layouts place their items at the next polish; positions are only meaningful after it.
    QQuickTest::qWaitForPolish(app.window());
    QQuickItem* item = app.visibleItem(objectName);
    if (!item) {
        qWarning("no visible item named %s", qPrintable(objectName));
        return nullptr;
    }
    scrollIntoView(item);
    QQuickTest::qWaitForPolish(app.window());
    return item;
}
} // namespace

bool click(const AppWindow& app, const QString& objectName) {
    QQuickItem* item = shown(app, objectName);
    if (!item)
        return false;
    QTest::mouseClick(app.window(), Qt::LeftButton, {}, centreOf(item));
    return true;
}

bool hover(const AppWindow& app, const QString& objectName) {
    QQuickItem* item = shown(app, objectName);
    if (!item)
        return false;
    QTest::mouseMove(app.window(), centreOf(item));
    return true;
}

bool typeInto(const AppWindow& app, const QString& objectName, const QString& text) {
    QQuickItem* item = shown(app, objectName);
    if (!item)
        return false;
    item->forceActiveFocus();
    QTest::keySequence(app.window(), QKeySequence::SelectAll);
    QTest::keyClick(app.window(), Qt::Key_Delete);
    // QTest types whole strings into widgets only; a window takes one key at a time. ASCII goes with
    // its key code; any other character (a surrogate pair kept whole) as the text of an unnamed key,
    // as an input method or a dead-key sequence delivers it.
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint < 0x80)
            QTest::keyClick(app.window(), char(codePoint));
        else
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString::fromUcs4(&codePoint, 1),
                                Qt::NoModifier);
    }
    return item->property("text").toString() == text;
}

bool longPress(const AppWindow& app, const QString& objectName, const std::function<bool()>& done) {
    QQuickItem* item = shown(app, objectName);
    if (!item)
        return false;
    const QPoint point = centreOf(item);
    // QTest stamps events on its own clock; a press soon after an earlier one would count as a double click.
    const int pause = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
    QTest::mousePress(app.window(), Qt::LeftButton, {}, point, pause);
    const bool reached = QTest::qWaitFor(done);
    QTest::mouseRelease(app.window(), Qt::LeftButton, {}, point);
    return reached;
}

QString shownText(const AppWindow& app, const QString& objectName) {
    QQuickItem* item = app.visibleItem(objectName);
    return item ? item->property("text").toString() : QString();
}

} // namespace UiActions
