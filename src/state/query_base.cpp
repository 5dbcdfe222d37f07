/*
 * Loads data while at least one watcher is present and drops it when the last one leaves. Each
 * start and each last unwatch() raises a generation number; fetch() receives the current one,
 * which lets a late result be told from a current one.
 */
#include "query_base.h"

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
    // Outdates the number held by a fetch still under way.
    ++m_generation;
    dropData();
    m_loading = false;
    m_hasError = false;
    m_error.clear();
    emit changed();
}

void QueryBase::invalidate() {
    // Without watchers no data is held, and the next watch() fetches afresh.
    if (m_watchers > 0)
        start();
}

void QueryBase::start() {
    const quint64 generation = ++m_generation;
    // An earlier error stays set until land() or fail() replaces it.
    m_loading = true;
    emit changed();
    // The task runs on by itself; its end is reported through land() or fail().
    fetch(generation);
}

void QueryBase::land() {
    m_loading = false;
    m_hasError = false;
    m_error.clear();
    emit changed();
}

void QueryBase::fail(const QString& error) {
    m_loading = false;
    m_hasError = true;
    m_error = error;
    emit changed();
}
