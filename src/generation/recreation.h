#pragma once

#include "generation/runcontrol.h"

#include <QString>
#include <functional>

namespace common {
class CardModel;
}
namespace data {
class Table;
}

namespace generation {

class RandomSource;

// Recreating the card bank of a model: every card is deleted and as many new cards are
// generated under the same numbers, each with a chance-1, a chance-2 and a chance-3 grid.
//
// Before the first recreation of a model in an event a one-time copy of the model's card
// table is kept in the folder "tmp" of that event's own folder (the program folder for the
// default event), so that F12 can bring back the bank as it was before any recreation of
// that event, and never another event's bank and buyers.
namespace recreation {

// The one-time copy of a model's card table in an event folder: tmp/bingo25.txt ...
QString oneTimeCopyPath(const QString& eventFolder, const common::CardModel& model);
bool hasOneTimeCopy(const QString& eventFolder, const common::CardModel& model);

// Makes the one-time copy unless it exists, and checks it: a copy that does not hold the
// same bytes as the table, or is not a sound table, is removed and common::UserError is
// thrown, so that nothing is deleted without a copy to come back to. The card table must
// be closed. Returns true when the copy was made now.
bool ensureOneTimeCopy(const QString& eventFolder, const common::CardModel& model);

// Puts the one-time copy back over the model's card table (closed), through a temporary
// file that is checked before it replaces the table. Throws common::UserError when there is
// no copy or it cannot be put back; the card table is then as it was.
void restoreOneTimeCopy(const QString& eventFolder, const common::CardModel& model);

// The hooks of a recreation run, besides the generator's own (`run`).
struct RecreationHooks
{
    RunCallbacks run;
    // Called before each chance's generation (1, 2, 3); false stops the recreation there.
    std::function<bool(int chance)> beforeChance;
};

// What a recreation did.
struct RecreationResult
{
    int deleted = 0;
    int lastChance = 0; // the last chance generated (or under way when stopped)
    bool stopped = false;
    int cards[3] = {0, 0, 0}; // cards that got a grid of each chance
};

// Deletes cards 1 to `count` and generates `count` cards with three grids each. A stop
// (the generator's confirmed stop, or beforeChance answering no) ends the whole run:
// no later chance is generated.
RecreationResult recreate(data::Table& cards, int modelNumbers, int count, RandomSource& random,
                          const RecreationHooks& hooks = {});

} // namespace recreation
} // namespace generation
