#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The colours and font of one appearance. Screens read these fields instead of hard-coding a palette,
// so a change of the primary colour or of the appearance reaches every screen through one binding.
class ThemeData {
    Q_GADGET
    QML_VALUE_TYPE(themeData)
    QML_UNCREATABLE("Built by AppTheme")
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER onBackground CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)
    Q_PROPERTY(QColor topBarForeground MEMBER topBarForeground CONSTANT)

public:
    bool dark = false;
    QString fontFamily;
    QColor primary;
    QColor secondary;
    QColor onPrimary;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor error;
    QColor onError;
    QColor cardFill;
    QColor cardBorder;
    QColor topBarForeground;
};

namespace AppTheme {
inline constexpr QRgb defaultPrimary = 0xFF13EC92;

ThemeData lightTheme(const QColor& primary);
ThemeData darkTheme(const QColor& primary);
} // namespace AppTheme
