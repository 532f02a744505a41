/*
 * Turns the RTF text stored for report elements into a QTextDocument and back, and paints it.
 * rtfToDocument sets a 12-point default font, loads text without an RTF header as plain text, and
 * otherwise encodes the string to Windows-1252 bytes for DocumentReader, which common::readRtf
 * calls back group by group. documentToRtf walks blocks and fragments, gathering the font and
 * colour tables as it writes the body, then writes the tables in front of it. drawRichText keeps
 * the last built document per thread, laid out on a 96-dpi image, and paints it clipped to the
 * given rectangle.
 */
#include "report/richtext.h"

#include "common/rtftext.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <memory>

namespace report {

namespace {

// The default font size of every document, and the size written for a fragment when neither it nor
// the document has one.
constexpr double kDefaultPoints = 12;

// The device every formatted text is laid out for: 96 dots per inch, as the bands.
QPaintDevice* layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre is about 96 dpi (3780 x 0.0254), so point sizes become the same
        // pixels as on the bands: 12 pt is 16 px.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

// The formats of one RTF group. groupOpened pushes a copy, so an inner group starts with its outer
// formats and closing it brings them back.
struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // -1 is no key in the font table, so the document's default family is used.
    int font = -1;
    // Half points as in \fs: 24 is 12 pt.
    int halfPoints = 24;
    int color = 0;
    // Destination being read: 0 text, 1 font table, 2 colour table.
    int destination = 0;
};

// Fills a document from the RTF's parts: the character formats of each group, paragraph
// alignment, and the font and colour tables the formats name.
class DocumentReader : public common::RtfReader
{
public:
    DocumentReader(const QByteArray& rtf, QTextDocument& document)
        : m_rtf(rtf), m_doc(document), m_cursor(&document)
    {}

    // Rebuilds the document from scratch; the base state on the stack is the one the outermost
    // group copies.
    void run()
    {
        m_doc.clear();
        m_cursor = QTextCursor(&m_doc);
        m_stack = {CharState{}};
        common::readRtf(m_rtf, *this);
        // Text after the last control word or group is still pending until here.
        flush(m_stack.last());
    }

    void groupOpened() override
    {
        // Pending text is written with the outer formats before the inner group can change them.
        flush(m_stack.last());
        m_stack.append(m_stack.last());
    }

    void groupClosed() override
    {
        flush(m_stack.last());
        // A font entry closed by its brace without a ';' is still recorded.
        if (m_stack.last().destination == 1)
            endFontName();
        // The base state is never popped, so an extra '}' leaves the formats at the base.
        if (m_stack.size() > 1)
            m_stack.removeLast();
    }

    void byte(uchar b) override { putByte(m_stack.last(), b); }
    void character(QChar c) override { putChar(m_stack.last(), c); }
    bool controlWord(const QByteArray& word, bool hasParam, int param) override
    {
        control(m_stack.last(), word, hasParam, param);
        return false;
    }

private:
    void control(CharState& st, const QByteArray& word, bool hasParam, int param)
    {
        // The destination lives in this group's state, so the table ends when its group closes.
        if (word == "fonttbl") {
            st.destination = 1;
            return;
        }
        if (word == "colortbl") {
            st.destination = 2;
            m_colors.clear();
            m_pendingColor = QColor(0, 0, 0);
            m_colorSet = false;
            return;
        }
        // Inside the font table only \f numbers matter: a new one ends the previous name.
        if (st.destination == 1) {
            if (word == "f" && hasParam) {
                endFontName();
                m_fontNumber = param;
            }
            return;
        }
        if (st.destination == 2) {
            if (word == "red")
                m_pendingColor.setRed(param), m_colorSet = true;
            else if (word == "green")
                m_pendingColor.setGreen(param), m_colorSet = true;
            else if (word == "blue")
                m_pendingColor.setBlue(param), m_colorSet = true;
            return;
        }
        // Flushes first, then opens a block that keeps the current alignment and carries the
        // current formats.
        if (word == "par") {
            flush(st);
            m_cursor.insertBlock(m_cursor.blockFormat(), charFormat(st));
            return;
        }
        if (word == "line") {
            putChar(st, QChar(QChar::LineSeparator));
            return;
        }
        if (word == "tab") {
            putChar(st, QLatin1Char('\t'));
            return;
        }
        // Pending text keeps the formats it was read under. \b or \b1 turns bold on, \b0 turns it
        // off.
        flush(st);
        if (word == "b")
            st.bold = !hasParam || param != 0;
        else if (word == "i")
            st.italic = !hasParam || param != 0;
        else if (word == "ul")
            st.underline = !hasParam || param != 0;
        else if (word == "ulnone")
            st.underline = false;
        else if (word == "strike")
            st.strike = !hasParam || param != 0;
        else if (word == "f" && hasParam)
            st.font = param;
        else if (word == "fs" && hasParam)
            st.halfPoints = param;
        else if (word == "cf" && hasParam)
            st.color = param;
        else if (word == "plain") {
            // \plain clears the styles and returns to 12 pt and colour 0; the font number is left
            // as it is.
            st.bold = st.italic = st.underline = st.strike = false;
            st.halfPoints = 24;
            st.color = 0;
        } else if (word == "pard" || word == "ql" || word == "qc" || word == "qr" || word == "qj") {
            // Sets the alignment of the block the cursor is in; the next \par copies it into the
            // new block. \pard and \ql both give left.
            QTextBlockFormat bf = m_cursor.blockFormat();
            Qt::Alignment a = Qt::AlignLeft;
            if (word == "qc")
                a = Qt::AlignHCenter;
            else if (word == "qr")
                a = Qt::AlignRight;
            else if (word == "qj")
                a = Qt::AlignJustify;
            bf.setAlignment(a);
            m_cursor.setBlockFormat(bf);
        }
    }

