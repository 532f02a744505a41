#pragma once

#include <QList>
#include <QString>

namespace designer::cardimages {

// The card-number field of the print panel ends with ";" (an empty field becomes ";").
QString terminatedList(const QString& text);

// The run works on a list of cards unless the field holds "0;", "0" or nothing, in which
// case the print range applies.
bool isRangeText(const QString& text);

// The card numbers of a ";"-terminated list, in the order typed; a number given twice
// comes twice. The whole text is read, however long. A token that is no whole number
// (the empty token of an empty field included), or a number beyond six digits, throws the
// error the user sees.
QList<int> parseCardList(const QString& terminated);

// The cards of a range in ascending order; none when the last is below the first.
QList<int> rangeCards(int first, int last);

// A card number as typed (a list token or an end of the print range): a text that is no
// whole number, or a number outside 0 to 999999, throws the error the user sees. The
// range ends are read this way too, so that a slip of the keyboard never lists or hands
// over millions of cards one by one.
int cardNumber(const QString& text);

// One entry of the render list: "Cartela 000250", and " - OK" once the card was rendered
// and marked.
struct RenderEntry
{
    int card = 0;
    bool ok = false;

    QString text() const;
};

// "Cartela 000250" of card 250.
QString entryText(int card);

} // namespace designer::cardimages
