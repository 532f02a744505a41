#pragma once

#include "common/maskedinput.h"

#include <QString>
#include <QTime>

namespace shell::registration {

// Rules of the registration window's edits, kept apart from the window.

// Shown when an apostrophe or a double quote reaches an edit that refuses them.
QString quotesRefusedMessage();

// Whether the edit of an event-record field refuses apostrophes and double quotes: the
// header and footer texts and the prize names, which end up in HTML pages.
bool refusesQuotes(const QString& field);

// The text without its apostrophes and double quotes.
QString withoutQuotes(const QString& text);

// A time as typed in the "99:99" edit, read from the shown text (unfilled places shown as
// '_' or blanks): no digit at all is no time, four digits within 00:00..23:59 a time, a blank
// before a digit of the hour or of the minutes (a digit rubbed out, "_1:30", which typing
// never leaves) an incomplete time, and anything else (a half-typed "19:3_", "25:00") not a
// time.
struct TypedTime
{
    enum Kind { Blank, Valid, Invalid, Incomplete };
    Kind kind = Blank;
    QTime time;
};
TypedTime readTypedTime(const QString& shown);

// What a text typed, pasted or dropped into the time box ("99:99") makes of it: the hour and
// the minutes, parted by the colon or by a point, an "h" or a space ("21h30"). A fifth digit,
// or anything else that finds no place, is refused in words (see common::refusedInput for what
// the box keeps).
common::MaskedResult timeInput(const common::MaskedInput& input);

} // namespace shell::registration
