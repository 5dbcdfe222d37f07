#pragma once

#include "query_base.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// Watches a query for as long as it exists; setQuery() moves the watch. A view model holds one per
// query it shows and follow()s it: the receivers hear every change of loading, data and error of
// whichever query is watched. Their connections go before the watch ends, so the drop of the data
// that the last unwatch causes never reaches an owner being torn down.
class QueryWatch : public QObject {
    Q_OBJECT

public:
    explicit QueryWatch(QObject* parent = nullptr);
    explicit QueryWatch(QueryBase* query, QObject* parent = nullptr);
    ~QueryWatch() override;

    QueryBase* query() const { return m_query; }
    void setQuery(QueryBase* query);

    // Calls `slot` on `receiver` at each change of the watched query (loading, data or error), this
    // query's and every later one's.
    template <typename Receiver, typename Slot> void follow(Receiver* receiver, Slot slot) {
        add(
            receiver, [receiver, slot] { std::invoke(slot, receiver); }, false);
    }
    // The same for the data alone: for work that a refetch bringing the same value need not redo.
    template <typename Receiver, typename Slot> void followData(Receiver* receiver, Slot slot) {
        add(
            receiver, [receiver, slot] { std::invoke(slot, receiver); }, true);
    }

private:
    struct Follower {
        QPointer<QObject> receiver;
        std::function<void()> call;
        bool dataOnly = false;
    };

    void add(QObject* receiver, std::function<void()> call, bool dataOnly);
    void connectFollower(const Follower& follower);
    void dropConnections();

    QPointer<QueryBase> m_query;
    std::vector<Follower> m_followers;
    QList<QMetaObject::Connection> m_connections;
};
