#pragma once

#include "generation/runcontrol.h"

#include <QString>
#include <array>

namespace data {
class Table;
}

namespace generation {

class RandomSource;
struct Grid;

// The security code of a card: "CS/", a random number R (1 to 99), the first two digits
// of the card number, an optional letter, a three-digit value S computed from fifteen
// numbers of the card's chance-1 grid, and the end E (the last two digits of the card
// number; for card numbers below 100 a random number and the number's second digit). The
// stored text is cut to 13 characters.
namespace securitycode {

constexpr int kWidth = 13;

// S folds a sum of four digits back to three: kFold - R - three of the summed numbers.
// With R up to 99 and numbers up to 75, kFold - 99 - 3 * 75 = 653 and kFold - 1 - 3 = 973,
// so the value stays three digits for every card.
constexpr int kFold = 977;

// The letter table: an empty entry and eighteen capital letters.
const std::array<QString, 19>& letters();

// The value S of the fifteen numbers with the random part R.
int cardValue(const std::array<int, 15>& numbers, int r);

// The fifteen numbers of a chance-1 grid that make the card value; 60x10 cards add five
// random numbers from 0 to 60 to their ten.
std::array<int, 15> valueNumbers(int modelNumbers, const Grid& grid, RandomSource& random);

// One code written into `out` (room for kWidth characters), already cut to 13 characters;
// its length.
int codeInto(char* out, const std::array<int, 15>& numbers, int cardNumber, RandomSource& random);

// One code (`TForm_gerar_imp_CalculaQrCode`), already cut to 13 characters.
QString CalculaQrCode(const std::array<int, 15>& numbers, int cardNumber, RandomSource& random);

// Cards of the bank that have no security code yet.
int cardsWithoutCode(data::Table& cards);

} // namespace securitycode

// Gives a security code to every card of the bank that has none, in card order. The codes
// already stored are read into a set, so a code is never given twice (the table's unique
// index stands behind it); each card's code is made as the write reaches it. Writes are grouped in
// transactions committed at every stop, at the end and at least every `commitInterval` milliseconds (less
// often on a bank so large that the indexes of the codes, built again at each commit, would cost more than a
// fifth of the pass), so a stopped or cut-off pass leaves each card with a whole code or none, and the next
// pass goes on with the cards that still have none. A failure, also the unique index refusing the codes,
// leaves the bank as it was at the last commit.
class SecurityCodePass
{
public:
    SecurityCodePass(data::Table& cards, int modelNumbers, RandomSource& random);

    void setCommitInterval(int milliseconds) { m_commitInterval = milliseconds; }
    // How many card numbers one write statement covers (PARAR and the gauge are answered
    // between two of them).
    void setCardsPerStatement(int cards) { m_cardsPerStatement = qMax(1, cards); }

    // Cards without a code.
    int pending();

    // The pass. `progress` gets the number of cards done and the number pending at the start.
    RunResult run(const RunCallbacks& callbacks = {});
    // The card the pass is working on (for the window's "Nº" label); 0 outside a pass.
    int currentCard() const { return m_current; }

private:
    data::Table& m_cards;
    int m_model;
    RandomSource& m_random;
    int m_commitInterval = 1000;
    int m_cardsPerStatement = 2048;
    int m_current = 0;
};

} // namespace generation
