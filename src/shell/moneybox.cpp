#include "shell/moneybox.h"

#include "common/money.h"

#include <QRegularExpression>

namespace shell {

MoneyBox::MoneyBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setLocale(common::moneyLocale());
}

QString MoneyBox::withLocaleDecimalMark(const QString& text) const
{
    // The box's own prefix and suffix stay; the amount between them is read.
    QString head;
    QString amount = text;
    QString tail;
    if (!prefix().isEmpty() && amount.startsWith(prefix())) {
        head = prefix();
        amount.remove(0, head.size());
    }
    if (!suffix().isEmpty() && amount.endsWith(suffix())) {
        tail = suffix();
        amount.chop(tail.size());
    }
    // A sign copied with the amount, or typed over the box's own.
    static const QRegularExpression currencySign(QStringLiteral("^\\s*R\\$\\s*"));
    amount.remove(currencySign);
    // A space that groups thousands ("1 234,50", as spreadsheets and other locales write
    // it, also the no-break ones) is left out; a space anywhere else stays and is refused.
    static const QRegularExpression groupingSpace(
        QStringLiteral("(?<=\\d)[ \\x{00A0}\\x{202F}](?=\\d{3}(?!\\d))"));
    amount.remove(groupingSpace);
    const QString decimalMark = locale().decimalPoint();
    if (decimalMark == QLatin1String(",") || decimalMark == QLatin1String(".")) {
        // The other of the two marks, alone and followed by at most two digits, marks the
        // decimals; followed by three it groups thousands, as the locale reads it.
        const QChar other = decimalMark == QLatin1String(",") ? QLatin1Char('.') : QLatin1Char(',');
        static const QRegularExpression pointDecimals(QStringLiteral("^\\s*-?\\d*\\.\\d{0,2}\\s*$"));
        static const QRegularExpression commaDecimals(QStringLiteral("^\\s*-?\\d*,\\d{0,2}\\s*$"));
        if ((other == QLatin1Char('.') ? pointDecimals : commaDecimals).match(amount).hasMatch())
            amount.replace(other, decimalMark);
    }
    return head + amount + tail;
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
