/*
 * Holds one watch on a query, and gives it back when the query is replaced or the holder is
 * destroyed.
 */
#include "query_watch.h"

QueryWatch::QueryWatch(QObject* parent)
    : QObject(parent) {}

QueryWatch::QueryWatch(QueryBase* query, QObject* parent)
    : QObject(parent) {
    setQuery(query);
}

QueryWatch::~QueryWatch() {
    // The QPointer turns null when the query dies first, leaving nothing to release.
    if (m_query)
        m_query->unwatch();
}

void QueryWatch::setQuery(QueryBase* query) {
    if (query == m_query)
        return;
    if (query)
        query->watch();
    if (m_query)
        m_query->unwatch();
    m_query = query;
    emit queryChanged();
}
