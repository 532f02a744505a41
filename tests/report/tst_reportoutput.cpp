/*
 * Tests the report output paths: writing prepared reports to PDF, saving pages as JPEG or BMP
 * pictures, printing from the preview, and what is reported when a drive fails. A card report
 * (number text, interleaved 2 of 5 barcode, QR code) is built by cardReport and filled with rows
 * from cards. Each test prepares the report against those rows and writes, renders or previews the
 * result. Results are checked with pdfinfo, pdftoppm and zbarimg through the outside helpers, or
 * pixel by pixel. Preview tests drive its modal dialogs from a 20 ms timer, because preview() only
 * returns once its dialog closes. The failing-drive tests write over an earlier PDF on a broken
 * drive and mend the drive before checking.
 */
#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "outsidetools.h"
#include "platform/messages.h"
#include "platform/writeoutcome.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "report/fonts.h"
#include "report/output.h"
#include "report/pagepainter.h"
#include "report/preview.h"
#include "report/report.h"
#include "smalldrive.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <optional>

using namespace report;

namespace {

// A card-like band: the card number as text, its interleaved 2 of 5 barcode and the
// security code as a QR code.
Report cardReport(Paper paper, Orientation orientation, int columns, double bandHeight)
{
    // The card has one Detail band holding three elements. The QR element is given an empty rect
    // and then sized to 19 x 19 mm through setSizeMm.
    Report r;
    r.title = QStringLiteral("Visualização de Cartelas");
    r.paper = paper;
    r.orientation = orientation;
    r.columns = columns;
    Band band(QStringLiteral("Detalhe"), BandKind::Detail, bandHeight);
    band.add(Element::dataText(QStringLiteral("numero"), QStringLiteral("Cod_barra"), QRectF(40, 10, 150, 30),
                               fontPt(QStringLiteral("Arial"), 18)));
    Element bar =
        Element::barcode(QStringLiteral("barra"), QStringLiteral("Cod_barra"), QRectF(40, 50, 67, 26), 26);
    bar.barLeft = 2;
    band.add(bar);
    Element qr = Element::qrCode(QStringLiteral("qr"), QStringLiteral("QRV"), QRectF(40, 100, 0, 0));
    qr.setSizeMm(19, 19);
    band.add(qr);
    r.addBand(band);
    return r;
}

// Each number becomes one row. Cod_barra is the number zero-padded to six digits, an even digit
// count as interleaved 2 of 5 needs. QRV is "CS/", then n * 7919 mod 100000, then "A" and n mod
// 100 in two digits. For n = 7 that gives "000007" and "CS/55433A07".
RowDataSet cards(const QList<int>& numbers)
{
    RowDataSet rows;
    for (int n : numbers) {
        rows.append(
            {{QStringLiteral("Cod_barra"), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))},
             {QStringLiteral("QRV"),
              QStringLiteral("CS/%1A%2").arg(n * 7919 % 100000).arg(n % 100, 2, 10, QLatin1Char('0'))}});
    }
    return rows;
}

// What the user met printing from the preview to a PDF file.
struct PreviewPrint
{
    // Set on the first timer tick that finds the preview dialog, once the printer is aimed at the
    // file and Print is queued.
    bool printAsked = false;
    // Counts every print dialog the timer accepted; a test expects exactly one per print.
    int printDialogs = 0;
    // Every message that went through platform::messages while the preview ran, in the order
    // shown.
    QList<platform::messages::Message> told;

    QStringList texts() const
    {
        QStringList all;
        for (const platform::messages::Message& m : told)
            all << m.text;
        return all;
    }
};

// Prints the report from its preview to the PDF file `file` as the user does: the preview's
// print action, the print dialog accepted with the file chosen, and yes to replacing a file
// of that name. The boxes shown meanwhile are kept, in order.
PreviewPrint printFromThePreview(const PreparedReport& prepared, const QString& file)
{
    PreviewPrint seen;
    platform::messages::setSink([&seen](const platform::messages::Message& m) {
        seen.told << m;
        return true;
    });
    // The timer fires inside the preview's modal event loop and acts on whichever modal widget is
    // active at that tick.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A message box (such as the question whether to replace the file) is answered with Yes
        // when it has that button, and is accepted otherwise.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        } else if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
            ++seen.printDialogs;
            print->accept();
        } else if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal); dialog && !seen.printAsked) {
            seen.printAsked = true;
            // Aims the preview's own printer at the PDF file before printing, so the print dialog
            // opens with that file already chosen.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(file);
            // The Print action is found by its English text. Its trigger is queued, so it runs
            // from the event loop after this slot returns, not nested inside the timer slot.
            for (QAction* action : dialog->findChildren<QAction*>())
                if (action->text() == QLatin1String("Print"))
                    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        }
    });
    poll.start();
    preview(prepared);
    poll.stop();
    platform::messages::setSink({});
    return seen;
}

// The ways a drive fails a PDF written over an earlier one, for the tests that write one.
void drivesFailingAPdf()
{
    // drive names the failure FailingDrive builds. kept says whether the earlier PDF must survive
    // byte for byte. reason is text the report of the failure must contain.
    QTest::addColumn<QString>("drive");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file-size limit") << QStringLiteral("limit") << true
                                     << QStringLiteral("o arquivo passou do tamanho máximo");
    QTest::newRow("full drive") << QStringLiteral("full") << true
                                << QStringLiteral("não há espaço livre na unidade");
    // Here the new file ends up in place and only its name is not confirmed, so there is no
    // refusal reason to look for.
    QTest::newRow("folder sync refused") << QStringLiteral("folder sync") << false << QString();
}

