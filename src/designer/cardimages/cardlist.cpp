/*
 * Reads and writes card numbers for the card-image run: the ";"-terminated field is split into
 * numbers, each held to 0 through 999999, a range is expanded into ascending cards, and each card
 * is shown as a zero-padded render-list entry.
 */
#include "designer/cardimages/cardlist.h"

#include "common/usererror.h"
#include "designer/layoutstore.h"

namespace designer::cardimages {

namespace {

// The render list shows card numbers with six digits and reads them back from there.
constexpr int kHighestCard = 999999;

} // namespace

QString terminatedList(const QString& text)
{
    // "250" becomes "250;" and "250;" stays; an empty field becomes ";", whose one empty token
    // parseCardList then refuses.
    return text.endsWith(QLatin1Char(';')) ? text : text + QLatin1Char(';');
}

bool isRangeText(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0;") || text == QLatin1String("0");
}

int cardNumber(const QString& text)
{
    const int card = parseWhole(text);
    // Any negative result from parseWhole is refused, as is anything above six digits.
    if (card < 0 || card > kHighestCard)
        throw common::UserError(
            QStringLiteral("'%1' não é um número de cartela válido: use números de 0 a 999999.")
                .arg(text.trimmed()));
    return card;
}

QList<int> parseCardList(const QString& terminated)
{
    QList<int> cards;
    QString rest = terminated;
    // Each pass takes the text before the first ";" and drops it with its separator; text after
    // the last ";" is never read, so a terminated list loses nothing.
    for (qsizetype at = rest.indexOf(QLatin1Char(';')); at >= 0; at = rest.indexOf(QLatin1Char(';'))) {
        cards.append(cardNumber(rest.left(at)));
        rest = rest.mid(at + 1);
    }
    return cards;
}

QList<int> rangeCards(int first, int last)
{
    QList<int> cards;
    for (int n = first; n <= last; ++n)
        cards.append(n);
    return cards;
}

QString entryText(int card)
{
    // Width 6, base 10, zero fill: card 250 gives "Cartela 000250".
    return QStringLiteral("Cartela %1").arg(card, 6, 10, QLatin1Char('0'));
}

QString RenderEntry::text() const
{
    return ok ? entryText(card) + QStringLiteral(" - OK") : entryText(card);
}

} // namespace designer::cardimages
