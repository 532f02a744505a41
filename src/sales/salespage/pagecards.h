#pragma once

#include "common/cardmodel.h"
#include "platform/message.h"

#include <QList>
#include <QString>

namespace data {
class Table;
}

namespace sales {

// The block of card numbers a sales page offers, both ends included.
struct CardBlock
{
    int from = 0;
    int to = 0;
};

// The block typed in "De..:" and "Até.:": whole numbers from 1 with De not above Até.
// Throws common::UserError with the text the user sees otherwise.
CardBlock parseBlock(const QString& de, const QString& ate);

// One card of the lookup as the window's list shows it.
struct PageCardRow
{
    int cartela = 0;
    QString pago; // "dd/mm/yy" or empty
    QString identifica;
    QString endereco;
    QString cidade;
    QString validado;
    QString vendedor;
    QString lote;
};

// The condition of a card that a sales page may offer: prepared for the event and not
// sold. An empty Validado counts as unsold.
QString offeredCardCondition();

// The prepared, unsold cards of the block, in card order.
QList<PageCardRow> offeredCards(data::Table& cards, const CardBlock& block);

// The numbers of grid 1 of a card in the card table's order (A1 upwards); empty when the
// card does not exist.
QList<int> cardNumbers(data::Table& cards, const common::CardModel& model, int cartela);

// Why the validation window's "Gerar Página HTML" may not open the sales page for the chance
// type chosen in its list (`chanceText`, empty when none is chosen): pages are made for
// single-chance cards only. An empty message when it may.
platform::messages::Message salesPageChanceRefusal(const QString& chanceText);

// True when the text is one or more digits and nothing else.
bool digitsOnly(const QString& text);

} // namespace sales
