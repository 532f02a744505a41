/*
 * Turns what is typed in the card field into two trimmed sides split at the first dash, and throws
 * common::UserError for the entries both programs refuse alike. The caller splits first and then
 * passes the sides to the checks. A fixed seller's quota is counted down card by card until the
 * seller is released.
 */
#include "cardentry/cardentry.h"

#include "common/usererror.h"

namespace cardentry {

EntrySides splitEntry(const QString& typed)
{
    const QString text = typed.trimmed();
    // Only the first dash splits, so "3-4-5" gives "3" and "4-5", which is left to the caller's
    // own reading.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {text, QString(), false};
    return {text.left(dash).trimmed(), text.mid(dash + 1).trimmed(), true};
}

QString invalidEntryText(const QString& text)
{
    return QStringLiteral("Número de cartela inválido: [ %1 ]. Informe só o número da cartela, ou uma "
                          "sequência com o primeiro e o último número separados por hífen. Ex.: 10-40")
        .arg(text);
}

void checkBothSides(const EntrySides& sides, const QString& text)
{
    if (sides.range && (sides.before.isEmpty() || sides.after.isEmpty()))
        throw common::UserError(invalidEntryText(text));
}

QString noCardZeroText()
{
    return QStringLiteral("Não existe a cartela 0. As cartelas começam no número 1.");
}

void checkNoCardZero(const EntrySides& sides)
{
    // A side that is no whole number gives nothing, which never equals 0, so only digit sides such
    // as "0" or "00" are refused.
    const auto isZero = [](const QString& side) { return wholeNumber(side) == qint64(0); };
    if (isZero(sides.before) || (sides.range && isZero(sides.after)))
        throw common::UserError(noCardZeroText());
}

std::optional<qint64> wholeNumber(const QString& side)
{
    // Eighteen digits stay below qint64's largest value, so toLongLong cannot overflow.
    if (side.isEmpty() || side.size() > 18)
        return std::nullopt;
    for (const QChar c : side) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return side.toLongLong();
}

bool cardFieldAccepts(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('-') ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool endsByItself(const QString& text)
{
    // The length is taken before trimming, so trailing spaces count toward the six characters.
    return !text.trimmed().contains(QLatin1Char('-')) && text.size() > 5;
}

void SellerQuota::checkRange(const CardEntry& entry, const QString& sellerName) const
{
    // With quota 5, "10-20" (11 cards) is refused; a quota of 0 or below never refuses.
    if (entry.last - entry.first > 1 && fixed && quota > 0 && quota < entry.count())
        throw common::UserError(
            QStringLiteral("Você fixou uma quantidade de cartelas a Validar exclusivo a esse Vendedor ( ") +
            sellerName +
            QStringLiteral(
                " ) e está informando uma Sequencia a Validar maior que o definido para o Vendedor. "
                "Favor aumente a quantidade Fixada para o Vendedor!"));
}

bool SellerQuota::countCard()
{
    // Quota 2 becomes 1 and returns false; at quota 1, a fixed seller is released with the quota
    // kept, otherwise the quota keeps falling below 1.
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

void SellerQuota::atLeastOneCard()
{
    if (quota < 1)
        quota = 1;
}

} // namespace cardentry
