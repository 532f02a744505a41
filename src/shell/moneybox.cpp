#include "shell/moneybox.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace shell {

namespace {

// True when the edit from `before` to `after` put in only marks or spaces (no digit, no sign)
// and took nothing out.
bool onlyMarksPutIn(const QString& before, const QString& after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const QStringView putIn = QStringView(after).mid(head, after.size() - head - tail);
    if (before.size() - head - tail > 0 || putIn.isEmpty())
        return false;
    for (const QChar c : putIn) {
        if (c.isDigit() || c == QLatin1Char('-'))
            return false;
    }
    return true;
}

} // namespace

MoneyBox::MoneyBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setLocale(common::moneyLocale());
    // The amount shows its thousands grouped, as the lists and reports write it.
    setGroupSeparatorShown(true);
    m_shown = lineEdit()->text();
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
}

void MoneyBox::setAmountName(const QString& name)
{
    m_amountName = name;
}

QString MoneyBox::amountText(const QString& text) const
{
    QString amount = text;
    if (!prefix().isEmpty() && amount.startsWith(prefix()))
        amount.remove(0, prefix().size());
    if (!suffix().isEmpty() && amount.endsWith(suffix()))
        amount.chop(suffix().size());
    return amount;
}

common::MoneyMarks MoneyBox::marks() const
{
    // Of the two marks money is written with, the locale's decimal one marks the decimals and
    // the other groups thousands.
    if (locale().decimalPoint() == QLatin1String("."))
        return {QLatin1Char('.'), QLatin1Char(',')};
    return {};
}

QValidator::State MoneyBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    const common::MoneyReading reading = common::readMoney(amountText(input), marks());
    switch (reading.state) {
    case common::MoneyReading::State::Read: {
        const double amount = common::toStored(reading.cents);
        return amount >= minimum() && amount <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    case common::MoneyReading::State::Partial:
        return QValidator::Intermediate;
    case common::MoneyReading::State::Refused:
        return onlyMarksPutIn(m_shown, input) ? QValidator::Invalid : QValidator::Intermediate;
    case common::MoneyReading::State::Foreign:
        break;
    }
    return QValidator::Invalid;
}

double MoneyBox::valueFromText(const QString& text) const
{
    const common::MoneyReading reading = common::readMoney(amountText(text), marks());
    return reading.state == common::MoneyReading::State::Read ? common::toStored(reading.cents) : value();
}

void MoneyBox::fixup(QString& input) const
{
    Q_UNUSED(input);
}

void MoneyBox::focusInEvent(QFocusEvent* event)
{
    if (!m_valueOnEntry)
        m_valueOnEntry = value();
    QDoubleSpinBox::focusInEvent(event);
}

void MoneyBox::focusOutEvent(QFocusEvent* event)
{
    QString shown = text();
    int pos = int(shown.size());
    const bool refused = validate(shown, pos) != QValidator::Acceptable;
    if (refused &&
        (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)) {
        // The entry goes on when the keyboard comes back: the spin box's own leaving would put
        // the last amount back in its place without a word.
        QCoreApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
        return;
    }
    const double kept = m_valueOnEntry.value_or(value());
    m_valueOnEntry.reset();
    QDoubleSpinBox::focusOutEvent(event);
    if (!refused)
        return;
    setValue(kept);
    // Told once the focus has moved: a box opened in the middle of a click would take the
    // click's release away from the button that was clicked.
    const QString told = refusalText(amountText(shown).trimmed(), kept);
    QTimer::singleShot(0, this, [this, told] {
        if (isVisible())
            platform::messages::warning(told, platform::messages::kValtremonia, window());
    });
}

QString MoneyBox::refusalText(const QString& typed, double kept) const
{
    const QString keptText =
        QStringLiteral(" %1 continua %2.").arg(m_amountName, common::moneyTextReais(common::toCents(kept)));
    if (typed.isEmpty())
        return QStringLiteral("%1 não pode ficar em branco.").arg(m_amountName) + keptText;
    const common::MoneyReading reading = common::readMoney(typed, marks());
    if (reading.state == common::MoneyReading::State::Read) {
        const double amount = common::toStored(reading.cents);
        if (amount < minimum() && minimum() >= 0)
            return QStringLiteral("%1 \"%2\" não pode ser negativo.").arg(m_amountName, typed) + keptText;
        if (amount < minimum())
            return QStringLiteral("%1 \"%2\" passa do menor valor aceito, %3.")
                       .arg(m_amountName, typed, common::moneyTextReais(common::toCents(minimum()))) +
                   keptText;
        if (amount > maximum())
            return QStringLiteral("%1 \"%2\" passa do maior valor aceito, %3.")
                       .arg(m_amountName, typed, common::moneyTextReais(common::toCents(maximum()))) +
                   keptText;
    }
    return QStringLiteral("%1 \"%2\" não é um valor válido (exemplo: 1.234,50).").arg(m_amountName, typed) +
           keptText;
}

} // namespace shell
