#include "cardentry/phoneareacode.h"

#include "common/usererror.h"

namespace cardentry {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (isDigit(c))
            digits += c;
    return digits;
}

// The place of the phone mask "(99)99999-9999" that holds the area code's first digit; a
// text put in before it (at the bracket) fills it first.
constexpr int kAreaCodeFirstPlace = 1;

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
    if (code.size() == 2 && isDigit(code.at(0)) && isDigit(code.at(1)) && code.at(0) != QLatin1Char('0'))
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

QString withoutTrunkPrefix(const QString& text, int position)
{
    if (position > kAreaCodeFirstPlace)
        return text;
    // The mask passes over what is no digit (brackets, spaces); the first digits it meets go
    // to the area code's first place.
    QString kept = text;
    for (qsizetype i = 0; i < kept.size();) {
        if (kept.at(i) == QLatin1Char('0'))
            kept.remove(i, 1);
        else if (isDigit(kept.at(i)))
            break;
        else
            ++i;
    }
    return kept;
}

QString phoneToStore(const QString& shown, const QString& areaCode)
{
    const QString digits = digitsOf(shown);
    if (digits.isEmpty() || phoneHoldsOnlyAreaCode(shown, areaCode))
        return {};
    if (digits.startsWith(QLatin1Char('0')))
        throw common::UserError(
            QStringLiteral("O Telefone informado [ %1 ] não serve: nenhum DDD começa com 0. Informe o "
                           "Telefone sem o 0 da frente. Ex.: (11)98765-4321")
                .arg(shown.trimmed()));
    if (digits.size() != 10 && digits.size() != 11)
        throw common::UserError(
            QStringLiteral("O Telefone informado [ %1 ] está incompleto. Informe o DDD e o número "
                           "inteiros (10 ou 11 números) ou deixe o Telefone em branco.")
                .arg(shown.trimmed()));
    return digits;
}

} // namespace cardentry
