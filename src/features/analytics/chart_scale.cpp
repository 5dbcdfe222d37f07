#include "chart_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

ChartScale ChartScale::over(double largest) {
    if (!(largest > 0) || !std::isfinite(largest))
        return {};
    constexpr std::array<double, 11> round{1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10};
    const double wanted = largest / 3;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    // A small tolerance, so that a value that is already round (3 × 4 000) keeps its own step.
    const double fraction = wanted / power * (1 - 1e-12);
    const double step =
        *std::find_if(round.begin(), round.end(), [fraction](double r) { return r >= fraction; }) * power;
    return {3 * step, {step, 2 * step, 3 * step}};
}

double ChartScale::ratio(double value) const {
    return top > 0 ? std::clamp(value / top, 0.0, 1.0) : 0.0;
}
