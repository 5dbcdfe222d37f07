/*
 * Reads the backend settings through DotEnv, so DotEnv::load() must have succeeded first;
 * otherwise each getter throws, the time-outs included. A missing address is an error, whereas a
 * missing or unusable time-out becomes the default.
 */
#include "app_env.h"

#include "dot_env.h"

namespace AppEnv {

QString apiBaseUrl() {
    if (auto value = DotEnv::get(QStringLiteral("API_BASE_URL")))
        return *value;
    throw DotEnv::Error(DotEnv::Failure::MissingKey,
                        QStringLiteral("API_BASE_URL variable not found. A non-null fallback is required for "
                                       "missing entries"));
}

int parseTimeout(const std::optional<QString>& text) {
    constexpr int fallback = 30;
    const QString trimmed = text.value_or(QString()).trimmed();
    // toInt accepts an optional sign then digits only; "12.5" and "abc" fail.
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    // " 45 " gives 45; "0", "-5", an absent key and a number too large for int all give 30.
    return ok && value > 0 ? value : fallback;
}

int apiTimeoutConnectSeconds() {
    return parseTimeout(DotEnv::get(QStringLiteral("API_TIMEOUT_CONNECT")));
}

int apiTimeoutReceiveSeconds() {
    return parseTimeout(DotEnv::get(QStringLiteral("API_TIMEOUT_RECEIVE")));
}

int apiTimeoutSendSeconds() {
    return parseTimeout(DotEnv::get(QStringLiteral("API_TIMEOUT_SEND")));
}

} // namespace AppEnv
