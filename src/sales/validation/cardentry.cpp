#include "sales/validation/cardentry.h"

#include "common/usererror.h"

namespace sales::validation {

namespace {

// One side of the entry: "0" followed by its characters, as a whole number.
qint64 side(const QString& typed, const QString& characters)
{
    bool ok = false;
    const qint64 value = (QStringLiteral("0") + characters.trimmed()).toLongLong(&ok);
    if (!ok || characters.contains(QLatin1Char('+')))
        throw common::UserError(QStringLiteral("'%1' não é um número de cartela válido. Informe só números: "
                                               "uma cartela (123) ou uma sequência (10-40).")
                                    .arg(typed));
    return value;
}

} // namespace

CardEntry parseCardEntry(const QString& typed)
{
    CardEntry entry;
    entry.text = typed.trimmed();
    const qsizetype dash = entry.text.indexOf(QLatin1Char('-'));
    entry.range = dash >= 0;
    if (!entry.range) {
        entry.lower = entry.upper = side(entry.text, entry.text);
        return entry;
    }
    entry.lower = side(entry.text, entry.text.left(dash));
    entry.upper = side(entry.text, entry.text.mid(dash + 1));
    return entry;
}

bool cardFieldAccepts(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('-') ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool endsByItself(const QString& text)
{
    return !text.trimmed().contains(QLatin1Char('-')) && text.size() > 5;
}

void SellerQuota::checkRange(const CardEntry& entry, const QString& sellerName) const
{
    const qint64 diff = entry.upper - entry.lower;
    if (diff > 1 && fixed && quota > 0 && quota < diff + 1)
        throw common::UserError(
            QStringLiteral("Você fixou uma quantidade de cartelas a Validar exclusivo a esse Vendedor ( ") +
            sellerName +
            QStringLiteral(
                " ) e está informando uma Sequencia a Validar maior que o definido para o Vendedor. "
                "Favor aumente a quantidade Fixada para o Vendedor!"));
}

bool SellerQuota::countCard()
{
    if (quota > 1) {
        --quota;
        return false;
    }
    if (fixed) {
        fixed = false;
        return true;
    }
    --quota;
    return false;
}

} // namespace sales::validation
