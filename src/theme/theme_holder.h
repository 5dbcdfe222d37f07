#pragma once

#include "app_theme_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PrefsHolder;

// Holds the theme state: the primary colour and the appearance come from the stored preferences. A
// later change of any preference rebuilds the themes from the stored colour and appearance.
class ThemeHolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(AppThemeState state READ state NOTIFY changed)
    Q_PROPERTY(ThemeData current READ current NOTIFY changed)

public:
    explicit ThemeHolder(PrefsHolder& prefs, QObject* parent = nullptr);

    const AppThemeState& state() const { return m_state; }
    // The light or dark theme, as the mode and, for System, the desktop's appearance decide.
    ThemeData current() const;

    // The stored colour, or the default green when none is stored.
    static QColor storedPrimary(const PrefsHolder& prefs);
    // The stored appearance; System when none or an unknown one is stored.
    static ThemeMode::Mode storedMode(const PrefsHolder& prefs);

    // Shows the appearance at once, then stores it.
    Q_INVOKABLE void setMode(ThemeMode::Mode mode);
    // Shows the colour at once, then stores it; the store's answer rebuilds the state.
    Q_INVOKABLE void setPrimaryColor(const QColor& colour);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void replace(const AppThemeState& next);

    PrefsHolder& m_prefs;
    AppThemeState m_state;
};
