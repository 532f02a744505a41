#pragma once

#include "common/maskedinput.h"

#include <QDate>
#include <QString>
#include <optional>

namespace common {

// Dates are typed and shown as "dd/mm/yy"; a two-digit year is a year of this century, so
// "13/06/26" is 2026 and "01/01/99" is 2099. Four-digit years are read as they stand.
std::optional<QDate> parseShortDate(const QString& text);

// The "dd/mm/yy" text of a date ("" for an invalid one).
QString formatShortDate(const QDate& date);

// True when a date edit holds nothing but its empty mask ("  /  /  ").
bool isEmptyDateMask(const QString& text);

// What a text typed, pasted or dropped into a date box ("99/99/99") makes of it: the one rule
// of every date box. A date written with its year in four digits goes in as its two-digit form
// ("18/12/2026" shows "18/12/26"): when the digits run past the year's two places and these
// hold "20", the century, the digits after them are the year's last two ("18/12/202" shows
// "18/12/2_" until the last digit comes). A point, a dash or a space parts the day, the month
// and the year as the slash does. Anything else that finds no place (a year outside 2000 to
// 2099, a letter, more digits) is refused in words (see refusedInput for what the box keeps).
MaskedResult shortDateInput(const MaskedInput& input);

} // namespace common
