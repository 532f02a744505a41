#pragma once

#include "generation/gridrules.h"
#include "generation/runcontrol.h"

namespace data {
class Table;
}

namespace generation {

class RandomSource;

// Adds random grids of one chance to a card bank.
//
// A chance-1 run creates new cards after the last one; a chance-2 or chance-3 run gives
// its grid to the existing cards after the `start` cards that already carry that chance.
// Every grid is kept unique under the model's rules: within its chance no two cards share
// the first or the second block, and no grid equals a grid of another chance. The blocks
// and grids of the bank are read once at the start of the run into hash sets, so a run
// costs time in proportion to the cards it adds.
//
// Writes are grouped in transactions that are committed at least every
// `commitInterval` milliseconds and at every stop, so a stopped or interrupted run leaves
// whole cards numbered 1 to N without a gap.
class CardGenerator
{
public:
    CardGenerator(data::Table& cards, int modelNumbers, RandomSource& random);

    void setCommitInterval(int milliseconds) { m_commitInterval = milliseconds; }

    // Adds `count` grids of `chance` to the cards start+1 onward. Throws common::UserError
    // before writing anything when the run cannot be made (cards past 999999, missing
    // cards for chance 2 or 3, a bank not numbered 1 to N); an error during the run is
    // thrown after the cards finished before it were made durable.
    RunResult run(int chance, int start, int count, const RunCallbacks& callbacks = {});

private:
    data::Table& m_cards;
    const GridRules& m_rules;
    RandomSource& m_random;
    int m_commitInterval = 250;
};

} // namespace generation
