#include "shell/prizelist.h"

#include <QRegularExpression>

namespace shell {

QString prizeListText(const QStringList& prizeNames, int count)
{
    QString text;
    const int last = qMin(count, 15);
    for (int i = 0; i < last && i < prizeNames.size(); ++i) {
        const QString name = prizeNames.at(i);
        if (name.trimmed().isEmpty())
            continue;
        text += QString::number(i + 1) + QStringLiteral(".Prêmio: ") + name + QStringLiteral("\\n");
    }
    return text;
}

std::optional<int> prizeCount(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 15)
        return std::nullopt;
    return n;
}

std::optional<QDate> parseShortDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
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

bool isEmptyDateMask(const QString& text)
{
    QString rest = text;
    rest.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return rest.trimmed().isEmpty();
}

} // namespace shell
