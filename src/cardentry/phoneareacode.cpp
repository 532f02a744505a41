#include "cardentry/phoneareacode.h"

namespace cardentry {

namespace {

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

bool phoneHoldsOnlyAreaCode(const QString& phone, const QString& areaCode)
{
    const QString code = digitsOf(areaCode);
    return !code.isEmpty() && digitsOf(phone) == code;
}

bool areaCodeGoesIn(const QString& phone, const QString& areaCode, Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    return !digitsOf(areaCode).isEmpty() &&
           (digitsOf(phone).isEmpty() || phoneHoldsOnlyAreaCode(phone, areaCode));
}

int nextDigitPosition(const QString& shown, const QString& inputMask)
{
    // A mask without ";c" shows its empty places as spaces.
    const qsizetype semicolon = inputMask.lastIndexOf(QLatin1Char(';'));
    const QChar blank =
        semicolon >= 0 && semicolon + 1 < inputMask.size() ? inputMask.at(semicolon + 1) : QLatin1Char(' ');
    const qsizetype at = shown.indexOf(blank);
    return int(at >= 0 ? at : shown.size());
}

} // namespace cardentry
