#pragma once

#include "features/auth/user_profile.h"
#include "query/query_registry.h"
#include "query/query_watch.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The dashboard's balance card: the balance, income and expenses of all time, from the server's
// summary.
class BalanceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)

    // Nothing to show yet: the card shows a progress indicator.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // "Err" when the summary failed.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(QString incomeText READ incomeText NOTIFY changed)
    Q_PROPERTY(QString expensesText READ expensesText NOTIFY changed)

public:
    explicit BalanceModel(QObject* parent = nullptr);

    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);

    bool loading() const;
    QString balanceText() const;
    QString incomeText() const;
    QString expensesText() const;

signals:
    void dependenciesChanged();
    void changed();

private:
    AnalyticsQuery* summary() const;
    // The summary's figures; nothing while there are none to show.
    const AnalyticsSummary* shown() const;

    QPointer<UserProfile> m_profile;
    QPointer<QueryRegistry> m_queries;
    QueryWatch m_summaryWatch;
};