// A folder holding the earlier PDF, on a drive that fails as `drive` says while it lives:
// a small drive filled up, the process's file-size limit at the earlier file's size, or a
// drive that refuses to sync the folder once the new file has its name.
class FailingDrive
{
public:
    // The folder is named "pendrive" under base. Each failure is set up only after the earlier PDF
    // is written, so that first write succeeds. Any setup failure is stored in m_whyNot, and for
    // the full drive the constructor returns early.
    FailingDrive(const QString& drive, const QString& base, const QByteArray& earlier)
        : m_folder(QDir(base).filePath(QStringLiteral("pendrive")))
    {
        QDir().mkpath(m_folder);
        if (drive == QLatin1String("full")) {
            // The 1 MB small drive is made at the folder before the earlier PDF is written, so
            // that file lands on it.
            m_small.emplace(m_folder, QStringLiteral("1m"));
            if (!m_small->ok()) {
                m_whyNot = m_small->whyNot();
                return;
            }
        }
        QFile file(pdf());
        if (!file.open(QIODevice::WriteOnly) || file.write(earlier) != earlier.size()) {
            m_whyNot = QStringLiteral("the earlier PDF could not be written");
            return;
        }
        file.close();
        // The drive is filled only after the earlier file is on it. The "limit" failure caps the
        // file size at the earlier file's length, so a larger new PDF (nine pages against one)
        // cannot be written whole.
        if (drive == QLatin1String("full") && !m_small->fill())
            m_whyNot = QStringLiteral("the small drive did not fill up");
        else if (drive == QLatin1String("limit"))
            m_limit.emplace(rlim_t(earlier.size()));
        else if (drive == QLatin1String("folder sync"))
            m_refusing.emplace(testsupport::RefusingDriveCalls::Step::FolderSync, EIO, m_folder);
        // Checked after the chain because the limit exists only for the "limit" drive.
        if (m_limit && !m_limit->ok())
            m_whyNot = QStringLiteral("the process's file-size limit could not be lowered");
    }

    // Empty when the drive fails as asked; else why it cannot here.
    QString whyNot() const { return m_whyNot; }
    // The one file name the tests write over, both for the earlier PDF and for the new one.
    QString pdf() const { return QDir(m_folder).filePath(QStringLiteral("cartelas.pdf")); }
    // The folder's files, hidden ones included.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The drive works again.
    void mend()
    {
        // Drops the lowered limit and the refused calls and frees the small drive, so that a later
        // print in the folder can succeed, as printOverAnEarlierPdf checks at its end.
        m_limit.reset();
        m_refusing.reset();
        if (m_small)
            m_small->free();
    }

private:
    // The folder holding the earlier PDF; made on construction.
    QString m_folder;
    QString m_whyNot;
    // Engaged only for the "full" drive.
    std::optional<testsupport::SmallDrive> m_small;
    // Engaged only for the "limit" drive, until mend.
    std::optional<testsupport::ProcessFileSizeLimit> m_limit;
    // Engaged only for the "folder sync" drive, until mend.
    std::optional<testsupport::RefusingDriveCalls> m_refusing;
};

// A file that cannot be opened reads as empty, so a comparison with real bytes fails instead of
// throwing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds two symbols per row, in the "I2/5:" and "QR-Code:" forms zbarimg prints. The list is
// sorted so that the comparison does not depend on the order in which codes were read.
QStringList expectedSymbols(const RowDataSet& rows)
{
    QStringList symbols;
    for (int i = 0; i < rows.size(); ++i) {
        symbols << QStringLiteral("I2/5:") + rows.value(i, QStringLiteral("Cod_barra")).toString();
        symbols << QStringLiteral("QR-Code:") + rows.value(i, QStringLiteral("QRV")).toString();
    }
    symbols.sort();
    return symbols;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestReportOutput : public QObject
{
    Q_OBJECT
private slots:
    void pdfPagesAndPaper_data();
    void pdfPagesAndPaper();
    void barcodesDecodeAtPrintResolution_data();
    void barcodesDecodeAtPrintResolution();
    void pictures_data();
    void pictures();
    void shapesAndLines();
    void jpegCardImage();
    void bitmapCardImage();
    void jpegIsTheBytesOfQtsWriter_data();
    void jpegIsTheBytesOfQtsWriter();
    void manyCardImagesAtOnce();
    void cardImagesOfMixedPapers();
    void keptTextLayoutsDrawWhatDrawTextDraws();
    void unwritableFileIsReported();
    void previewIsCaptionedWithTitle();
    void printFromThePreviewToAFile_data();
    void printFromThePreviewToAFile();
    void printOverAnEarlierPdf_data();
    void printOverAnEarlierPdf();
    void writePdfOverAnEarlierOne_data();
    void writePdfOverAnEarlierOne();
};

// sizeMm is the expected page in millimetres, its sides swapped for landscape. A4Small is expected
// at the same size as A4.
void TestReportOutput::pdfPagesAndPaper_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("sizeMm");
    QTest::newRow("A4 portrait") << int(Paper::A4) << int(Orientation::Portrait) << 3 << 3
                                 << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << int(Paper::A4) << int(Orientation::Landscape) << 2 << 2
                                  << QSizeF(297, 210);
    QTest::newRow("A4Small landscape")
        << int(Paper::A4Small) << int(Orientation::Landscape) << 1 << 1 << QSizeF(297, 210);
    QTest::newRow("A5 portrait") << int(Paper::A5) << int(Orientation::Portrait) << 4 << 4
                                 << QSizeF(148, 210);
    QTest::newRow("A5 landscape") << int(Paper::A5) << int(Orientation::Landscape) << 1 << 1
                                  << QSizeF(210, 148);
    // With no records the PDF still holds one blank page, not zero pages.
    QTest::newRow("empty report still one page")
        << int(Paper::A4) << int(Orientation::Portrait) << 0 << 1 << QSizeF(210, 297);
}

