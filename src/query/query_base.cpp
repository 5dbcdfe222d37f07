/*
 * Drives a query's fetches by counting its watchers and numbering each start. watch() and
 * invalidate() lead to start(), and the fetch reports back through land() or fail(), which settle
 * the error and loading flags.
 */
#include "query_base.h"

#include "async/detached.h"

QueryBase::QueryBase(QObject* parent)
    : QObject(parent) {}

void QueryBase::watch() {
    if (++m_watchers == 1)
        start();
}

void QueryBase::unwatch() {
    Q_ASSERT(m_watchers > 0);
    if (--m_watchers > 0)
        return;
    // A fetch started as generation 3 now finds 4 and fails isCurrent(), so it never reaches
    // land() or fail(); loading has to be cleared here.
    ++m_generation;
    const bool hadData = hasData();
    dropData();
    setLoading(false);
    setError(false, QString());
    if (hadData)
        emit dataChanged();
}

QString QueryBase::errorMessage() const {
    return m_hasError ? QStringLiteral("Erreur: ") + m_error : QString();
}

void QueryBase::invalidate() {
    if (m_watchers > 0)
        start();
}

void QueryBase::start() {
    const quint64 generation = ++m_generation;
    setLoading(true);
    // The task runs on by itself; its end is reported through land() or fail().
    detached(fetch(generation), "query fetch");
}

// Loading ends last, so its listeners already find the new data and no error.
void QueryBase::land(bool changed) {
    setError(false, QString());
    if (changed)
        emit dataChanged();
    setLoading(false);
}

// The held value is not touched: after a failed refetch, old data and the error stand side by
// side.
void QueryBase::fail(const QString& error) {
    setError(true, error);
    setLoading(false);
}

void QueryBase::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void QueryBase::setError(bool hasError, const QString& error) {
    if (hasError == m_hasError && error == m_error)
        return;
    m_hasError = hasError;
    m_error = error;
    emit errorChanged();
}
