#pragma once

#include "common/tabledef.h"

#include <QDate>
#include <QStringList>

namespace common::eventrecord {

// The event record identifica.DB: one row per event folder holding the card texts, the
// date, time, place and price, the prize names, the chosen card model and, per model,
// the prepared card count, the prize count (both scrambled) and the model's state.
TableDef definition();

// Prize name fields 1 to 15, in prize order.
const QStringList& prizeFields();

// Fields kept scrambled.
const QStringList& scrambledFields();

// The list of events Event_ger.db of the program folder.
TableDef eventListDefinition();

} // namespace common::eventrecord
