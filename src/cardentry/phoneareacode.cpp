#include "cardentry/phoneareacode.h"

#include "common/usererror.h"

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

QString areaCodeFromAnswer(const QString& answer)
{
    QString code = answer;
    code.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    code = code.simplified().remove(QLatin1Char(' '));
    if (code.isEmpty())
        return code;
    if (code.startsWith(QLatin1Char('0')))
        code.remove(0, 1);
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (code.size() == 2 && digit(code.at(0)) && digit(code.at(1)) && code.at(0) != QLatin1Char('0'))
        return code;
    throw common::UserError(QStringLiteral("O DDD informado [ %1 ] não serve. Informe só os 2 números do "
                                           "DDD, com ou sem o 0 da frente. Ex.: 11 ou 011")
                                .arg(answer.trimmed()));
}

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

} // namespace cardentry
