/*
 * Holds the fixed table of primary colours, built on the first call and then shared by reference.
 */
#include "app_color.h"

const QList<AppColor>& AppColor::choices() {
    // Values read as 0xAARRGGBB: 0xFF13EC92 is opaque with red 19, green 236 and blue 146.
    static const QList<AppColor> colours{
        {QStringLiteral("Vert (Défaut)"), QColor::fromRgba(0xFF13EC92)},
        {QStringLiteral("Bleu"), QColor::fromRgba(0xFF3B82F6)},
        {QStringLiteral("Violet"), QColor::fromRgba(0xFF8B5CF6)},
        {QStringLiteral("Orange"), QColor::fromRgba(0xFFF97316)},
        {QStringLiteral("Rose"), QColor::fromRgba(0xFFEC4899)},
        {QStringLiteral("Rouge"), QColor::fromRgba(0xFFEF4444)},
    };
    return colours;
}
