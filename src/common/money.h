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

// The two marks an amount is written with: the decimal mark and the mark that groups
// thousands. Money is Brazilian ("1.234,50"); a box shown in another locale reads with its
// locale's marks ("1,234.50").
struct MoneyMarks
{
    QChar decimal = QLatin1Char(',');
    QChar group = QLatin1Char('.');
};

// How a typed amount reads, for every money box and for parseMoney alike:
// - the decimal mark, where present, marks the decimals (at most two): "12,50", "1.234,5";
// - a group mark groups thousands: the first group has one to three digits and does not
//   begin with 0, every other group has three: "1.234", "1.234.567";
// - a last group mark followed by one or two digits marks the decimals instead, also after
//   groups of thousands: "12.50", "7.5", "1.234.5", "1.234.56";
// - a currency sign before the amount ("R$ 12,50"), spaces around it, a space that groups
//   thousands ("1 234,50", also the no-break ones) and one minus sign are read past.
// Anything else is refused: "0.500" (a group never begins with 0, and three digits are no
// decimals), "0,500", "2.5,0", "12.3456".
struct MoneyReading
{
    enum class State {
        Read,    // an amount, in `cents`
        Partial, // no amount yet, but typing on at its end can make one: "", "-", "12.", "1.234."
        Refused, // digits, marks, spaces and signs that make no amount
        Foreign, // a character no amount holds, such as a letter
    };
    State state = State::Refused;
    Cents cents = 0;       // negative when a minus sign was typed
    bool negative = false; // a minus sign was typed
};
MoneyReading readMoney(const QString& typed, MoneyMarks marks = {});

// A typed amount, read as readMoney reads it: "0,50", "1.234,50", "21", "R$ 15,00", "1.234",
// "0.50", "1.234.5". A sign, an amount past kMaxCents, or anything readMoney does not read
// gives nothing.
std::optional<Cents> parseMoney(const QString& text);

// The locale money is written and read in, for the boxes that show an amount and the
// reports' number masks ("R$ #,##0.00"): Brazilian Portuguese.
QLocale moneyLocale();

} // namespace common