void TestReportOutput::pdfPagesAndPaper()
{
    REQUIRE_TOOL("pdfinfo");
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(int, records);
    QFETCH(int, pages);
    QFETCH(QSizeF, sizeMm);

    // Band height 300 with forceNewPage puts each record on a page of its own, so records equals
    // pages except in the empty case.
    Report r = cardReport(Paper(paper), Orientation(orientation), 1, 300);
    r.bands[0].forceNewPage = true;
    QList<int> numbers;
    for (int i = 1; i <= records; ++i)
        numbers << i;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // An empty reason means the write succeeded.
    QCOMPARE(writePdf(r.prepare(cards(numbers)), pdf).reason, QString());

    const outside::PdfInfo info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, pages);
    // pdfinfo reports points. A 1 pt tolerance absorbs rounding: 210 mm is about 595.28 pt.
    QVERIFY2(qAbs(info.pageSizePt.width() - outside::mmToPt(sizeMm.width())) < 1.0,
             qPrintable(QString::number(info.pageSizePt.width())));
    QVERIFY2(qAbs(info.pageSizePt.height() - outside::mmToPt(sizeMm.height())) < 1.0,
             qPrintable(QString::number(info.pageSizePt.height())));
}

// The numbers reach six digits (999999, and 699999 written as 700000 - 1). With several columns,
// more than one card sits on a page.
void TestReportOutput::barcodesDecodeAtPrintResolution_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("A4, two columns") << int(Paper::A4) << int(Orientation::Portrait) << 2
                                     << QList<int>{1, 123, 4567, 80910, 999999};
    QTest::newRow("A4 landscape, three columns")
        << int(Paper::A4) << int(Orientation::Landscape) << 3 << QList<int>{250, 251, 252, 253};
    QTest::newRow("A5") << int(Paper::A5) << int(Orientation::Portrait) << 1 << QList<int>{7, 70, 700000 - 1};
}

// Passes only if every barcode and QR code on each page, rasterised at print resolution, decodes
// to exactly its row's value.
void TestReportOutput::barcodesDecodeAtPrintResolution()
{
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("zbarimg");
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(int, columns);
    QFETCH(QList<int>, numbers);

    Report r = cardReport(Paper(paper), Orientation(orientation), columns, 260);
    const RowDataSet rows = cards(numbers);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
    const PreparedReport prepared = r.prepare(rows);
    QCOMPARE(writePdf(prepared, pdf).reason, QString());

    // Every code is read from its own place on the page, and to exactly its value.
    const QStringList pngs = outside::rasterise(pdf, dir.path(), 300);
    // One PNG per prepared page; the indexing below relies on this.
    QCOMPARE(pngs.size(), prepared.pages.size());
    QStringList found;
    QList<outside::RegionOnPage> regions;
    for (int p = 0; p < pngs.size(); ++p) {
        for (const DrawItem& item : prepared.pages[p].items) {
            if (item.kind != ElementKind::Barcode && item.kind != ElementKind::QrCode)
                continue;
            // Each code's region and its expected symbol are appended at the same index, pairing
            // symbols[i] with found[i].
            regions.append({pngs[p], item.rect});
            found << (item.kind == ElementKind::Barcode ? QStringLiteral("I2/5:")
                                                        : QStringLiteral("QR-Code:")) +
                         item.text;
        }
    }
    // All the codes read in one run, each from its own cut.
    const QList<QStringList> symbols = outside::decodeRegions(regions, dir.path());
    // Each cut must yield exactly its own symbol. A cut that reads nothing, or also catches a
    // neighbour's code, fails.
    for (int i = 0; i < regions.size(); ++i)
        QCOMPARE(symbols[i], QStringList{found[i]});
    // After sorting, the codes drawn must be exactly those of the rows, each drawn once.
    found.sort();
    QCOMPARE(found, expectedSymbols(rows));
}

