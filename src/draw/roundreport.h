#pragma once

#include "report/report.h"

namespace draw {

// The report of the recorded rounds ("Relatório de Rodadas"): one detail band per row of
// the round record with its event, round, date and time, balls called, chance, condition
// and winners. Its data set is the round record's rows, DATA_GRAV as a date.
report::Report recordedRoundsReport();

} // namespace draw
