#include "sales/orders/imagelist.h"

#include "common/usererror.h"
#include "sales/validation/cardentry.h"

namespace sales::orders {

QString entryCardList(const QString& entryText)
{
    const QString t = entryText.trimmed();
    if (!hasLastValidated(t))
        return {};
    validation::CardEntry entry;
    try {
        entry = validation::parseCardEntry(t);
    } catch (const common::UserError&) {
        return {};
    }
    QString list;
    for (qint64 card = qMax<qint64>(entry.first, 1); card <= entry.last; ++card)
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
