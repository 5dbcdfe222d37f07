/*
 * Converts between router paths and the navigation index of the main frame, one function for each
 * direction.
 */
#include "main_sections.h"

namespace MainSections {

// Sections match by prefix, so "/transactions/add" gives 2. "/" is compared whole because every
// path here begins with it. A path outside the sections, such as "/settings", gives 0.
int selectedIndex(const QString& path) {
    if (path.startsWith(QLatin1String("/dashboard")) || path == QLatin1String("/"))
        return 0;
    if (path.startsWith(QLatin1String("/budgets")))
        return 1;
    if (path.startsWith(QLatin1String("/transactions")))
        return 2;
    if (path.startsWith(QLatin1String("/analytics")))
        return 3;
    return 0;
}

std::optional<QString> location(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("/");
    case 1:
        return QStringLiteral("/budgets");
    case 2:
        return QStringLiteral("/transactions");
    case 3:
        return QStringLiteral("/analytics");
    default:
        return std::nullopt;
    }
}

} // namespace MainSections
