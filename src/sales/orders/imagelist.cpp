#include "sales/orders/imagelist.h"

#include "cardentry/cardentry.h"

#include <optional>

namespace sales::orders {

QString entryCardList(const QString& entryText)
{
    const QString t = entryText.trimmed();
    if (!hasLastValidated(t))
        return {};
    // The text is read as it was written, without the card entry's refusals: a range that
    // starts at 0 lists its cards from 1.
    const cardentry::EntrySides sides = cardentry::splitEntry(t);
    const std::optional<qint64> first = cardentry::wholeNumber(sides.before);
    const std::optional<qint64> last = sides.range ? cardentry::wholeNumber(sides.after) : first;
    if (!first || !last)
        return {};
    QString list;
    for (qint64 card = qMax<qint64>(*first, 1); card <= *last; ++card)
        list += QString::number(card) + QLatin1Char(';');
    return list;
}

bool hasLastValidated(const QString& lastText)
{
    const QString t = lastText.trimmed();
    return !t.isEmpty() && t != QStringLiteral("00");
}

QString withGroupedCard(const QString& group, qint64 card)
{
    return group + QString::number(card) + QLatin1Char(';');
}

} // namespace sales::orders
