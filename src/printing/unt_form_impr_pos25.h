#pragma once

#include "printing/freeprint.h"

#include <QObject>

namespace printing {

// The free-layout print form of the 75x25 model: it applies the designed layout to the
// model's cards and shows the report preview. Created at start-up and kept until the
// program ends; it is never shown as a window of its own.
class TForm_impr_pos25 : public QObject
{
    Q_OBJECT
public:
    explicit TForm_impr_pos25(QObject* parent = nullptr);
    ~TForm_impr_pos25() override;

    // The free-layout print engine of this model: its reports, the frame switch and the
    // print run (the designer's print reaches it through registerFreePrintHandlers).
    FreeLayoutPrinter engine;
};

extern TForm_impr_pos25* Form_impr_pos25;

} // namespace printing
