#include "cardentry/phoneareacode.h"

#include "common/usererror.h"

#include <QStringList>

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
// The place of the number's first digit, after the area code's bracket.
constexpr int kNumberFirstPlace = 4;
// The marks a phone is written with besides its digits.
const QString kPhoneMarks = QStringLiteral("+. ()-");
const QString kCountryCode = QStringLiteral("55");
const QString kPhoneMask = QStringLiteral("(99)99999-9999;_");
// The places a landline's 10 digits leave blank: the number's last, or the fifth before the dash.
constexpr qsizetype kLandlineBlanks[] = {10, 6};

// The text without the zeros before its first digit other than 0 (the marks before them
// stay): the trunk prefix, or the two zeros of a call abroad.
QString withoutLeadingZeros(const QString& text)
{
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

// The box's places hold a whole phone: 11 digits, or 10 with the one blank where a landline
// leaves it, after the number ("(11)33334-444_") or before the dash ("(11)3333_-4444"). A
// blank anywhere else is a digit missing, typed or rubbed out.
bool wholeShape(const QString& shown)
{
    const QString places = common::placesOf(kPhoneMask, shown);
    const qsizetype blank = [&] {
        for (qsizetype i = 0; i < places.size(); ++i)
            if (!isDigit(places.at(i)))
                return i;
        return qsizetype(-1);
    }();
    if (blank < 0)
        return places.size() == 11;
    if (blank != kLandlineBlanks[0] && blank != kLandlineBlanks[1])
        return false;
    QString rest = places;
    return digitsOf(rest.remove(blank, 1)).size() == 10;
}

// The area code and number of a phone written whole: its digits without the trunk zeros and,
// before 10 or 11 more digits, the country code. Empty when the text holds anything but
// digits and a phone's marks.
QString wholePhone(const QString& text)
{
    for (const QChar c : text)
        if (!isDigit(c) && !kPhoneMarks.contains(c))
            return {};
    QString digits = withoutLeadingZeros(digitsOf(text));
    if (digits.startsWith(kCountryCode)) {
        const QString rest = withoutLeadingZeros(digits.mid(kCountryCode.size()));
        if (rest.size() == 10 || rest.size() == 11)
            digits = rest;
    }
    return digits;
}

// Whether the digits after the first "+" of `text` are (or begin) the country code 55; true
// when the text has no "+" or no digit after it yet ("+5" typed on the way to "+55").
bool brazilianCountryCode(const QString& text)
{
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return true;
    const QString digits = digitsOf(text.mid(plus + 1));
    return digits.startsWith(kCountryCode) || kCountryCode.startsWith(digits);
}

// Whether `code` is one of Brazil's area codes.
bool isAreaCode(const QString& code)
{
    static const QStringList codes =
        QStringLiteral(
            "11 12 13 14 15 16 17 18 19 21 22 24 27 28 31 32 33 34 35 37 38 41 42 43 44 45 46 47 48 49 51 53 "
            "54 "
            "55 61 62 63 64 65 66 67 68 69 71 73 74 75 77 79 81 82 83 84 85 86 87 88 89 91 92 93 94 95 96 97 "
            "98 99")
            .split(QLatin1Char(' '));
    return codes.contains(code);
}

// Whether the digits of `text` begin with the two zeros of a call abroad followed by another
// country's code ("00 56 9 1234 5678"): the two digits after the zeros are neither the country
// code 55 nor one of Brazil's area codes, before which the zeros are a trunk prefix
// ("0011987654321"). False while those two digits have not both come.
bool foreignAfterTheZerosOfACallAbroad(const QString& text)
{
    const QString digits = digitsOf(text);
    if (!digits.startsWith(QStringLiteral("00")))
        return false;
    const QString code = withoutLeadingZeros(digits).left(2);
    return code.size() == 2 && code != kCountryCode && !isAreaCode(code);
}

// Whether the area code and number `digits` (10 or 11 of them) can be a phone in Brazil: eight
// digits after the area code are a landline, which begins with 2 to 5; nine are a mobile, which
// begins with 9.
bool localPartHolds(const QString& digits)
{
    if (digits.size() == 11)
        return digits.at(2) == QLatin1Char('9');
    return digits.size() == 10 && digits.at(2) >= QLatin1Char('2') && digits.at(2) <= QLatin1Char('5');
}

QString foreignText()
{
    return QStringLiteral(
        "O Telefone informado [ %1 ] não é do Brasil: o único código de país aceito é o 55. "
        "Informe o DDD e o número. Ex.: (11)98765-4321");
}

QString noSuchNumberText()
{
    return QStringLiteral("O Telefone informado [ %1 ] não serve: o número de um fixo tem 8 dígitos e "
                          "começa com 2, 3, 4 ou 5; o de um celular tem 9 dígitos e começa com 9. "
                          "Ex.: (11)98765-4321 ou (11)3333-4444");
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

common::MaskedResult phoneInput(const common::MaskedInput& input, const QString& areaCode)
{
    const QString text = input.typed ? input.text : input.text.trimmed();
    const QString code = digitsOf(areaCode);
    const bool atAreaCode = input.start <= kAreaCodeFirstPlace;
    // A phone from abroad is refused as soon as its country code shows, typed or pasted.
    const bool runs = input.typed && !input.runBase.isNull();
    const QString written = runs ? input.run + text : text;
    if (!brazilianCountryCode(written) || foreignAfterTheZerosOfACallAbroad(written))
        return common::refusedInput(input, foreignText());
    if (!input.typed) {
        const bool afterOnlyAreaCode =
            phoneHoldsOnlyAreaCode(input.shown, code) && input.start >= kNumberFirstPlace;
        const QString whole = wholePhone(text);
        if ((whole.size() == 10 || whole.size() == 11) && (atAreaCode || afterOnlyAreaCode)) {
            if (!localPartHolds(whole))
                return common::refusedInput(input, noSuchNumberText());
            return common::withPlaces(input.mask, common::emptyShown(input.mask), 0, whole);
        }
    }
    const common::MaskedResult laid = common::layText(input, atAreaCode ? withoutLeadingZeros(text) : text,
                                                      {QString(), kPhoneMarks, QChar()});
    if (laid.left.isEmpty())
        return laid;
    // A phone typed key by key, into the empty box or after the temporary area code alone,
    // whose digits run past the box's end: the country code or the area code typed before the
    // number, as the text pasted whole would show, and the box is laid again from the phone.
    if (runs) {
        const QString base = digitsOf(input.runBase);
        const QString whole = wholePhone(input.run + input.text);
        if ((base.isEmpty() || base == code) && !whole.isEmpty() && whole.size() <= 11) {
            // Ten digits whose number begins with 9 may be a mobile whose last digit is still to
            // come ("55 11 98765-432" on the way to its 13th digit).
            const bool mobileGoesOn = whole.size() == 10 && whole.at(2) == QLatin1Char('9');
            if (whole.size() >= 10 && !mobileGoesOn && !localPartHolds(whole))
                return common::refusedInput(input, noSuchNumberText());
            return common::withPlaces(input.mask, common::emptyShown(input.mask), 0, whole);
        }
    }
    return common::refusedInput(
        input, QStringLiteral("O Telefone informado [ %1 ] não cabe no campo. Informe só o DDD "
                              "e o número, 10 ou 11 números. Ex.: (11)98765-4321"));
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
    if (!wholeShape(shown))
        throw common::UserError(
            QStringLiteral("O Telefone informado [ %1 ] está incompleto. Informe o DDD e o número "
                           "inteiros (10 ou 11 números) ou deixe o Telefone em branco.")
                .arg(shown.trimmed()));
    if (!localPartHolds(digits))
        throw common::UserError(noSuchNumberText().arg(shown.trimmed()));
    return digits;
}

} // namespace cardentry
