#pragma once

#include "common/cardmodel.h"
#include "report/report.h"

#include <QList>
#include <QVariantMap>

namespace data {
class Database;
}

namespace printing {

// The four-in-one sheets: four small cards on an A4 portrait sheet, two columns of two,
// one 367 x 524 band per card.
//
// The numbers-only sheet (`QRP_MINE_1P_SN`) is for card stock whose art was printed
// beforehand: each card prints only its card number with a barcode above it, the numbers
// of its first grid and, on the stub at its lower right corner, the card number again as
// text and barcode. The positions match the pre-printed mini-card art and must not move.
// `modelNumbers` names the card model (20, 15, 25, 24 or 10).
report::Report mine1PSnReport(int modelNumbers = 10);

// The mini card with art (`QRP_MINE_1P`) of a 75-ball model: the same band with the event
// texts and the three art slots `IMG_CAB_MINI_1` (header), `IMG_BORDA_MINI_1` (border) and
// `IMG_QR1` (cover, drawn at its own size from the corner of its box). The event texts read
// the fixed record "tab_cab".
report::Report mine1PReport(int modelNumbers);

// Switches the stub's card number and barcode (`QRDB_NUM_CANHOTO`, `CJVQrDbBarCode1`)
// on or off; the sheet keeps the choice until it is set again.
void setStubEnabled(report::Report& sheet, bool enabled);

// The prepared cards (Codigo_cab 1) of the model's card table numbered first to last, in
// card order, each as a row of its fields, read from the event database. The range is
// bound as integer parameters.
QList<QVariantMap> loadPreparedCards(data::Database& bingoQz, const common::CardModel& model, int first,
                                     int last);
// The same cards held column by column, as a print of a large range keeps them.
report::ColumnDataSet readPreparedCards(data::Database& bingoQz, const common::CardModel& model, int first,
                                        int last);

} // namespace printing
