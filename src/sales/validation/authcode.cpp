/*
 * Builds the authentication-code alphabet once, as a lazily built static list of one-character
 * strings, and draws each new code from it with one random index per character, so every call
 * after the first reuses the same list.
 */
#include "sales/validation/authcode.h"

#include "generation/randomsource.h"

namespace sales::validation {

const QStringList& authCodeAlphabet()
{
    // A function-local static: the lambda runs on the first call only, and later calls return the
    // list it built.
    static const QStringList alphabet = [] {
        QStringList a;
        auto addEach = [&a](const QString& run) {
            for (QChar c : run)
                a << QString(c);
        };
        addEach(QStringLiteral("0123456789"));
        addEach(QStringLiteral("ABCDEFGHJKLMNOPQRSTUVXYZ"));
        // Signs and accented capitals of windows-1252, printable and free of quotes.
        addEach(QStringLiteral("#$%&*+=?@ÁÂÃÇÉÊÓÕ"));
        addEach(QStringLiteral("0123456789"));
        addEach(QStringLiteral("!<>ÚÜÔÀÍÑ"));
        addEach(QStringLiteral("9012345678"));
        return a;
    }();
    return alphabet;
}

QString newAuthCode(generation::RandomSource& random)
{
    const QStringList& alphabet = authCodeAlphabet();
    QString code;
    for (int i = 0; i < 8; ++i)
        code += alphabet.at(random.between(0, 78));
    return code;
}

} // namespace sales::validation
