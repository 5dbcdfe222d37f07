/*
 * Looks up the picture services and leaves the address format to AvatarAddress. An unloaded file,
 * a missing key and a blank value all end as an empty string, which callers get back in place of
 * an address.
 */
#include "remote_images.h"

#include "avatar_address.h"
#include "dot_env.h"

namespace {
QString envValue(const char* key) {
    // isLoaded() is tested first because get() throws while no file is loaded.
    return DotEnv::isLoaded() ? DotEnv::get(QLatin1String(key)).value_or(QString()).trimmed() : QString();
}

std::optional<QString> firstNameOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}
} // namespace

QString RemoteImages::bannerImageUrl() {
    return envValue("BANNER_IMAGE_URL");
}

QString RemoteImages::avatarUrl(const QVariant& firstName, const QColor& primary) const {
    const QString base = envValue("AVATAR_BASE_URL");
    return base.isEmpty() ? QString() : AvatarAddress::build(base, firstNameOf(firstName), primary);
}

QString RemoteImages::profileAvatarUrl(const std::optional<QString>& firstName) {
    const QString base = envValue("AVATAR_BASE_URL");
    return base.isEmpty() ? QString() : AvatarAddress::buildProfile(base, firstName);
}
