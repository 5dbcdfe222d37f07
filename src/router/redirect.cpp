/*
 * Decides from two flags whether a path may be shown, and follows the resulting redirects until a
 * location may stay. The single-step rule compares bare paths, so the loop strips the query for
 * each check but returns the location with its query intact.
 */
#include "redirect.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRedirect, "mivora.router")

namespace Redirect {

QString pathOf(const QString& location) {
    return location.section(QLatin1Char('?'), 0, 0);
}

std::optional<QString> redirect(const QString& path, bool isAuthenticated, bool onboardingSeen) {
    const QString onboarding = QStringLiteral("/onboarding");
    const QString login = QStringLiteral("/login");
    const bool authScreen = path == login || path == QLatin1String("/register");

    // Onboarding comes before the sign-in check: until it has been seen, even a signed-in user is
    // sent there.
    if (!onboardingSeen)
        return path == onboarding ? std::nullopt : std::optional(onboarding);
    // A signed-in user passes through two redirects here, "/onboarding" to "/login" to "/", and
    // the third check lets "/" stay.
    if (path == onboarding)
        return login;
    if (isAuthenticated)
        return authScreen ? std::optional(QStringLiteral("/")) : std::nullopt;
    return authScreen ? std::nullopt : std::optional(login);
}

QString resolve(const QString& location, bool isAuthenticated, bool onboardingSeen) {
    QString current = location;
    for (int step = 0; step < maxRedirects; ++step) {
        const auto next = redirect(pathOf(current), isAuthenticated, onboardingSeen);
        if (!next)
            return current;
        current = *next;
    }
    qCCritical(lcRedirect) << "Too many redirects from" << location;
    return current;
}

} // namespace Redirect
