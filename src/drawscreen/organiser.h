#pragma once

#include <QString>
#include <optional>

namespace drawscreen {

// The organiser name's font size: a whole number of pixels that a screen can show.
inline constexpr int kOrganiserFontMin = 6;
inline constexpr int kOrganiserFontMax = 120;
inline constexpr int kOrganiserFontDefault = 20;

// The size typed by the operator, or nullopt when it is not a whole number in range.
std::optional<int> organiserFontSize(const QString& typed);
// The stored size as the screen uses it: the default when it is missing or unusable.
int storedOrganiserFontSize(const QString& stored);
// The refusal shown for a typed size that is not accepted.
QString organiserFontRefusal();

} // namespace drawscreen
