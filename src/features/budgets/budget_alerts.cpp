#include "budget_alerts.h"

#include "budget_crossing.h"
#include "features/auth/user_profile.h"

BudgetAlerts::BudgetAlerts(QueryRegistry& queries, AuthHolder& auth, PrefsHolder& prefs,
                           DesktopNotifier& desktop, QObject* parent)
    : QObject(parent)
    , m_queries(queries)
    , m_auth(auth)
    , m_prefs(prefs)
    , m_desktop(desktop) {
    connect(&m_auth, &AuthHolder::changed, this, &BudgetAlerts::follow);
    connect(&m_prefs, &PrefsHolder::changed, this, &BudgetAlerts::follow);
    connect(&m_queries, &QueryRegistry::transactionsChanged, this, &BudgetAlerts::onTransactionsChanged);
    connect(m_queries.budgetsProvider(), &QueryBase::loadingChanged, this, &BudgetAlerts::onBudgetsLoading);
}

BudgetAlerts::~BudgetAlerts() = default;

bool BudgetAlerts::active() const {
    return m_auth.state().isAuthenticated() && m_prefs.state().budgetAlerts;
}

void BudgetAlerts::follow() {
    if (active())
        return;
    // Signed out or switched off: a pending comparison and the notices on screen belong to the state
    // that ended.
    forgetChange();
    while (m_notices.rowCount() > 0)
        m_notices.dismiss(m_notices.data(m_notices.index(0), AlertNoticeList::NoticeIdRole).toInt());
}

void BudgetAlerts::forgetChange() {
    m_before.reset();
    // Not deleted at once: this may run inside the query's own signal.
    if (m_hold)
        m_hold.release()->deleteLater();
}

void BudgetAlerts::onTransactionsChanged() {
    // A second change before the first refetch landed keeps the first "before".
    if (!active() || m_before)
        return;
    BudgetsQuery* budgets = m_queries.budgetsProvider();
    if (!budgets->value())
        return;
    m_before = *budgets->value();
    m_hold = std::make_unique<QueryWatch>(budgets);
}

void BudgetAlerts::onBudgetsLoading() {
    const BudgetsQuery* budgets = m_queries.budgetsProvider();
    if (!m_before || budgets->loading())
        return;
    const QList<Budget> before = *m_before;
    forgetChange();
    if (budgets->hasError() || !budgets->value())
        return;
    const QString currency = UserProfile::currencyOf(m_auth.state().user());
    for (const BudgetCrossing& crossing : BudgetCrossings::between(before, *budgets->value(), currency)) {
        const QString text = BudgetCrossings::alertText(crossing, currency);
        m_notices.add(text);
        m_desktop.notify(QStringLiteral("Alerte de budget"), text);
    }
}
