/*
 * Joins avatar addresses onto a base used as given, percent-encoding the name so that a space or
 * "&" in it cannot break the query.
 */
#include "avatar_address.h"

#include <QUrl>

namespace AvatarAddress {

// Only an absent name falls back; an empty one stays empty.
QString nameFor(const std::optional<QString>& firstName) {
    return firstName.value_or(QStringLiteral("User"));
}

// An opaque primary of 0xFF13EC92 prints as "ff13ec92" and gives "background=13ec92".
QString build(const QString& base, const std::optional<QString>& firstName, const QColor& primary) {
    // The ARGB value in lowercase hex without leading zeros, alpha digits dropped.
    const QString background = QString::number(primary.rgba(), 16).mid(2);
    return base + QStringLiteral("/api/?name=") +
           QString::fromLatin1(QUrl::toPercentEncoding(nameFor(firstName))) + QStringLiteral("&background=") +
           background + QStringLiteral("&color=fff");
}

QString buildProfile(const QString& base, const std::optional<QString>& firstName) {
    return base + QStringLiteral("/api/?name=") +
           QString::fromLatin1(QUrl::toPercentEncoding(firstName.value_or(QStringLiteral("U")))) +
           QStringLiteral("&background=random&color=fff");
}

} // namespace AvatarAddress
