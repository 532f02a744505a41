#pragma once

#include "report/dataset.h"
#include "report/report.h"

#include <QList>
#include <QSqlRecord>

namespace sales::validation {

// The general report of sold cards: the event's title, card, "Sim", price, batch and seller
// of each card in two columns, and the count and the money total.
report::Report soldCardsReport(const QString& eventTitle, const QList<QSqlRecord>& rows);
report::RowDataSet soldCardsRecords(const QList<QSqlRecord>& rows);

// The cards of one batch in two columns, with their count.
report::Report batchCardsReport(const QList<QSqlRecord>& rows);
report::RowDataSet batchCardsRecords(const QList<QSqlRecord>& rows);

} // namespace sales::validation
