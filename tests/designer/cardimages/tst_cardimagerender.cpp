// Card images rendered through a free-layout print form: one file per card drawn, named
// from the card on its page, exactly as the card prints, with the event's title lines
// when the page has no background picture. The files are checked with outside tools:
// `file` for the JPEG's kind, size and density, zbarimg for each code at its own place.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "designer/cardimages/cardimagerenderer.h"
#include "designer/cardimages/imagefolder.h"
#include "drivecallrecorder.h"
#include "printing/freeprint.h"
#include "processfilesizelimit.h"
#include "report/dataset.h"
#include "report/outsidetools.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using common::LayoutRow;
using common::LayoutRowKey;
using namespace designer::cardimages;

namespace {

// A page of one block with both barcodes, the QR code and the authentication code on.
LayoutRow row(const LayoutRowKey& key)
{
    LayoutRow r;
    r.key = key;
    r.fonte = 16;
    for (int c = 0; c < 5; ++c)
        r.col[c] = 200 + c * 60;
    for (int l = 0; l < 5; ++l)
        r.linha[l] = 400 + l * 50;
    r.cabCol = 100;
    r.cabLin = 130;
    r.rodCol = 100;
    r.rodLin = 980;
    r.tfonte = 22;
    r.tfonte2 = 16;
    r.nbarra1 = 30;
    r.codbarra1Col = 420;
    r.codbarra1Lin = 140;
    r.nbarra2 = 30;
    r.codbarra2Col = 420;
    r.codbarra2Lin = 990;
    r.tipoSeg = QStringLiteral("Q");
    r.qrvCsCol = 620;
    r.qrvCsLin = 200;
    r.tamQrv = 85;
    r.autDigCol = 300;
    r.autDigLin = 200;
    return r;
}

QString qrvOf(int card)
{
    return QStringLiteral("CS%1").arg(card, 8, 10, QLatin1Char('0'));
}

// The 75x20 card table with cards 1..8: card 4 is not prepared, card 5 is validated.
struct Cards
{
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    QString folder;

    Cards()
    {
        db.setFolder(dir.path());
        folder = imageFolder(dir.path());
        QDir().mkpath(folder);
        const QString file = common::CardModel::byNumbers(20).cardTableFile();
        db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
        for (int n = 1; n <= 8; ++n) {
            QStringList columns{"Cartela", "Cod_barra", "Codigo_cab", "Validado", "QRV", "AutDigital"};
            QVariantList values{n,        common::cardtable::codBarra(n), n == 4 ? 0 : 1, n == 5 ? "S" : "",
                                qrvOf(n), QStringLiteral("A%1").arg(n)};
            for (int m = 1; m <= 20; ++m) {
                columns << common::CardModel::slotField(m, 1);
                values << ((m - 1) / 4) * 15 + (m - 1) % 4 * 3 + 1 + n % 3;
            }
            db.exec(file,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(data::Database::sqlName(file), columns.join(','),
                             QStringList(columns.size(), "?").join(',')),
                    values);
        }
    }

    designer::PrintRequest request(const QString& format = QStringLiteral("A4"))
    {
        designer::PrintRequest r;
        r.modelNumbers = 20;
        r.choice.chance = 0;
        r.choice.format = format;
        r.choice.disposition = 0;
        r.choice.totalCart = QStringLiteral("8");
        r.formato = format;
        r.totalPremios = 1;
        r.numQuadros = 1;
        r.modoConjNumero = QStringLiteral("Bloco");
        r.cartelaCab = QRect(100, 124, 150, 41);
        r.totalCaption = QStringLiteral("/008");
        r.autVisible = true;
        r.autCaption = QStringLiteral("Aut");
        r.database = &db;
        r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> { return row(key); };
        return r;
    }

