#pragma once

#include "alert_notice_list.h"
#include "features/auth/auth_holder.h"
#include "notifications/desktop_notifier.h"
#include "prefs/prefs_holder.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "records/budget.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// Tells the user when a saved or deleted transaction brings a budget to its alert threshold or over
// its limit: a notice at the top of the window and a desktop notification, one per budget that
// crossed.
//
// `transactionsChanged` comes before the refetch starts: the budgets held then (by the transaction
// dialog or the screen that made the change) are the "before", and the next budgets that land are the
// "after". From the change until that landing it watches the budgets itself, so the refetch goes on
// when the dialog closes. It starts no fetch of its own: with no budgets held at the change there is
// nothing to compare, and a refetch that fails compares nothing.
class BudgetAlerts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")
    Q_PROPERTY(AlertNoticeList* notices READ notices CONSTANT)

public:
    BudgetAlerts(QueryRegistry& queries, AuthHolder& auth, PrefsHolder& prefs, DesktopNotifier& desktop,
                 QObject* parent = nullptr);
    ~BudgetAlerts() override;

    AlertNoticeList* notices() { return &m_notices; }
    // True while signed in with the alerts switched on.
    bool active() const;

private:
    void follow();
    void forgetChange();
    void onTransactionsChanged();
    void onBudgetsLoading();

    QueryRegistry& m_queries;
    AuthHolder& m_auth;
    PrefsHolder& m_prefs;
    DesktopNotifier& m_desktop;
    AlertNoticeList m_notices;
    // The budgets before the change, and the watch that keeps them fetching, while the refetch that
    // follows the change is awaited.
    std::optional<QList<Budget>> m_before;
    std::unique_ptr<QueryWatch> m_hold;
};
