/*
 * Ties a set of followers to whichever query is watched. The followers outlive a change of query,
 * while their connections are dropped and rebuilt by setQuery().
 */
#include "query_watch.h"

QueryWatch::QueryWatch(QObject* parent)
    : QObject(parent) {}

QueryWatch::QueryWatch(QueryBase* query, QObject* parent)
    : QObject(parent) {
    setQuery(query);
}

QueryWatch::~QueryWatch() {
    dropConnections();
    if (m_query)
        m_query->unwatch();
}

void QueryWatch::setQuery(QueryBase* query) {
    if (query == m_query)
        return;
    // A QPointer, because slots run by the new query's watch() could destroy the old one before it
    // is unwatched.
    const QPointer<QueryBase> old = m_query;
    dropConnections();
    m_query = query;
    for (const Follower& follower : m_followers)
        connectFollower(follower);
    // Followers are connected by now, so they hear the loading change of a fetch that this starts.
    if (query)
        query->watch();
    if (old)
        old->unwatch();
}

void QueryWatch::add(QObject* receiver, std::function<void()> call, bool dataOnly) {
    m_followers.push_back({receiver, std::move(call), dataOnly});
    connectFollower(m_followers.back());
}

void QueryWatch::connectFollower(const Follower& follower) {
    // Without a query the follower just waits in the list; a receiver since destroyed reads as
    // null and is skipped.
    if (!m_query || !follower.receiver)
        return;
    m_connections.append(connect(m_query, &QueryBase::dataChanged, follower.receiver, follower.call));
    if (follower.dataOnly)
        return;
    m_connections.append(connect(m_query, &QueryBase::loadingChanged, follower.receiver, follower.call));
    m_connections.append(connect(m_query, &QueryBase::errorChanged, follower.receiver, follower.call));
}

void QueryWatch::dropConnections() {
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}
