/*
 * Keeps one in-memory set of preferences in step with the preference store. load() fills it from
 * the stored keys; each setter makes its store call and hands an altered copy of the state to
 * replace(), which publishes it. A store call that throws ends the setter before replace(), so
 * memory never runs ahead of the file.
 */
#include "prefs_holder.h"

namespace Keys {
const QString onboardingSeen = QStringLiteral("onboardingSeen");
const QString apiBaseUrlOverride = QStringLiteral("apiBaseUrlOverride");
const QString apiTimeoutConnect = QStringLiteral("apiTimeoutConnect");
const QString apiTimeoutReceive = QStringLiteral("apiTimeoutReceive");
const QString apiTimeoutSend = QStringLiteral("apiTimeoutSend");
const QString themeColor = QStringLiteral("themeColor");
const QString lastHistoryVisit = QStringLiteral("lastHistoryVisit");
const QString budgetAlerts = QStringLiteral("budgetAlerts");
const QString themeMode = QStringLiteral("themeMode");
} // namespace Keys

PrefsHolder::PrefsHolder(std::unique_ptr<PreferenceStore> store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store)) {}

namespace {
// Brings a stored 64-bit integer back to the field's type and passes an absent key through as
// none. The theme colour needs quint32: 0xFF000000 is stored as 4278190080, above the int maximum
// of 2147483647.
template <typename T> std::optional<T> narrowed(const std::optional<qint64>& value) {
    if (!value)
        return std::nullopt;
    return static_cast<T>(*value);
}

// None stays none, which PreferenceStore::Change takes as removing the key; a number becomes the
// value to write.
std::optional<QVariant> intValue(const std::optional<int>& value) {
    return value ? std::optional<QVariant>(*value) : std::nullopt;
}
} // namespace

void PrefsHolder::load() {
    // All reads go into this copy, so one that throws halfway leaves m_state untouched.
    AppPrefs next = m_state;
    // These two fall back to a fixed value, false here and true for the alerts, whatever the state
    // held before.
    next.onboardingSeen = m_store->readBool(Keys::onboardingSeen).value_or(false);
    next.budgetAlerts = m_store->readBool(Keys::budgetAlerts).value_or(true);
    // An absent key keeps the current value, so a setter that ran before the load is not undone.
    if (auto v = m_store->readText(Keys::apiBaseUrlOverride))
        next.apiBaseUrlOverride = v;
    if (auto v = narrowed<int>(m_store->readInt(Keys::apiTimeoutConnect)))
        next.apiTimeoutConnect = v;
    if (auto v = narrowed<int>(m_store->readInt(Keys::apiTimeoutReceive)))
        next.apiTimeoutReceive = v;
    if (auto v = narrowed<int>(m_store->readInt(Keys::apiTimeoutSend)))
        next.apiTimeoutSend = v;
    if (auto v = narrowed<quint32>(m_store->readInt(Keys::themeColor)))
        next.themeColor = v;
    if (auto v = m_store->readText(Keys::lastHistoryVisit))
        next.lastHistoryVisit = v;
    if (auto v = narrowed<int>(m_store->readInt(Keys::themeMode)))
        next.themeMode = v;
    // One replacement for the whole load gives one changed(), however many keys were found.
    replace(next);
}

void PrefsHolder::setOnboardingSeen() {
    m_store->writeBool(Keys::onboardingSeen, true);
    AppPrefs next = m_state;
    next.onboardingSeen = true;
    replace(next);
}

void PrefsHolder::setApiBaseUrlOverride(const std::optional<QString>& url) {
    AppPrefs next = m_state;
    if (url && !url->isEmpty()) {
        m_store->writeText(Keys::apiBaseUrlOverride, *url);
        next.apiBaseUrlOverride = url;
    } else {
        m_store->remove(Keys::apiBaseUrlOverride);
        // load() keeps the current value for an absent key, so removing the key alone would leave
        // the old address in memory.
        next.apiBaseUrlOverride.reset();
    }
    replace(next);
}

void PrefsHolder::setApiTimeouts(std::optional<int> connect, std::optional<int> receive,
                                 std::optional<int> send) {
    // The address in memory is written back along with the time-outs, so load() must have run
    // first: with none in memory, apply() removes the stored address. Passing 10, none and 30
    // writes connect and send and removes the receive key.
    setApiOverrides(m_state.apiBaseUrlOverride, connect, receive, send);
}

void PrefsHolder::setApiOverrides(const std::optional<QString>& url, std::optional<int> connect,
                                  std::optional<int> receive, std::optional<int> send) {
    const std::optional<QString> address = url && !url->isEmpty() ? url : std::nullopt;
    m_store->apply({{Keys::apiBaseUrlOverride, address ? std::optional<QVariant>(*address) : std::nullopt},
                    {Keys::apiTimeoutConnect, intValue(connect)},
                    {Keys::apiTimeoutReceive, intValue(receive)},
                    {Keys::apiTimeoutSend, intValue(send)}});
    AppPrefs next = m_state;
    next.apiBaseUrlOverride = address;
    next.apiTimeoutConnect = connect;
    next.apiTimeoutReceive = receive;
    next.apiTimeoutSend = send;
    replace(next);
}

void PrefsHolder::setThemeColor(quint32 argb) {
    m_store->writeInt(Keys::themeColor, argb);
    AppPrefs next = m_state;
    next.themeColor = argb;
    replace(next);
}

void PrefsHolder::setLastHistoryVisit(const QString& isoDateTime) {
    m_store->writeText(Keys::lastHistoryVisit, isoDateTime);
    AppPrefs next = m_state;
    next.lastHistoryVisit = isoDateTime;
    replace(next);
}

void PrefsHolder::setBudgetAlerts(bool on) {
    m_store->writeBool(Keys::budgetAlerts, on);
    AppPrefs next = m_state;
    next.budgetAlerts = on;
    replace(next);
}

void PrefsHolder::setThemeMode(int mode) {
    m_store->writeInt(Keys::themeMode, mode);
    AppPrefs next = m_state;
    next.themeMode = mode;
    replace(next);
}

// Assigns before emitting, so a directly connected slot that calls state() reads the new values.
void PrefsHolder::replace(const AppPrefs& next) {
    m_state = next;
    emit changed();
}
