#pragma once

#include <QString>
#include <optional>

// The four sections of the main frame, by their navigation index 0 to 3.
namespace MainSections {
// The item to highlight for a location.
int selectedIndex(const QString& path);
// Where tapping an item leads; none for an index that is not an item.
std::optional<QString> location(int index);
} // namespace MainSections
