#pragma once

#include "common/maskedinput.h"

#include <QString>
#include <qnamespace.h>

// The temporary area code ("Definir um DDD Temporário") that both validation windows put into
// their masked phone box, so that the operator types only the number. What the box already
// holds beyond the area code is the operator's, never replaced by it.
namespace cardentry {

// The temporary area code an answer to "Informe o DDD usado mais frequente" gives: its two
// digits once spaces, brackets and a leading trunk 0 are taken out ("011", "(11)", "0 11" and
// "11" give "11"), since the phone box's mask has two places for it and a third digit would
// push the number on. An empty answer gives no area code (empty). Anything else throws
// common::UserError saying what to answer.
QString areaCodeFromAnswer(const QString& answer);

// The phone box holds the area code's digits and nothing more.
bool phoneHoldsOnlyAreaCode(const QString& phone, const QString& areaCode);

// Whether the focus arriving at the phone box puts the area code in: only into a box that
// holds at most the area code, and only when the operator moved there (Tab, Backtab, a click,
// the window moving on from the buyer). The window getting the focus back, from another
// program or from a box closed over it, or a pop-up closing, leaves the box as it is.
bool areaCodeGoesIn(const QString& phone, const QString& areaCode, Qt::FocusReason reason);

// What a text typed, pasted or dropped into the phone box "(99)99999-9999" makes of it, the
// rule of the phone box in both programs; `areaCode` is the temporary area code the window puts
// in (empty when none is in use).
// - No area code starts with 0: zeros that would land at the area code's first place are the
//   trunk prefix many write before it ("011987654321", "(011) 98765-4321", "0011987654321"),
//   and are left out, so that the area code and the number keep their places.
// - The country code 55 before 10 or 11 more digits is left out as well ("+55 11 98765-4321"),
//   pasted or typed: a phone typed digit by digit is laid again from its area code once its
//   digits run past the box's end.
// - Into a box that holds only the temporary area code, a whole phone (10 or 11 digits, with
//   or without its trunk 0) pasted or typed after it takes the box in its place.
// - A "+" followed by a country code other than 55 ("+1 415 555 2671", "+598 ..."), or the two
//   zeros of a call abroad followed by two digits that are neither 55 nor one of Brazil's area
//   codes ("00 56 9 1234 5678"), is refused in words as soon as the code shows; so is a whole
//   phone whose number no Brazilian numbering holds (see phoneToStore), "00 1 415 555 2671"
//   among them, its zeros being a trunk prefix before the area code 14.
// - Anything else that finds no place (a digit more than the phone holds, a letter) is refused
//   in words (see common::refusedInput for what the box keeps).
// Brackets, dashes, points, spaces and "+" are the phone's marks: they find their place or go
// in nowhere.
common::MaskedResult phoneInput(const common::MaskedInput& input, const QString& areaCode);

// The phone of a sale as it is stored: the digits of the box as it shows them, 10 or 11 of
// them (the area code and the number), with no blank between them but for the two shapes of a
// landline, "(11)33334-444_" and "(11)3333_-4444". An empty box, or one holding only
// `areaCode`, the temporary area code the window put in (empty when none is in use), gives no
// phone. Any other phone (half typed, a digit rubbed out in its middle, an area code starting
// with 0, a number that is neither a landline of 8 digits beginning with 2 to 5 nor a mobile of
// 9 beginning with 9, so that "(11)98765-432_" is no landline) throws common::UserError naming
// it, before anything is stored.
QString phoneToStore(const QString& shown, const QString& areaCode);

} // namespace cardentry
