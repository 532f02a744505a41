#include "common/rtftext.h"

#include <QStringDecoder>
#include <QVector>
#include <cctype>

namespace common {

namespace {

QChar windows1252(int byte)
{
    static QStringDecoder decoder("Windows-1252");
    const char c = char(byte);
    const QString s = decoder.isValid() ? decoder.decode(QByteArray(&c, 1)) : QString(QChar::fromLatin1(c));
    return s.isEmpty() ? QChar(QChar::ReplacementCharacter) : s.at(0);
}

} // namespace

QString rtfToPlainText(const QByteArray& rtf)
{
    QString out;
    struct Group
    {
        bool skip = false;
        int unicodeSkip = 1;
    };
    QVector<Group> stack{Group{}};
    int pendingSkip = 0; // characters after a \uN escape that stand for it
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.last().skip)
            out += c;
    };
    while (i < n) {
        const char c = rtf.at(i);
        if (c == '{') {
            stack.append(stack.last());
            ++i;
            // A destination the reader does not show: {\* ...}, fonts, colours, pictures...
            if (i + 1 < n && rtf.at(i) == '\\' && rtf.at(i + 1) == '*')
                stack.last().skip = true;
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1)
                stack.removeLast();
            ++i;
            pendingSkip = 0;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            put(QChar::fromLatin1(c));
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const char s = rtf.at(i);
        if (s == '\\' || s == '{' || s == '}') {
            put(QChar::fromLatin1(s));
            ++i;
            continue;
        }
        if (s == '\'') {
            bool ok = false;
            const int byte = rtf.mid(i + 1, 2).toInt(&ok, 16);
            i += 3;
            if (ok)
                put(windows1252(byte));
            continue;
        }
        if (s == '~') {
            put(QChar(0x00A0));
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(s))) {
            ++i; // \*, \-, \_ and the like
            continue;
        }
        qsizetype start = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(rtf.at(i))))
            ++i;
        const QByteArray word = rtf.mid(start, i - start);
        bool hasParam = false;
        int param = 0;
        if (i < n && (rtf.at(i) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(i))))) {
            start = i;
            ++i;
            while (i < n && std::isdigit(static_cast<unsigned char>(rtf.at(i))))
                ++i;
            param = rtf.mid(start, i - start).toInt();
            hasParam = true;
        }
        if (i < n && rtf.at(i) == ' ')
            ++i;
        static const QByteArrayList hidden = {
            "fonttbl",   "colortbl",  "stylesheet",   "info",      "pict",
            "object",    "header",    "footer",       "listtable", "listoverridetable",
            "themedata", "datastore", "latentstyles", "rsidtbl",   "generator"};
        if (hidden.contains(word)) {
            stack.last().skip = true;
        } else if (word == "par" || word == "line") {
            put(QLatin1Char('\n'));
        } else if (word == "tab") {
            put(QLatin1Char('\t'));
        } else if (word == "uc" && hasParam) {
            stack.last().unicodeSkip = param;
        } else if (word == "u" && hasParam) {
            put(QChar(char16_t(param < 0 ? param + 65536 : param)));
            pendingSkip = stack.last().unicodeSkip;
        }
    }
    return out;
}

} // namespace common
