#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace common {

// Dates are typed and shown as "dd/mm/yy"; a two-digit year is a year of this century, so
// "13/06/26" is 2026 and "01/01/99" is 2099. Four-digit years are read as they stand.
std::optional<QDate> parseShortDate(const QString& text);

// The "dd/mm/yy" text of a date ("" for an invalid one).
QString formatShortDate(const QDate& date);

// True when a date edit holds nothing but its empty mask ("  /  /  ").
bool isEmptyDateMask(const QString& text);

} // namespace common
