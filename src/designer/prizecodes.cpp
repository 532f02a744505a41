/*
 * Converts the designer's prize codes into prize, chance, block and chance-set numbers. It also
 * lists every code of a page in walk order and derives the captions and looks of the fifteen prize
 * buttons. The codes are plain two-digit numbers for chance 1 and a digit with a "D" or "T" suffix
 * for chances 2 and 3. Every function takes the prize total, because with 10 or more prizes a code
 * is read as a bare number.
 */
#include "designer/prizecodes.h"

namespace designer::prizecodes {

namespace {

// A code counts as a bare number when it starts with '0', or whenever there are 10 or more prizes.
// For example, "3D" with 3 prizes is not plain, so its suffix is read instead.
bool isPlain(const QString& code, int totalPremios)
{
    return !code.isEmpty() && (code.at(0) == QLatin1Char('0') || totalPremios >= 10);
}

QChar suffix(const QString& code)
{
    return code.size() == 2 ? code.at(1) : QChar();
}

// digitValue gives -1 for a character that is no digit; numeroDoPremio clamps that to 0.
int leadingDigit(const QString& code)
{
    return code.isEmpty() ? 0 : code.at(0).digitValue();
}

} // namespace

// A plain code is converted whole, so "07" gives 7 and a text toInt rejects gives 0. A suffixed
// code gives its first digit only when the suffix is "D" or "T".
int numeroDoPremio(const QString& code, int totalPremios)
{
    if (isPlain(code, totalPremios)) {
        bool ok = false;
        const int n = code.toInt(&ok);
        return ok ? n : 0;
    }
    const QChar s = suffix(code);
    // The first digit is the prize within the chance set. For example, "4T" gives 4.
    if (s == QLatin1Char('D') || s == QLatin1Char('T'))
        return qMax(0, leadingDigit(code));
    return 0;
}

// A plain code is chance 1 as long as it names a prize above 0. A suffixed code is chance 2 for
// "D" and 3 for "T", and 0 when its prize number is 0.
int chanceOfCode(const QString& code, int totalPremios)
{
    if (isPlain(code, totalPremios))
        return numeroDoPremio(code, totalPremios) > 0 ? 1 : 0;
    if (numeroDoPremio(code, totalPremios) <= 0)
        return 0;
    const QChar s = suffix(code);
    return s == QLatin1Char('D') ? 2 : s == QLatin1Char('T') ? 3 : 0;
}

int quadroDoPremio(const QString& code, int totalPremios)
{
    const int chance = chanceOfCode(code, totalPremios);
    if (chance == 0)
        return 0;
    // For example, "2D" with 5 prizes is chance 2, prize 2, so its block is (2 - 1) x 5 + 2 = 7.
    // An invalid code returns 0 before this formula runs.
    return (chance - 1) * totalPremios + numeroDoPremio(code, totalPremios);
}

// Only double (index 1) and triple (index 2) chance change the set; single chance returns
// `current` untouched.
QString conjunto(const QString& code, int chanceIndex, const QString& current)
{
    if (chanceIndex != 1 && chanceIndex != 2)
        return current;
    // A leading zero, or exactly "10", selects set 1. Other bare numbers such as "11" fall through
    // to the suffix test, find none, and keep `current`.
    if ((!code.isEmpty() && code.at(0) == QLatin1Char('0')) || code == QLatin1String("10"))
        return QStringLiteral("CONJ_1");
    const QChar s = suffix(code);
    if (s == QLatin1Char('D'))
        return QStringLiteral("CONJ_2");
    // "T" selects set 3 only with triple chance; with double chance a "T" code keeps `current`.
    if (chanceIndex == 2 && s == QLatin1Char('T'))
        return QStringLiteral("CONJ_3");
    return current;
}

QStringList walk(int totalPremios, int chanceIndex)
{
    QStringList codes;
    // Chance indexes 0 to 2 mean 1 to 3 chances; any other index walks nothing.
    const int chances = chanceIndex >= 0 && chanceIndex <= 2 ? chanceIndex + 1 : 0;
    if (totalPremios <= 0)
        return codes;
    for (int c = 1; c <= chances; ++c) {
        for (int k = 1; k <= totalPremios; ++k) {
            // For example, walk(3, 1) gives "01", "02", "03", "1D", "2D", "3D". With 12 prizes,
            // chance 1 gives "1" to "12" with no zero.
            if (c == 1)
                codes << (totalPremios >= 10 ? QString::number(k) : QStringLiteral("0%1").arg(k));
            else
                codes << QString::number(k) + (c == 2 ? QLatin1Char('D') : QLatin1Char('T'));
        }
    }
    return codes;
}

bool thirdRowShown(int totalPremios, int chanceIndex)
{
    // The third row is shown for triple chance, or when there are more than 10 prizes so that
    // buttons 11 to 15 carry chance-1 prizes.
    return chanceIndex + 1 == 3 || totalPremios > 10;
}

QString buttonCaption(int n, int totalPremios, int chanceIndex)
{
    const int chances = chanceIndex + 1;
    // Buttons 6 to 10 become "1D" to "5D" whenever two or more chances are used. For example, n =
    // 7 with chanceIndex 1 gives "2D".
    if (n >= 6 && n <= 10 && chances >= 2)
        return QString::number(n - 5) + QLatin1Char('D');
    // Buttons 11 to 15 take "T" captions only when the row is shown and there are at most 5
    // prizes. Otherwise they keep their two-digit number, as in "12".
    if (n >= 11 && n <= 15 && thirdRowShown(totalPremios, chanceIndex) && totalPremios <= 5)
        return QString::number(n - 10) + QLatin1Char('T');
    // Zero-padded to two digits: 3 gives "03".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QList<ButtonLook> buttonLooks(int totalPremios, int chanceIndex, const QString& code)
{
    // All fifteen buttons start inactive and stay so when there are no prizes or the chance index
    // is out of range.
    QList<ButtonLook> looks(15, ButtonLook::Inactive);
    const int chances = chanceIndex >= 0 && chanceIndex <= 2 ? chanceIndex + 1 : 0;
    if (totalPremios <= 0 || chances == 0)
        return looks;
    // Each button the page uses is marked Active, or Selected when its code equals `code`.
    auto mark = [&](int button, const QString& buttonCode) {
        looks[button - 1] = code == buttonCode ? ButtonLook::Selected : ButtonLook::Active;
    };
    // For example, 3 prizes with double chance and code "2D" mark buttons 1 to 3 and 6 to 8 active
    // and select button 7. D and T buttons exist only for prizes 1 to 5.
    for (int i = 1; i <= qMin(totalPremios, 15); ++i) {
        mark(i, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        if (i <= 5 && chances >= 2)
            mark(i + 5, QString::number(i) + QLatin1Char('D'));
        if (i <= 5 && chances == 3)
            mark(i + 10, QString::number(i) + QLatin1Char('T'));
    }
    return looks;
}

// For example, 5 prizes with triple chance give 15 blocks; an invalid chance index gives 0.
int numQuadros(int totalPremios, int chanceIndex)
{
    const int chances = chanceIndex >= 0 && chanceIndex <= 2 ? chanceIndex + 1 : 0;
    return totalPremios * chances;
}

} // namespace designer::prizecodes
