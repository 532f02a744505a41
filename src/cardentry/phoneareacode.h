#pragma once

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

// What goes into the phone box "(99)99999-9999" of a text typed, pasted or dropped at
// `position` (the start of what it replaces). No area code starts with 0: a 0 that would land
// at the area code's first place is the trunk prefix many write before it ("011987654321",
// "(011) 98765-4321"), and is left out, so that the area code and the number keep their
// places instead of every digit moving one place on and the last falling off the mask.
QString withoutTrunkPrefix(const QString& text, int position);

// The phone of a sale as it is stored: the digits of the box as it shows them, 10 or 11 of
// them (the area code and the number). An empty box, or one holding only `areaCode`, the
// temporary area code the window put in (empty when none is in use), gives no phone. Any
// other phone (half typed, or with an area code starting with 0) throws common::UserError
// naming it, before anything is stored.
QString phoneToStore(const QString& shown, const QString& areaCode);

} // namespace cardentry
