#pragma once

#include <QDoubleSpinBox>

namespace shell {

// The cash book's money box. Where the locale's decimal mark is the comma, the box reads
// the amount as the locale writes it ("1.234,50") and, when no comma is typed, a single
// point followed by at most two digits as the decimal mark ("12.50" is twelve reais and
// fifty cents, not 1.250). A point that groups thousands ("1.234") keeps its meaning.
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
