#pragma once

#include <QString>
#include <qnamespace.h>

// The temporary area code ("Definir um DDD Temporário") that both validation windows put into
// their masked phone box, so that the operator types only the number. What the box already
// holds beyond the area code is the operator's, never replaced by it.
namespace cardentry {

// The phone box holds the area code's digits and nothing more.
bool phoneHoldsOnlyAreaCode(const QString& phone, const QString& areaCode);

// Whether the focus arriving at the phone box puts the area code in: only into a box that
// holds at most the area code, and only when the operator moved there (Tab, Backtab, a click,
// the window moving on from the buyer). The window getting the focus back, from another
// program or from a box closed over it, or a pop-up closing, leaves the box as it is.
bool areaCodeGoesIn(const QString& phone, const QString& areaCode, Qt::FocusReason reason);

// Where the next typed digit goes in a box that shows `shown` under `inputMask`
// ("(99)99999-9999;_"): its first empty place, shown as the mask's blank character; the end
// when every place is filled.
int nextDigitPosition(const QString& shown, const QString& inputMask);

} // namespace cardentry
