#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The untyped face of an asynchronous query, as screens see it: loading, data, error, each with its
// own signal. `dataChanged` is emitted only when a fetch brings a value different from the one held,
// so a list model fed from the value is not rebuilt by a refetch that changed nothing.
//
// A query fetches when its first watcher arrives and shares the result among all watchers. While
// it refetches (invalidate()) the previous data stays visible and `loading` is true. When the last
// watcher goes, data and error are dropped and a fetch still under way is disowned; the next
// watcher starts afresh. Every fetch carries the generation it started in; a result that comes back
// after a newer fetch started or after the drop never lands.
class QueryBase : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Query)
    QML_UNCREATABLE("Queries are owned by the registry")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
    Q_PROPERTY(QVariant data READ data NOTIFY dataChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    bool loading() const { return m_loading; }
    bool hasError() const { return m_hasError; }
    const QString& error() const { return m_error; }
    virtual bool hasData() const = 0;
    virtual QVariant data() const = 0;

    int watchers() const { return m_watchers; }
    void watch();
    void unwatch();

    // Fetches again when watched, keeping the current data until the new result lands; does nothing
    // when unwatched, since there is nothing cached to refresh.
    Q_INVOKABLE void invalidate();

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
