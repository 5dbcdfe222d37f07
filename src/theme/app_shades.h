#pragma once

#include <QRgb>

// The Material shades that mark kinds (journal entries, chart slices) and colour the introduction's
// pictures, the same in both appearances. Drawn as text or a glyph, a shade goes through
// ThemeData::readable().
namespace AppTheme::Shades {
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb deepGreen = 0xFF0FBA73;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb blueAccent = 0xFF448AFF;
inline constexpr QRgb indigo = 0xFF3F51B5;
inline constexpr QRgb blueGrey = 0xFF607D8B;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb purpleAccent = 0xFFE040FB;
inline constexpr QRgb deepPurple = 0xFF673AB7;
inline constexpr QRgb deepPurpleAccent = 0xFF7C4DFF;
inline constexpr QRgb pink = 0xFFE91E63;
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb lightRed = 0xFFFF4C4C;
inline constexpr QRgb deepOrange = 0xFFFF5722;
inline constexpr QRgb deepOrangeAccent = 0xFFFF6E40;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb orangeAccent = 0xFFFFAB40;
inline constexpr QRgb amber = 0xFFFFC107;
} // namespace AppTheme::Shades
