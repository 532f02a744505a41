#pragma once

#include "platform/message.h"

#include <optional>

namespace data {
class Table;
}

namespace generation {

// The size of a card bank and how many of its cards carry a grid of each chance.
struct ChanceCounts
{
    int records = 0; // rows of the table
    int c1 = 0;      // cards (Cartela > 0)
    int c2 = 0;      // cards with a chance-2 grid (A1C2 > 0)
    int c3 = 0;      // cards with a chance-3 grid (A1C3 > 0)

    static ChanceCounts read(data::Table& cards);
    int ofChance(int chance) const { return chance == 1 ? c1 : chance == 2 ? c2 : c3; }
};

// The checks made before a run adds `amount` grids of `chance` (1 to 3) to a bank with
// `counts`: chance-2 grids only on cards that exist, chance-3 grids only on cards that
// carry chance 2, an amount above zero and a bank that stays within six-digit card
// numbers. Returns the refusal to show, or nothing when the run may start. A refusal of
// kind Error is one the window raises as an error. With the card model (its count of
// numbers), a request past the different cards a chance of the model can hold is refused
// as well.
std::optional<platform::messages::Message> checkGenerationRequest(const ChanceCounts& counts, int chance,
                                                                  int amount, int modelNumbers = 0);

} // namespace generation