    // A run of `cards` into the folder, printed by `engine` on `format` pages.
    CardImageJob job(printing::FreeLayoutPrinter& engine, const QList<int>& cards,
                     const QString& format = QStringLiteral("A4"))
    {
        CardImageJob j;
        j.request = request(format);
        j.cards = cards;
        j.folder = folder;
        j.engine = &engine;
        return j;
    }

    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

QStringList namesOf(const QList<int>& cards)
{
    QStringList names;
    for (int c : cards)
        names << imageFileName(c);
    names.sort();
    return names;
}

// The luminance quantisation table of a JPEG (in zig-zag order) and the table libjpeg
// writes at a quality: the standard table scaled.
QList<int> luminanceTable(const QByteArray& jpeg)
{
    for (int i = 2; i + 4 < jpeg.size();) {
        if (uchar(jpeg[i]) != 0xFF)
            return {};
        const uchar marker = uchar(jpeg[i + 1]);
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        if (marker == 0xDB && (uchar(jpeg[i + 4]) & 0x0F) == 0 && (uchar(jpeg[i + 4]) >> 4) == 0) {
            QList<int> table;
            for (int k = 0; k < 64; ++k)
                table << uchar(jpeg[i + 5 + k]);
            return table;
        }
        i += 2 + length;
    }
    return {};
}

QList<int> scaledStandardTable(int quality)
{
    static const int zigzagStd[64] = {
        16, 11,  12, 14, 12, 10, 16,  14,  13,  14, 18, 17,  16,  19,  24,  40,  26, 24,  22,  22, 24, 49,
        35, 37,  29, 40, 58, 51, 61,  60,  57,  51, 56, 55,  64,  72,  92,  78,  64, 68,  87,  69, 55, 56,
        80, 109, 81, 87, 95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    QList<int> table;
    for (int v : zigzagStd)
        table << qBound(1, (v * scale + 50) / 100, 255);
    return table;
}

// The page the form prints for one card, to find where each code stands.
report::PreparedPage printedPage(Cards& cards, int card)
{
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    designer::PrintRequest r = cards.request();
    r.de = r.ate = card;
    r.imageMode = true;
    return engine.print(r).pages.value(0);
}

bool darkIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

class TestCardImageRender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneFilePerCardDrawn_data();
    void oneFilePerCardDrawn();
    void filesAreBaselineJpegsWhoseCodesRead();
    void fileThatCannotBeWritten();
    void diskFullLeavesNoCutImage();
    void eachImageSyncedAndTheFolderOnce();
    void titleLines_data();
    void titleLines();
    void titlesPrintOnlyOnImages();
    void refusesSeveralCardsPerSheet_data();
    void refusesSeveralCardsPerSheet();
};

void TestCardImageRender::oneFilePerCardDrawn_data()
{
    QTest::addColumn<QList<int>>("cards");
    QTest::addColumn<bool>("unsoldOnly");
    QTest::addColumn<QList<int>>("rendered");
    QTest::addColumn<QList<int>>("skipped");
    QTest::newRow("a list in its order")
        << QList<int>{3, 1, 2} << false << QList<int>{3, 1, 2} << QList<int>{};
    // The validated card in the middle of the range is left out, and so is the card that
    // is not prepared: the cards after them keep their own names.
    QTest::newRow("range, unsold only")
        << QList<int>{1, 2, 3, 4, 5, 6, 7} << true << QList<int>{1, 2, 3, 6, 7} << QList<int>{4, 5};
    QTest::newRow("validated card without the option")
        << QList<int>{5, 6} << false << QList<int>{5, 6} << QList<int>{};
    QTest::newRow("card 0 and a card beyond the table")
        << QList<int>{0, 8, 99} << false << QList<int>{8} << QList<int>{0, 99};
    // More cards than threads: each file still has its own card, and the run keeps the
    // list's order.
    QTest::newRow("the range backwards, unsold only")
        << QList<int>{8, 7, 6, 5, 4, 3, 2, 1} << true << QList<int>{8, 7, 6, 3, 2, 1} << QList<int>{5, 4};
    QTest::newRow("a card listed again")
        << QList<int>{2, 3, 2, 4, 2} << false << QList<int>{2, 3, 2, 2} << QList<int>{4};
    // Far apart: the cards are read one by one.
    QTest::newRow("scattered") << QList<int>{1, 7, 900000} << true << QList<int>{1, 7} << QList<int>{900000};
}

void TestCardImageRender::oneFilePerCardDrawn()
{
    QFETCH(QList<int>, cards);
    QFETCH(bool, unsoldOnly);
    QFETCH(QList<int>, rendered);
    QFETCH(QList<int>, skipped);
    Cards t;
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, cards);
    job.request.naoValid = unsoldOnly;
    const CardImageRun run = renderCardImages(job);
    QList<int> got;
    for (const RenderedCard& r : run.rendered) {
        got << r.card;
        QCOMPARE(r.file, imageFilePath(t.folder, r.card));
    }
    QCOMPARE(got, rendered);
    QCOMPARE(run.skipped, skipped);
    QStringList names = namesOf(rendered);
    names.removeDuplicates();
    QCOMPARE(t.files(), names);
}

// A file that cannot be written stops the run with its name; the run then lists exactly
// the cards whose files were written, whichever threads wrote them.
void TestCardImageRender::fileThatCannotBeWritten()
{
    Cards t;
    QVERIFY(QDir(t.folder).mkdir(imageFileName(3))); // a folder where card 3's file goes
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, {1, 2, 3, 6, 7, 8});
    CardImageRun run;
    try {
        renderCardImages(job, run);
        QFAIL("the file that cannot be written was not reported");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains(imageFileName(3)), qPrintable(e.text()));
    }
    QStringList written;
    for (const RenderedCard& r : run.rendered) {
        QVERIFY(r.card != 3);
        QCOMPARE(r.file, imageFilePath(t.folder, r.card));
        QCOMPARE(QImage(r.file).size(), QSize(794, 1123));
        written << imageFileName(r.card);
    }
    QVERIFY(!written.isEmpty() && written.first() == imageFileName(1));
    written.sort();
    QCOMPARE(t.files(), written);
}

