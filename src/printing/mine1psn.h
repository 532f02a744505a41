#pragma once

#include "report/report.h"

#include <QList>
#include <QVariantMap>

namespace data {
class Database;
}

namespace printing {

// The four-in-one numbers-only sheet of the 60x10 model (`QRP_MINE_1P_SN`): four small
// cards on an A4 portrait sheet, two columns of two, for card stock whose art was printed
// beforehand. Each card prints only its card number with a barcode above it, the ten
// numbers of its first grid and, on the stub at its lower right corner, the card number
// again as text and barcode. The positions match the pre-printed mini-card art and must
// not move.
report::Report mine1PSnReport();

// Switches the stub's card number and barcode (`QRDB_NUM_CANHOTO`, `CJVQrDbBarCode1`)
// on or off; the sheet keeps the choice until it is set again.
void setStubEnabled(report::Report& sheet, bool enabled);

// The prepared cards (Codigo_cab 1) of the 60x10 card table numbered first to last, in
// card order, each as a row of its fields, read from the event database.
QList<QVariantMap> loadCards10(data::Database& bingoQz, int first, int last);

} // namespace printing
