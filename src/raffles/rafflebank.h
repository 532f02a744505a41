#pragma once

#include "platform/message.h"
#include "raffles/raffleblocks.h"

#include <QList>
#include <QSqlRecord>
#include <functional>
#include <random>
#include <vector>

namespace data {
class Database;
}

namespace raffles {

// The raffle number bank (RifaBase.db of the program folder). A block is held when the
// bank's records 1..N carry the numbers 0..N−1 and, for two-number tickets, records 1..H
// carry each of the numbers H..N−1 once in the block's partner column and no other record
// carries a partner. Builds run in one transaction: a build that fails or is cut short
// leaves the bank as it was.
class RaffleBank
{
public:
    // A bank written without record numbers (the physical order being its only order) is
    // given them here, in that order, before anything reads it.
    explicit RaffleBank(data::Database& database);

    // Progress of a build: the gauge's value and maximum, and the counter shown beside
    // "TOTAL A CRIAR:" (-1 while the numbers are written). Runs every few hundred records so
    // that the window may let the event loop run.
    using Progress = std::function<void(int value, int maximum, int counter)>;

    int recordCount();
    // Records 1..n hold the numbers 0..n−1.
    bool numbersComplete(int n);
    // The block's partner column holds a permutation of H..N−1 in records 1..H and nothing
    // elsewhere, over complete numbers.
    bool partnersComplete(const Block& block);
    // What a print of the block with this ticket type needs is in the bank.
    bool holds(const Block& block, TicketType type);

    // "RECRIAR" for the size of that list index (-1: none chosen). Returns the message to
    // show at the end: the record count, or the notice that the largest bank already
    // exists. Throws common::UserError when the bank cannot be emptied or written; the
    // bank is then unchanged.
    platform::messages::Message build(int sizeIndex, const Progress& progress = {});

    // Partners for records 1..H: a shuffle of H..N−1.
    static std::vector<int> partnerPermutation(const Block& block, std::mt19937& generator);

    // The tickets `first`..`last` (1-based) of a block: Numero1 and the partner as Numero2.
    QList<QSqlRecord> tickets(const Block& block, int first, int last);

private:
    void addRecordNumbers();

    data::Database& m_db;
};

// The notice shown when the bank lacks what a print needs.
QString missingBlockText(const Block& block, TicketType type);

// "Ver o que falta": the numbers 8,972..9,999 that the check table's records 3,972 onwards
// do not hold, as one message; a missing table is said plainly.
platform::messages::Message checkTableReport(data::Database& database);

} // namespace raffles
