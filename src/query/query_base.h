#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// The untyped face of an asynchronous query: loading, data, error, each with its own signal.
// `dataChanged` is emitted only when a fetch brings a value different from the one held, so a list
// model fed from the value is not rebuilt by a refetch that changed nothing. Queries stay in C++:
// a screen's view model watches them (QueryWatch) and gives QML the states it shows.
//
// A query fetches when its first watcher arrives and shares the result among all watchers. While
// it refetches (invalidate()) the previous data stays visible and `loading` is true. When the last
// watcher goes, data and error are dropped and a fetch still under way is disowned; the next
// watcher starts afresh. Every fetch carries the generation it started in; a result that comes back
// after a newer fetch started or after the drop never lands.
class QueryBase : public QObject {
    Q_OBJECT

public:
    bool loading() const { return m_loading; }
    bool hasError() const { return m_hasError; }
    const QString& error() const { return m_error; }
    virtual bool hasData() const = 0;
    // Nothing to show yet: neither data nor an error has arrived. A refetch is not a first load, since
    // the previous data (or error) stays on screen meanwhile.
    bool firstLoad() const { return !hasData() && !m_hasError; }
    // What a screen shows for the failure: "Erreur: " and its text; empty while there is none.
    QString errorMessage() const;

    int watchers() const { return m_watchers; }
    void watch();
    void unwatch();

    // Fetches again when watched, keeping the current data until the new result lands; does nothing
    // when unwatched, since there is nothing cached to refresh.
    void invalidate();

signals:
    void loadingChanged();
    void dataChanged();
    void errorChanged();

protected:
    explicit QueryBase(QObject* parent);

    // Runs one fetch and ends with land() or fail() if `generation` is still current.
    virtual QCoro::Task<> fetch(quint64 generation) = 0;
    virtual void dropData() = 0;

    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // The new data is in place; `changed` tells whether it differs from the data it replaced.
    void land(bool changed);
    void fail(const QString& error);

private:
    void start();
    void setLoading(bool loading);
    void setError(bool hasError, const QString& error);

    int m_watchers = 0;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_hasError = false;
    QString m_error;
};
