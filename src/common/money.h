#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

// Money as the system writes and reads it: the Brazilian way ("R$ 1.234,56"), whatever the
// machine's regional settings, in every window, report and value box.
namespace common {

// Money held in whole cents, so that a commission per card times a count of cards is exact.
// The tables keep money as a number of reais with two decimals; every reading rounds it to
// the cent.
using Cents = qint64;

// The largest amount the system takes, typed or worked out: R$ 99.999.999.999,99. Below
// it every product of a count of cards and a commission stays exact in the tables' REAL
// columns and far from wrapping round in a Cents.
inline constexpr Cents kMaxCents = 9'999'999'999'999;

// count × each, or nothing when the product would pass kMaxCents (or either is negative).
std::optional<Cents> multiplyMoney(qint64 count, Cents each);

// A stored amount (reais, possibly NULL) in cents; NULL and text that is no number give 0.
Cents toCents(const QVariant& stored);
// The value written to a money column.
double toStored(Cents cents);

// The amount with Brazilian separators and two decimals: "1.234,50", "-6,00".
QString moneyText(Cents cents);
// The same after "R$ ": "R$ 60,00", "-R$ 6,00".
QString moneyTextReais(Cents cents);

// A typed amount: "0,50", "1.234,50", "21", "R$ 15,00", "1.234" (points that group
// thousands), also "0.50" with a point as the decimal mark when no comma is typed and one or
// two digits follow it. More than two decimals, signs, letters or an empty text give
// nothing.
std::optional<Cents> parseMoney(const QString& text);

// The locale money is written and read in, for the boxes that show an amount and the
// reports' number masks ("R$ #,##0.00"): Brazilian Portuguese.
QLocale moneyLocale();

} // namespace common
