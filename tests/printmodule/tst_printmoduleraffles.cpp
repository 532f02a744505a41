// Raffles and entry tickets printed in the print module on a folder the main program's
// transfer wrote, read back as a person would: the tickets' codes with zbarimg, the
// raffle's picture on the rasterised page.

#include "data/database.h"
#include "eventfixture.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "printmodule/sharedwindows.h"
#include "printmodule/valtprint.h"
#include "raffles/unt_Rifa.h"
#include "raffles/unt_bilhete.h"
#include "report/output.h"
#include "report/outsidetools.h"
#include "report/preview.h"
#include "shell/dm_bingo.h"
#include "testsupport.h"
#include "transferfolder.h"
#include "transfersource.h"

#include <QSqlRecord>
#include <QTest>
#include <QTimer>

namespace {

using testsupport::PreviewCatcher;

// The print module started on a 75x24 transfer folder with 20 prepared cards, its windows
// reached through its main window as the program connects them.
struct PrintModule
{
    testsupport::TransferFolder folder{24, 20};
    testsupport::MessageRecorder recorder;
    shell::Tdm dm;
    printmodule::TForm1 form;

    PrintModule()
    {
        printmodule::connectSharedWindows();
        form.show();
        recorder.messages.clear();
    }
    ~PrintModule()
    {
        form.close();
        printmodule::TForm1::setRaffleWindowOpener({});
        printmodule::TForm1::setTicketWindowOpener({});
    }

    // Runs `inside` on the modal window of type W that `open` shows, then closes it.
    template <class W> bool drive(void (printmodule::TForm1::*open)(), const std::function<void(W&)>& inside)
    {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w)
                return;
            reached = true;
            inside(*w);
            w->reject();
        });
        (form.*open)();
        return reached;
    }
};

bool toolsPresent()
{
    for (const char* tool : {"pdfinfo", "pdftoppm", "zbarimg"})
        if (!outside::available(QString::fromLatin1(tool)))
            return false;
    return true;
}

// How far two colours are apart, channel by channel.
int distance(const QColor& a, const QColor& b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

} // namespace

class TestPrintModuleRaffles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void ticketsCarryTheirCardsCodes();
    void raffleCarriesItsPicture();
};

void TestPrintModuleRaffles::initTestCase()
{
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
}

void TestPrintModuleRaffles::cleanupTestCase()
{
    platform::setPrintModule(false);
}

