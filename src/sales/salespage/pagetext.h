#pragma once

#include "common/cardmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sales {

// Text that goes into the sales page. The page is written in windows-1252 (the page
// declares ISO-8859-1, which browsers read as windows-1252), so whatever that code page
// cannot hold is written as a numeric reference or a \u escape.

// Whether a character can be written as itself in windows-1252.
bool fitsWindows1252(QChar c);

// Text for the page's body and for attribute values in double quotes: the five markup
// characters as entities, characters outside windows-1252 as numeric references, line
// breaks and other control characters as blanks.
QString htmlText(const QString& text);

// The body of a script string (without its quotes), safe inside a script block and inside
// an attribute value in double quotes: quotes, backslash and markup characters as \u or
// backslash escapes, line breaks as \n, characters outside windows-1252 as \u escapes.
QString scriptString(const QString& text);

// The rules text of the rules box: leading blank lines are dropped and every later line
// is followed by a line break.
QString rulesText(const QStringList& lines);

// The text the card's "Premios" button shows: the prize list, then for 75x20 a line break
// and the rules; for the other models a blank line and, when there are rules, "Mais
// informações: " and a blank line before them. `prizeList` holds line breaks (not the
// two characters backslash and n).
QString cardPrizeText(const common::CardModel& model, const QString& prizeList, const QString& rules);

// The prize list of the event: "<n>.Prêmio: <name>" and a line break for each of the
// first `count` prizes that is not blank.
QString prizeListLines(const QStringList& prizeNames, int count);

// The card number as the page shows it: at least four digits ("0005").
QString pageCardNumber(int cartela);

// Rows of a card's numbers table: `numbers` are the grid's numbers in the card table's
// order (A1 upwards); each row holds five cells. A cell of 0 is the free centre of 75x24.
QList<QList<int>> numberRows(const common::CardModel& model, const QList<int>& numbers);

// Height in pixels of a card's numbers table.
int numbersTableHeight(const common::CardModel& model);

} // namespace sales
