#pragma once

#include "platform/writeoutcome.h"

#include <QString>
#include <optional>

namespace exchangefiles {

// The validations a validator folder keeps between runs, and the transfer they belong to:
// the records of the store `CartelasValidas.dat` and of the previous store
// `CartelasValidasAnterior.dat`, and the batch's processed count in `configBase.ini`.
// Validations are made for the bank of one event: the transfer settings (`configValid.sys`)
// in force when they were begun are noted in `configBase.ini` (section "VALIDACOES"), so that
// a later transfer and the validator's next start can tell when the settings changed under
// them. The record files themselves stay as they are.
namespace validations {

inline const QString kStoreFileName = QStringLiteral("CartelasValidas.dat");
inline const QString kPreviousFileName = QStringLiteral("CartelasValidasAnterior.dat");
inline const QString kSettingsFileName = QStringLiteral("configBase.ini");

// What a transfer put in `configValid.sys`: the card model (numbers per card) and the
// prepared-card count.
struct TransferSettings
{
    int model = 0;
    int preparedCount = 0;
    bool operator==(const TransferSettings&) const = default;
    // "cartelas 75x20, 800 preparadas".
    QString text() const;
};

// Whether validations begun under `begun` go on under `now`: the same card model with as many
// prepared cards or more, as when the event's organiser prepares more cards to sell and
// transfers the validator again. Another model, or fewer prepared cards, is another bank,
// where the cards validated before may be other cards or none.
bool continuesUnder(const std::optional<TransferSettings>& begun, const TransferSettings& now);

// The settings of the `configValid.sys` at `path`; nothing when it is missing or does not
// hold both keys as a transfer writes them.
std::optional<TransferSettings> readTransferSettings(const QString& path);

struct Kept
{
    qint64 stored = 0;   // whole records in the store
    qint64 previous = 0; // whole records in the previous store
    int processed = 0;   // cards counted in the batch, when the batch control is on
    // The transfer settings the validations were begun under; nothing when not noted.
    std::optional<TransferSettings> begunUnder;

    bool any() const { return stored > 0 || previous > 0 || processed > 0; }
    // "2 cartelas validadas em CartelasValidas.dat, 1 em CartelasValidasAnterior.dat e 3
    // cartelas contadas no lote em configBase.ini": only what there is.
    QString text() const;
};

// What the validator folder `folder` keeps. The files are only read (the stores' records
// counted by their size), never opened for writing.
Kept read(const QString& folder);

// Notes in `folder`'s configBase.ini that its validations are begun under `settings`; the
// other settings of the file stay as they are. Throws common::UserError naming the file and
// the drive's reason when it is refused.
platform::WriteOutcome noteBegunUnder(const QString& folder, const TransferSettings& settings);

// The sentence a transfer and the validator's start use for validations kept from other
// transfer settings than `now`: how many, under which settings, that none was deleted, and
// that no card of this transfer is validated until they are exported for their own event
// and erased with "Zerar Validações".
QString otherTransferText(const Kept& kept, const TransferSettings& now);

} // namespace validations
} // namespace exchangefiles
