#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The remote pictures of the interface. Their services are deployment values, read from the optional
// AVATAR_BASE_URL and BANNER_IMAGE_URL keys of the packaged environment file; without them the
// screens draw their own fallback.
class RemoteImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString bannerImageUrl READ bannerImageUrl CONSTANT)

public:
    using QObject::QObject;

    static QString bannerImageUrl();

    // `firstName` is undefined when no profile is loaded. Empty when no avatar service is configured.
    Q_INVOKABLE QString avatarUrl(const QVariant& firstName, const QColor& primary) const;
    // The settings' profile picture; empty when no avatar service is configured.
    static QString profileAvatarUrl(const std::optional<QString>& firstName);
};
