#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The colours and font of one appearance. Screens read these roles instead of writing colours, so a
// change of the primary colour or of the appearance reaches every screen through one binding. Every
// role meant for text reaches a readable contrast on the backgrounds it is drawn on.
class ThemeData {
    Q_GADGET
    QML_VALUE_TYPE(themeData)
    QML_UNCREATABLE("Built by AppTheme")
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)

    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryText MEMBER primaryText CONSTANT)
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT)
    Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd CONSTANT)
    Q_PROPERTY(QColor primaryShadow MEMBER primaryShadow CONSTANT)
    Q_PROPERTY(QColor primaryRipple MEMBER primaryRipple CONSTANT)
    Q_PROPERTY(QColor avatarRing MEMBER avatarRing CONSTANT)

    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER onBackground CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor strongText MEMBER strongText CONSTANT)
    Q_PROPERTY(QColor bodyText MEMBER bodyText CONSTANT)
    Q_PROPERTY(QColor neutralText MEMBER neutralText CONSTANT)
    Q_PROPERTY(QColor topBarForeground MEMBER topBarForeground CONSTANT)

    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER cardShadow CONSTANT)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(QColor tableHeadingFill MEMBER tableHeadingFill CONSTANT)
    Q_PROPERTY(QColor track MEMBER track CONSTANT)
    Q_PROPERTY(QColor inactiveIndicator MEMBER inactiveIndicator CONSTANT)
    Q_PROPERTY(QColor switchHandle MEMBER switchHandle CONSTANT)
    Q_PROPERTY(QColor hoverFill MEMBER hoverFill CONSTANT)
    Q_PROPERTY(QColor pressedFill MEMBER pressedFill CONSTANT)

    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor errorText MEMBER errorText CONSTANT)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer CONSTANT)
    Q_PROPERTY(QColor errorBorder MEMBER errorBorder CONSTANT)
    Q_PROPERTY(QColor income MEMBER income CONSTANT)
    Q_PROPERTY(QColor incomeText MEMBER incomeText CONSTANT)
    Q_PROPERTY(QColor expense MEMBER expense CONSTANT)
    Q_PROPERTY(QColor expenseText MEMBER expenseText CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor warningText MEMBER warningText CONSTANT)

    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
    Q_PROPERTY(QColor noticeFill MEMBER noticeFill CONSTANT)
    Q_PROPERTY(QColor onNotice MEMBER onNotice CONSTANT)
    Q_PROPERTY(QColor bannerOverlay MEMBER bannerOverlay CONSTANT)
    Q_PROPERTY(QColor bannerText MEMBER bannerText CONSTANT)
    Q_PROPERTY(QColor bannerAccentText MEMBER bannerAccentText CONSTANT)
    Q_PROPERTY(QColor chartLabel MEMBER chartLabel CONSTANT)

public:
    bool dark = false;
    QString fontFamily;

    QColor primary;
    // The primary colour at 80 % opacity.
    QColor secondary;
    // Black or white, whichever reads better on the primary fill (buttons, badges, the logo).
    QColor onPrimary;
    // The primary colour where it is drawn as text or a glyph: moved just far enough from the
    // backgrounds to be read on them. Fills, bars and rings keep `primary`.
    QColor primaryText;
    // The keyboard focus ring drawn around a control: the primary colour moved just far enough to
    // stand out at 3:1 from the backgrounds around controls. On a primary fill the ring is drawn in
    // `onPrimary` instead.
    QColor focusRing;
    // The far end of the primary gradient (top-left `primary` to bottom-right `gradientEnd`): the
    // primary colour faded to 80 %, or less faded where `onPrimary` would not be read on it.
    QColor gradientEnd;
    QColor primaryShadow;
    // The press feedback drawn over a primary fill.
    QColor primaryRipple;
    QColor avatarRing;

    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    // Titles that stand out a little more than the body text.
    QColor strongText;
    // Paragraphs on the page, a little softer than titles.
    QColor bodyText;
    // Secondary texts and glyphs: hints, captions, section titles, chevrons.
    QColor neutralText;
    QColor topBarForeground;

    QColor cardFill;
    QColor cardBorder;
    QColor cardShadow;
    QColor fieldFill;
    QColor fieldBorder;
    QColor divider;
    QColor tableHeadingFill;
    // The empty part of progress bars and of a switch that is off.
    QColor track;
    // Page dots other than the current one.
    QColor inactiveIndicator;
    QColor switchHandle;
    QColor hoverFill;
    QColor pressedFill;

    QColor error;
    QColor onError;
    QColor errorText;
    QColor errorContainer;
    QColor errorBorder;
    QColor income;
    QColor incomeText;
    QColor expense;
    QColor expenseText;
    QColor warning;
    QColor warningText;

    // Dims the screen behind a modal dialog.
    QColor scrim;
    QColor noticeFill;
    QColor onNotice;
    // The dark gradient over the banner picture, and what is written on it.
    QColor bannerOverlay;
    QColor bannerText;
    QColor bannerAccentText;

    // Bold type on the chart palette's fills: white, read at 3:1 or more on every one of them.
    QColor chartLabel;

    // The backgrounds text is drawn on in this appearance, as the screen shows them (translucent
    // fills already laid over the page).
    QList<QColor> textBackgrounds() const;

    // Black or white, whichever reads better on `fill`; a translucent fill is taken over the page.
    Q_INVOKABLE QColor textOn(const QColor& fill) const;
    // `colour` as text or a glyph on this appearance's backgrounds: moved just far enough to be read.
    Q_INVOKABLE QColor readable(const QColor& colour) const;
    // The pale fill behind a glyph or a badge of `colour`.
    Q_INVOKABLE static QColor tint(const QColor& colour);
    // `colour` at `opacity` (0 to 1): a chart bar's gradient start, a disc behind a glyph.
    Q_INVOKABLE static QColor translucent(const QColor& colour, qreal opacity);
    // The soft shadow under a button or card filled with `colour`.
    Q_INVOKABLE static QColor shadowOf(const QColor& colour);
    // The stronger halo around a round picture or a chosen swatch of `colour`.
    Q_INVOKABLE static QColor glowOf(const QColor& colour);
    // The fill of a chart's `index`-th category: red, pink, purple, deep purple, indigo, the last
    // one repeated beyond.
    Q_INVOKABLE static QColor chartColour(int index);
    static constexpr int chartColours = 5;
};

namespace AppTheme {
inline constexpr QRgb defaultPrimary = 0xFF13EC92;

ThemeData lightTheme(const QColor& primary);
ThemeData darkTheme(const QColor& primary);
} // namespace AppTheme
