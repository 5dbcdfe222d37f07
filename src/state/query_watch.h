#pragma once

#include "query_base.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Watches a query for as long as it exists: a screen declares `QueryWatch { id: w; query: ... }`
// and binds to `w.query`'s loading, data and error. Changing `query` moves the watch.
class QueryWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryBase* query READ query WRITE setQuery NOTIFY queryChanged)

public:
    explicit QueryWatch(QObject* parent = nullptr);
    explicit QueryWatch(QueryBase* query, QObject* parent = nullptr);
    ~QueryWatch() override;

    QueryBase* query() const { return m_query; }
    void setQuery(QueryBase* query);

signals:
    void queryChanged();

private:
    QPointer<QueryBase> m_query;
};
