/*
 * Converts money between stored reais, whole cents and Brazilian text, and reads typed amounts.
 * toCents and toStored cross to and from the table columns. moneyText groups thousands with dots
 * and uses a comma for decimals. readMoney strips signs and the currency sign, refuses foreign
 * characters, drops grouping spaces, then tries a fixed chain of patterns. parseMoney narrows its
 * reading to non-negative amounts within kMaxCents.
 */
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
    // Rounding after scaling absorbs binary error: a stored 0.29 times 100 is slightly below 29,
    // and llround still gives 29.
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
    // The bound is checked by division before multiplying, so an overflowing product is never
    // computed; a zero count skips the check and avoids dividing by zero.
    if (count != 0 && each > kMaxCents / count)
        return std::nullopt;
    return count * each;
}

QString moneyText(Cents cents)
{
    const bool negative = cents < 0;
    // cents+1 is negated first so that the lowest qint64 does not overflow: -600 becomes 599 + 1 =
    // 600.
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString whole = QString::number(magnitude / 100);
    // A dot goes in every three digits from the right, so "1234567" becomes "1.234.567"; the loop
    // stops before index 0, so no dot leads.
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

MoneyReading readMoney(const QString& typed, MoneyMarks marks)
{
    MoneyReading reading;
    QString text = typed.trimmed();
    int signs = 0;
    const auto takeSign = [&text, &signs] {
        if (text.startsWith(QLatin1Char('-'))) {
            ++signs;
            text = text.mid(1).trimmed();
        }
    };
    // Calling takeSign before and after the currency sign counts a minus on either side; "-R$ -5"
    // counts two and is refused below.
    takeSign();
    if (text.startsWith(QLatin1String("R$")))
        text = text.mid(2).trimmed();
    else if (text == QLatin1String("R"))
        text.clear(); // the currency sign being typed
    takeSign();
    reading.negative = signs > 0;
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && !c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char(',') &&
            c != QLatin1Char('-')) {
            reading.state = MoneyReading::State::Foreign;
            return reading;
        }
    }
    // More than one sign leaves the default Refused state.
    if (signs > 1)
        return reading;
    // A space that groups thousands ("1 234,50", as spreadsheets and other locales write
    // it, also the no-break ones) is left out; a space anywhere else is refused.
    static const QRegularExpression groupingSpace(
        QStringLiteral("(?<=\\d)[ \\x{00A0}\\x{202F}](?=\\d{3}(?!\\d))"));
    text.remove(groupingSpace);
    if (text.isEmpty()) {
        reading.state = MoneyReading::State::Partial;
        return reading;
    }
    const QString d = QRegularExpression::escape(QString(marks.decimal));
    const QString g = QRegularExpression::escape(QString(marks.group));
    // The whole part is either grouped, starting with a nonzero digit followed by groups of three,
    // or plain digits.
    const QString whole = QStringLiteral("([1-9]\\d{0,2}(?:%1\\d{3})+|\\d+)").arg(g);
    const QRegularExpression wholeOnly(QStringLiteral("^%1$").arg(whole));
    const QRegularExpression decimalMark(QStringLiteral("^%1?%2(\\d{0,2})$").arg(whole, d));
    const QRegularExpression groupMarkAsDecimal(QStringLiteral("^%1?%2(\\d{1,2})$").arg(whole, g));
    const QRegularExpression groupMarkAtTheEnd(QStringLiteral("^%1?%2$").arg(whole, g));
    QString wholeDigits;
    QString decimals;
    // Order matters. "1.234" matches here as thousands. "12.50" fails the first two patterns and
    // reaches groupMarkAsDecimal with decimals "50". The whole part is optional in decimalMark, so
    // ",5" reads as 0,50.
    if (const auto m = wholeOnly.match(text); m.hasMatch()) {
        wholeDigits = m.captured(1);
    } else if (const auto m = decimalMark.match(text); m.hasMatch()) {
        wholeDigits = m.captured(1);
        decimals = m.captured(2);
    } else if (const auto m = groupMarkAsDecimal.match(text); m.hasMatch()) {
        wholeDigits = m.captured(1);
        decimals = m.captured(2);
    } else {
        // "1.234." is Partial because typing on can complete it; "12.3456" stays Refused.
        if (groupMarkAtTheEnd.match(text).hasMatch())
            reading.state = MoneyReading::State::Partial;
        return reading;
    }
    wholeDigits.remove(marks.group);
    if (wholeDigits.isEmpty() && decimals.isEmpty()) {
        // The decimal mark alone: its digits are still to come.
        reading.state = MoneyReading::State::Partial;
        return reading;
    }
    // Past this many digits a Cents could wrap round; no box or commission takes that much.
    if (wholeDigits.size() > 15)
        return reading;
    // One decimal digit is padded: "1.234,5" gives 123450 cents.
    while (decimals.size() < 2)
        decimals.append(QLatin1Char('0'));
    const Cents cents = wholeDigits.toLongLong() * 100 + decimals.toLongLong();
    reading.state = MoneyReading::State::Read;
    reading.cents = reading.negative ? -cents : cents;
    return reading;
}

std::optional<Cents> parseMoney(const QString& typed)
{
    const MoneyReading reading = readMoney(typed);
    // Partial, Refused and Foreign readings all give nothing, as does a negative amount or one
    // above kMaxCents.
    if (reading.state != MoneyReading::State::Read || reading.negative || reading.cents > kMaxCents)
        return std::nullopt;
    return reading.cents;
}

QLocale moneyLocale()
{
    // The locale is fixed, whatever the machine's regional settings.
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace common
