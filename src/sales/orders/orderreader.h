#pragma once

#include <QString>
#include <QStringList>

namespace sales::orders {

// Reading back an order that a buyer sent from the sales page and the operator pasted
// into the validation window. The text may start at the "Desejo Comprar..." line or at
// the "Cartela:" line; the messaging service's bold marks (stars) are removed before
// reading, line breaks may be CR LF, LF or CR, and blank lines around the order are
// ignored. Each value is the text after its line's first ":", cut to its width and
// trimmed; the phone is its digits.

// The pasted text split into its lines (CR LF, LF or CR).
QStringList orderLines(const QString& pasted);

struct Order
{
    qint64 card = 0;
    QString cardText; // as the order gives it, "0012"
    QString name;
    QString address;
    QString city;
    QString phone;     // digits only
    int cardLine = -1; // the card line's index among orderLines()
};

// Reads card, buyer, address, city and phone. Throws common::UserError with the text the
// operator sees when the text is not an order, when it has no "Cartela:" line, and when
// its card is not one whole number (an edited "Cartela: 1-500" validates no range).
Order readOrder(const QString& pasted);

// The index among orderLines() of the line readOrder takes as the card line (the first
// line, or the line after "Desejo Comprar..."), when it holds "Cartela:"; -1 otherwise.
int orderCardLine(const QString& pasted);

// The block of cards the page offered, from the order's last line ("Bloco Cart: 1 ao 20").
struct OrderBlock
{
    qint64 from = 0;
    qint64 to = 0;
};
// Throws common::UserError unless the last line is the block line with two whole numbers,
// the first not above the second.
OrderBlock readOrderBlock(const QString& pasted);
// "Bloco: 1 ao 20".
QString blockCaption(const OrderBlock& block);

// The card number as the order writes it: at least four digits ("0012").
QString orderCardNumber(qint64 card);
// The line a chosen replacement puts where the sold card's line was: "Cartela: 0015".
QString replacementCardLine(qint64 card);

// The text without line `index`, or with `line` inserted before line `index` (at the end
// when `index` is past the last line); lines joined by "\n".
QString withoutLine(const QString& text, int index);
QString withLineAt(const QString& text, int index, const QString& line);

} // namespace sales::orders
