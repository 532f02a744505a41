#pragma once

#include "common/money.h"

#include <QDoubleSpinBox>
#include <optional>

namespace shell {

// The money box of the cash book and the event's price. It reads the amount as
// common::readMoney reads every typed amount of the system, with the box's locale's marks
// ("1.234,50", "12.50", "1.234.5", "R$ 12,50").
//
// Typing follows one rule. A letter, or a mark or space that cannot stand where it was put
// ("2.5," on the way to "2.5,0"), is dropped as it is typed, and no digit is lost with it.
// A digit or a sign always shows: an amount the box cannot take ("0.500", "-5" where no
// amount is negative, digits past the largest amount) stays in the box as typed, and so does
// an emptied box. Leaving the box for another control refuses such an entry as a whole: the
// box shows again the amount it held when it was entered, and the user is told once, in one
// box, what was typed and what was kept. Another window or a menu taking the keyboard for a
// while does not leave the box: the typing is kept as it is.
class MoneyBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    // The box writes and reads money as the whole system does (common::moneyLocale), whatever
    // the machine's regional settings, and shows it as the lists do: "1.234,56".
    explicit MoneyBox(QWidget* parent = nullptr);

    // How the box's refusals name the amount: "O valor" unless set ("O preço").
    void setAmountName(const QString& name);

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    // A refused amount is not mended into another one (the spin box's own mending leaves the
    // group marks out, which would read "0.500" as 500).
    void fixup(QString& input) const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The text without the box's own prefix and suffix.
    QString amountText(const QString& text) const;
    common::MoneyMarks marks() const;
    // What the box says when it refuses `typed` and keeps `kept`.
    QString refusalText(const QString& typed, double kept) const;

    QString m_amountName = QStringLiteral("O valor");
    // The line's text as it stood before the edit being checked: an edit that only adds
    // marks or spaces is told apart from one that adds a digit or a sign.
    QString m_shown;
    // The amount the box held when it was entered, kept when the entry is refused.
    std::optional<double> m_valueOnEntry;
};

} // namespace shell
