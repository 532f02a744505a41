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

// The date a date box "99/99/99" shows, read with its blanks ('_' or spaces) in place, as every
// window reads its date boxes: the line edit's own text drops the blanks, so that "_9/12/26"
// would read as the 9th. A day or a month of one digit shows with its leading zero once it is
// closed ("1/1/2027" is typed as "01/01/27", see shortDateInput), so a blank among the digits
// is a digit not typed or rubbed out, wherever it stands ("2_/12/26", "_9/12/26", "19/12/2_"),
// and the date is incomplete. A box with digits that make no date ("31/02/26") is invalid; one
// with no digit at all is blank.
struct ShownDate
{
    enum Kind { Blank, Whole, Incomplete, Invalid };
    Kind kind = Blank;
    QDate date; // valid for Whole only
};
ShownDate readShownDate(const QString& shown);

// The words that refuse a date box showing `shown` as incomplete, naming the box by `what` it
// holds ("data do evento").
QString incompleteDateText(const QString& what, const QString& shown);

// What a text typed, pasted or dropped into a date box ("99/99/99") makes of it: the one rule
// of every date box. A date written with its year in four digits goes in as its two-digit form
// ("18/12/2026" shows "18/12/26"): when the digits run past the year's two places and these
// hold "20", the century, the digits after them are the year's last two ("18/12/202" shows
// "18/12/2_" until the last digit comes). A point, a dash or a space parts the day, the month
// and the year as the slash does, and a day or a month of one digit that one of them closes
// shows with its leading zero ("1/1/2027" shows "01/01/27"). Anything else that finds no place (a year
// outside 2000 to 2099, a letter, more digits) is refused in words (see refusedInput for what the box keeps).
MaskedResult shortDateInput(const MaskedInput& input);

} // namespace common
