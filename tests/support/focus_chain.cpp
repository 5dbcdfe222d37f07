/*
 * Walks the keyboard focus through a window by sending real key presses, and records how each
 * focused item looks at that moment. cycle() gathers the stops until an item repeats, and
 * fromFirstInReadingOrder() turns that loop so that its start no longer depends on where the focus
 * was. Positions are compared in page coordinates, which scrolling leaves unchanged, while
 * visibility is judged in scene coordinates.
 */
#include "focus_chain.h"

#include <QAccessible>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace FocusChain {

namespace {
// Matches by class name, so types derived from it, such as ListView, count too.
bool isFlickable(const QQuickItem* item) {
    return item->inherits("QQuickFlickable");
}

QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Adding back the scroll offset of every enclosing flickable cancels its movement: an item at
// scene y 100 under contentY 300 gives 400, and still 400 once contentY is 350 and the item has
// moved to 50.
QRectF pageRect(const QQuickItem* item) {
    QRectF rect = sceneRect(item);
    for (const QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (isFlickable(view))
            rect.translate(view->property("contentX").toReal(), view->property("contentY").toReal());
    }
    return rect;
}

QString hiddenReason(const QQuickItem* item) {
    if (!item->isVisible())
        return QStringLiteral("hidden");
    if (item->width() <= 0 || item->height() <= 0)
        return QStringLiteral("no size");
    // An item's opacity property leaves out its ancestors, so the product up the parent chain is
    // what reaches the screen.
    qreal opacity = 1;
    for (const QQuickItem* each = item; each; each = each->parentItem())
        opacity *= each->opacity();
    if (opacity <= 0)
        return QStringLiteral("transparent");
    // Shrinking by one pixel per side tolerates an edge that slightly overlaps a border. Beyond
    // that the whole item must fit, so a partly scrolled-out item counts as out of view.
    const QRectF rect = sceneRect(item).adjusted(1, 1, -1, -1);
    const QQuickWindow* window = item->window();
    if (!QRectF(0, 0, window->width(), window->height()).contains(rect))
        return QStringLiteral("outside the window");
    for (const QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (isFlickable(view) && !sceneRect(view).contains(rect))
            return QStringLiteral("scrolled out of view");
    }
    return {};
}

// A text area scrolling inside a scroll view draws its ring around the view, which stays put.
const QQuickItem* ringOwner(const QQuickItem* item) {
    // Climbs from the text area through the flickable's content item and the flickable to the
    // scroll view; with any other structure the item itself is returned.
    const QQuickItem* content = item->parentItem();
    const QQuickItem* flickable = content ? content->parentItem() : nullptr;
    const QQuickItem* view = flickable ? flickable->parentItem() : nullptr;
    return view && view->inherits("QQuickScrollView") && item->inherits("QQuickTextArea") ? view : item;
}

QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}
} // namespace

QList<Stop> cycle(QQuickWindow* window, Qt::Key key, int limit) {
    QList<Stop> visited;
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(window, key);
        // Layout changes caused by the focus move must be applied before positions are measured.
        QQuickTest::qWaitForPolish(window);
        QQuickItem* focused = window->activeFocusItem();
        if (!focused || focused == window->contentItem())
            return {};
        const auto seen = std::find_if(visited.cbegin(), visited.cend(),
                                       [&](const Stop& stop) { return stop.item == focused; });
        // The lead-in before the repeated stop is cut off: A, B, C, B returns B, C. Noticing the
        // repeat takes one press more than there are distinct stops.
        if (seen != visited.cend())
            return visited.mid(seen - visited.cbegin());
        visited << Stop{focused,           focused->objectName(), accessibleName(focused),
                        pageRect(focused), hiddenReason(focused), showsFocusRing(ringOwner(focused))};
    }
    return {};
}

QList<Stop> fromFirstInReadingOrder(QList<Stop> cycle) {
    const auto first = std::min_element(cycle.begin(), cycle.end(), [](const Stop& a, const Stop& b) {
        return readsBefore(a.pageRect, b.pageRect);
    });
    std::rotate(cycle.begin(), first, cycle.end());
    return cycle;
}

bool readsBefore(const QRectF& first, const QRectF& second) {
    const auto within = [](qreal y, const QRectF& rect) { return y >= rect.top() && y <= rect.bottom(); };
    // One middle inside the other's height is enough: a tall item from 0 to 100 and a small one
    // from 10 to 30 share a row, since 20 lies within 0 to 100.
    const bool sameRow = within(first.center().y(), second) || within(second.center().y(), first);
    return sameRow ? first.left() < second.left() : first.top() < second.top();
}

bool showsFocusRing(const QQuickItem* item) {
    for (const QQuickItem* child : item->childItems()) {
        // A hidden or fully transparent child hides its whole subtree, so a ring below it does not
        // count.
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->objectName() == QLatin1String("focusRing") || showsFocusRing(child))
            return true;
    }
    return false;
}

} // namespace FocusChain
