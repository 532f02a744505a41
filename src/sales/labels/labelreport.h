#pragma once

#include "report/dataset.h"
#include "report/preparedreport.h"
#include "report/report.h"
#include "sales/labels/labelrecords.h"
#include "sales/labels/labelsheet.h"

#include <QImage>

namespace sales::labels {

// A label sheet with the labels it prints.
struct LabelPrint
{
    report::Report form;
    report::RowDataSet records;
    report::PreparedReport prepare() { return form.prepare(records); }
};

// The label sheet TQR_Etiqueta: A4 portrait with the sheet's margins, its columns filled
// across then down with the sheet's spacing between them, one label per record as high as
// the sheet's labels: the background picture (natural size or stretched, left out on blank
// labels), the card's QR code centred in its box, "Nº" and the card number, the series
// caption and the series, in the sheet's text colour, placed for the chosen size.
LabelPrint labelPrint(const LabelSheet& sheet, LabelSize size, const QList<LabelRecord>& labels,
                      const QImage& background);

} // namespace sales::labels