void TestReportOutput::pictures_data()
{
    // A 20 x 10 red picture in a 60 x 40 box at (100, 100) on a 96-dpi page.
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("topLeft");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("redAt");
    QTest::addColumn<QPoint>("whiteAt");
    // Centred, the 20 x 10 picture spans x 120..140 and y 115..125, so (130, 120) is red and the
    // box corner (102, 102) stays white.
    QTest::newRow("natural size, centred")
        << false << false << QSize(20, 10) << QPoint(130, 120) << QPoint(102, 102);
    // The picture's left edge is at x 120: 121 falls inside it, 118 just outside.
    QTest::newRow("natural size, left edge of picture")
        << false << false << QSize(20, 10) << QPoint(121, 116) << QPoint(118, 116);
    // Stretched, the picture covers the whole box, 100..160 by 100..140, and nothing at x 162
    // beyond it.
    QTest::newRow("stretched fills the box")
        << true << false << QSize(20, 10) << QPoint(101, 101) << QPoint(162, 120);
    // A 200 x 200 picture still fills the box up to (158, 138) but nothing past the box's right
    // edge at 160.
    QTest::newRow("larger picture is cut at the box")
        << false << false << QSize(200, 200) << QPoint(158, 138) << QPoint(162, 120);
    // From the top-left corner the picture covers only 100..120 by 100..110, so the box centre
    // (130, 120) stays white.
    QTest::newRow("natural size from the top-left corner")
        << false << true << QSize(20, 10) << QPoint(101, 101) << QPoint(130, 120);
    QTest::newRow("top-left picture larger than the box is cut at the box")
        << false << true << QSize(200, 200) << QPoint(158, 138) << QPoint(162, 120);
}

void TestReportOutput::pictures()
{
    QFETCH(bool, stretch);
    QFETCH(bool, topLeft);
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, redAt);
    QFETCH(QPoint, whiteAt);
    // Format_RGB32 with an opaque fill keeps the pixel comparison exact.
    QImage red(pictureSize, QImage::Format_RGB32);
    red.fill(Qt::red);
    Report r;
    r.paper = Paper::A5;
    Band band(QStringLiteral("B"), BandKind::Detail, 500);
    band.add(Element::image(QStringLiteral("img"), QRectF(100, 100, 60, 40), red, stretch)).topLeft = topLeft;
    r.addBand(band);
    // One empty row, so the detail band prints once on the first page.
    const QImage page = renderPage(r.prepare(RowDataSet(QList<QVariantMap>{QVariantMap()})).pages[0]);
    QCOMPARE(page.pixelColor(redAt), QColor(Qt::red));
    QCOMPARE(page.pixelColor(whiteAt), QColor(Qt::white));
}

// The rectangle spans 50..150 by 50..110 with a 2-pixel blue pen. The checks show its border is
// drawn inside the box: x 51 blue, x 48 white.
void TestReportOutput::shapesAndLines()
{
    Report r;
    r.paper = Paper::A5;
    Band band(QStringLiteral("B"), BandKind::Detail, 500);
    band.add(Element::shapeOf(QStringLiteral("box"), ShapeKind::Rectangle, QRectF(50, 50, 100, 60),
                              QPen(Qt::blue, 2), QBrush(Qt::yellow)));
    band.add(Element::line(QStringLiteral("cut"), LineDirection::Horizontal, QRectF(0, 200, 559, 3),
                           QPen(Qt::black, 3)));
    band.add(Element::line(QStringLiteral("rule"), LineDirection::Vertical, QRectF(300, 300, 4, 100),
                           QPen(Qt::green, 4)));
    r.addBand(band);
    const QImage page = renderPage(r.prepare(RowDataSet(QList<QVariantMap>{QVariantMap()})).pages[0]);
    QCOMPARE(page.pixelColor(51, 80), QColor(Qt::blue));    // the border, inside the box
    QCOMPARE(page.pixelColor(100, 80), QColor(Qt::yellow)); // the fill
    QCOMPARE(page.pixelColor(48, 80), QColor(Qt::white));   // nothing outside the box
    // The 3-pixel horizontal line is drawn across the middle of its 3-pixel-high box at y
    // 200..203, so y 201 is black and y 196 clear.
    QCOMPARE(page.pixelColor(280, 201), QColor(Qt::black)); // across the middle of its box
    QCOMPARE(page.pixelColor(280, 196), QColor(Qt::white));
    // The vertical 4-pixel green line in the box at x 300..304 covers x 302.
    QCOMPARE(page.pixelColor(302, 350), QColor(Qt::green));
}

void TestReportOutput::jpegCardImage()
{
    REQUIRE_TOOL("zbarimg");
    // A4 portrait at 96 dpi is 794 x 1123 pixels (210 mm gives 793.7, 297 mm gives 1122.5). Band
    // height 1122 keeps the single card on one page.
    Report r = cardReport(Paper::A4, Orientation::Portrait, 1, 1122);
    // The design size of the card's QR code, 76 x 57 pixels: the code is the largest
    // square that fits.
    r.element(QStringLiteral("qr")).rect = QRectF(600, 1000, 76, 57);
    const RowDataSet rows = cards({250});
    const PreparedReport prepared = r.prepare(rows);
    QCOMPARE(prepared.pages.size(), 1);

    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("Cartela250.jpg"));
    savePageImage(prepared.pages[0], jpg, ImageFormat::Jpeg);

    QImageReader reader(jpg);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(794, 1123));

    // Baseline (SOF0, not progressive SOF2) with three colour components.
    QFile f(jpg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The component count sits 9 bytes past the SOF0 marker: 2 for the marker, 2 for the length, 1
    // for the precision, and 2 each for height and width.
    const int sof0 = int(bytes.indexOf(QByteArray("\xFF\xC0", 2)));
    QVERIFY(sof0 > 0);
    QVERIFY(!bytes.contains(QByteArray("\xFF\xC2", 2)));
    QCOMPARE(int(quint8(bytes.at(sof0 + 9))), 3);

    // The whole card picture must decode to the card's two symbols and nothing else.
    QCOMPARE(outside::decode(jpg), expectedSymbols(rows));
}

