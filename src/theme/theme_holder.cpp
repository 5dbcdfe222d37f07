/*
 * Keeps a light and a dark theme built from one primary colour and decides which is shown. The
 * setters change m_state first and then write to the store, whose change signal leads back through
 * rebuild() and replace(). A desktop appearance change rebuilds nothing: the event filter only
 * announces it, and current() reads the palette again when asked.
 */
#include "theme_holder.h"

#include "prefs/prefs_holder.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>

Q_LOGGING_CATEGORY(lcTheme, "mivora.theme")

namespace {
// Qt 6.4 has no colour-scheme hint; the platform palette is what the desktop's appearance changes.
bool systemIsDark() {
    const QPalette palette = QGuiApplication::palette();
    // Text lighter than its window means a dark desktop: a window of lightness 30 under text of
    // 240 is dark. Equal values count as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}
} // namespace

ThemeHolder::ThemeHolder(PrefsHolder& prefs, QObject* parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_state(AppThemeState::forPrimary(storedPrimary(prefs), storedMode(prefs))) {
    connect(&m_prefs, &PrefsHolder::changed, this, &ThemeHolder::rebuild);
    // Without an application object there is nothing to filter, and only the desktop's changes go
    // unnoticed.
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

QColor ThemeHolder::storedPrimary(const PrefsHolder& prefs) {
    // fromRgba() keeps the alpha that setPrimaryColor() stores with rgba(); the plain QRgb
    // constructor of QColor would make the colour opaque.
    return QColor::fromRgba(prefs.state().themeColor.value_or(AppTheme::defaultPrimary));
}

ThemeMode::Mode ThemeHolder::storedMode(const PrefsHolder& prefs) {
    const int mode = prefs.state().themeMode.value_or(ThemeMode::System);
    // The number is checked before the cast, so an unknown stored value never becomes a
    // ThemeMode::Mode.
    return mode == ThemeMode::Light || mode == ThemeMode::Dark ? ThemeMode::Mode(mode) : ThemeMode::System;
}

ThemeData ThemeHolder::current() const {
    const bool dark =
        m_state.mode == ThemeMode::Dark || (m_state.mode == ThemeMode::System && systemIsDark());
    return dark ? m_state.dark : m_state.light;
}

void ThemeHolder::setMode(ThemeMode::Mode mode) {
    // Kept by the rebuild that follows the store, which shows it.
    m_state.mode = mode;
    try {
        m_prefs.setThemeMode(mode);
    } catch (const std::exception& error) {
        // The appearance stays for this run.
        qCWarning(lcTheme) << "The appearance could not be stored:" << error.what();
        // Announced here because m_state already holds the new mode and a failed store cannot be
        // counted on to trigger rebuild().
        emit changed();
    }
}

void ThemeHolder::setPrimaryColor(const QColor& colour) {
    replace(AppThemeState::forPrimary(colour, m_state.mode));
    try {
        m_prefs.setThemeColor(colour.rgba());
    } catch (const std::exception& error) {
        // The new colour stays on screen until the next rebuild brings back the stored one.
        qCWarning(lcTheme) << "The theme colour could not be stored:" << error.what();
    }
}

void ThemeHolder::rebuild() {
    replace(AppThemeState::forPrimary(storedPrimary(m_prefs), m_state.mode));
}

void ThemeHolder::replace(const AppThemeState& next) {
    m_state = next;
    emit changed();
}

bool ThemeHolder::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees the events of its other objects too, hence the test on
    // `watched`. Only the System mode depends on the desktop's palette.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange &&
        m_state.mode == ThemeMode::System)
        emit changed();
    return QObject::eventFilter(watched, event);
}