    // Called on ';', on the next \f and on a group's close; the name is trimmed and a trailing ';'
    // dropped.
    void endFontName()
    {
        if (m_fontNumber >= 0) {
            QString name = m_fontName.trimmed();
            if (name.endsWith(QLatin1Char(';')))
                name.chop(1);
            m_fonts.insert(m_fontNumber, name.trimmed());
        }
        m_fontNumber = -1;
        m_fontName.clear();
    }

    void putByte(CharState& st, uchar byte)
    {
        if (st.destination == 1) {
            if (byte == ';') {
                endFontName();
                return;
            }
            // Windows-1252 is one byte per character, so decoding byte by byte loses nothing.
            m_fontName += m_decoder.decode(QByteArray(1, char(byte)));
            return;
        }
        if (st.destination == 2) {
            if (byte == ';') {
                // An entry with no red, green or blue, as the usual leading ';', gives an invalid
                // colour, so \cf0 keeps the default colour. "{\colortbl ;\red255\green0\blue0;}"
                // gives [invalid, red], and \cf1 is red.
                m_colors.append(m_colorSet ? m_pendingColor : QColor());
                m_pendingColor = QColor(0, 0, 0);
                m_colorSet = false;
            }
            return;
        }
        m_pending += m_decoder.decode(QByteArray(1, char(byte)));
    }

    void putChar(CharState& st, QChar c)
    {
        // Text characters inside a font or colour table are dropped.
        if (st.destination != 0)
            return;
        m_pending += c;
    }

    QTextCharFormat charFormat(const CharState& st) const
    {
        QTextCharFormat f;
        f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st.italic);
        f.setFontUnderline(st.underline);
        f.setFontStrikeOut(st.strike);
        f.setFontPointSize(st.halfPoints / 2.0);
        // An unknown font number yields an empty name and leaves the default family.
        const QString family = m_fonts.value(st.font);
        if (!family.isEmpty())
            f.setFontFamilies({family});
        const QColor color = m_colors.value(st.color);
        if (color.isValid())
            f.setForeground(color);
        return f;
    }

    void flush(const CharState& st)
    {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, charFormat(st));
        m_pending.clear();
    }

    QByteArray m_rtf;
    QList<CharState> m_stack;
    QTextDocument& m_doc;
    QTextCursor m_cursor;
    QStringDecoder m_decoder{"windows-1252"};
    QString m_pending;
    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    QString m_fontName;
    QList<QColor> m_colors;
    QColor m_pendingColor;
    bool m_colorSet = false;
};

QByteArray escaped(const QString& text, QStringEncoder& encoder)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u >= 32 && u < 128) {
            out += char(u);
        } else if (u < 32) {
            continue;
        } else {
            const QByteArray b = encoder.encode(QString(c));
            // The encoder may put '?' for a character it cannot map, so '?' counts as a failure
            // here.
            if (!encoder.hasError() && b.size() == 1 && b != "?")
                out += "\\'" + QByteArray::number(uchar(b.at(0)), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            // Clears the error so that each character is judged alone.
            encoder.resetState();
        }
    }
    return out;
}

} // namespace

bool isRtf(const QString& text)
{
    return text.trimmed().startsWith(QStringLiteral("{\\rtf"));
}

