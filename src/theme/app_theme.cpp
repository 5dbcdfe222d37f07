/*
 * Builds the light and dark themes from one primary colour. build() copies the fixed colours of
 * the appearance first, then derives the rest by measuring contrast against them, so the
 * backgrounds must be in place before a text role is computed. The ThemeData methods below serve
 * build() itself as well as QML, which keeps colours computed on a screen consistent with the
 * stored roles.
 */
#include "app_theme.h"

#include "app_shades.h"
#include "contrast.h"

#include <algorithm>

namespace {
// The colours that do not follow the primary colour, one set per appearance.
struct FixedColours {
    QRgb background;
    QRgb onBackground;
    QRgb surface;
    QRgb onSurface;
    QRgb strongText;
    // Before it is made readable on the backgrounds.
    QRgb neutralText;
    QRgb topBarForeground;
    QRgb cardFill;
    QRgb cardBorder;
    QRgb fieldFill;
    QRgb fieldBorder;
    QRgb divider;
    QRgb tableHeadingFill;
    QRgb track;
    QRgb inactiveIndicator;
    QRgb noticeFill;
    QRgb onNotice;
};

// Designated initialisers must keep the order of the fields in FixedColours. A field left out
// would compile as 0, which is fully transparent black. Values are 0xAARRGGBB, so the 0x1F of
// inactiveIndicator is 31/255, about 12 % opacity.
constexpr FixedColours lightColours{
    .background = 0xFFF6F8F7,
    .onBackground = 0xFF000000,
    .surface = 0xFFFFFFFF,
    .onSurface = 0xFF1E293B,
    .strongText = 0xFF0F172A,
    .neutralText = 0xFF64748B,
    .topBarForeground = 0xFF1E293B,
    .cardFill = 0xFFFFFFFF,
    .cardBorder = 0xFFE2E8F0,
    .fieldFill = 0xFFFFFFFF,
    .fieldBorder = 0xFFE2E8F0,
    .divider = 0xFFE2E8F0,
    .tableHeadingFill = 0xFFF5F5F5,
    .track = 0xFFCBD5E1,
    .inactiveIndicator = 0x1F000000,
    .noticeFill = 0xFF1E293B,
    .onNotice = 0xFFF1F5F9,
};

// The card fill is translucent here: 0x80 is 128/255, about half. Its visible colour therefore
// depends on the page, and contrast must be measured on the blend and not on this value.
constexpr FixedColours darkColours{
    .background = 0xFF10221A,
    .onBackground = 0xFFFFFFFF,
    .surface = 0xFF1E293B,
    .onSurface = 0xFFF1F5F9,
    .strongText = 0xFFFFFFFF,
    .neutralText = 0xFF94A3B8,
    .topBarForeground = 0xFFF1F5F9,
    .cardFill = 0x801E293B,
    .cardBorder = 0xFF334155,
    .fieldFill = 0xFF0F172A,
    .fieldBorder = 0xFF1E293B,
    .divider = 0xFF1E293B,
    .tableHeadingFill = 0xFF1E293B,
    .track = 0xFF334155,
    .inactiveIndicator = 0x3DFFFFFF,
    .noticeFill = 0xFFF1F5F9,
    .onNotice = 0xFF1E293B,
};

constexpr QRgb red = 0xFFEF4444;
constexpr QRgb green = 0xFF13EC92;
constexpr QRgb orange = 0xFFFF9800;
constexpr QRgb bannerShade = 0xCC10221A;

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Faded to 80 % over the page, the primary colour can lose the contrast its text needs (a blue over
// the dark page): fade it only as far as that text stays readable.
QColor gradientEnd(const QColor& primary, const QColor& onPrimary, const QColor& page) {
    // The first step that passes is the most faded one allowed. With the primary (19, 236, 146) on
    // the light page, 80 % already blends to about (64, 238, 166), where black reads well, so the
    // loop ends at once.
    for (int percent = 80; percent < 100; ++percent) {
        const QColor faded = withAlpha(primary, percent / 100.0);
        if (Contrast::ratio(onPrimary, Contrast::over(faded, page)) >= Contrast::normal)
            return faded;
    }
    // Not even 99 % kept the text readable, so the gradient ends in the colour it starts with.
    return primary;
}

// The order of the assignments matters: textOn() and readable() read members of the theme being
// built, not of `fixed`.
ThemeData build(const QColor& primary, bool dark, const FixedColours& fixed) {
    const auto rgba = [](QRgb value) { return QColor::fromRgba(value); };
    ThemeData theme;
    theme.dark = dark;
    theme.fontFamily = QStringLiteral("Manrope");

    theme.background = rgba(fixed.background);
    theme.onBackground = rgba(fixed.onBackground);
    theme.surface = rgba(fixed.surface);
    theme.onSurface = rgba(fixed.onSurface);
    theme.strongText = rgba(fixed.strongText);
    theme.bodyText = withAlpha(theme.onSurface, 0.8);
    theme.topBarForeground = rgba(fixed.topBarForeground);
    theme.cardFill = rgba(fixed.cardFill);
    theme.cardBorder = rgba(fixed.cardBorder);
    theme.cardShadow = withAlpha(Qt::black, 0.05);
    theme.fieldFill = rgba(fixed.fieldFill);
    theme.fieldBorder = rgba(fixed.fieldBorder);
    theme.divider = rgba(fixed.divider);
    theme.tableHeadingFill = rgba(fixed.tableHeadingFill);
    theme.track = rgba(fixed.track);
    theme.inactiveIndicator = rgba(fixed.inactiveIndicator);
    theme.switchHandle = Qt::white;
    theme.hoverFill = withAlpha(QColor::fromRgb(0xFF808080), 0.08);
    theme.pressedFill = withAlpha(QColor::fromRgb(0xFF808080), 0.2);
    // Needs the background, surface, card, field and table heading fills set above; moved before
    // them, it would measure against unset colours.
    theme.neutralText = theme.readable(rgba(fixed.neutralText));

    theme.primary = primary;
    theme.secondary = withAlpha(primary, 0.8);
    theme.onPrimary = theme.textOn(primary);
    theme.primaryText = theme.readable(primary);
    // A ring is a shape and not text, so it has to reach only the lower `large` ratio and stays
    // closer to the primary colour than primaryText may.
    theme.focusRing = Contrast::reaching(primary, theme.textBackgrounds(), Contrast::large);
    theme.gradientEnd = gradientEnd(primary, theme.onPrimary, theme.background);
    theme.primaryShadow = ThemeData::shadowOf(primary);
    theme.primaryRipple = withAlpha(theme.onPrimary, 0.2);
    theme.avatarRing = withAlpha(primary, 0.2);

    theme.error = rgba(red);
    theme.onError = theme.textOn(theme.error);
    theme.chartLabel = QColor(Qt::white);
    theme.errorContainer = ThemeData::tint(theme.error);
    theme.errorBorder = withAlpha(theme.error, 0.3);
    // Error text is also drawn on the error container, which textBackgrounds() does not list. The
    // container is a 10 % tint, so it is laid over both the page and the surface before measuring.
    QList<QColor> errorBackgrounds = theme.textBackgrounds();
    errorBackgrounds << Contrast::over(theme.errorContainer, theme.background)
                     << Contrast::over(theme.errorContainer, theme.surface);
    theme.errorText = Contrast::reaching(theme.error, errorBackgrounds, Contrast::normal);
    theme.income = rgba(green);
    theme.incomeText = theme.readable(theme.income);
    theme.expense = rgba(red);
    theme.expenseText = theme.readable(theme.expense);
    theme.warning = rgba(orange);
    theme.warningText = theme.readable(theme.warning);

    theme.scrim = withAlpha(Qt::black, 0.5);
    theme.noticeFill = rgba(fixed.noticeFill);
    theme.onNotice = rgba(fixed.onNotice);
    // The banner's picture may be bright anywhere, so its texts are measured with the overlay laid
    // over white as well as over the bare page.
    theme.bannerOverlay = rgba(bannerShade);
    theme.bannerText = Qt::white;
    // The 80 % overlay (0xCC is 204/255) over white gives (64, 78, 72), still dark enough that
    // white reads better than black. That first entry decides the direction, so an accent that
    // falls short is made lighter.
    theme.bannerAccentText = Contrast::reaching(primary,
                                                {Contrast::over(theme.bannerOverlay, Qt::white),
                                                 Contrast::over(theme.bannerOverlay, theme.background)},
                                                Contrast::normal);
    return theme;
}
} // namespace

// The page comes first because Contrast::reaching() takes its direction, darker or lighter, from
// the first entry. In the dark theme the card blends to about (23, 38, 43).
QList<QColor> ThemeData::textBackgrounds() const {
    return {background, surface, Contrast::over(cardFill, background), fieldFill, tableHeadingFill};
}

// A pale tint takes its text colour from the page: 10 % of (239, 68, 68) is about (245, 230, 229)
// on the light page and gets black, but about (38, 37, 30) on the dark page and gets white.
QColor ThemeData::textOn(const QColor& fill) const {
    return Contrast::textOn(Contrast::over(fill, background));
}

QColor ThemeData::readable(const QColor& colour) const {
    return Contrast::reaching(colour, textBackgrounds(), Contrast::normal);
}

QColor ThemeData::tint(const QColor& colour) {
    return withAlpha(colour, 0.1);
}

QColor ThemeData::translucent(const QColor& colour, qreal opacity) {
    return withAlpha(colour, opacity);
}

QColor ThemeData::shadowOf(const QColor& colour) {
    return withAlpha(colour, 0.3);
}

QColor ThemeData::glowOf(const QColor& colour) {
    return withAlpha(colour, 0.4);
}

namespace AppTheme {

ThemeData lightTheme(const QColor& primary) {
    return build(primary, false, lightColours);
}

ThemeData darkTheme(const QColor& primary) {
    return build(primary, true, darkColours);
}

} // namespace AppTheme

QColor ThemeData::chartColour(int index) {
    namespace Shades = AppTheme::Shades;
    static constexpr QRgb palette[chartColours] = {Shades::red, Shades::pink, Shades::purple,
                                                   Shades::deepPurple, Shades::indigo};
    // Clamping keeps any index inside the palette: -1 gives the first colour and 9 the last.
    return QColor::fromRgba(palette[std::clamp(index, 0, chartColours - 1)]);
}
