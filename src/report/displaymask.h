#pragma once

#include "common/money.h"

#include <QLocale>
#include <QString>

namespace report {

// Formats a number through a display mask such as "R$ #,##0.00": the text before the
// first digit mark is a prefix, the text after the last one a suffix; between them '0'
// is a digit that always prints and '#' one that prints only when it carries a value, a
// ',' among the whole digits asks for thousands separators and '.' places the decimal
// point. The separators are the locale's, by default the one the system writes money in
// whatever the machine's regional settings: 1234.5 through "R$ #,##0.00" is "R$ 1.234,50". A negative number
// takes its minus sign before the prefix ("-R$ 5,00"); the value is rounded to the mask's decimals. A mask
// with no digit mark prints as it stands.
QString formatMasked(double value, const QString& mask, const QLocale& locale = common::moneyLocale());

} // namespace report