void rtfToDocument(const QString& rtf, QTextDocument& document)
{
    // The 12-point default is set on both paths, so plain text gets it too.
    QFont base = document.defaultFont();
    base.setPointSizeF(kDefaultPoints);
    document.setDefaultFont(base);
    if (!isRtf(rtf)) {
        document.setPlainText(rtf);
        return;
    }
    // Stored RTF is 7-bit text; anything else in it is taken as Windows-1252 bytes.
    QStringEncoder toBytes("windows-1252");
    DocumentReader(toBytes.encode(rtf), document).run();
}

QString documentToRtf(const QTextDocument& document)
{
    // Fonts and colours are numbered in the order of first use. Colour numbers start at 1, since
    // the table written below begins with an empty entry for the default colour.
    QStringList fonts;
    QList<QColor> colors;
    const QFont base = document.defaultFont();
    auto fontIndex = [&](const QTextCharFormat& f) {
        QString family = base.family();
        const QVariant families = f.property(QTextFormat::FontFamilies);
        if (families.isValid() && !families.toStringList().isEmpty())
            family = families.toStringList().first();
        qsizetype i = fonts.indexOf(family);
        if (i < 0) {
            fonts.append(family);
            i = fonts.size() - 1;
        }
        return int(i);
    };
    auto colorIndex = [&](const QTextCharFormat& f) {
        // A fragment with no colour of its own gets \cf0, the default.
        if (f.foreground().style() == Qt::NoBrush)
            return 0;
        const QColor c = f.foreground().color().toRgb();
        qsizetype i = colors.indexOf(c);
        if (i < 0) {
            colors.append(c);
            i = colors.size() - 1;
        }
        return int(i) + 1;
    };

    QStringEncoder encoder("windows-1252");
    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \par goes only between blocks, so reading the result back adds no empty paragraph.
        if (block != document.begin())
            body += "\\par\n";
        body += "\\pard";
        // Left alignment writes nothing beyond \pard, which already resets to left.
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        // The space ends the last control word before the text.
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            double points = f.fontPointSize();
            // A fragment with no size of its own takes the document's, else 12 pt; 10.5 pt is
            // written as \fs21.
            if (points <= 0)
                points = base.pointSizeF() > 0 ? base.pointSizeF() : kDefaultPoints;
            // Each fragment is a group of its own, so its formats end with it.
            body += "{\\f" + QByteArray::number(fontIndex(f)) + "\\fs" +
                    QByteArray::number(qRound(points * 2)) + "\\cf" + QByteArray::number(colorIndex(f));
            if (f.fontWeight() >= QFont::Bold)
                body += "\\b";
            if (f.fontItalic())
                body += "\\i";
            if (f.fontUnderline())
                body += "\\ul";
            if (f.fontStrikeOut())
                body += "\\strike";
            body += ' ' + escaped(fragment.text(), encoder) + '}';
        }
    }
    // At least one font, so \deff0 names an entry.
    if (fonts.isEmpty())
        fonts.append(base.family());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + escaped(fonts.at(i), encoder) + ";}";
    out += "}\n{\\colortbl ;";
    for (const QColor& c : std::as_const(colors))
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\n" + body + "\n}";
    // Everything written is 7-bit, as escaped() encodes every other character, so Latin-1 reads it
    // unchanged.
    return QString::fromLatin1(out);
}

void drawRichText(QPainter& painter, const QRectF& rect, const QString& rtf)
{
    if (rtf.isEmpty() || rect.isEmpty())
        return;
    // Strips print the same text record after record: the last document is kept, one per
    // thread, since pages may be drawn on several threads at once.
    thread_local QString lastText;
    thread_local std::unique_ptr<QTextDocument> last;
    // The document is rebuilt only when the text changes; the width is set on every call, since
    // the same text may be drawn into rectangles of different widths.
    if (!last || lastText != rtf) {
        last = std::make_unique<QTextDocument>();
        last->documentLayout()->setPaintDevice(layoutDevice());
        // A margin of 2 px inside the rectangle.
        last->setDocumentMargin(2);
        rtfToDocument(rtf, *last);
        lastText = rtf;
    }
    last->setTextWidth(rect.width());
    painter.save();
    // The document draws from its own origin, so it is moved to the rectangle; the clip stops
    // lines past the bottom spilling out, and restore undoes both.
    painter.translate(rect.topLeft());
    const QRectF box(QPointF(0, 0), rect.size());
    painter.setClipRect(box, Qt::IntersectClip);
    last->drawContents(&painter, box);
    painter.restore();
}

} // namespace report
