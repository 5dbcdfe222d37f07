#pragma once

#include <QColor>
#include <QList>

// Contrast between a text colour and what it is drawn on, as the WCAG 2 accessibility rules measure
// it, and the small corrections the theme derives from it.
namespace Contrast {

// Body text needs this much contrast; text of 18 px and more, or bold and 14 px and more, needs
// `large`.
inline constexpr double normal = 4.5;
inline constexpr double large = 3.0;

// The relative luminance of an opaque colour: 0 for black, 1 for white.
double luminance(const QColor& colour);

// From 1 (no contrast) to 21 (black on white); the alpha of both colours is ignored.
double ratio(const QColor& first, const QColor& second);

// What the screen shows where `top` is painted over the opaque `bottom`, blended in sRGB as the
// renderer blends.
QColor over(const QColor& top, const QColor& bottom);

// Black or white, whichever contrasts more with the opaque `fill`.
QColor textOn(const QColor& fill);

// `colour` with its lightness moved just far enough that it reaches `minimum` against every one of
// the opaque `backgrounds`: darkened on light backgrounds, lightened on dark ones. A colour that
// already reaches it comes back unchanged; one that cannot comes back black or white.
QColor reaching(const QColor& colour, const QList<QColor>& backgrounds, double minimum);

} // namespace Contrast
