#pragma once

#include "common/usererror.h"
#include "exchangefiles/validations.h"
#include "generation/gridkeys.h"
#include "generation/gridrules.h"
#include "generation/runcontrol.h"

#include <optional>

namespace data {
class NativeStatement;
class Table;
} // namespace data

namespace generation {

class RandomSource;
struct BankKeys;
struct ReadPart; // where a chance's fields stand in the columns read from the bank

// A run that cannot be made or cannot go on for a reason the organiser can act on: a
// limit of the model or of the card numbers, too few cards for a chance, a bank not
// numbered 1 to N. The window shows it as a plain refusal.
class RunRefusal : public common::UserError
{
public:
    using common::UserError::UserError;
};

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
// The refusal of a run that would pass the cards a chance of the model can hold, when
// `used` cards of the chance exist.
QString chanceLimitText(const GridRules& rules, int chance, int used);

// The unique blocks and grids of a bank, as a run needs them.
struct BankKeys
{
    GridKeySet firstBlocks;  // of the chance being generated
    GridKeySet secondBlocks; // of the chance being generated
    // First blocks of the grids of the other two chances, each with the tag of its whole
    // grid (gridTag); a grid that shares one is compared whole by the tags.
    GridKeyMultiMap otherGrids;
};

class CardGenerator
{
public:
    CardGenerator(data::Table& cards, int modelNumbers, RandomSource& random);
    ~CardGenerator();

    void setCommitInterval(int milliseconds) { m_commitInterval = milliseconds; }
    // How many cards one write statement covers. PARAR, the gauge and the commits come
    // between two statements.
    void setCardsPerStatement(int cards) { m_cardsPerStatement = qMax(1, cards); }
    // Why the first cards of an empty bank are generated, kept with the bank's new mark
    // (generation/bankmark.h): a new bank unless told it is a recreation.
    void setNewBankReason(exchangefiles::validations::Renewal::Reason reason) { m_newBankReason = reason; }

    // Adds `count` grids of `chance` to the cards start+1 onward. Throws RunRefusal before
    // writing anything when the run cannot be made (cards past 999999 or past what the
    // model allows in a chance, missing cards for chance 2 or 3, a bank not numbered 1 to
    // N), and when no new grid can be found; any error during the run is thrown after the
    // cards finished before it were made durable. A stop asked for while the bank is
    // read ends the run before anything is written.
    RunResult run(int chance, int start, int count, const RunCallbacks& callbacks = {});

private:
    // Reads the blocks and grids of the bank; false when the run was stopped meanwhile.
    // `chanceCards`: the cards that will carry the chance when the run is over.
    bool readKeys(int chance, int records, int chanceCards, BankKeys& keys, const RunCallbacks& callbacks);
    // The same read split over several threads, each on a connection of its own; nothing
    // when it cannot be made (the run then reads on its own connection).
    std::optional<bool> readKeysInParallel(const QString& select, const QList<ReadPart>& parts, int chance,
                                           int records, BankKeys& keys, const RunCallbacks& callbacks);
    static bool readingGoesOn(int read, int total, const RunCallbacks& callbacks);
    // Whether a grid equals a stored grid of another chance.
    bool equalsAnotherChance(const Grid& g, const BankKeys& keys) const;

    data::Table& m_cards;
    const GridRules& m_rules;
    RandomSource& m_random;
    int m_commitInterval = 1000;
    int m_cardsPerStatement = 1024;
    exchangefiles::validations::Renewal::Reason m_newBankReason =
        exchangefiles::validations::Renewal::Reason::NewBank;
};

} // namespace generation