void TestReportOutput::bitmapCardImage()
{
    Report r = cardReport(Paper::A5, Orientation::Landscape, 1, 500);
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("Cartela7.bmp"));
    savePageImage(r.prepare(cards({7})).pages[0], bmp, ImageFormat::Bitmap);
    QImageReader reader(bmp);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    // A5 landscape at 96 dpi: 210 mm gives 794 pixels and 148 mm gives 559.
    QCOMPARE(reader.size(), QSize(794, 559));
}

void TestReportOutput::jpegIsTheBytesOfQtsWriter_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("card");
    QTest::newRow("A4 portrait") << int(Paper::A4) << int(Orientation::Portrait) << 250;
    QTest::newRow("A5 portrait, 559 pixels wide") << int(Paper::A5) << int(Orientation::Portrait) << 7;
    QTest::newRow("A5 landscape") << int(Paper::A5) << int(Orientation::Landscape) << 1025;
}

// A page is encoded straight from its drawn pixels; the file holds exactly the bytes Qt's
// own JPEG writer gives for that picture at quality 90, baseline, unoptimised.
void TestReportOutput::jpegIsTheBytesOfQtsWriter()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(int, card);
    Report r = cardReport(Paper(paper), Orientation(orientation), 1, 400);
    const PreparedPage page = r.prepare(cards({card})).pages.value(0);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("Cartela.jpg"));
    // With no format given, the page is saved as JPEG, which is what this test compares.
    savePageImage(page, saved);
    PageImageWriter writer;
    const QString kept = dir.filePath(QStringLiteral("again.jpg"));
    // Saving twice with one writer checks that a reused writer gives the same bytes as a fresh
    // one.
    writer.save(page, kept);
    writer.save(page, kept); // the kept picture is drawn on afresh

    QBuffer qt;
    QVERIFY(qt.open(QIODevice::WriteOnly));
    QImageWriter qtWriter(&qt, "jpeg");
    qtWriter.setQuality(90);
    qtWriter.setOptimizedWrite(false);
    qtWriter.setProgressiveScanWrite(false);
    // renderPage supplies the pixels, so any difference lies in how the JPEG is encoded.
    QVERIFY(qtWriter.write(renderPage(page)));
    auto bytesOf = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Rules out two empty results passing as equal.
    QVERIFY(qt.data().size() > 1000);
    QCOMPARE(bytesOf(saved), qt.data());
    QCOMPARE(bytesOf(kept), qt.data());
}

// Many pages saved at once: each file holds the same picture that saving its page alone
// writes, in page order; a file that cannot be written is reported after the others.
void TestReportOutput::manyCardImagesAtOnce()
{
    // Height 1000 with forceNewPage gives one A4 page per card: seven pages for seven cards.
    Report r = cardReport(Paper::A4, Orientation::Portrait, 1, 1000);
    r.bands[0].forceNewPage = true;
    const PreparedReport prepared = r.prepare(cards({1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(prepared.pages.size(), 7);
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < prepared.pages.size(); ++i)
        names << dir.filePath(QStringLiteral("Cartela%1.jpg").arg(i + 1));
    savePageImages(prepared.pages, names);
    auto bytesOf = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (int i = 0; i < prepared.pages.size(); ++i) {
        const QString alone = dir.filePath(QStringLiteral("so%1.jpg").arg(i + 1));
        savePageImage(prepared.pages[i], alone);
        QVERIFY(!bytesOf(alone).isEmpty());
        QCOMPARE(bytesOf(names[i]), bytesOf(alone));
    }

    // The third name points into a missing folder. Files 0 and 6 are removed first, so finding
    // them again proves the other pages were still written although page 3 failed.
    names[2] = dir.filePath(QStringLiteral("nao_existe/Cartela3.jpg"));
    for (int i : {0, 6})
        QFile::remove(names[i]);
    QVERIFY_THROWS_EXCEPTION(common::UserError, savePageImages(prepared.pages, names));
    QVERIFY(QFile::exists(names[0]));
    QVERIFY(QFile::exists(names[6]));
}

// Pages of different papers saved at once, more pages than threads: every file has its
// page's size and picture, and of two files that cannot be written the one of the earlier
// page is reported.
void TestReportOutput::cardImagesOfMixedPapers()
{
    Report portrait = cardReport(Paper::A4, Orientation::Portrait, 1, 1000);
    portrait.bands[0].forceNewPage = true;
    Report landscape = cardReport(Paper::A5, Orientation::Landscape, 1, 500);
    landscape.bands[0].forceNewPage = true;
    const QList<int> numbers = {3, 14, 15, 92, 65, 35, 89, 79, 32, 38, 46, 26};
    const PreparedReport tall = portrait.prepare(cards(numbers));
    const PreparedReport wide = landscape.prepare(cards(numbers));
    QList<PreparedPage> pages;
    // Every third page (i = 1, 4, 7, 10) comes from the A5 landscape report, the rest from A4
    // portrait. Each written picture must keep its own page's size.
    for (int i = 0; i < numbers.size(); ++i)
        pages << (i % 3 == 1 ? wide.pages[i] : tall.pages[i]);
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < pages.size(); ++i)
        names << dir.filePath(QStringLiteral("Cartela%1.jpg").arg(i + 1));
    savePageImages(pages, names);
    auto bytesOf = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(QImageReader(names[i]).size(), pages[i].sizePx);
        const QString alone = dir.filePath(QStringLiteral("so%1.jpg").arg(i + 1));
        savePageImage(pages[i], alone);
        QCOMPARE(bytesOf(names[i]), bytesOf(alone));
    }

    // Two unwritable names, set with the later page first. The error must still name Cartela5, the
    // earlier page's file.
    names[9] = dir.filePath(QStringLiteral("nao_existe/Cartela10.jpg"));
    names[4] = dir.filePath(QStringLiteral("nao_existe/Cartela5.jpg"));
    try {
        savePageImages(pages, names);
        QFAIL("an unwritable file was not reported");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("Cartela5.jpg")), qPrintable(e.text()));
    }
}

