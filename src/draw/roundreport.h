#pragma once

#include "report/report.h"

#include <QList>
#include <QSqlRecord>

namespace draw {

// The report of the recorded rounds ("Relatório de Rodadas"): one detail band per row of
// the round record with its event, round, date and time, balls called, chance, condition
// and winners. Its data set is the round record's rows, DATA_GRAV as a date.
// The winners' box of a round grows with its list, so every winner prints.
report::Report recordedRoundsReport();

// The rows as the report prints them: a round whose winners would make its band taller
// than a page continues in further rows, each with the round's event, round number, date,
// time, chance and condition and the next winners (the balls print once, in the first).
QList<QSqlRecord> recordedRoundsForPrinting(const QList<QSqlRecord>& rows);
inline constexpr int kWinnersPerPrintedRow = 160;

} // namespace draw
