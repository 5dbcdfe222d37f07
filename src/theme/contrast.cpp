/*
 * Measures contrast between colours as WCAG defines it and moves a colour until it can be read.
 * Luminance feeds ratio(), and reaching() searches for the smallest change of lightness that
 * satisfies the worst of several backgrounds. Apart from the top colour of over(), alpha is
 * ignored, so translucent fills must be blended first.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {
// Undoes the sRGB transfer curve; luminance may only be summed from linear channels.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Screens show 8-bit channels, so a colour is measured as it will be drawn.
QColor opaque8Bit(const QColor& colour) {
    return QColor::fromRgb(colour.rgb());
}

double worstRatio(const QColor& colour, const QList<QColor>& backgrounds) {
    // The highest ratio there is, white on black: 1.05 / 0.05 = 21.
    double worst = 21.0;
    for (const QColor& background : backgrounds)
        worst = std::min(worst, Contrast::ratio(colour, background));
    return worst;
}
} // namespace

namespace Contrast {

double luminance(const QColor& colour) {
    const QColor rgb = opaque8Bit(colour);
    return 0.2126 * linear(rgb.red() / 255.0) + 0.7152 * linear(rgb.green() / 255.0) +
           0.0722 * linear(rgb.blue() / 255.0);
}

double ratio(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor over(const QColor& top, const QColor& bottom) {
    const double alpha = top.alphaF();
    const auto blend = [alpha](int upper, int lower) {
        return static_cast<int>(std::lround(upper * alpha + lower * (1.0 - alpha)));
    };
    const QColor upper = top.toRgb();
    const QColor lower = opaque8Bit(bottom);
    return QColor(blend(upper.red(), lower.red()), blend(upper.green(), lower.green()),
                  blend(upper.blue(), lower.blue()));
}

QColor textOn(const QColor& fill) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black.
    return ratio(black, fill) >= ratio(white, fill) ? black : white;
}

QColor reaching(const QColor& colour, const QList<QColor>& backgrounds, double minimum) {
    const QColor start = opaque8Bit(colour);
    if (backgrounds.isEmpty() || worstRatio(start, backgrounds) >= minimum)
        return start;
    // The first background alone sets the direction, so the list should hold backgrounds of
    // similar lightness.
    const bool darken = textOn(backgrounds.first()) == QColor(Qt::black);
    const QColor end = darken ? QColor(Qt::black) : QColor(Qt::white);
    // Even black or white falls short, so the search could not succeed; the extreme is the nearest
    // answer.
    if (worstRatio(end, backgrounds) < minimum)
        return end;

    // Lightness moves every channel the same way, so contrast grows steadily towards the end and the
    // first step that reaches the minimum is the one that changes the colour least.
    const QColor hsl = start.toHsl();
    const int from = hsl.lightness();
    const int to = darken ? 0 : 255;
    const auto at = [&](int lightness) {
        return opaque8Bit(QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness));
    };
    int low = 0;
    int high = std::abs(to - from);
    const int step = darken ? -1 : 1;
    // Binary search for the smallest passing offset. Darkening from lightness 140, it tries 70
    // first, then 35 or 105.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (worstRatio(at(from + step * middle), backgrounds) >= minimum)
            high = middle;
        else
            low = middle + 1;
    }
    const QColor found = at(from + step * low);
    // The final offset may not have been measured in the loop, so it is checked once more.
    return worstRatio(found, backgrounds) >= minimum ? found : end;
}

} // namespace Contrast
