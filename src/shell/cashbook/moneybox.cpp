#include "shell/cashbook/moneybox.h"

#include <QRegularExpression>

namespace shell {

QString MoneyBox::withLocaleDecimalMark(const QString& text) const
{
    const QString decimalMark = locale().decimalPoint();
    if (decimalMark == QLatin1String("."))
        return text;
    static const QRegularExpression pointDecimals(QStringLiteral("^\\s*-?\\d*\\.\\d{0,2}\\s*$"));
    if (!pointDecimals.match(text).hasMatch())
        return text;
    QString converted = text;
    converted.replace(QLatin1Char('.'), decimalMark);
    return converted;
}

QValidator::State MoneyBox::validate(QString& input, int& pos) const
{
    QString converted = withLocaleDecimalMark(input);
    if (converted == input)
        return QDoubleSpinBox::validate(input, pos);
    int convertedPos = pos;
    return QDoubleSpinBox::validate(converted, convertedPos);
}

double MoneyBox::valueFromText(const QString& text) const
{
    return QDoubleSpinBox::valueFromText(withLocaleDecimalMark(text));
}

} // namespace shell
