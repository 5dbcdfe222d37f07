/*
 * Maps a location to the screen that shows it and to the properties that screen starts with. Both
 * functions first cut the query off the location. A path without a route becomes a not-found page
 * that still carries the requested path.
 */
#include "route_table.h"

#include "redirect.h"

#include <QUrlQuery>
#include <array>

namespace {
QUrl screen(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Mivora/qml/") + QLatin1String(file));
}

// Shared by the table and arguments(), so the dialog's route and its query handling stay on the
// same path.
const QString addTransaction = QStringLiteral("/transactions/add");

const std::array<Route, 11>& routes() {
    // Built on the first call. One entry copies addTransaction, so that call must come after this
    // file's constants are initialised. The size is part of the type: a new route needs the 11
    // raised, and a count set too high leaves an entry that matches an empty path.
    static const std::array<Route, 11> table{{
        {QStringLiteral("/onboarding"), screen("features/onboarding/OnboardingScreen.qml"), RouteKind::Page},
        {QStringLiteral("/login"), screen("features/auth/LoginScreen.qml"), RouteKind::Page},
        {QStringLiteral("/register"), screen("features/auth/RegisterScreen.qml"), RouteKind::Page},
        {QStringLiteral("/"), screen("features/dashboard/DashboardScreen.qml"), RouteKind::Section},
        {QStringLiteral("/budgets"), screen("features/budgets/BudgetsListScreen.qml"), RouteKind::Section},
        {QStringLiteral("/transactions"), screen("features/transactions/TransactionsListScreen.qml"),
         RouteKind::Section},
        {QStringLiteral("/analytics"), screen("features/analytics/AnalyticsScreen.qml"), RouteKind::Section},
        {QStringLiteral("/settings"), screen("features/settings/SettingsScreen.qml"), RouteKind::Page},
        {QStringLiteral("/history"), screen("features/history/HistoryScreen.qml"), RouteKind::Page},
        {QStringLiteral("/trash"), screen("features/trash/TrashScreen.qml"), RouteKind::Page},
        {addTransaction, screen("features/transactions/TransactionFormDialog.qml"), RouteKind::Dialog},
    }};
    return table;
}
} // namespace

namespace RouteTable {

Route match(const QString& location) {
    const QString path = Redirect::pathOf(location);
    for (const Route& route : routes()) {
        // Whole paths are compared, so the order of the entries does not matter and "/budgets/"
        // does not find "/budgets".
        if (route.path == path)
            return route;
    }
    return {path, screen("router/NotFoundPage.qml"), RouteKind::Page};
}

QVariantMap arguments(const QString& location) {
    if (Redirect::pathOf(location) != addTransaction)
        return {};
    // Takes all that follows the first "?": "/transactions/add?type=income" gives "type=income".
    // Without a query the text is empty and the type becomes "expense".
    const QUrlQuery query(location.section(QLatin1Char('?'), 1));
    const bool income = query.queryItemValue(QStringLiteral("type")) == QLatin1String("income");
    return {{QStringLiteral("initialType"), income ? QStringLiteral("income") : QStringLiteral("expense")}};
}

} // namespace RouteTable
