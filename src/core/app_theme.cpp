/*
 * Both themes run through one builder, which combines the caller's primary colour with a fixed
 * palette for the light or dark mode.
 */
#include "app_theme.h"

namespace {
// Filled by position in both themes, so a reordered or inserted field must be matched in both
// lists.
struct FixedColours {
    QRgb background;
    QRgb onBackground;
    QRgb surface;
    QRgb onSurface;
    QRgb onError;
    QColor cardFill;
    QRgb cardBorder;
    QRgb topBarForeground;
};

// Replaces the alpha rather than scaling it: a primary at 0.5 comes out at 0.8, not 0.4.
QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

ThemeData build(const QColor& primary, bool dark, const FixedColours& fixed) {
    ThemeData theme;
    theme.dark = dark;
    theme.fontFamily = QStringLiteral("Manrope");
    theme.primary = primary;
    theme.secondary = withAlpha(primary, 0.8);
    theme.onPrimary = Qt::black;
    // fromRgba reads the top byte as alpha, so palette entries need their leading FF to be opaque.
    theme.background = QColor::fromRgba(fixed.background);
    theme.onBackground = QColor::fromRgba(fixed.onBackground);
    theme.surface = QColor::fromRgba(fixed.surface);
    theme.onSurface = QColor::fromRgba(fixed.onSurface);
    theme.error = QColor::fromRgba(0xFFEF4444);
    theme.onError = QColor::fromRgba(fixed.onError);
    theme.cardFill = fixed.cardFill;
    theme.cardBorder = QColor::fromRgba(fixed.cardBorder);
    theme.topBarForeground = QColor::fromRgba(fixed.topBarForeground);
    return theme;
}
} // namespace

namespace AppTheme {

ThemeData lightTheme(const QColor& primary) {
    return build(
        primary, false,
        {0xFFF6F8F7, 0xFF000000, 0xFFFFFFFF, 0xFF1E293B, 0xFFFFFFFF, Qt::white, 0xFFE2E8F0, 0xFF1E293B});
}

ThemeData darkTheme(const QColor& primary) {
    // The card fill is the surface colour at half alpha, so what lies behind a card tints it.
    return build(primary, true,
                 {0xFF10221A, 0xFFFFFFFF, 0xFF1E293B, 0xFFF1F5F9, 0xFF000000,
                  withAlpha(QColor::fromRgba(0xFF1E293B), 0.5), 0xFF334155, 0xFFF1F5F9});
}

} // namespace AppTheme
