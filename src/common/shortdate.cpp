/*
 * Reads, writes and checks the dd/mm/yy dates of the date boxes. parseShortDate reads a date's
 * text and is also the last step of readShownDate, shortDateInput decides what goes into a box,
 * and formatShortDate writes a date back out.
 */
#include "common/shortdate.h"

#include <QRegularExpression>
#include <QStringList>

namespace common {

std::optional<QDate> parseShortDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Only two or four year digits match, so 5/6/202 gives nothing; a two-digit 26 becomes 2026.
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
    // QDate takes year, month and day, so the second capture comes before the first; an impossible
    // day such as 31/02 leaves the date invalid.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString formatShortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
}

MaskedResult shortDateInput(const MaskedInput& input)
{
    // Typed keystrokes keep their spaces, since a space parts the fields; pasted or dropped text
    // is trimmed first.
    const QString text = input.typed ? input.text : input.text.trimmed();
    // A day or a month of one digit closed by its slash (or a point, a dash, a space) shows
    // with its leading zero ("1/1/27" shows "01/01/27").
    const MaskedResult laid = layText(input, text, {QStringLiteral(".- "), {}, QLatin1Char('0')});
    if (laid.left.isEmpty())
        return laid;
    const QString places = placesOf(input.mask, laid.shown);
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // Digits left over after the six places of day, month and year: 18/12/2026 fills 181220 and
    // leaves 26, the year 2026 starts with 20, and its 26 goes to the year's places; 18/12/202
    // leaves 2, which shows as 2 and a blank.
    if (places.size() == 6 && digits.match(laid.left).hasMatch()) {
        const QString year = places.mid(4) + laid.left;
        if (year.size() <= 4 && year.startsWith(QStringLiteral("20")) && digits.match(year).hasMatch())
            return withPlaces(input.mask, laid.shown, 4, year.mid(2).leftJustified(2, maskBlank(input.mask)));
    }
    return refusedInput(input,
                        QStringLiteral("A data informada [ %1 ] não cabe no campo. Informe o dia, o mês e o "
                                       "ano, o ano com 2 ou 4 números, de 2000 a 2099. Ex.: 18/12/26 ou "
                                       "18/12/2026"));
}

ShownDate readShownDate(const QString& shown)
{
    bool anyDigit = false;
    bool anyBlank = false;
    for (const QChar c : shown) {
        if (c.isDigit())
            anyDigit = true;
        else if (c == QLatin1Char('_') || c == QLatin1Char(' '))
            anyBlank = true;
        else if (c != QLatin1Char('/'))
            return {ShownDate::Invalid, {}};
    }
    if (!anyDigit)
        return {};
    if (shown.count(QLatin1Char('/')) != 2)
        return {ShownDate::Invalid, {}};
    // Blanks are checked before the exact shape, so 2_/12/26 is reported as incomplete rather than
    // invalid.
    if (anyBlank)
        return {ShownDate::Incomplete, {}};
    static const QRegularExpression whole(QStringLiteral("^\\d{2}/\\d{2}/\\d{2}$"));
    if (!whole.match(shown).hasMatch())
        return {ShownDate::Invalid, {}};
    if (const auto date = parseShortDate(shown))
        return {ShownDate::Whole, *date};
    return {ShownDate::Invalid, {}};
}

QString incompleteDateText(const QString& what, const QString& shown)
{
    return QStringLiteral("A %1 informada [ %2 ] está incompleta: falta um número do dia, do mês ou do "
                          "ano. Informe a data inteira. Ex.: 18/12/26 ou 18/12/2026")
        .arg(what, shown.trimmed());
}

bool isEmptyDateMask(const QString& text)
{
    // Once slashes and underscores are gone only spaces can stand for an empty mask, and trimming
    // removes them all.
    QString rest = text;
    rest.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return rest.trimmed().isEmpty();
}

} // namespace common