// A card's image reaches the file-size limit while it is written: the run stops naming the
// file and why, in Portuguese; no cut image stands under the card's name (the image of an
// earlier run stays whole) and no partial file is left. With the limit lifted, the same run
// writes the image.
void TestCardImageRender::diskFullLeavesNoCutImage()
{
    Cards t;
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, {2});
    renderCardImages(job);
    const QString path = imageFilePath(t.folder, 2);
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    QVERIFY(before.size() > 8192);

    testsupport::ProcessFileSizeLimit full(4096);
    QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
    job.cards = {2, 3};
    try {
        renderCardImages(job);
        full.lift();
        QFAIL("the full disk was not reported");
    } catch (const common::UserError& e) {
        full.lift();
        QVERIFY2(e.text().contains(QStringLiteral("Não foi possível gravar a imagem")), qPrintable(e.text()));
        // The file-size limit is no full disk: the reason is told, and freeing space is not
        // advised.
        QVERIFY2(e.text().contains(QStringLiteral("o arquivo passou do tamanho máximo")) &&
                     !e.text().contains(QStringLiteral("espaço")),
                 qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("Cartela")), qPrintable(e.text()));
    }
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), before);
    earlier.close();
    QVERIFY2(t.files() == QStringList{imageFileName(2)}, qPrintable(t.files().join(u',')));

    const CardImageRun run = renderCardImages(job);
    QCOMPARE(run.rendered.size(), 2);
    QCOMPARE(t.files(), namesOf({2, 3}));
    QCOMPARE(QImage(imageFilePath(t.folder, 3)).size(), QSize(794, 1123));
}

