/*
 * Keeps a stack of locations and changes it by replacing the whole list. go and push pass their
 * target through the redirect, then setLocations stores the result and signals a new top. The
 * stack must never be empty, since location() reads its last element.
 */
#include "app_router.h"

#include "main_sections.h"
#include "prefs/prefs_holder.h"
#include "redirect.h"
#include "route_table.h"

AppRouter::AppRouter(PrefsHolder& prefs, QObject* parent)
    : QObject(parent)
    , m_prefs(prefs) {
    // Fills the pages directly, because setLocations would first read the top of a stack that has
    // none yet.
    m_pages.setLocations({resolve(QStringLiteral("/"))});
    connect(&m_prefs, &PrefsHolder::changed, this, &AppRouter::refresh);
}

QString AppRouter::resolve(const QString& location) const {
    return Redirect::resolve(location, m_authenticated, m_prefs.state().onboardingSeen);
}

QUrl AppRouter::dialogScreen() const {
    const Route route = RouteTable::match(location());
    return route.kind == RouteKind::Dialog ? route.screen : QUrl();
}

QVariantMap AppRouter::dialogArguments() const {
    return RouteTable::arguments(location());
}

void AppRouter::go(const QString& location) {
    const QString target = resolve(location);
    // A dialog is stacked only when asked for by its own location; one reached through a redirect
    // replaces the stack.
    if (target == location && RouteTable::match(target).kind == RouteKind::Dialog)
        setLocations(m_pages.locations() + QStringList{target});
    else
        setLocations({target});
}

void AppRouter::push(const QString& location) {
    const QString target = resolve(location);
    // A redirected push becomes a go, so a screen chosen by the redirect replaces the stack and
    // pop cannot return to the old one.
    if (target != location) {
        go(target);
        return;
    }
    setLocations(m_pages.locations() + QStringList{target});
}

void AppRouter::pop() {
    QStringList locations = m_pages.locations();
    // Keeps the last location in place.
    if (locations.size() < 2)
        return;
    locations.removeLast();
    setLocations(locations);
}

int AppRouter::sectionIndex(const QString& location) const {
    return MainSections::selectedIndex(Redirect::pathOf(location));
}

void AppRouter::goToSection(int index) {
    if (const auto target = MainSections::location(index))
        go(*target);
}

void AppRouter::setAuthenticated(bool authenticated, const QString& landing) {
    // Set first, because both branches below resolve with it.
    m_authenticated = authenticated;
    if (landing.isEmpty())
        refresh();
    else
        go(landing);
}

void AppRouter::refresh() {
    const QString current = location();
    // An unconditional go would drop the screens beneath the current one, or stack an open dialog
    // twice.
    if (resolve(current) != current)
        go(current);
}

void AppRouter::setLocations(const QStringList& locations) {
    // Read before the replacement. Pushing the location already on top adds a page but emits
    // nothing.
    const QString before = location();
    m_pages.setLocations(locations);
    if (location() != before)
        emit locationChanged();
}
