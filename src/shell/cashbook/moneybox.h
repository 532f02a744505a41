#pragma once

#include <QDoubleSpinBox>

namespace shell {

// The cash book's money box. It reads the amount as the locale writes it ("1.234,50" where
// the comma marks the decimals) and, when only the other mark is typed, once and followed by
// at most two digits, takes it as the decimal mark: "12.50" is twelve reais and fifty
// cents, not 1.250, and "12,50" is the same where the locale writes "12.50". The other
// mark followed by three digits ("1.234") keeps its meaning of grouping thousands.
class MoneyBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;

private:
    // The text with a point that marks the decimals written as the locale's decimal mark;
    // any other text as it is.
    QString withLocaleDecimalMark(const QString& text) const;
};

} // namespace shell