// Each image's bytes reach the drive before it takes its name; the names reach it in one
// sync of the folder after the last image, before the run hands back the cards it rendered
// (which the caller marks as sent). No image costs a sync of the folder.
void TestCardImageRender::eachImageSyncedAndTheFolderOnce()
{
    using Recorder = testsupport::DriveCallRecorder;
    Cards t;
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, {1, 2, 3, 6, 7, 8});
    Recorder recorder;
    const CardImageRun run = renderCardImages(job);
    QCOMPARE(run.rendered.size(), 6);
    const QList<Recorder::Call> calls = recorder.calls();
    const QString folder = Recorder::normal(t.folder);
    int folderSyncs = 0;
    int imageSyncs = 0;
    qsizetype lastRename = -1;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == Recorder::Kind::Sync)
            ++(calls[i].path == folder ? folderSyncs : imageSyncs);
        if (calls[i].kind == Recorder::Kind::Rename)
            lastRename = i;
    }
    QCOMPARE(imageSyncs, 6);
    QCOMPARE(folderSyncs, 1);
    QVERIFY(recorder.lastSync(folder) > lastRename);
    for (const RenderedCard& r : run.rendered) {
        const QString fault = recorder.wholeWriteFault(r.file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

// Each file: baseline JPEG, three components, JFIF at 96 dpi, the page's size in pixels and
// quality 90; its two barcodes and its QR code, each read from its own place, give the
// card named in the file name.
void TestCardImageRender::filesAreBaselineJpegsWhoseCodesRead()
{
    REQUIRE_TOOL("file");
    REQUIRE_TOOL("zbarimg");
    Cards t;
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, {6, 2});
    renderCardImages(job);
    QTemporaryDir scratch;
    // The codes of every file, each cut from its own place, read in one run at the end.
    QList<outside::RegionOnPage> regions;
    QStringList expectedCodes;
    for (int card : job.cards) {
        const QString jpg = imageFilePath(t.folder, card);
        QVERIFY(testsupport::keepPicture(QImage(jpg), QStringLiteral("cardimage-a4-%1").arg(card)));
        const QString kind = outside::run(QStringLiteral("file"), {QStringLiteral("-b"), jpg}).out;
        QVERIFY2(kind.contains(QLatin1String("JPEG image data, JFIF standard")), qPrintable(kind));
        QVERIFY2(kind.contains(QLatin1String("density 96x96")), qPrintable(kind));
        QVERIFY2(kind.contains(QLatin1String("baseline")), qPrintable(kind));
        QVERIFY2(kind.contains(QLatin1String("components 3")), qPrintable(kind));
        QVERIFY2(kind.contains(QLatin1String("794x1123")), qPrintable(kind));
        QFile f(jpg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(luminanceTable(f.readAll()), scaledStandardTable(90));

        const report::PreparedPage page = printedPage(t, card);
        const QString number = common::cardtable::codBarra(card);
        const std::pair<QString, QString> codes[] = {
            {QStringLiteral("cod_barra_cab"), QStringLiteral("I2/5:") + number},
            {QStringLiteral("cod_barra_rod"), QStringLiteral("I2/5:") + number},
            {QStringLiteral("QRDB_QRC1"), QStringLiteral("QR-Code:") + qrvOf(card)}};
        for (const auto& [name, expected] : codes) {
            const auto items = page.itemsNamed(name);
            QCOMPARE(items.size(), 1);
            regions.append({jpg, items.first()->rect, 96, 12});
            expectedCodes << expected;
        }
        // The QR code fills its box (a quiet zone of two modules aside) as the designer
        // shows it, rather than shrinking to whole-pixel modules.
        const QRect box = page.itemsNamed(QStringLiteral("QRDB_QRC1")).first()->rect.toRect();
        const QImage image(jpg);
        int left = box.right(), right = box.left();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY2(right - left + 1 >= box.width() * 21 / 25 - 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(right - left + 1).arg(box.width())));
    }
    const QList<QStringList> read = outside::decodeRegions(regions, scratch.path());
    for (int i = 0; i < regions.size(); ++i)
        QCOMPARE(read[i], QStringList{expectedCodes[i]});
}

void TestCardImageRender::titleLines_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("background"); // "", "A4" or "A5"
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("titlePoints");
    QTest::addColumn<double>("linePoints");
    QTest::newRow("A4 without background") << "A4"
                                           << "" << true << 792 << 16.0 << 11.0;
    QTest::newRow("A5 without background") << "A5"
                                           << "" << true << 520 << 14.0 << 10.0;
    QTest::newRow("A4 background") << "A4"
                                   << "A4" << false << 792 << 0.0 << 0.0;
    QTest::newRow("A5 background on A4") << "A4"
                                         << "A5" << false << 792 << 0.0 << 0.0;
}