// Tickets 1..14 of the shipped ticket model (QR code on the ticket, barcode on the ticket
// and on its stub): every code on the PDF is read back where it prints and belongs to one
// of these cards; each card's security code is read once and its barcode twice.
void TestPrintModuleRaffles::ticketsCarryTheirCardsCodes()
{
    if (!toolsPresent())
        QFAIL("pdfinfo, pdftoppm and zbarimg are needed to read the print back");
    PrintModule pm;
    PreviewCatcher previews;
    QString picture;
    QVERIFY(pm.drive<raffles::TForm_bilhete>(&printmodule::TForm1::TForm1_img_ingressoClick,
                                             [&](raffles::TForm_bilhete& w) {
                                                 picture = w.DB_CAMINHO_IMAGEM->text();
                                                 w.Ed_de->setText(QStringLiteral("1"));
                                                 w.Ed_fim->setText(QStringLiteral("14"));
                                                 w.BitBtn2Click();
                                             }));
    QCOMPARE(pm.recorder.texts(), QStringList());
    // The shipped art came with the transfer under the bare name the table now stores.
    QVERIFY2(picture.startsWith(QStringLiteral("ImagemDoBilhete")), qPrintable(picture));
    QVERIFY(QFile::exists(pm.folder.file(picture)));
    QCOMPARE(previews.reports.size(), 1);

    QMap<QString, int> expected;
    const auto cards = pm.dm.Database1->select(
        QStringLiteral("cartelas24.db"), {},
        QStringLiteral("SELECT Cod_barra, QRV FROM cartelas24 WHERE Cartela BETWEEN 1 AND 14"));
    QCOMPARE(cards.size(), 14);
    for (const QSqlRecord& card : cards) {
        QVERIFY(!card.value(1).toString().isEmpty());
        expected[QStringLiteral("QR-Code:") + card.value(1).toString()] += 1;
        expected[QStringLiteral("I2/5:") + card.value(0).toString()] += 2;
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ingressos.pdf"));
    QCOMPARE(report::writePdf(previews.reports.first(), pdf).reason, QString());
    QCOMPARE(outside::pdfInfo(pdf).pages, 2);
    // Each code read from its own place on the page, so that one code cannot stand in for
    // another of the same value.
    QMap<QString, int> read;
    const int dpi = 300;
    const QStringList images = outside::rasterise(pdf, dir.path(), dpi);
    QVERIFY(!images.isEmpty());
    QVERIFY(testsupport::keepPicture(QImage(images.first()), QStringLiteral("printmodule-ingressos")));
    QList<outside::RegionOnPage> regions;
    QList<const report::DrawItem*> items;
    const auto& printed = previews.reports.constFirst();
    for (int p = 0; p < images.size(); ++p) {
        for (const report::DrawItem& item : printed.pages.at(p).items) {
            if (item.kind != report::ElementKind::Barcode && item.kind != report::ElementKind::QrCode)
                continue;
            regions.append({images.at(p), item.rect, dpi});
            items << &item;
        }
    }
    // Every cut read in one run.
    const QList<QStringList> symbols = outside::decodeRegions(regions, dir.path());
    for (int i = 0; i < items.size(); ++i) {
        const report::DrawItem& item = *items[i];
        const QString code = (item.kind == report::ElementKind::QrCode ? QStringLiteral("QR-Code:")
                                                                       : QStringLiteral("I2/5:")) +
                             item.text;
        const QStringList& found = symbols[i];
        QVERIFY2(found.contains(code), qPrintable(item.name + ": " + found.join(' ') + " / " + code));
        read[code] += 1;
    }
    QCOMPARE(read, expected);
}

// The raffle model's picture, carried as ImagemDaRifa1.jpg, prints in its box: the four
// quarters of the box on the rasterised page hold the picture's four colours.
void TestPrintModuleRaffles::raffleCarriesItsPicture()
{
    if (!toolsPresent())
        QFAIL("pdfinfo, pdftoppm and zbarimg are needed to read the print back");
    PrintModule pm;
    QVERIFY(QFile::exists(pm.folder.file(QStringLiteral("ImagemDaRifa1.jpg"))));
    PreviewCatcher previews;
    QString stored;
    QVERIFY(pm.drive<raffles::TForm_rifa>(&printmodule::TForm1::TForm1_img_rifaClick,
                                          [&](raffles::TForm_rifa& w) {
                                              stored = w.DBEdit2->text();
                                              w.ComboBox1->setCurrentIndex(0);
                                              w.ComboBox1Select();
                                              w.ComboBox2->setCurrentIndex(0);
                                              w.ComboBox2Select();
                                              w.BitBtn1Click();
                                          }));
    QCOMPARE(pm.recorder.texts(), QStringList());
    QCOMPARE(stored, QStringLiteral("ImagemDaRifa1.jpg"));
    QCOMPARE(previews.reports.size(), 1);
    const auto boxes = previews.reports.first().pages.first().itemsNamed(QStringLiteral("QRI_BASICA"));
    QVERIFY(!boxes.isEmpty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rifas.pdf"));
    QCOMPARE(report::writePdf(previews.reports.first(), pdf).reason, QString());
    const int dpi = 150;
    const auto made =
        outside::run(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
                      QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("pagina"))});
    QCOMPARE(made.exitCode, 0);
    const QImage page(dir.filePath(QStringLiteral("pagina.png")));
    QVERIFY(!page.isNull());
    // With VALT_GRAB_DIR set the page is left there for a person to look at.
    QVERIFY(testsupport::keepPicture(page, QStringLiteral("printmodule-rifa")));
    const double scale = dpi / 96.0;
    const auto& colours = testsupport::rafflePictureColours();
    for (const auto* box : boxes) {
        const QRectF r = box->rect;
        const QPointF quarters[] = {{r.left() + r.width() / 4, r.top() + r.height() / 4},
                                    {r.right() - r.width() / 4, r.top() + r.height() / 4},
                                    {r.left() + r.width() / 4, r.bottom() - r.height() / 4},
                                    {r.right() - r.width() / 4, r.bottom() - r.height() / 4}};
        for (int q = 0; q < 4; ++q) {
            const QColor seen = page.pixelColor((quarters[q] * scale).toPoint());
            QVERIFY2(distance(seen, colours[q]) < 40,
                     qPrintable(QStringLiteral("quarter %1: %2 instead of %3")
                                    .arg(q)
                                    .arg(seen.name(), colours[q].name())));
        }
    }
}

QTEST_MAIN(TestPrintModuleRaffles)
#include "tst_printmoduleraffles.moc"