// Texts that repeat are laid out once per run and drawn again from the kept layout: a
// page drawn that way (on a picture and in a PDF) is the page drawn with
// QPainter::drawText for every text, texts that wrap, overflow or align every way
// included.
void TestReportOutput::keptTextLayoutsDrawWhatDrawTextDraws()
{
    PreparedPage page;
    page.sizePx = QSize(794, 1123);
    page.sizeMm = QSizeF(210, 297);
    // 8 texts x 4 fonts x 6 alignments give 192 combinations. n counts them and drives the cycling
    // choices below.
    const QList<Qt::Alignment> alignments = {Qt::AlignLeft | Qt::AlignTop,
                                             Qt::AlignHCenter | Qt::AlignTop,
                                             Qt::AlignRight | Qt::AlignVCenter,
                                             Qt::AlignHCenter | Qt::AlignBottom,
                                             Qt::AlignCenter,
                                             Qt::AlignRight | Qt::AlignBottom};
    const QList<QFont> fonts = {fontPt(QStringLiteral("Arial"), 20), fontPt(QStringLiteral("Arial"), 9),
                                fontPx(QStringLiteral("Arial"), 21, true),
                                fontPt(QStringLiteral("Times New Roman"), 14)};
    const QStringList texts = {QStringLiteral("07"),
                               QStringLiteral("75"),
                               QStringLiteral("000123"),
                               QStringLiteral("CS00004567"),
                               QStringLiteral("/0001000"),
                               QStringLiteral("Aut-Digital"),
                               QStringLiteral("duas palavras"),
                               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")};
    const QList<QSizeF> boxes = {QSizeF(36, 33), QSizeF(150, 41), QSizeF(20, 12), QSizeF(60, 90)};
    int n = 0;
    for (const QString& text : texts) {
        for (const QFont& font : fonts) {
            for (int a = 0; a < alignments.size(); ++a, ++n) {
                DrawItem item;
                item.kind = ElementKind::DataText;
                item.text = text;
                item.font = resolvedFont(font);
                // 0x0000FF times n % 2 alternates black (n even) and blue (n odd).
                item.color = QColor::fromRgb(0x0000FF * (n % 2));
                item.alignment = alignments[a];
                // Word wrap is off for every third item. Boxes cycle through four sizes, and small
                // ones such as 20 x 12 force overflow.
                item.wordWrap = n % 3 != 0;
                const QSizeF box = boxes[std::size_t(n) % boxes.size()];
                // Seven items per row, 110 pixels apart, and rows 24 pixels apart. Items on the
                // right reach past the 794-pixel page and are cut by the clip.
                item.rect = QRectF(QPointF(12.5 + (n % 7) * 110, 10 + (n / 7) * 24), box);
                item.visible = item.rect;
                // The second copy is drawn from the layout kept for the first, which is what the
                // comparison exercises.
                page.items << item << item; // each text twice: laid out, then kept
            }
        }
    }
    // The expected drawing passes every item through drawItem, clipped to the page as a rendered
    // page is.
    auto eachWithDrawText = [&](QPainter& painter) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(page.sizePx)));
        for (const DrawItem& item : page.items)
            drawItem(painter, item);
        painter.restore();
    };
    QImage expected(page.sizePx, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        eachWithDrawText(painter);
    }
    // Converted so both images share one format before the pixel comparison.
    QCOMPARE(renderPage(page).convertToFormat(QImage::Format_RGB32), expected);

    REQUIRE_TOOL("pdftoppm");
    QTemporaryDir dir;
    PreparedReport kept;
    kept.pageLayout = Report().pageLayout();
    // Two identical pages check that kept layouts also draw right on a later page.
    kept.pages = {page, page};
    QCOMPARE(writePdf(kept, dir.filePath(QStringLiteral("kept.pdf"))).reason, QString());
    {
        QPdfWriter writer(dir.filePath(QStringLiteral("each.pdf")));
        // The page is laid out in 96-dpi pixels, so a 960-dpi writer scaled by 10 maps each page
        // pixel onto the PDF.
        writer.setResolution(960);
        writer.setPageLayout(kept.pageLayout);
        QPainter painter(&writer);
        for (int i = 0; i < 2; ++i) {
            if (i > 0)
                writer.newPage();
            painter.resetTransform();
            painter.scale(10, 10);
            eachWithDrawText(painter);
        }
    }
    QDir(dir.path()).mkdir(QStringLiteral("k"));
    QDir(dir.path()).mkdir(QStringLiteral("e"));
    // Separate folders keep the two rasterisations' page files from clashing. 200 dpi is the same
    // for both.
    const QStringList keptPages =
        outside::rasterise(dir.filePath(QStringLiteral("kept.pdf")), dir.filePath(QStringLiteral("k")), 200);
    const QStringList eachPages =
        outside::rasterise(dir.filePath(QStringLiteral("each.pdf")), dir.filePath(QStringLiteral("e")), 200);
    QCOMPARE(keptPages.size(), 2);
    QCOMPARE(eachPages.size(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(QImage(keptPages[i]), QImage(eachPages[i]));
}

void TestReportOutput::unwritableFileIsReported()
{
    Report r = cardReport(Paper::A4, Orientation::Portrait, 1, 300);
    const PreparedReport prepared = r.prepare(cards({1}));
    QTemporaryDir dir;
    // The CartelasIMG folder is never made, so the picture cannot be written and a UserError is
    // expected.
    const QString missing = dir.filePath(QStringLiteral("CartelasIMG/Cartela1.jpg"));
    QVERIFY_THROWS_EXCEPTION(common::UserError, savePageImage(prepared.pages[0], missing));
    const QString pdf = dir.filePath(QStringLiteral("nao_existe/r.pdf"));
    const platform::WriteOutcome refused = writePdf(prepared, pdf);
    // Unlike saving a picture, writePdf does not throw: it returns a Refused outcome whose reason
    // names the file with native separators.
    QCOMPARE(refused.state, platform::WriteOutcome::State::Refused);
    QVERIFY2(refused.reason.contains(QDir::toNativeSeparators(pdf)), qPrintable(refused.reason));
}

void TestReportOutput::previewIsCaptionedWithTitle()
{
    Report r = cardReport(Paper::A4, Orientation::Portrait, 2, 524);
    r.title = QStringLiteral("Impressão de Cartela Especial 4 em 1");
    const PreparedReport prepared = r.prepare(cards({1, 2, 3, 4, 5}));

    QString caption;
    bool wasModal = false;
    QTimer poll;
    poll.setInterval(20);
    // Records the preview's caption and modality, then rejects the dialog so preview() returns.
    connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            wasModal = dialog->isModal();
            dialog->reject();
        }
    });
    poll.start();
    preview(prepared);
    poll.stop();
    QVERIFY(wasModal);
    QCOMPARE(caption, QStringLiteral("Impressão de Cartela Especial 4 em 1"));
}

