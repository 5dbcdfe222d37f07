#pragma once

#include <QString>
#include <optional>

// The backend address and network time-outs of the packaged environment file.
// Every value is read afresh from the loaded file.
namespace AppEnv {
QString apiBaseUrl();
int apiTimeoutConnectSeconds();
int apiTimeoutReceiveSeconds();
int apiTimeoutSendSeconds();

// A whole number greater than 0 after trimming, otherwise 30.
int parseTimeout(const std::optional<QString>& text);
} // namespace AppEnv
