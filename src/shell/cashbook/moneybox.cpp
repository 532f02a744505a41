#include "shell/cashbook/moneybox.h"

#include <QRegularExpression>

namespace shell {

QString MoneyBox::withLocaleDecimalMark(const QString& text) const
{
    const QString decimalMark = locale().decimalPoint();
    if (decimalMark != QLatin1String(",") && decimalMark != QLatin1String("."))
        return text;
    // The other of the two marks, alone and followed by at most two digits, marks the
    // decimals; followed by three it groups thousands, as the locale reads it.
    const QChar other = decimalMark == QLatin1String(",") ? QLatin1Char('.') : QLatin1Char(',');
    static const QRegularExpression pointDecimals(QStringLiteral("^\\s*-?\\d*\\.\\d{0,2}\\s*$"));
    static const QRegularExpression commaDecimals(QStringLiteral("^\\s*-?\\d*,\\d{0,2}\\s*$"));
    if (!(other == QLatin1Char('.') ? pointDecimals : commaDecimals).match(text).hasMatch())
        return text;
    QString converted = text;
    converted.replace(other, decimalMark);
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
