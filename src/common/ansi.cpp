/*
 * Converts text to and from windows-1252 through Qt's string converters, with Latin-1 standing in
 * when no windows-1252 converter is available, and upper-cases letters only where the capital
 * stays inside that code page.
 */
#include "common/ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace common {

QByteArray toAnsi(const QString& text)
{
    QStringEncoder encoder("windows-1252");
    // An invalid encoder means windows-1252 is not available; Latin-1 agrees with it on ASCII and
    // on 0xA0-0xFF.
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QString fromAnsi(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

namespace {

// The characters of windows-1252: ASCII, Latin-1 from 0xA0 and the 27 others of 0x80-0x9F.
bool ansiHolds(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    static constexpr char16_t kOthers[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                           0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                           0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return std::find(std::begin(kOthers), std::end(kOthers), u) != std::end(kOthers);
}

} // namespace

QString upperCaseLetters(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const QChar u = c.toUpper();
        // A letter changes only when its capital has a windows-1252 byte, or when the letter
        // itself had none: 'ã' becomes 'Ã' (0xC3), but 'µ' (0xB5) would become U+039C, outside the
        // code page, so it stays.
        if (u != c && (ansiHolds(u) || !ansiHolds(c)))
            c = u;
    }
    return out;
}

} // namespace common
