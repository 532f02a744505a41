#pragma once

#include "sales/validation/batches.h"
#include "sales/validation/cardentry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace data {
class Database;
}
namespace generation {
class RandomSource;
}

namespace sales::validation {

// A card of the active event: its Codigo_cab is 1 (a blank one is NULL).
QString preparedCondition();
// A sold card.
QString soldCondition();

// "Unc", "Ch2", "Ch3" for the chance list's items 0, 1, 2; the item of a stored type (-1
// for none).
QString chanceTypeText(int index);
int chanceIndex(const QString& validTipo);

// Only the digits typed into the phone mask, cut to the field.
QString phoneDigits(const QString& typed);
// `Vendedor` of a sale: the code as typed, "-" and the name's first 21 characters.
QString sellerText(const QString& code, const QString& name);

// The name of the seller whose `Codvend` is the typed code (compared as a number) in the
// event's seller register; nothing when the register has no such seller.
std::optional<QString> registeredSellerName(data::Database& db, const QString& code);
// The refusal of a seller code the register lacks.
QString unknownSellerText();

enum class EntryMode { Quick, ExtraFields };

// What the window's fields hold at the moment of a validation.
struct SaleFields
{
    QDate date; // sale date of the extra-fields mode
    QString buyer;
    QString phone;
    QString address;
    QString city;
    QString sellerCode;
    QString sellerName;
};

// The columns a validation writes into one card, cut to their widths. The quick mode
// writes today's date and leaves buyer, phone, address, city and seller alone.
QVariantMap saleValues(EntryMode mode, int chance, const SaleFields& fields, const QDate& today,
                       const QString& lote, const QString& authCode);
// The eleven sales columns an invalidation empties.
QVariantMap clearedValues();

// A range past the event's last prepared card that selects more cards than this asks
// before it sells them.
constexpr qsizetype kHandfulOfCards = 5;

// The cards that a card entry selects, in card order.
struct Selection
{
    CardEntry entry;
    QList<qint64> cards;
    int soldCount = 0; // how many of the cards are sold
    // For a range whose highest prepared card lies below the typed upper bound: a notice, or
    // a question (Yes sells) when the range selects more than a handful of cards.
    platform::messages::Message notice;
};

// Selects the prepared cards of the entry. Throws common::UserError (caption "VALTREMONIA 6")
// when none is prepared, and, outside invalidation, when one of them is sold.
Selection selectCards(data::Database& db, const QString& cardFile, const CardEntry& entry, bool invalidating);

// One press of "Validar" over a selection.
struct RunRequest
{
    bool invalidating = false;
    EntryMode mode = EntryMode::Quick;
    int chance = 0;
    SaleFields fields;
    QDate today;
    // The open batch while the batch panel is shown (validation); in invalidation, set to
    // anything to give the counts back (the batch is the one each card's Lote names).
    std::optional<BatchSlot> batch;
    bool batchPanelShown = false;
    SellerQuota quota;
};

struct RunResult
{
    int written = 0;
    qint64 lastWritten = 0;
    bool failed = false;
    qint64 failedCard = 0;
    QString failure;          // the database's text for the failed card
    bool batchClosed = false; // the open batch reached its limit with lastWritten
    bool sellerReleased = false;
    SellerQuota quota; // as it stands after the run
    std::optional<BatchSlot> batch;
    // The run's writes that are in the table while the drive did not confirm that they
    // reached the disk: the cards are sold, and the window tells this once, in its box.
    QString unconfirmed;
};

// Writes (or clears) the selected cards in one transaction with a savepoint per card: a
// card and its batch count are written together; a card that fails is rolled back alone,
// the cards before it stay written and counted, and none after it is touched. A sale in the
// extra-fields mode with a seller code is made only for a seller of the register, under the
// register's name (throws common::UserError with `unknownSellerText`, nothing written).
RunResult runValidation(data::Database& db, const QString& cardFile, const QList<qint64>& cards,
                        RunRequest request, generation::RandomSource& random);

} // namespace sales::validation
