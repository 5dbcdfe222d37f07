#pragma once

#include <QString>
#include <optional>

namespace Redirect {
// The router gives up after this many consecutive redirects.
inline constexpr int maxRedirects = 5;

// The path of a location, without its query.
QString pathOf(const QString& location);

// Where a user may not stay, the location to go to instead; none when the user may stay.
std::optional<QString> redirect(const QString& path, bool isAuthenticated, bool onboardingSeen);

// Follows redirects from `location` until one lets the user stay; returns that location.
QString resolve(const QString& location, bool isAuthenticated, bool onboardingSeen);
} // namespace Redirect