void TestReportOutput::printFromThePreviewToAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("written");
    QTest::newRow("folder that can be written") << QStringLiteral("cartelas.pdf") << true;
    QTest::newRow("disk full") << QStringLiteral("pendrive-cheio/cartelas.pdf") << false;
    QTest::newRow("read-only folder") << QStringLiteral("somente-leitura/cartelas.pdf") << false;
}

// The user prints from the preview to a PDF file, answering the print dialog (and its
// question whether to replace the file): a file that could not be written whole is told,
// not passed over as printed.
void TestReportOutput::printFromThePreviewToAFile()
{
    QFETCH(QString, file);
    QFETCH(bool, written);
    QTemporaryDir dir;
    // Relative names are joined to the temporary folder; the subfolder in each name picks the
    // failure set up below.
    if (QDir::isRelativePath(file))
        file = dir.filePath(file);
    std::optional<testsupport::ReadOnlyFolder> readOnly;
    // A full drive of the test's own, never a device of the machine.
    std::optional<testsupport::SmallDrive> full;
    if (file.contains(QLatin1String("somente-leitura"))) {
        QDir().mkpath(QFileInfo(file).path());
        readOnly.emplace(QFileInfo(file).path());
        QVERIFY2(readOnly->ok(), "no read-only folder can be made here");
    } else if (file.contains(QLatin1String("pendrive-cheio"))) {
        // A 1 MB drive mounted at the file's folder and filled, so the PDF cannot fit.
        full.emplace(QFileInfo(file).path(), QStringLiteral("1m"));
        QVERIFY2(full->ok(), qPrintable(full->whyNot()));
        QVERIFY2(full->fill(), "the small drive did not fill up");
    }
    const PreparedReport prepared =
        cardReport(Paper::A4, Orientation::Portrait, 1, 300).prepare(cards({1, 2}));

    // One print dialog is expected in every case, whether or not the file could be written.
    const PreviewPrint seen = printFromThePreview(prepared, file);
    const QStringList told = seen.texts();

    QVERIFY(seen.printAsked);
    QCOMPARE(seen.printDialogs, 1);
    if (written) {
        QCOMPARE(told, QStringList());
        QCOMPARE(outside::pdfInfo(file).pages, int(prepared.pages.size()));
    } else {
        // A failed write gives exactly one message, naming the file, and leaves no partial file at
        // that path.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: a impressão "
                                                        "não foi feita.")
                                             .arg(QDir::toNativeSeparators(file))),
                 qPrintable(told.first()));
        QVERIFY(!QFileInfo::exists(file));
    }
}

void TestReportOutput::printOverAnEarlierPdf_data()
{
    drivesFailingAPdf();
}

