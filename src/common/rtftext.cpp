#include "common/rtftext.h"

#include <QStringDecoder>
#include <QVector>
#include <cctype>

namespace common {

void readRtf(const QByteArray& rtf, RtfReader& reader)
{
    struct Group
    {
        bool skip = false;
        int unicodeSkip = 1;
    };
    QVector<Group> stack{Group{}};
    int pendingSkip = 0; // characters after a \uN escape that stand for it
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    auto putByte = [&](uchar b) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.last().skip)
            reader.byte(b);
    };
    while (i < n) {
        const char c = rtf.at(i);
        if (c == '{') {
            reader.groupOpened();
            // The group is pushed before the \* test, so the marker skips only this new group; the
            // reader still hears groupOpened for it.
            stack.append(stack.last());
            ++i;
            // A destination that holds none of the document's text: {\* ...}.
            if (i + 1 < n && rtf.at(i) == '\\' && rtf.at(i + 1) == '*')
                stack.last().skip = true;
            continue;
        }
        if (c == '}') {
            reader.groupClosed();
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
            putByte(uchar(c));
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const char s = rtf.at(i);
        if (s == '\\' || s == '{' || s == '}') {
            putByte(uchar(s));
            ++i;
            continue;
        }
        if (s == '\'') {
            bool ok = false;
            const int b = rtf.mid(i + 1, 2).toInt(&ok, 16);
            i += 3;
            if (pendingSkip > 0)
                --pendingSkip;
            else if (ok && !stack.last().skip)
                reader.byte(uchar(b));
            continue;
        }
        if (s == '~') {
            if (!stack.last().skip)
                reader.character(QChar(0x00A0));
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
        // Inside a skipped group the word is still read to its end, so its letters and parameter
        // are not taken for text, but nothing acts on it.
        if (stack.last().skip)
            continue;
        static const QByteArrayList hidden = {
            "stylesheet",        "info",      "pict",      "object",       "header",  "footer",   "listtable",
            "listoverridetable", "themedata", "datastore", "latentstyles", "rsidtbl", "generator"};
        if (hidden.contains(word)) {
            stack.last().skip = true;
        } else if (word == "uc" && hasParam) {
            stack.last().unicodeSkip = param;
        } else if (word == "u" && hasParam) {
            reader.character(QChar(char16_t(param < 0 ? param + 65536 : param)));
            pendingSkip = stack.last().unicodeSkip;
        } else if (reader.controlWord(word, hasParam, param)) {
            stack.last().skip = true;
        }
    }
}

namespace {

// The plain text: paragraph and line breaks as new lines, tabs kept, tables left out.
class PlainTextReader : public RtfReader
{
public:
    QString text;

    void byte(uchar b) override { text += m_decoder.decode(QByteArray(1, char(b))); }
    void character(QChar c) override { text += c; }
    bool controlWord(const QByteArray& word, bool, int) override
    {
        // Answering true hides the rest of these table groups, whose font names would otherwise
        // come out as text.
        if (word == "fonttbl" || word == "colortbl")
            return true;
        if (word == "par" || word == "line")
            text += QLatin1Char('\n');
        else if (word == "tab")
            text += QLatin1Char('\t');
        return false;
    }

private:
    QStringDecoder m_decoder{"Windows-1252"};
};

} // namespace

QString rtfToPlainText(const QByteArray& rtf)
{
    PlainTextReader reader;
    readRtf(rtf, reader);
    return reader.text;
}

} // namespace common
