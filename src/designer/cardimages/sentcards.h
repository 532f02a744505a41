#pragma once

#include "platform/message.h"

#include <QList>
#include <QString>
#include <optional>

namespace data {
class Database;
}

namespace designer::cardimages {

// The marks of cards whose image was rendered for sending ("S" in Env_online of the card
// model's table), and the list of marked cards. Every value is bound; the table is the
// model's own card table.

// The first prepared card of first..last (in card order) that is already marked.
std::optional<int> firstMarkedInRange(data::Database& db, int model, int first, int last);
// Whether a prepared card is marked.
bool isMarked(data::Database& db, int model, int card);

// The texts that stop a run outside messaging mode at a card already marked.
QString rangeStopText(int card);
QString listStopText(int card);

// Marks the prepared cards among `cards` in one transaction; nothing is marked when the
// write fails (the error the user sees is thrown).
void markSent(data::Database& db, int model, const QList<int>& cards);
// Takes one card's mark off.
void clearSent(data::Database& db, int model, int card);

// The buyer's phone of a card as stored; empty for a card the table does not hold.
QString storedPhone(data::Database& db, int model, int card);

// One row of the list of marked cards.
struct SentCard
{
    int card = 0;
    QString comprador; // Identifica
    QString fone;
    QString cidade;
    QString lote;
    QString autDigital;
    QString vendedor;
    QString pago; // the validation date as shown: dd/mm/yyyy
};

// The choices of "Filtrar Por:", in their order.
enum class SentFilter { Card = 0, City = 1, Lot = 2, NoAuthentication = 3 };

struct SentList
{
    QList<SentCard> cards;
    // A notice to show after the list was read (nothing found); empty when none.
    platform::messages::Message notice;
};

// Every marked card, in card order.
SentList sentCards(data::Database& db, int model);
// The marked cards that pass the filter. A value that is empty (after trimming) is refused
// unless the filter is NoAuthentication, which takes no value; a card number that is no
// whole number is refused too.
SentList filteredSentCards(data::Database& db, int model, SentFilter filter, const QString& value);

} // namespace designer::cardimages