// The user prints from the preview over a PDF printed before, on a drive that fails: the
// earlier PDF stays byte for byte, and one box names the file and the drive's reason; a new
// PDF whose name the drive did not confirm is in place, whole, and told so once. With the
// drive mended, the same print replaces the file.
void TestReportOutput::printOverAnEarlierPdf()
{
    QFETCH(QString, drive);
    QFETCH(bool, kept);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The earlier report has one card and the new one nine, so the new PDF is larger than the
    // earlier one the drive holds.
    const PreparedReport earlierReport =
        cardReport(Paper::A4, Orientation::Portrait, 1, 300).prepare(cards({7}));
    const PreparedReport prepared =
        cardReport(Paper::A4, Orientation::Portrait, 1, 300).prepare(cards({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QByteArray earlier;
    {
        const QString first = dir.filePath(QStringLiteral("anterior.pdf"));
        // The earlier PDF is printed through the preview like the failing one, and must print
        // without any message.
        const PreviewPrint seen = printFromThePreview(earlierReport, first);
        QCOMPARE(seen.texts(), QStringList());
        earlier = fileBytes(first);
        QCOMPARE(outside::pdfInfo(first).pages, 1);
    }
    FailingDrive failing(drive, dir.path(), earlier);
    QVERIFY2(failing.whyNot().isEmpty(), qPrintable(failing.whyNot()));
    const QString file = failing.pdf();

    const PreviewPrint seen = printFromThePreview(prepared, file);
    // Mended right after the print, so the checks and the final print run on a working drive.
    failing.mend();
    QVERIFY(seen.printAsked);
    QCOMPARE(seen.told.size(), 1);
    const platform::messages::Message& told = seen.told.first();
    // Refusing drives (size limit, full drive) must leave the earlier bytes untouched and give one
    // Error naming the file and the reason.
    if (kept) {
        QCOMPARE(QFileInfo(file).size(), qint64(earlier.size()));
        QCOMPARE(fileBytes(file), earlier);
        QCOMPARE(told.kind, platform::messages::Kind::Error);
        QVERIFY2(told.text.startsWith(
                     QStringLiteral("Não foi possível gravar o arquivo %1: a impressão não foi feita.")
                         .arg(QDir::toNativeSeparators(file))),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains(reason), qPrintable(told.text));
    } else {
        // When the folder sync is refused, the new PDF is in place and whole, and one Warning says
        // its name was not confirmed.
        QCOMPARE(told.kind, platform::messages::Kind::Warning);
        QCOMPARE(told.text, platform::unconfirmedText(file));
        QCOMPARE(outside::pdfInfo(file).pages, int(prepared.pages.size()));
    }
    // Whichever way the drive failed, only cartelas.pdf is left in the folder.
    QCOMPARE(failing.files(), QStringList{QStringLiteral("cartelas.pdf")});

    // On the mended drive the same print replaces the file without any message.
    const PreviewPrint again = printFromThePreview(prepared, file);
    QCOMPARE(again.texts(), QStringList());
    QCOMPARE(outside::pdfInfo(file).pages, int(prepared.pages.size()));
}

void TestReportOutput::writePdfOverAnEarlierOne_data()
{
    drivesFailingAPdf();
}

// A report written to PDF over an earlier one on a drive that fails: the earlier file stays
// byte for byte and the outcome names the file and the drive's reason; a new file whose name
// the drive did not confirm is in place, whole, and said to be so.
void TestReportOutput::writePdfOverAnEarlierOne()
{
    QFETCH(QString, drive);
    QFETCH(bool, kept);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const PreparedReport prepared =
        cardReport(Paper::A4, Orientation::Portrait, 1, 300).prepare(cards({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const QString first = dir.filePath(QStringLiteral("anterior.pdf"));
    // The earlier one-page PDF is written straight to anterior.pdf, then its bytes are put onto
    // the failing drive.
    QCOMPARE(writePdf(cardReport(Paper::A4, Orientation::Portrait, 1, 300).prepare(cards({7})), first).reason,
             QString());
    const QByteArray earlier = fileBytes(first);
    FailingDrive failing(drive, dir.path(), earlier);
    QVERIFY2(failing.whyNot().isEmpty(), qPrintable(failing.whyNot()));
    const QString file = failing.pdf();

    // Mended straight after the write, so the checks read the folder on a working drive.
    const platform::WriteOutcome outcome = writePdf(prepared, file);
    failing.mend();
    if (kept) {
        // A refused write keeps the earlier file byte for byte, and the reason names the file and
        // the drive's failure.
        QCOMPARE(outcome.state, platform::WriteOutcome::State::Refused);
        QCOMPARE(QFileInfo(file).size(), qint64(earlier.size()));
        QCOMPARE(fileBytes(file), earlier);
        QVERIFY2(outcome.reason.contains(QDir::toNativeSeparators(file)) && outcome.reason.contains(reason),
                 qPrintable(outcome.reason));
    } else {
        // An unconfirmed write still leaves the whole nine-page PDF at the file's path.
        QCOMPARE(outcome.state, platform::WriteOutcome::State::Unconfirmed);
        QCOMPARE(outside::pdfInfo(file).pages, int(prepared.pages.size()));
    }
    QCOMPARE(failing.files(), QStringList{QStringLiteral("cartelas.pdf")});
}

// QTEST_MAIN builds the application object, which the preview and dialog tests need, then runs
// every slot with its data rows.
QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
