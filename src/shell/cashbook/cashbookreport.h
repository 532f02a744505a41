#pragma once

#include "report/dataset.h"
#include "report/report.h"
#include "shell/cashbook/cashbook.h"

#include <QString>

namespace shell {

// The money pattern of the cash book's totals and report.
inline const QString kMoneyMask = QStringLiteral("R$ #,##0.00");

// A value in the money pattern, written as the system writes money ("R$ 1.234,50").
QString moneyText(double value);

// The cash book's report, TQR_Desp_rece: A4 portrait, the title and the book's name
// (QRL_EVENTO) with the column heads on every page, the entries grouped by category with
// the group's totals, the grand totals and the balance, and a footer with the page number.
// Prints also when the book has no entries.
report::Report cashBookReport(const QString& bookName);

// The records the report prints: one per entry, in the order given (by category), with
// its date as "dd/mm/yy" and its balance (credit minus debit) in "Saldo".
report::RowDataSet cashBookRecords(const QList<CashEntry>& entries);

} // namespace shell
