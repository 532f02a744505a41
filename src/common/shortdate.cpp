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

bool isEmptyDateMask(const QString& text)
{
    QString rest = text;
    rest.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return rest.trimmed().isEmpty();
}

} // namespace common
