#pragma once

#include "app_theme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ThemeMode {
Q_NAMESPACE
QML_ELEMENT
// System follows the desktop's appearance.
enum Mode { System, Light, Dark };
Q_ENUM_NS(Mode)
} // namespace ThemeMode

// The appearance the frame uses and the two themes built from the primary colour.
class AppThemeState {
    Q_GADGET
    QML_VALUE_TYPE(appThemeState)
    QML_UNCREATABLE("Held by ThemeHolder")
    Q_PROPERTY(ThemeMode::Mode mode MEMBER mode CONSTANT)
    Q_PROPERTY(ThemeData light MEMBER light CONSTANT)
    Q_PROPERTY(ThemeData dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT)

public:
    ThemeMode::Mode mode = ThemeMode::System;
    ThemeData light;
    ThemeData dark;
    QColor primaryColor;

    static AppThemeState forPrimary(const QColor& primary, ThemeMode::Mode mode) {
        return {mode, AppTheme::lightTheme(primary), AppTheme::darkTheme(primary), primary};
    }
};
