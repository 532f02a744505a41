#pragma once

#include "printing/freeprint.h"
#include "report/report.h"

#include <QObject>

namespace data {
class Database;
}

namespace printing {

// The free-layout print form of the 60x10 model: it applies the designed layout to the
// model's cards and shows the report preview. Created at start-up and kept until the
// program ends; it is never shown as a window of its own.
class TForm_impr_pos10 : public QObject
{
    Q_OBJECT
public:
    explicit TForm_impr_pos10(QObject* parent = nullptr);
    ~TForm_impr_pos10() override;

    // The free-layout print engine of this model: its reports, the frame switch and the
    // print run (the designer's print reaches it through registerFreePrintHandlers).
    FreeLayoutPrinter engine;

    // The four-in-one numbers-only sheet. It lives with the form, so the stub switch
    // (`QRDB_NUM_CANHOTO`, `CJVQrDbBarCode1`) keeps its setting between prints.
    report::Report QRP_MINE_1P_SN;

    // Prepares the sheet for the prepared cards first to last of the 60x10 card table
    // of the event database, with the stub on or off.
    report::PreparedReport prepareNumbersOnlySheet(data::Database& bingoQz, int first, int last, bool stub);
};

extern TForm_impr_pos10* Form_impr_pos10;

} // namespace printing
