#include "common/money.h"

#include <QRegularExpression>
#include <cmath>

namespace common {

Cents toCents(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return 0;
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return static_cast<Cents>(std::llround(value * 100.0));
}

double toStored(Cents cents)
{
    return double(cents) / 100.0;
}

std::optional<Cents> multiplyMoney(qint64 count, Cents each)
{
    if (count < 0 || each < 0)
        return std::nullopt;
    if (count != 0 && each > kMaxCents / count)
        return std::nullopt;
    return count * each;
}

QString moneyText(Cents cents)
{
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString whole = QString::number(magnitude / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    const QString text =
        whole + QLatin1Char(',') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString moneyTextReais(Cents cents)
{
    const QString text = moneyText(cents);
    return text.startsWith(QLatin1Char('-')) ? QStringLiteral("-R$ ") + text.mid(1)
                                             : QStringLiteral("R$ ") + text;
}

std::optional<Cents> parseMoney(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.startsWith(QStringLiteral("R$")))
        text = text.mid(2).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QString whole;
    QString decimals;
    if (text.contains(QLatin1Char(','))) {
        // Brazilian form: points group thousands, the comma marks the decimals.
        static const QRegularExpression form(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d+),(\\d{0,2})$"));
        const auto m = form.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        whole = m.captured(1).remove(QLatin1Char('.'));
        decimals = m.captured(2);
    } else {
        // Points that group thousands ("1.234", "1.234.567") and no decimals, as the comma
        // form reads them; else a point followed by one or two digits marks the decimals.
        static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(?:\\.\\d{3})+$"));
        static const QRegularExpression form(QStringLiteral("^(\\d+)(?:\\.(\\d{1,2}))?$"));
        if (grouped.match(text).hasMatch()) {
            whole = text.remove(QLatin1Char('.'));
        } else {
            const auto m = form.match(text);
            if (!m.hasMatch())
                return std::nullopt;
            whole = m.captured(1);
            decimals = m.captured(2);
        }
    }
    // Amounts past a hundred billion reais are no commission anyone types.
    if (whole.size() > 11)
        return std::nullopt;
    static_assert(kMaxCents == 99'999'999'999LL * 100 + 99, "the largest amount parseMoney reads");
    while (decimals.size() < 2)
        decimals.append(QLatin1Char('0'));
    return whole.toLongLong() * 100 + decimals.toLongLong();
}

QLocale moneyLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace common
