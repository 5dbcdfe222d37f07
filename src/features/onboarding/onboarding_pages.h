#pragma once

#include <QColor>
#include <QVariantList>

// The four pages of the introduction, each a map of title, body, icon, gradientStart, gradientEnd and
// stickers (a list of label, icon and color). The theme's primary colour tints some of them.
namespace OnboardingPages {
QVariantList all(const QColor& primary);
}
