#pragma once

#include "common/cardmodel.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

namespace data {
class Table;
}

namespace draw {

// Column (1..5) and row (1..rows) of grid cell i (1-based) on the card pictures: cells go
// column by column as the card table stores them; on 75x24 the centre is free, so cells
// 11 to 14 sit in rows 1, 2, 4 and 5 of the third column.
QPoint cellPosition(const common::CardModel& model, int cell);

// A card shown in the card-check window.
struct CardCheck
{
    QString header;    // the card number as six digits
    QString validated; // Validado, "Não" when empty
    QString lote;      // empty: no batch line
    QString autDigital;
    struct Cell
    {
        QString text;        // the number as stored ("7")
        bool called = false; // aqua
    };
    QList<Cell> cells; // 1..numbers in storage order
    int missing = 0;
    QString label4; // "FALTA", "FALTAM" or empty
    QString label5; // "PEDRA PARA BATER", "PEDRAS PARA BATER" or "Cartela Ganhadora"
    QString count;  // LBL_TL_FALTAM; empty when the card has won
};

// The F7 answer as a card number: digits only, at least one card; std::nullopt otherwise.
std::optional<int> parseCardNumber(const QString& typed);
QString cardNumberRefusal(); // the message for an answer that is not a card number

// Fills a card check: card `cartela` of the model's card table, chance 1..3, with
// `isCalled` telling which balls the round has called. Throws common::UserError when the
// table holds no such card or its grid of that chance is empty; `partial` then holds the
// header and sale data already set.
CardCheck checkCard(data::Table& cards, const common::CardModel& model, int cartela, int chance,
                    const std::function<bool(int)>& isCalled, CardCheck* partial = nullptr);

// The security-code check: the prepared card whose code is "CS/" + the typed characters.
struct SecurityCodeResult
{
    QString typedUpper; // the edit's text in capitals, written back into the edit
    bool found = false;
    QString cardNumber = QStringLiteral("000000");
    QString autDigital;
    QString lote;
    QList<QStringList> grids; // three grids, the cell texts ("07" in the first column)
};

// Checks in order: no prepared card, a typed "CS/", then the search among the prepared
// cards. The first two throw common::UserError; a code that is not found gives found
// false and placeholder grids.
SecurityCodeResult checkSecurityCode(data::Table& cards, const common::CardModel& model, int preparedCount,
                                     const QString& typed);
QString securityCodeNotFound();

} // namespace draw
