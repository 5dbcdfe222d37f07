#pragma once

#include "app_prefs.h"
#include "preference_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

// Holds the current preferences. Every setter writes the store first and replaces the state only
// after the write succeeded; a failed write throws PreferenceStore::Error and leaves the state as it was.
class PrefsHolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(AppPrefs state READ state NOTIFY changed)

public:
    explicit PrefsHolder(std::unique_ptr<PreferenceStore> store, QObject* parent = nullptr);

    const AppPrefs& state() const { return m_state; }
    PreferenceStore& store() { return *m_store; }

    // Reads every key; a value of the wrong type fails the whole load and leaves the state unchanged.
    void load();

    Q_INVOKABLE void setOnboardingSeen();
    // Empty text or none removes the override from the store and from memory.
    void setApiBaseUrlOverride(const std::optional<QString>& url);
    // Each none removes that time-out from the store and from memory. The three are written together
    // or not at all.
    void setApiTimeouts(std::optional<int> connect, std::optional<int> receive, std::optional<int> send);
    // The address and the three time-outs in one write and one replacement, or none of them.
    void setApiOverrides(const std::optional<QString>& url, std::optional<int> connect,
                         std::optional<int> receive, std::optional<int> send);
    void setThemeColor(quint32 argb);
    void setLastHistoryVisit(const QString& isoDateTime);
    void setBudgetAlerts(bool on);
    void setThemeMode(int mode);

signals:
    // Emitted on every replacement, even when the values are equal.
    void changed();

private:
    void replace(const AppPrefs& next);

    std::unique_ptr<PreferenceStore> m_store;
    AppPrefs m_state;
};
