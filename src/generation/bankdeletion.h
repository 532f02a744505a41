#pragma once

namespace data {
class Table;
}

namespace generation {

// Taking cards out of a card bank: the whole bank, or the chance-2 or chance-3 grids of
// every card. The chance-1 grids are the cards themselves and go only with the bank.
namespace bankdeletion {

// Deletes every card; returns how many there were.
int deleteBank(data::Table& cards);

// Empties the grid of `chance` (2 or 3) on every card that carries one and leaves every
// other column, the chance's score included, as it was. Returns the cards cleared.
int clearChanceGrids(data::Table& cards, int modelNumbers, int chance);

} // namespace bankdeletion
} // namespace generation
