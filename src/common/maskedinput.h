#pragma once

#include <QString>

namespace common {

// A text typed, pasted or dropped into a box with an input mask ("(99)99999-9999;_",
// "99/99/99;_", "99:99;_"). The mask keeps a place for every character and drops, without a
// word, whatever finds no place: a four-digit year past the year's two places, a twelfth
// digit of a phone. So each box gives its text to a rule that knows what the box holds and
// lays it on the places itself, keeping what is left over for the rule to read or refuse.
struct MaskedInput
{
    QString mask;       // the box's input mask, its blank after the ';' ("99/99/99;_")
    QString shown;      // the box as it shows now, every place, blanks as the mask's blank
    QString given;      // the box as the window last filled it, as shown (a run of keys begins there)
    int start = 0;      // the first position the text replaces: the selection's start, or the cursor
    int end = 0;        // past the last position it replaces (equal to start when nothing is selected)
    QString text;       // what comes in
    bool typed = false; // a key typed; otherwise a paste or a drop, whose text may be longer
    // The keys typed one after another before this one, since the box held `runBase`: what the
    // window filled it with, or nothing (a selection typed over empties what it covers). Both
    // are null when something else came between (another edit, a move of the cursor).
    QString run;
    QString runBase;
};

// The box after a text went in, or the words that refuse it.
struct MaskedResult
{
    QString shown;   // the box as it shows afterwards, blanks as the mask's blank
    int cursor = 0;  // where the cursor goes
    QString left;    // the characters of the text that found no place (the rules leave none)
    QString refusal; // not empty: the text is refused in these words, and the box shows `shown`
};

// The characters a rule lets the text use besides the places: `jumps` move on to the next
// separator of the mask, as the mask's own separators do ("1/2/26" leaves the day's and the
// month's second places blank); `passed` go in nowhere and are no loss ("+", a space in a phone).
// With a `fill`, a jump or a separator of the mask typed within a group closes it: what the
// group holds before the cursor is moved to its end, the places before it written with `fill`
// and what lay after the cursor dropped. A day typed as "1/" shows "01/", into an empty box or
// over a date shown, so that a blank left in the box is only ever a place not typed yet or a
// character rubbed out.
struct MaskedExtras
{
    QString jumps;
    QString passed;
    QChar fill;
};

// `text` laid on the box as its mask lays what is typed: the replaced part emptied, then every
// character from `input.start` on, a character fitting a place written over it, the mask's
// separators passed over. What finds no place is kept in `left`, in order.
MaskedResult layText(const MaskedInput& input, const QString& text, const MaskedExtras& extras = {});

// The mask's blank ('_' for "99/99/99;_", a space when the mask names none).
QChar maskBlank(const QString& mask);

// The characters the box's places hold, in order, a blank as the mask's blank (the date
// "18/12/2_" gives "18122_").
QString placesOf(const QString& mask, const QString& shown);

// The box `shown` with its places from the `first` one on (counted as placesOf counts them)
// written with `places`; the cursor at the place after the last written, or the end.
MaskedResult withPlaces(const QString& mask, const QString& shown, int first, const QString& places);

// The box emptied: every place blank.
QString emptyShown(const QString& mask);

// The refusal of a text that found no place in the box: `words`, whose "%1" names the text as
// the user put it (the text pasted; the keys typed into the emptied box; else the box up to the
// cursor with the key typed). The box stays as it was just before the text came in, typed or
// pasted: what the user last saw there, which a save then stores, and not what the window
// once filled it with.
MaskedResult refusedInput(const MaskedInput& input, const QString& words);

} // namespace common
