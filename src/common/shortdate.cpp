#include "common/shortdate.h"

#include <QRegularExpression>

namespace common {

std::optional<QDate> parseShortDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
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
    const QString text = input.typed ? input.text : input.text.trimmed();
    const MaskedResult laid = layText(input, text, {QStringLiteral(".- "), {}});
    if (laid.left.isEmpty())
        return laid;
    const QString places = placesOf(input.mask, laid.shown);
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (places.size() == 6 && digits.match(laid.left).hasMatch()) {
        const QString year = places.mid(4) + laid.left;
        if (year.size() <= 4 && year.startsWith(QStringLiteral("20")) && digits.match(year).hasMatch())
            return withPlaces(input.mask, laid.shown, 4, year.mid(2).leftJustified(2, maskBlank(input.mask)));
    }
    return refusedInput(input, laid,
                        QStringLiteral("A data informada [ %1 ] não cabe no campo. Informe o dia, o mês e o "
                                       "ano, o ano com 2 ou 4 números, de 2000 a 2099. Ex.: 18/12/26 ou "
                                       "18/12/2026"));
}

bool isEmptyDateMask(const QString& text)
{
    QString rest = text;
    rest.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return rest.trimmed().isEmpty();
}

} // namespace common
