#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The picture address of the user avatar on an initials-drawing avatar service.
namespace AvatarAddress {
// The name is the user's first name, or "User" when no profile is loaded.
QString nameFor(const std::optional<QString>& firstName);

// `base` + "/api/?name=" + the encoded name + "&background=" + the colour + "&color=fff".
QString build(const QString& base, const std::optional<QString>& firstName, const QColor& primary);

// The settings' profile picture: `base` + "/api/?name=" + the encoded first name, or "U" without a
// profile, + "&background=random&color=fff".
QString buildProfile(const QString& base, const std::optional<QString>& firstName);
} // namespace AvatarAddress