// The title lines of every model's form: on, captioned and sized for pages without a
// background picture; off on all the forms afterwards.
void TestCardImageRender::titleLines()
{
    QFETCH(QString, format);
    QFETCH(QString, background);
    QFETCH(bool, on);
    QFETCH(int, width);
    QFETCH(double, titlePoints);
    QFETCH(double, linePoints);
    Cards t;
    designer::PrintRequest request = t.request(format);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    if (background == QLatin1String("A4"))
        request.imagemA4 = picture;
    if (background == QLatin1String("A5"))
        request.imagemA5 = picture;
    const TitleLines titles{QStringLiteral("BINGO DA PARÓQUIA"),
                            QStringLiteral("Local: Salão AS 20:00 - 24/12/2026")};
    QList<printing::FreeLayoutPrinter*> engines;
    std::vector<std::unique_ptr<printing::FreeLayoutPrinter>> owned;
    for (int model : {20, 25, 24, 15, 10}) {
        owned.push_back(std::make_unique<printing::FreeLayoutPrinter>(printing::FreeFormConfig::of(model)));
        engines << owned.back().get();
        printing::FreeLayoutPrinter& e = *owned.back();
        QCOMPARE(MostrarTitSeNaoUsaImagem(e, request, titles), on);
        const report::Element& zap1 = e.QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP1"));
        const report::Element& zap2 = e.QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP2"));
        QCOMPARE(zap1.enabled, on);
        QCOMPARE(zap2.enabled, on);
        if (!on)
            continue;
        QCOMPARE(zap1.text, titles.title);
        QCOMPARE(zap2.text, titles.placeDate);
        QCOMPARE(zap1.rect.left(), 0.0);
        QCOMPARE(zap2.rect.left(), 0.0);
        QCOMPARE(zap1.rect.width(), double(width));
        QCOMPARE(zap2.rect.width(), double(width));
        QCOMPARE(zap1.font.pointSizeF(), titlePoints);
        QCOMPARE(zap2.font.pointSizeF(), linePoints);
        QVERIFY(zap1.font.bold());
    }
    Desabilita_TitZap(engines);
    for (printing::FreeLayoutPrinter* e : engines) {
        QVERIFY(!e->QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP1")).enabled);
        QVERIFY(!e->QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP2")).enabled);
    }
}

// The titles stand on the images of a page without background, across its top, and are
// off on the form once the images are made, so that a print shows none. An A5 image is the
// A5 page's size.
void TestCardImageRender::titlesPrintOnlyOnImages()
{
    Cards t;
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, {1}, QStringLiteral("A5"));
    job.titles = TitleLines{QStringLiteral("BINGO DA PARÓQUIA"), QStringLiteral("Local: Salão AS 20:00")};
    renderCardImages(job);
    const QImage image(imageFilePath(t.folder, 1));
    QVERIFY(testsupport::keepPicture(image, QStringLiteral("cardimage-a5-titles")));
    QCOMPARE(image.size(), QSize(559, 794));
    QVERIFY(darkIn(image, QRect(100, 45, 320, 20)));
    QVERIFY(!engine.QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP1")).enabled);
    QVERIFY(!engine.QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP2")).enabled);

    // Without title lines the same band of the page stays white.
    job.titles.reset();
    job.cards = {2};
    renderCardImages(job);
    QVERIFY(!darkIn(QImage(imageFilePath(t.folder, 2)), QRect(100, 45, 320, 20)));
}

void TestCardImageRender::refusesSeveralCardsPerSheet_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("twoPerSheet");
    QTest::addColumn<QString>("error");
    QTest::newRow("two per sheet")
        << "A5" << true
        << "Não está disponível gerar Imagem de Cartela com impressão de 2 Cartelas por folha!";
    QTest::newRow("P3")
        << "P3" << false
        << "Não está disponível gerar Imagem de Cartela com impressão de 3 Cartelas por folha "
           "(formato P3)! Escolha o formato A4 ou A5 na geração para gerar imagens.";
}

void TestCardImageRender::refusesSeveralCardsPerSheet()
{
    QFETCH(QString, format);
    QFETCH(bool, twoPerSheet);
    QFETCH(QString, error);
    Cards t;
    printing::FreeLayoutPrinter engine(printing::FreeFormConfig::of(20));
    CardImageJob job = t.job(engine, {1}, format);
    job.request.twoPerSheet = twoPerSheet;
    try {
        renderCardImages(job);
        QFAIL("the images were made");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), error);
    }
    QCOMPARE(t.files(), QStringList{});
}

QTEST_MAIN(TestCardImageRender)
#include "tst_cardimagerender.moc"
