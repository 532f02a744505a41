/*
 * Holds the registration window's edit rules as free functions, separate from the window itself.
 * Some functions decide which event fields refuse quotes and strip the quotes out. Others read a
 * time from the masked 99:99 edit and lay typed, pasted or dropped text into the time box.
 */
#include "shell/registration.h"

#include "common/eventrecord.h"

#include <QStringList>

namespace shell::registration {

QString quotesRefusedMessage()
{
    return QStringLiteral("Proíbido usar Apóstofro ou Aspas nessa área, devido a geração de Páginas HTML");
}

bool refusesQuotes(const QString& field)
{
    static const QStringList header = {QStringLiteral("TITULO"), QStringLiteral("PROMOVIDO"),
                                       QStringLiteral("Local"), QStringLiteral("ORGANIZAÇÃO"),
                                       QStringLiteral("RODAPÉ")};
    // Matching is exact and case-sensitive against the header names and the event record's prize
    // fields.
    return header.contains(field) || common::eventrecord::prizeFields().contains(field);
}

QString withoutQuotes(const QString& text)
{
    QString out = text;
    // Removes every apostrophe and double quote, so "O'Neil" becomes "ONeil".
    out.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    return out;
}

TypedTime readTypedTime(const QString& shown)
{
    QString digits;
    for (const QChar c : shown) {
        if (c.isDigit())
            digits += c;
    }
    if (digits.isEmpty())
        return {TypedTime::Blank, QTime()};
    // Within each colon-separated group, a digit after a blank means a digit was rubbed out. For
    // example, in "_1:30" the group "_1" gives Incomplete, while "19:3_" passes this check and has
    // only 3 digits, so it is Invalid.
    for (const QString& group : shown.split(QLatin1Char(':'))) {
        bool blank = false;
        for (const QChar c : group) {
            if (!c.isDigit())
                blank = true;
            else if (blank)
                return {TypedTime::Incomplete, QTime()};
        }
    }
    if (digits.size() != 4)
        return {TypedTime::Invalid, QTime()};
    // The first two digits are the hour and the last two are the minutes, so "21:30" becomes 21
    // and 30; "25:00" fails isValid and is Invalid.
    const QTime time(digits.left(2).toInt(), digits.mid(2).toInt());
    if (!time.isValid())
        return {TypedTime::Invalid, QTime()};
    return {TypedTime::Valid, time};
}

common::MaskedResult timeInput(const common::MaskedInput& input)
{
    // Only text that was not typed is trimmed first, so blanks around pasted or dropped text take
    // up no places in the mask.
    const QString text = input.typed ? input.text : input.text.trimmed();
    const common::MaskedResult laid = common::layText(input, text, {QStringLiteral(".hH "), {}, QChar()});
    // When nothing is left over after laying the text into the mask, the laid result is accepted
    // as it is.
    if (laid.left.isEmpty())
        return laid;
    return common::refusedInput(input,
                                QStringLiteral("O horário informado [ %1 ] não cabe no campo. Informe a hora "
                                               "e os minutos, com 4 números. Ex.: 21:30"));
}

} // namespace shell::registration
