#include "shell/moneybox.h"

#include "common/money.h"

#include <QRegularExpression>

namespace shell {

MoneyBox::MoneyBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setLocale(common::moneyLocale());
    // The amount shows its thousands grouped, as the lists and reports write it.
    setGroupSeparatorShown(true);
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

bool MoneyBox::groupedRightly(const QString& text) const
{
    const QString group = locale().groupSeparator();
    const QString decimalMark = locale().decimalPoint();
    static const QRegularExpression amountPart(QStringLiteral("\\d[\\d.,]*"));
    const QString amount = amountPart.match(text).captured(0);
    const qsizetype decimals = amount.indexOf(decimalMark);
    const QString whole = decimals < 0 ? amount : amount.left(decimals);
    if (group.size() != 1 || !whole.contains(group))
        return true;
    // Every group of three digits; the last one may still be being typed while no decimal
    // mark follows it.
    const QString g = QRegularExpression::escape(group);
    const QRegularExpression form(decimals < 0 ? QStringLiteral("^\\d{1,3}(?:%1\\d{3})*%1\\d{0,3}$").arg(g)
                                               : QStringLiteral("^\\d{1,3}(?:%1\\d{3})+$").arg(g));
    return form.match(whole).hasMatch();
}

QValidator::State MoneyBox::validate(QString& input, int& pos) const
{
    QString converted = withLocaleDecimalMark(input);
    // Money groups its thousands by threes before the decimal mark: a mark typed or pasted
    // at the end that would make "2.5,0" read as 25 is not taken. An edit inside the amount
    // shown grouped ("1.234,56" with a digit deleted) is read as the locale reads it.
    if (pos >= input.size() && !groupedRightly(converted))
        return QValidator::Invalid;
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
