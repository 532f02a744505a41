#pragma once

#include <QDoubleSpinBox>

namespace shell {

// The money box of the cash book and the event's price. It reads the amount as the locale
// writes it ("1.234,50" where the comma marks the decimals) and, when only the other mark is
// typed or pasted, once and followed by at most two digits, takes it as the decimal mark:
// "12.50" is twelve reais and fifty cents, not 1.250, and "12,50" is the same where the
// locale writes "12.50". The other mark followed by three digits ("1.234") keeps its meaning
// of grouping thousands. A currency sign pasted or typed before the amount ("R$ 12,50") is
// read past, also where the box shows the sign itself, and a pasted space that groups
// thousands ("1 234,50") is left out.
class MoneyBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    // The box writes and reads money as the whole system does (common::moneyLocale), whatever
    // the machine's regional settings, and shows it as the lists do: "1.234,56".
    explicit MoneyBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;

private:
    // The text with a currency sign before the amount left out and a point that marks the
    // decimals written as the locale's decimal mark; any other text as it is.
    QString withLocaleDecimalMark(const QString& text) const;
    // False when the locale's group mark stands anywhere but between groups of three digits
    // before the decimal mark (the amount as withLocaleDecimalMark gives it).
    bool groupedRightly(const QString& text) const;
};

} // namespace shell
