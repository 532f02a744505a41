#pragma once

#include "platform/writeoutcome.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace exchangefiles {

// The validations a validator folder keeps between runs, and the card bank they belong to:
// the records of the store `CartelasValidas.dat` and of the previous store
// `CartelasValidasAnterior.dat`, and the batch's processed count in `configBase.ini`.
// Validations are made for the card bank of one event. A transfer notes the mark of the bank
// it was made from (generation/bankmark.h) in `configBase.ini` (section "VALIDACOES"), beside
// the settings it writes in `configValid.sys`; the validator notes the settings and the mark
// its validations were begun under in the same section, so that a later transfer and the
// validator's next start can tell validations of another bank (another event, even of the
// same model and count) from those of this one. The record files and `configValid.sys`
// keep their formats.
namespace validations {

inline const QString kStoreFileName = QStringLiteral("CartelasValidas.dat");
inline const QString kPreviousFileName = QStringLiteral("CartelasValidasAnterior.dat");
inline const QString kSettingsFileName = QStringLiteral("configBase.ini");

// What a transfer put in `configValid.sys`, the card model (numbers per card) and the
// prepared-card count, with the mark of the card bank it was made from.
struct TransferSettings
{
    int model = 0;
    int preparedCount = 0;
    // Empty when not known: a transfer, or validations, of a version that noted no bank.
    QString bank;
    bool operator==(const TransferSettings&) const = default;
    // "cartelas 75x20, 800 preparadas".
    QString text() const;
};

// Whether validations begun under `begun` go on under `now`: the same card bank with as many
// prepared cards or more, as when the event's organiser prepares more cards to sell and
// transfers the validator again. Another bank is another event, however alike its model and
// count; another model, or fewer prepared cards, is another bank too, where the cards
// validated before may be other cards or none. Validations that noted no bank are of no
// known bank and go on under no transfer that noted one; a transfer that noted none (made by
// an earlier version) is judged by its settings alone, as that version judged it.
bool continuesUnder(const std::optional<TransferSettings>& begun, const TransferSettings& now);

// The settings of the `configValid.sys` at `path`; nothing when it is missing or does not
// hold both keys as a transfer writes them. The bank is not read.
std::optional<TransferSettings> readTransferSettings(const QString& path);

// The transfer in force in the validator folder `folder`: the settings of its
// `configValid.sys` and the bank its transfer noted in `configBase.ini`; nothing when the
// settings cannot be read.
std::optional<TransferSettings> readTransfer(const QString& folder);

// A new mark given to an event's card bank (generation/bankmark.h): why and when. Validations
// made for the bank's mark before it belong to this event's bank, and what becomes of them
// depends on why: a "Zerar" ended the bingo they were made for; a restore of a backup, F12's
// put-back, a recreation or a mark file found lost replaced or re-marked the same event's bank.
struct Renewal
{
    enum class Reason {
        Unknown,    // a mark written before the reasons were kept
        NewEvent,   // the bank copied into a new event
        NewBank,    // the first cards generated into an empty bank ("Excluir Todas", a new bank)
        Recreation, // "Recriar"
        PutBack,    // F12: the copy kept before a recreation put back
        Restore,    // a backup restored over the bank
        Lost,       // no mark found for a bank that has cards: the mark file lost, or never written
        Zeroed,     // "Zerar": the bank's sales cleared for a new bingo
    };
    Reason reason = Reason::Unknown;
    QDateTime when;

    // The word each reason is kept under in the files ("Zerar", "Restauracao" ...); empty for
    // Unknown.
    static QString code(Reason reason);
    // The reason kept under `code`; Unknown for an unknown word.
    static Reason fromCode(const QString& code);
    // Whether validations made for the bank's former mark are told by this renewal: a renewal
    // of this event's own bank, whose former mark it names (all but Unknown and NewEvent).
    bool explains() const;
    // Whether the bank's cards got other numbers by it (a recreation, F12's put-back, a new
    // bank): validations made before it are of cards the buyers hold and the bank has no more.
    bool renumbers() const;
    // When, among the renewals, validations were made: "antes da recriação das cartelas em
    // 16/12/2026 às 19:15" ... (the date left out when not known).
    QString beforeText() const;
    // " em 16/12/2026 às 19:15", empty when the date is not known.
    QString whenText() const;
    bool operator==(const Renewal&) const = default;
};

struct Kept
{
    qint64 stored = 0;   // whole records in the store
    qint64 previous = 0; // whole records in the previous store
    int processed = 0;   // cards counted in the batch, when the batch control is on
    // The transfer settings and bank the validations were begun under; nothing when not noted.
    std::optional<TransferSettings> begunUnder;
    // The renewal of the transferred bank's mark that ended the bank they were begun under,
    // as the transfer found it in the event's mark; nothing when none does (another event's
    // bank, a bank not noted).
    std::optional<Renewal> endedBy;

    bool any() const { return stored > 0 || previous > 0 || processed > 0; }
    // "2 cartelas validadas em CartelasValidas.dat, 1 em CartelasValidasAnterior.dat e 3
    // cartelas contadas no lote em configBase.ini": only what there is.
    QString text() const;
};

// What the validator folder `folder` keeps. The files are only read (the stores' records
// counted by their size), never opened for writing.
Kept read(const QString& folder);

// Notes in `folder`'s configBase.ini that its validations are begun under `settings` (its
// bank included); the other settings of the file stay as they are. Throws common::UserError
// naming the file and the drive's reason when it is refused.
platform::WriteOutcome noteBegunUnder(const QString& folder, const TransferSettings& settings);

// The mark of the card bank the validations of `folder`'s store were begun under (empty when
// not noted), and the one of its previous store, noted when the store moved there: what
// each export carries (exchangefiles/exportnote.h).
QString storeBank(const QString& folder);
QString previousBank(const QString& folder);
// Notes `bank` as the previous store's in `folder`'s configBase.ini; the other settings stay.
// Throws common::UserError naming the file and the drive's reason when it is refused.
platform::WriteOutcome notePreviousBank(const QString& folder, const QString& bank);

// Notes in `folder`'s configBase.ini the bank of the transfer that writes its configValid.sys,
// as readTransfer reads it back, and the renewal of its mark that ended the bank `ended` the
// validations kept were begun under (read() gives it back as Kept::endedBy), or that none
// did; the other settings of the file stay as they are. Throws common::UserError naming the
// file and the drive's reason when it is refused.
platform::WriteOutcome noteTransferredBank(const QString& folder, const QString& bank,
                                           const std::optional<Renewal>& endedBy = std::nullopt,
                                           const QString& ended = QString());

// The sentence a transfer and the validator's start use for validations kept that do not go
// on under `now` (continuesUnder): how many, what they were made for (this event's bank
// before the renewal that ended it, the bank of another event, a bank not noted, other
// settings), that none was deleted, what to do with them (those of a bingo a "Zerar" ended,
// and those made before the cards got other numbers: export and keep, never import into this
// event; those of this event's bank whose cards may be as they were, a lost mark or a restore:
// import into this event if they are of this bingo, then erase; another event's: export for
// that event, import there, then erase), and that no card of this transfer is validated until
// they are erased with "Zerar Validações". `kept.endedBy` is the renewal that tells
// (generation::bankmark::telling) of every renewal since they were made.
QString otherTransferText(const Kept& kept, const TransferSettings& now);

} // namespace validations
} // namespace exchangefiles
