/*
 * Checks the raffle strips and entry tickets that TRel_rifas lays out. Each test fills a
 * RafflePage or TicketPage and passes it to setupRaffle or setupTickets before preparing the
 * report, since the prepared layout follows those settings. It then checks item counts, names,
 * text and positions on the prepared pages. Some tests also write a PDF into the shared temporary
 * folder and read it back through the outside helpers: page count and size, the text from
 * pdftotext, and, for tests that name pdftoppm and zbarimg in REQUIRE_TOOL, the codes read from
 * rasterised page images.
 */
#include "raffles/trel_rifas.h"
#include "report/dataset.h"
#include "report/output.h"
#include "report/outsidetools.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using raffles::TRel_rifas;

// The printed raffle strips and entry tickets, checked on the prepared pages and, as a
// person would, on the PDF with outside tools.
class TestRafflePages : public QObject
{
    Q_OBJECT

private:
    // One folder shared by every test; each PDF gets its own file name in it, and initTestCase
    // stops the run if it could not be made.
    QTemporaryDir m_dir;

    // Raffle rows 1..n of the 999 block: the number and a partner that is not 500 + k
    // (so a mixed-up column shows).
    static report::RowDataSet raffleRows(int n)
    {
        report::RowDataSet rows;
        // With k counting from 0, row k pairs k with 999 - k; for n = 50 the rows run from 0/999
        // to 49/950.
        for (int k = 0; k < n; ++k)
            rows.append({{QStringLiteral("Numero1"), k}, {QStringLiteral("Numero2"), 999 - k}});
        return rows;
    }
    static QString securityCode(int card)
    {
        // Multiplies the card by 7919, keeps the remainder mod 100000 and pads it to nine digits;
        // card 2 gives 15838, so "CS/000015838X". The rows and the expected QR text both use this
        // function, so they always agree.
        return QStringLiteral("CS/%1X").arg(card * 7919 % 100000, 9, 10, QLatin1Char('0'));
    }
    static report::RowDataSet ticketRows(int n)
    {
        report::RowDataSet rows;
        // Cards count from 1, and the bar code is the card padded to six digits; card 7 gives
        // "000007".
        for (int card = 1; card <= n; ++card)
            rows.append(
                {{QStringLiteral("Cartela"), card},
                 {QStringLiteral("Cod_barra"), QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'))},
                 {QStringLiteral("QRV"), securityCode(card)}});
        return rows;
    }
    static QString text(const QString& rtfText)
    {
        // Wraps plain words in a minimal RTF body: centred, Arial, \fs20 half-points, so 10 pt.
        return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\f0\\fs20 %1}").arg(rtfText);
    }
    QString pdfText(const QString& pdf)
    {
        // "-" sends pdftotext's output to stdout, which is returned. -layout keeps the page
        // layout, and the counts below are taken on that text.
        return outside::run(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void raffleStripsOfTheSmallBlock()
    {
        TRel_rifas rel;
        raffles::RafflePage page;
        page.digits = 3;
        page.twoNumbers = true;
        page.text = text(QStringLiteral("RIFA DA ESCOLA"));
        page.priceShown = true;
        page.price = QStringLiteral("R$ 5,00");
        page.date = QStringLiteral("20/12/2026");
        rel.setupRaffle(page);
        // 50 rows at 8 strips a page need ceil(50 / 8) = 7 pages.
        const auto prepared = rel.QRP_RIFA.prepare(raffleRows(50));
        QCOMPARE(prepared.pages.size(), 7);
        QCOMPARE(prepared.pages.first().itemsNamed(QStringLiteral("QRDB_NUM2")).size(), 8);
        // The ticket's number at 126.5 mm, 2.1 mm down the strip, the strips 33.3 mm apart
        // below the 8 mm margin.
        const auto numbers = prepared.pages.first().itemsNamed(QStringLiteral("QRDB_NUM2"));
        // The second strip's number must start at the 10 mm left margin plus 126.5 mm, within one
        // pixel.
        QVERIFY(qAbs(numbers.at(1)->rect.left() - report::mmToPx(10 + 126.5)) < 1);
        // Its top is 8 + 33.3 + 2.1 = 43.4 mm, also within one pixel.
        QVERIFY(qAbs(numbers.at(1)->rect.top() - report::mmToPx(8 + 33.3 + 2.1)) < 1);

        const QString pdf = m_dir.filePath(QStringLiteral("rifas.pdf"));
        // An empty reason means the PDF was written.
        QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
        const auto info = outside::pdfInfo(pdf);
        QCOMPARE(info.pages, 7);
        // A4 is 210 × 297 mm, compared in points with a 1 pt tolerance.
        QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(210)) < 1);
        QVERIFY(qAbs(info.pageSizePt.height() - outside::mmToPt(297)) < 1);
        const QString all = pdfText(pdf);
        for (int k = 0; k < 50; ++k) {
            // With three digits, k = 5 prints as "005", and its partner 994 needs no padding
            // because every partner here lies in 950..999.
            const QString number = QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
            const QString partner = QString::number(999 - k);
            // Stub and ticket each carry the number and its partner.
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("Nº\\s*%1\\b").arg(number))), 2);
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("Nº\\s*%1\\b").arg(partner))), 2);
        }
        // The date is set on the page, yet it must not appear anywhere in the text.
        QVERIFY(!all.contains(QStringLiteral("20/12/2026")));
        // The price and the raffle text each appear once per raffle, so 50 times.
        QCOMPARE(all.count(QStringLiteral("R$ 5,00")), 50);
        QCOMPARE(all.count(QStringLiteral("RIFA DA ESCOLA")), 50);
    }

    void raffleOneNumberPrintsNoPartner()
    {
        TRel_rifas rel;
        raffles::RafflePage page;
        // Five digits pad row 2 to "00002". With twoNumbers and priceShown left unset, no partner
        // item and no price label may appear.
        page.digits = 5;
        rel.setupRaffle(page);
        const auto prepared = rel.QRP_RIFA.prepare(raffleRows(3));
        QVERIFY(prepared.pages.first().itemsNamed(QStringLiteral("QRDB_NUM2_2")).isEmpty());
        QCOMPARE(prepared.pages.first().itemsNamed(QStringLiteral("QRDB_NUM2")).at(2)->text,
                 QStringLiteral("00002"));
        QVERIFY(prepared.pages.first().itemsNamed(QStringLiteral("QRL_VALOR")).isEmpty());
    }

    void picturesOfTheRaffle_data()
    {
        // mode picks which of the three pictures is set; shown names the single picture item
        // expected, and is empty for mode 0.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no picture") << 0 << "";
        QTest::newRow("basic") << 1 << "QRI_BASICA";
        QTest::newRow("background without stub") << 2 << "QRI_TOTAL_SEM_CANHOTO";
        QTest::newRow("background with stub") << 3 << "QRI_TOTAL";
    }

    void picturesOfTheRaffle()
    {
        QFETCH(int, mode);
        QFETCH(QString, shown);
        // Only a non-null image matters here; its size and colour are not checked.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        raffles::RafflePage page;
        page.basic = mode == 1 ? picture : QImage();
        page.narrow = mode == 2 ? picture : QImage();
        page.wide = mode == 3 ? picture : QImage();
        TRel_rifas rel;
        rel.setupRaffle(page);
        const auto prepared = rel.QRP_RIFA.prepare(raffleRows(1));
        // Each picture item must appear once when it is the one shown, and not at all otherwise.
        for (const char* name : {"QRI_BASICA", "QRI_TOTAL_SEM_CANHOTO", "QRI_TOTAL"})
            QCOMPARE(prepared.pages.first().itemsNamed(QString::fromLatin1(name)).size(),
                     shown == QLatin1String(name) ? 1 : 0);
        // The numbers print over any picture.
        const auto& items = prepared.pages.first().items;
        QCOMPARE(items.last().name, QStringLiteral("QRDB_NUM1"));
    }

    void ticketsWithStubCarryTheirOwnCodes()
    {
        // The codes are checked by decoding page images, so this test names the rasteriser and the
        // reader it needs.
        REQUIRE_TOOL("pdftoppm");
        REQUIRE_TOOL("zbarimg");
        TRel_rifas rel;
        raffles::TicketPage page;
        page.withStub = true;
        page.ticketText = text(QStringLiteral("INGRESSO"));
        page.stubText = text(QStringLiteral("CANHOTO"));
        // All four codes are switched on.
        page.codes = {true, true, true, true};
        page.stubTextHeightPx = 60;
        rel.setupTickets(page);
        const auto prepared = rel.ticketReport().prepare(ticketRows(50));
        // 50 tickets at 7 a page fill 7 pages and leave 1 for the eighth.
        QCOMPARE(prepared.pages.size(), 8);
        QCOMPARE(prepared.pages.first().itemsNamed(QStringLiteral("DBQRCode1")).size(), 7);
        // The stub text height is taken exactly as given in pixels.
        QCOMPARE(prepared.pages.first().itemsNamed(QStringLiteral("QRDB_TEXTO1_2")).first()->rect.height(),
                 60.0);

        const QString pdf = m_dir.filePath(QStringLiteral("ingressos.pdf"));
        QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
        QCOMPARE(outside::pdfInfo(pdf).pages, 8);
        QTemporaryDir pages;
        const int dpi = 300;
        // Each page becomes an image at 300 dpi, and the dpi goes with every region below.
        const QStringList images = outside::rasterise(pdf, pages.path(), dpi);
        QCOMPARE(images.size(), 8);
        // Every code of the first and last page, read from its own place; all the cuts are
        // read in one run.
        QList<outside::RegionOnPage> regions;
        QStringList expected;
        // The first, full page and the last page, which holds a single ticket.
        for (int p : {0, 7}) {
            const auto& pageItems = prepared.pages.at(p);
            for (const char* name : {"DBQRCode1", "DBQRCode1_2", "DBCOD_BARRA1_2", "DBCOD_BARRA2_2"}) {
                const auto codes = pageItems.itemsNamed(QString::fromLatin1(name));
                QCOMPARE(codes.size(), p == 0 ? 7 : 1);
                for (int i = 0; i < codes.size(); ++i) {
                    // rows maps the i-th ticket on the page to its data row; +1 because cards
                    // start at 1, so row 49 on page 7 is card 50.
                    const int card = pageItems.rows.at(i) + 1;
                    // QR items must decode to "QR-Code:" plus the security code, and the bar items
                    // to "I2/5:" plus the six-digit card.
                    expected << (QString::fromLatin1(name).startsWith(QLatin1String("DBQR"))
                                     ? QStringLiteral("QR-Code:") + securityCode(card)
                                     : QStringLiteral("I2/5:%1").arg(card, 6, 10, QLatin1Char('0')));
                    // expected and regions grow together, so index i pairs a region with its
                    // expected reading.
                    regions.append({images.at(p), codes.at(i)->rect, dpi});
                }
            }
        }
        // The result holds one list of decoded strings per region, in the same order as the
        // regions.
        const QList<QStringList> read = outside::decodeRegions(regions, pages.path());
        for (int i = 0; i < regions.size(); ++i) {
            const QStringList& found = read[i];
            QVERIFY2(found.contains(expected[i]), qPrintable(found.join(' ') + " / " + expected[i]));
        }
        const QString all = pdfText(pdf);
        // Each six-digit code appears twice in the PDF text, e.g. "000001".
        for (int card = 1; card <= 50; ++card)
            QCOMPARE(all.count(QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'))), 2);
    }

    void ticketsWithoutStub()
    {
        REQUIRE_TOOL("pdftoppm");
        REQUIRE_TOOL("zbarimg");
        TRel_rifas rel;
        raffles::TicketPage page;
        page.withStub = false;
        page.ticketText = text(QStringLiteral("INGRESSO"));
        page.codes = {true, false, false, false};
        rel.setupTickets(page);
        const auto prepared = rel.ticketReport().prepare(ticketRows(50));
        // Without a stub a page holds 14 tickets in two columns of 7, so 50 tickets need 4 pages
        // (3 × 14 = 42, then 8).
        QCOMPARE(prepared.pages.size(), 4);
        QCOMPARE(prepared.pages.first().itemsNamed(QStringLiteral("DBQRCode2")).size(), 14);
        QVERIFY(prepared.pages.first().itemsNamed(QStringLiteral("cod_barra_cab_2P")).isEmpty());
        // The second column starts half the printable width (99 mm) right of the first.
        const auto numbers = prepared.pages.first().itemsNamed(QStringLiteral("QRDB_numCanh2"));
        // Item 7 is the first ticket of the second column.
        QVERIFY(qAbs(numbers.at(7)->rect.left() - numbers.at(0)->rect.left() - report::mmToPx(99)) < 1);
        const QString pdf = m_dir.filePath(QStringLiteral("sem_canhoto.pdf"));
        QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
        QTemporaryDir pages;
        const QStringList images = outside::rasterise(pdf, pages.path(), 300);
        const auto codes = prepared.pages.first().itemsNamed(QStringLiteral("DBQRCode2"));
        // The first ticket, the first of the second column, and the last one on the page.
        const QList<int> checked = {0, 7, 13};
        QList<outside::RegionOnPage> regions;
        for (int i : checked)
            regions.append({images.first(), codes.at(i)->rect});
        const QList<QStringList> read = outside::decodeRegions(regions, pages.path());
        for (int k = 0; k < checked.size(); ++k) {
            const int card = prepared.pages.first().rows.at(checked[k]) + 1;
            const QStringList& found = read[k];
            QVERIFY2(found.contains(QStringLiteral("QR-Code:") + securityCode(card)),
                     qPrintable(found.join(' ')));
        }
    }

    void backgroundArtPrintsNoText()
    {
        QImage art(100, 40, QImage::Format_RGB32);
        art.fill(Qt::yellow);
        // A fresh report and page for each layout, so no setting carries over from the first pass.
        for (bool withStub : {true, false}) {
            TRel_rifas rel;
            raffles::TicketPage page;
            page.withStub = withStub;
            page.background = true;
            page.art = art;
            page.ticketText = text(QStringLiteral("INGRESSO"));
            page.stubText = text(QStringLiteral("CANHOTO"));
            rel.setupTickets(page);
            const auto prepared = rel.ticketReport().prepare(ticketRows(1));
            const auto& p = prepared.pages.first();
            // With background art, none of the text items may be laid out, while the background
            // image and the card number, "000001", still are.
            QVERIFY(p.itemsNamed(QStringLiteral("QRDB_TEXTO1")).isEmpty());
            QVERIFY(p.itemsNamed(QStringLiteral("QRDB_TEXTO1_2")).isEmpty());
            QVERIFY(p.itemsNamed(QStringLiteral("QRDB_TEXTO2")).isEmpty());
            QCOMPARE(p.itemsNamed(withStub ? QStringLiteral("QR_ImageFundoBilhete1")
                                           : QStringLiteral("QR_ImageFundoBilhete2"))
                         .size(),
                     1);
            QCOMPARE(
                p.itemsNamed(withStub ? QStringLiteral("QRDB_numCanh1") : QStringLiteral("QRDB_numCanh2"))
                    .first()
                    ->text,
                QStringLiteral("000001"));
        }
    }
};

QTEST_MAIN(TestRafflePages)
#include "tst_rafflepages.moc"
