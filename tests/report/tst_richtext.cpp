/*
 * Tests the report layer's rich text in both directions and on the page. The data-driven reads
 * test parses RTF snippets with rtfToDocument and checks the plain text and the character format
 * at one word. writesWhatItReads goes the other way: it builds a QTextDocument, turns it into RTF,
 * checks that the RTF is 7-bit, and reads it back to compare formats. The last two tests prepare a
 * Report whose rich-text element takes RTF from the field "Texto" and then check the rendered
 * pages: ink stays inside the box, and images saved together match images saved one by one.
 */
#include "report/element.h"
#include "report/output.h"
#include "report/report.h"
#include "report/richtext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// Formatted texts stored as RTF: read into what Qt draws, written back, and drawn by the
// report layer's rich-text element.
class TestRichText : public QObject
{
    Q_OBJECT

private:
    // Gives the format at the first occurrence of word. The cursor goes one character past the
    // word's start because QTextCursor::charFormat reports the character before the position. If
    // the word is missing, indexOf gives -1 and the position becomes 0. The const_cast exists only
    // because QTextCursor takes a non-const document; the cursor only reads from it.
    static QTextCharFormat formatAt(const QTextDocument& doc, const QString& word)
    {
        const int at = doc.toPlainText().indexOf(word);
        QTextCursor c(const_cast<QTextDocument*>(&doc));
        c.setPosition(at + 1);
        return c.charFormat();
    }

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("family");
        // Shared header: font f0 is Arial and f1 is Courier New. The colour table starts with an
        // empty entry, so cf1 is red and cf2 is red0 green0 blue160.
        const QString head =
            QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                           "{\\f1\\fswiss Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;"
                           "\\red0\\green0\\blue160;}");
        // RTF font sizes are in half points, so fs24 gives the 12 points expected here.
        QTest::newRow("bold") << head + "\\pard\\f0\\fs24 Uma {\\b RIFA} boa}"
                              << "Uma RIFA boa"
                              << "RIFA" << true << false << 12.0 << ""
                              << "Arial";
        QTest::newRow("bold off") << head + "\\pard\\b Uma \\b0 RIFA}"
                                  << "Uma RIFA"
                                  << "RIFA" << false << false << 12.0 << ""
                                  << "";
        // fs40 is 40 half points, which gives 20 points.
        QTest::newRow("size") << head + "\\pard\\fs40 Grande}"
                              << "Grande"
                              << "Grande" << false << false << 20.0 << ""
                              << "";
        // cf2 selects the third colour-table entry because entry 0 is the empty default. Its
        // 0,0,160 gives #0000a0, and cf0 returns to the default before "preto".
        QTest::newRow("colour") << head + "\\pard\\cf2 Azul\\cf0  preto}"
                                << "Azul preto"
                                << "Azul" << false << false << 12.0 << "#0000a0"
                                << "";
        // Underline and font f1 are set inside a group. The doubled space is needed because a
        // control word swallows one space as its delimiter, which leaves " fim".
        QTest::newRow("underline and font") << head + "\\pard{\\f1\\ul Linha}\\ulnone  fim}"
                                            << "Linha fim"
                                            << "Linha" << false << true << 12.0 << ""
                                            << "Courier New";
        // With ansicpg1252, the hex escapes are Windows-1252 bytes: ea, e7 and e3 give ê, ç and ã.
        QTest::newRow("accents in windows-1252") << head + "\\pard Pr\\'eamio: Organiza\\'e7\\'e3o}"
                                                 << "Prêmio: Organização"
                                                 << "Organiza" << false << false << 12.0 << ""
                                                 << "";
        // uc1 declares one fallback character after each u escape, so the "?" is skipped and u8364
        // yields the euro sign.
        QTest::newRow("unicode escape") << head + "\\pard\\uc1 Euro \\u8364?}"
                                        << "Euro €"
                                        << "Euro" << false << false << 12.0 << ""
                                        << "";
        // Both \par and \line must come out as newlines in the plain text.
        QTest::newRow("paragraphs") << head + "\\pard Um\\par Dois\\line Tr\\'eas}"
                                    << QStringLiteral("Um\nDois\nTrês") << "Dois" << false << false << 12.0
                                    << ""
                                    << "";
        // Input without an RTF header is expected to come through unchanged, at the default size.
        QTest::newRow("plain text") << "Texto simples"
                                    << "Texto simples"
                                    << "Texto" << false << false << 12.0 << ""
                                    << "";
    }

    void reads()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, plain);
        QFETCH(QString, word);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        QFETCH(double, points);
        QFETCH(QString, colour);
        QFETCH(QString, family);
        QTextDocument doc;
        report::rtfToDocument(rtf, doc);
        QCOMPARE(doc.toPlainText(), plain);
        const QTextCharFormat f = formatAt(doc, word);
        // Weight is compared with >= Bold so that heavier weights also count as bold.
        QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(f.fontUnderline(), underline);
        // An unset point size reads as 0; in that case the document's default font size is what
        // the text is drawn at.
        QCOMPARE(f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF(), points);
        // An empty colour or family in the row means that property is not checked.
        if (!colour.isEmpty())
            QCOMPARE(f.foreground().color().name(), colour);
        if (!family.isEmpty())
            QCOMPARE(f.fontFamilies().toStringList().value(0), family);
    }

    void writesWhatItReads()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat big;
        big.setFontPointSize(18);
        big.setFontWeight(QFont::Bold);
        big.setForeground(QColor(128, 0, 0));
        big.setFontFamilies({QStringLiteral("Arial")});
        // Braces and a backslash are RTF syntax, and the accents lie outside 7-bit, so the writer
        // must escape all of them to round-trip.
        c.insertText(QStringLiteral("PRÊMIO {1} \\ çã"), big);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centred);
        QTextCharFormat under;
        under.setFontUnderline(true);
        under.setFontPointSize(9);
        c.insertText(QStringLiteral("Sorteio € 20/12"), under);

        const QString rtf = report::documentToRtf(doc);
        // Stored as 7-bit text: accents as Windows-1252 escapes, others as Unicode escapes.
        for (const QChar ch : rtf)
            QVERIFY2(ch.unicode() < 128, qPrintable(rtf));
        // Ê is byte ca in Windows-1252.
        QVERIFY(rtf.contains(QStringLiteral("\\'ca")));
        QVERIFY(rtf.contains(QStringLiteral("\\'e7\\'e3")));

        QTextDocument back;
        report::rtfToDocument(rtf, back);
        QCOMPARE(back.toPlainText(), doc.toPlainText());
        const QTextCharFormat first = formatAt(back, QStringLiteral("PRÊMIO"));
        QCOMPARE(first.fontPointSize(), 18.0);
        QVERIFY(first.fontWeight() >= QFont::Bold);
        QCOMPARE(first.foreground().color(), QColor(128, 0, 0));
        const QTextCharFormat second = formatAt(back, QStringLiteral("Sorteio"));
        QVERIFY(second.fontUnderline());
        QCOMPARE(second.fontPointSize(), 9.0);
        // The second paragraph must not inherit bold from the first run.
        QVERIFY(!(second.fontWeight() >= QFont::Bold));
        // Only the horizontal bits are compared, since the stored alignment may also carry
        // vertical flags.
        QCOMPARE(back.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // The element draws the text inside its box only, word-wrapped at the box's width.
    void elementDrawsInsideItsBox()
    {
        report::Report r;
        r.margins = {10, 10, 10, 10};
        report::Band band(QStringLiteral("b"), report::BandKind::Detail, 200);
        // The 150x60 box is far too small for the 24-point (fs48) text, so the text has to both
        // wrap and be cut off.
        band.add(report::Element::richText(QStringLiteral("txt"), QStringLiteral("Texto"),
                                           QRectF(100, 20, 150, 60)));
        r.addBand(band);
        const QString rtf =
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs48 Um texto longo que "
                           "passa da largura e da altura da caixa do elemento}");
        const report::RowDataSet data({QVariantMap{{QStringLiteral("Texto"), rtf}}});
        const auto prepared = r.prepare(data);
        const auto items = prepared.pages.first().itemsNamed(QStringLiteral("txt"));
        QCOMPARE(items.size(), 1);
        // The item keeps the raw RTF; conversion happens only when drawing.
        QCOMPARE(items.first()->text, rtf);
        const QImage page = report::renderPage(prepared.pages.first());
        const QRect box = items.first()->rect.toAlignedRect();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // Pixels lighter than mid-grey count as background; everything else counts as ink.
                if (qGray(page.pixel(x, y)) > 128)
                    continue;
                // The box grows by one pixel on each side to allow for antialiased edges.
                if (box.adjusted(-1, -1, 1, 1).contains(x, y))
                    ++inside;
                else
                    ++outside;
            }
        }
        // Requiring more than 200 ink pixels proves that something was actually drawn.
        QVERIFY(inside > 200);
        QCOMPARE(outside, 0);
        // Wrapped: ink on more than one line of the box.
        int inkRows = 0;
        // Counts the box rows that hold any ink; the break makes each row count once.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (qGray(page.pixel(x, y)) <= 128) {
                    ++inkRows;
                    break;
                }
            }
        }
        // The box is about 60 rows tall, so more than 35 inked rows needs ink spread over most of
        // its height, as wrapped lines give.
        QVERIFY(inkRows > 35);
    }

    // Pages with rich text saved as images on several threads at once come out as each page
    // saved alone, also when neighbouring pages carry different texts.
    void pageImagesOnSeveralThreads()
    {
        report::Report r;
        r.margins = {10, 10, 10, 10};
        report::Band band(QStringLiteral("b"), report::BandKind::Detail, 200);
        // With forceNewPage, each detail row starts its own page, so each page holds one text.
        band.forceNewPage = true;
        band.add(report::Element::richText(QStringLiteral("txt"), QStringLiteral("Texto"),
                                           QRectF(100, 20, 300, 120)));
        r.addBand(band);
        QList<QVariantMap> rows;
        for (int i = 0; i < 24; ++i) {
            const QString rtf =
                QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs%1 Rifa %2 "
                               "com um texto que passa de uma linha}")
                    .arg(i % 2 ? 48 : 20)
                    .arg(i);
            rows << QVariantMap{{QStringLiteral("Texto"), rtf}};
        }
        const auto prepared = r.prepare(report::RowDataSet(rows));
        QTemporaryDir dir;
        QStringList names;
        for (int i = 0; i < prepared.pages.size(); ++i)
            names << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        // All pages are saved in one call first; each page is then saved alone and compared with
        // its saved copy.
        report::savePageImages(prepared.pages, names);
        for (int i = 0; i < prepared.pages.size(); ++i) {
            const QString alone = dir.filePath(QStringLiteral("so%1.jpg").arg(i));
            report::savePageImage(prepared.pages[i], alone);
            QFile a(names[i]);
            QFile b(alone);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            // The JPEG files are compared byte for byte, so any rendering difference fails the
            // test.
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(names[i]));
        }
    }
};

// Runs each private slot as a test, feeding it the rows of the _data slot with the same name.
QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
