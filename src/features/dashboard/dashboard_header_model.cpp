/*
 * Gathers the header's texts from the clock, the profile and a count query, computing each one
 * when it is read. Whatever changes among these ends in the single changed() signal, after which
 * the view reads all the texts again. The router only serves openHistory, so replacing it emits
 * dependenciesChanged() alone.
 */
#include "dashboard_header_model.h"

#include "dashboard_rules.h"
#include "ui/dependency_slot.h"

DashboardHeaderModel::DashboardHeaderModel(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {
    m_newEntriesWatch.follow(this, &DashboardHeaderModel::changed);
}

void DashboardHeaderModel::setPrefs(PrefsHolder* prefs) {
    const bool replaced = replaceDependency(this, m_prefs, prefs, [this](PrefsHolder* next) {
        // The new holder's changes are relayed as the header's own.
        connect(next, &PrefsHolder::changed, this, &DashboardHeaderModel::changed);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit changed();
}

void DashboardHeaderModel::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        connect(next, &UserProfile::changed, this, &DashboardHeaderModel::changed);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit changed();
}

void DashboardHeaderModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    // newEntries() goes through m_queries, so the watch is set only after the registry is stored.
    m_newEntriesWatch.setQuery(newEntries());
    emit dependenciesChanged();
    emit changed();
}

void DashboardHeaderModel::setRouter(AppRouter* router) {
    if (router == m_router)
        return;
    m_router = router;
    emit dependenciesChanged();
}

void DashboardHeaderModel::setClock(Clock clock) {
    // Must be callable, since greeting() invokes it unchecked. The greeting is not refreshed by
    // the passing of time here, only when changed() makes the view read it again.
    m_clock = std::move(clock);
    emit changed();
}

CountQuery* DashboardHeaderModel::newEntries() const {
    return m_queries ? m_queries->newHistoryEntriesProvider() : nullptr;
}

QString DashboardHeaderModel::greeting() const {
    return DashboardRules::greeting(m_clock().dateTime.toLocalTime().time());
}

QString DashboardHeaderModel::displayName() const {
    const QString name = m_profile ? m_profile->displayName() : QString();
    // Covers both a missing profile and a profile whose name is empty.
    return name.isEmpty() ? QStringLiteral("Utilisateur") : name;
}

QString DashboardHeaderModel::initials() const {
    return m_profile ? m_profile->initials() : UserProfile::initialsOf(std::nullopt);
}

QString DashboardHeaderModel::badgeText() const {
    // Tests the query, its error and its value in that order, so the dereference below is reached
    // only with a count present. Otherwise 0 is passed, which gives an empty badge.
    const bool counted = newEntries() && !newEntries()->hasError() && newEntries()->value();
    return DashboardRules::badgeText(counted ? *newEntries()->value() : 0);
}

void DashboardHeaderModel::openHistory() {
    if (m_router)
        m_router->push(QStringLiteral("/history"));
}
