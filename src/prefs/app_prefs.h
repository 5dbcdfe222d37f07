#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The persisted preferences, replaced as a whole on every change.
class AppPrefs {
    Q_GADGET
    QML_VALUE_TYPE(appPrefs)
    QML_UNCREATABLE("Preferences are read from the store")
    Q_PROPERTY(bool onboardingSeen MEMBER onboardingSeen CONSTANT)
    Q_PROPERTY(QVariant apiBaseUrlOverride READ apiBaseUrlOverrideValue CONSTANT)
    Q_PROPERTY(QVariant apiTimeoutConnect READ apiTimeoutConnectValue CONSTANT)
    Q_PROPERTY(QVariant apiTimeoutReceive READ apiTimeoutReceiveValue CONSTANT)
    Q_PROPERTY(QVariant apiTimeoutSend READ apiTimeoutSendValue CONSTANT)
    Q_PROPERTY(QVariant themeColor READ themeColorValue CONSTANT)
    Q_PROPERTY(QVariant lastHistoryVisit READ lastHistoryVisitValue CONSTANT)
    Q_PROPERTY(bool budgetAlerts MEMBER budgetAlerts CONSTANT)
    Q_PROPERTY(QVariant themeMode READ themeModeValue CONSTANT)

public:
    bool onboardingSeen = false;
    std::optional<QString> apiBaseUrlOverride;
    std::optional<int> apiTimeoutConnect;
    std::optional<int> apiTimeoutReceive;
    std::optional<int> apiTimeoutSend;
    std::optional<quint32> themeColor;
    std::optional<QString> lastHistoryVisit;
    // A budget reaching 80 % of its limit or going over it raises a notice and a desktop notification.
    bool budgetAlerts = true;
    // The appearance the user chose in the settings (a ThemeMode::Mode); none follows the desktop.
    std::optional<int> themeMode;

    // QML sees an absent value as undefined.
    QVariant apiBaseUrlOverrideValue() const { return toVariant(apiBaseUrlOverride); }
    QVariant apiTimeoutConnectValue() const { return toVariant(apiTimeoutConnect); }
    QVariant apiTimeoutReceiveValue() const { return toVariant(apiTimeoutReceive); }
    QVariant apiTimeoutSendValue() const { return toVariant(apiTimeoutSend); }
    QVariant themeColorValue() const { return toVariant(themeColor); }
    QVariant lastHistoryVisitValue() const { return toVariant(lastHistoryVisit); }
    QVariant themeModeValue() const { return toVariant(themeMode); }

private:
    template <typename T> static QVariant toVariant(const std::optional<T>& value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    }
};
