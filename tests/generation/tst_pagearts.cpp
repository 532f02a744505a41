// The page-art gallery the installation draws, as the standard models use it: every file
// the choosers offer is there and a picture of its own, the covers leave the numbers of
// every block readable, printed pages with the gallery's arts read back the card's
// numbers, and the choosers never show one number's picture under another.

#include "../report/outsidetools.h"
#include "common/cardmodel.h"
#include "common/eventrecord.h"
#include "common/pageartgeometry.h"
#include "data/table.h"
#include "eventfixture.h"
#include "generation/cardgenerator.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "generation/slotart.h"
#include "generation/standardlayout.h"
#include "generation/standardmodelspanel.h"
#include "generation/standardprint.h"
#include "generation/unt_gerar_imp.h"
#include "generationwindow.h"
#include "printing/mine1psn.h"
#include "report/dataset.h"
#include "report/output.h"
#include "report/preview.h"
#include "testsupport.h"

#include <QImageReader>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextOption>
#include <array>
#include <filesystem>

using generation::StandardFamily;
using generation::StandardModelsPanel;
using generation::TForm_gerar_imp;

namespace {

const QString kTitle = QStringLiteral("BINGO BENEFICENTE DO CLUBE");

// Every file of the three galleries the choosers offer, for every card model.
QStringList galleryFiles()
{
    QStringList files;
    for (int n = 0; n <= generation::kLastHeaderArt; ++n)
        files << generation::headerArtFile(n);
    for (const auto& model : common::CardModel::all()) {
        for (int n = 0; n <= generation::kLastCoverArt; ++n)
            files << generation::coverArtFile(model, n);
    }
    // The mini card's own covers, for the models that print it with art.
    for (const auto& model : common::CardModel::all()) {
        for (int n = 0; n <= generation::kLastCoverArt && model.numbers != 10; ++n)
            files << QFileInfo(generation::coverArtFile(model, n)).path() + QStringLiteral("/MINI/") +
                         QFileInfo(generation::coverArtFile(model, n)).fileName();
    }
    for (int n = 1; n <= generation::kBorderArts; ++n)
        files << generation::borderArtFile(n);
    return files;
}

// A program folder written by the installation tool, run as the scripts run it.
// Writes a program folder with the gallery as it ships, at print resolution.
bool install(const QTemporaryDir& dir, const QString& folder)
{
    QProcess installer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("VALT_DRAFT_ARTS"));
    installer.setProcessEnvironment(env);
    installer.start(qEnvironmentVariable("VALT_INSTALLER"), {folder});
    return installer.waitForFinished(120000) && installer.exitStatus() == QProcess::NormalExit &&
           installer.exitCode() == 0;
}

// The installed folder the test reads its arts from. The test runs in parts, a process
// each: in a run of the suite the first part to get here installs one folder for the
// run, beside the tests' draft one (under a lock, taking its name only once whole), and
// every part copies it; a test started alone installs its own.
QString installFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    const QString draft = qEnvironmentVariable("VALT_TEST_INSTALLED_FOLDER");
    if (draft.isEmpty())
        return install(dir, folder) ? folder : QString();
    const QString shared = draft + QStringLiteral("-impressao");
    QLockFile lock(shared + QStringLiteral(".lck"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return {};
    if (!QFileInfo(shared).isDir()) {
        const QString part = shared + QStringLiteral(".part");
        QDir(part).removeRecursively();
        if (!install(dir, part) || !QDir().rename(part, shared))
            return {};
    }
    lock.unlock();
    std::error_code error;
    std::filesystem::copy(std::filesystem::path(QFile::encodeName(shared).toStdString()),
                          std::filesystem::path(QFile::encodeName(folder).toStdString()),
                          std::filesystem::copy_options::recursive, error);
    return error ? QString() : folder;
}

double luminance(QRgb c)
{
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Where the digits of a number item stand on its page: Arial digits are 0.556 of the
// font's pixel size wide and 0.716 high, their top 0.19 below the top of the line.
QRectF digitBox(const report::DrawItem& item)
{
    const double px = item.font.pixelSize() > 0 ? item.font.pixelSize() : item.font.pointSizeF() * 96 / 72;
    const double w = 0.556 * px * item.text.size();
    const double h = 0.716 * px;
    double x = item.rect.left();
    if (item.alignment & Qt::AlignHCenter)
        x = item.rect.center().x() - w / 2;
    else if (item.alignment & Qt::AlignRight)
        x = item.rect.right() - w;
    double lineTop = item.rect.top();
    if (item.alignment & Qt::AlignVCenter)
        lineTop = item.rect.center().y() - 1.117 * px / 2;
    return QRectF(x, lineTop + 0.19 * px, w, h);
}

// The cover pixels under `box` (page pixels) of the picture a page prints in `slot`: at
// its own size from the corner (its pixels spread over its size on the page), or over the
// slot.
QList<double> coverUnder(const report::DrawItem& slot, const QImage& cover, const QRectF& box)
{
    QList<double> out;
    const QSizeF onPage = slot.stretch ? slot.rect.size() : cover.deviceIndependentSize();
    for (int y = int(box.top()); y < int(box.bottom()); ++y) {
        for (int x = int(box.left()); x < int(box.right()); ++x) {
            QPointF at(x + 0.5 - slot.rect.left(), y + 0.5 - slot.rect.top());
            at.rx() *= cover.width() / onPage.width();
            at.ry() *= cover.height() / onPage.height();
            const QPoint pixel = at.toPoint();
            if (cover.rect().contains(pixel))
                out << luminance(cover.pixel(pixel));
        }
    }
    return out;
}

// A card of every chance for a page prepared without a database: numbers 1 to 75
// spread over the model's columns.
QVariantMap sampleCard(const common::CardModel& model)
{
    QVariantMap card = {{"Cartela", 1}, {"Cod_barra", "000001"}, {"Codigo_cab", 1}};
    for (int chance = 1; chance <= 3; ++chance) {
        for (int s = 1; s <= model.numbers; ++s) {
            const auto range = model.columnRange(model.columnOfSlot(s));
            card.insert(common::CardModel::slotField(s, chance), range.low + (s + chance) % 10);
        }
    }
    return card;
}

const QRegularExpression kNumber(QStringLiteral("^\\d{1,2}$"));

// The open event with its card model, a card bank of every chance and ten prepared cards.
class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    Event(int model, int prizes)
    {
        useModel(model, prizes);
        for (int chance = 1; chance <= 3; ++chance) {
            generation::SeededRandom random(model * 11 + chance);
            generation::CardGenerator(*form.tabcart, model, random).run(chance, 0, 10);
        }
        form.tabcart->exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1").arg(form.tabcart->sqlName()));
        generation::EventTotals::store(*form.tabIdent, common::CardModel::byNumbers(model),
                                       form.scramblerKey(), 10, QStringLiteral("Bingo Ativo"));
        store(QStringLiteral("TITULO"), kTitle);
        store(QStringLiteral("pri"), QStringLiteral("Cesta de Natal"));
    }

    QList<int> numbers(int card, int chance)
    {
        const auto& model = common::CardModel::byNumbers(form.ModeloAtual);
        QList<int> out;
        QSqlQuery q = form.tabcart->exec(
            QStringLiteral("SELECT * FROM %1 WHERE Cartela=?").arg(form.tabcart->sqlName()), {card});
        if (!q.next())
            return out;
        for (int s = 1; s <= model.numbers; ++s)
            out << q.value(common::CardModel::slotField(s, chance)).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
};

using testsupport::choose;
using testsupport::openPanel;
using testsupport::PreviewCatcher;

// The event's texts as an organiser types them: long enough to need their whole boxes.
QVariantMap longEventTexts()
{
    QVariantMap row = {
        {"TITULO", "GRANDE BINGO BENEFICENTE DA PARÓQUIA SÃO JOSÉ"},
        {"PROMOVIDO", "COMISSÃO DE FESTAS DA PARÓQUIA SÃO JOSÉ OPERÁRIO"},
        {"Local", "SALÃO DE EVENTOS DA IGREJA MATRIZ DE SANTO ANTÔNIO DO MONTE ALEGRE"},
        {"REALIZAR", "2026-12-20"},
        {"HORARIO", "19:30:00"},
        {"Valor", 10},
        {"Serie", "A"},
        {"ORGANIZAÇÃO", "Organização: Pastoral da Família"},
        {"RODAPÉ", "Boa sorte a todos!"},
    };
    const QStringList prizes = {"1 GELADEIRA FROST FREE 400 LITROS",
                                "R$ 1.000,00 EM DINHEIRO",
                                "1 CESTA DE NATAL COMPLETA",
                                "1 TV 50 POLEGADAS",
                                "1 BICICLETA ARO 29",
                                "1 FOGÃO 5 BOCAS",
                                "1 MICRO-ONDAS",
                                "1 JOGO DE PANELAS",
                                "R$ 300,00 EM COMPRAS",
                                "1 KIT CHURRASCO"};
    const QStringList fields = common::eventrecord::prizeFields();
    for (int i = 0; i < prizes.size() && i < fields.size(); ++i)
        row.insert(fields.at(i), prizes.at(i));
    return row;
}

// A page rasterised by pdftoppm at `dpi`.
QImage rasterPage(const report::PreparedReport& prepared, const QString& folder, const QString& name, int dpi)
{
    const QString pdf = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    if (const QString refused = report::writePdf(prepared, pdf).reason; !refused.isEmpty()) {
        QTest::qFail(qPrintable(refused), __FILE__, __LINE__);
        return {};
    }
    const QString sub = QDir(folder).filePath(name);
    QDir().mkpath(sub);
    const QStringList pages = outside::rasterise(pdf, sub, dpi);
    return pages.isEmpty() ? QImage() : QImage(pages.first()).convertToFormat(QImage::Format_RGB32);
}

// The pixels of the page that `item` inked: darker on the page than on the same page
// without its texts, within the item's box (and a little round it).
QList<QPoint> inkOf(const report::DrawItem& item, const QImage& page, const QImage& art, double scale)
{
    QList<QPoint> ink;
    const QRect box = QRectF(item.rect.topLeft() * scale, item.rect.size() * scale)
                          .toAlignedRect()
                          .adjusted(-2, -2, 2, 2)
                          .intersected(page.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (luminance(page.pixel(x, y)) < luminance(art.pixel(x, y)) - 60)
                ink << QPoint(x, y);
        }
    }
    return ink;
}

// How far a light cell of the art reaches from `from` in direction `step`: up to the
// first pixel clearly darker than the cell's middle.
int cellEdge(const QImage& art, QPoint from, QPoint step, int most)
{
    const double middle = luminance(art.pixel(from));
    QPoint at = from;
    for (int i = 0; i < most; ++i) {
        const QPoint next = at + step;
        if (!art.rect().contains(next) || luminance(art.pixel(next)) < middle - 22)
            break;
        at = next;
    }
    return step.x() ? at.x() : at.y();
}

const QRegularExpression kNumberItem(QStringLiteral("^QRDBText_(\\d+_\\d+_|A)\\d+$"));

// Steps a chooser with its arrow, as the organiser clicks it, to `number`.
void stepTo(QToolButton* forward, QToolButton* back, QLabel* numberLabel, int number)
{
    for (int i = 0; i < 40 && numberLabel->text().toInt() != number; ++i)
        QTest::mouseClick(numberLabel->text().toInt() < number ? forward : back, Qt::LeftButton);
}

// The directory pages are written to; made in VALT_GRAB_DIR and kept there for a look when
// it is set.
QTemporaryDir* pagesFolder()
{
    const QString grabs = qEnvironmentVariable("VALT_GRAB_DIR");
    const bool kept = !grabs.isEmpty() && QDir().mkpath(grabs);
    auto* dir =
        kept ? new QTemporaryDir(QDir(grabs).filePath(QStringLiteral("pagearts-XXXXXX"))) : new QTemporaryDir;
    dir->setAutoRemove(!kept);
    if (!dir->autoRemove())
        qInfo("pages in %s", qPrintable(dir->path()));
    return dir;
}

// The digits of the widest number (two of them) that `item` can print.
QRectF widestDigits(const report::DrawItem& item)
{
    report::DrawItem widest = item;
    widest.text = QStringLiteral("88");
    return digitBox(widest);
}

// The pixels of `cover` inside `box` (the cover's own pixels) that a figure drawn on the
// cell's light ground covers: clearly off the row's ground, which runs the same across
// every row of a cell. A row's ground is the middle of its pixels in a wider box round it.
int figurePixels(const QImage& cover, const QSizeF& design, const QRectF& box)
{
    const double kx = cover.width() / design.width();
    const double ky = cover.height() / design.height();
    const QRect inner = QRectF(box.left() * kx, box.top() * ky, box.width() * kx, box.height() * ky)
                            .toAlignedRect()
                            .intersected(cover.rect());
    int count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        QList<int> reds, greens, blues;
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb c = cover.pixel(x, y);
            reds << qRed(c);
            greens << qGreen(c);
            blues << qBlue(c);
        }
        const auto middle = [](QList<int>& v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v.at(v.size() / 2);
        };
        const int r = middle(reds), g = middle(greens), b = middle(blues);
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb c = cover.pixel(x, y);
            if (std::max({qAbs(qRed(c) - r), qAbs(qGreen(c) - g), qAbs(qBlue(c) - b)}) > 24)
                ++count;
        }
    }
    return count;
}

// The mean colour of the columns from `x` to `x + width` (fractions of a pixel weighed) of
// one row of `image`.
std::array<double, 3> meanOfColumns(const QImage& image, int y, double x, double width)
{
    std::array<double, 3> sum = {0, 0, 0};
    double weight = 0;
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int px = int(std::floor(x)); px < int(std::ceil(x + width)); ++px) {
        const double w = std::min<double>(px + 1, x + width) - std::max<double>(px, x);
        if (w <= 0 || px < 0 || px >= image.width())
            continue;
        sum[0] += w * qRed(line[px]);
        sum[1] += w * qGreen(line[px]);
        sum[2] += w * qBlue(line[px]);
        weight += w;
    }
    for (double& v : sum)
        v /= std::max(weight, 1e-9);
    return sum;
}

} // namespace

class TestPageArts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installedGalleryIsComplete();
    void coversLeaveTheNumbersLight_data();
    void coversLeaveTheNumbersLight();
    void printedPagesReadBackTheCard_data();
    void printedPagesReadBackTheCard();
    void choosersSkipNoStalePicture();
    void printedPagesSitInTheirArt_data();
    void printedPagesSitInTheirArt();
    void coverFiguresStandClearOfTheNumbers();
    void captionLinesStandClearOfOtherCovers_data();
    void captionLinesStandClearOfOtherCovers();
    void headerMiddlesRepeat();

private:
    // A cover file of the installed gallery, decoded once for the rows of its card model.
    const QImage& decodedCover(const QString& file)
    {
        const QString folder = QFileInfo(file).path();
        if (folder != m_decodedFolder) {
            m_decoded.clear();
            m_decodedFolder = folder;
        }
        if (!m_decoded.contains(file))
            m_decoded.insert(file, QImage(file).convertToFormat(QImage::Format_RGB32));
        return m_decoded[file];
    }

    QTemporaryDir m_installDir;
    QString m_installed;
    QString m_decodedFolder;
    QHash<QString, QImage> m_decoded;
};

void TestPageArts::initTestCase()
{
    m_installed = installFolder(m_installDir);
    QVERIFY(!m_installed.isEmpty());
}

// Every header, every cover of every model and every border the choosers offer is a JPG
// of its own in the installed folder: no two decode to the same picture, and no two of a
// size are near copies of each other.
void TestPageArts::installedGalleryIsComplete()
{
    const QStringList files = galleryFiles();
    QCOMPARE(int(files.size()), 19 + 5 * 28 + 4 * 28 + 10);
    // One gallery at a time: the covers of one theme for two models share its design.
    const auto gallery = [](const QString& name) {
        return QFileInfo(name).path() + QLatin1Char('/') + QFileInfo(name).fileName().left(3);
    };
    // Near copies: two arts of one gallery differ clearly in at least a fiftieth of their
    // pixels (a border differs in its frame, a header in its ends and edges). Counted until
    // the pair is seen to differ enough.
    const auto compareGallery = [](const QList<std::pair<QString, QImage>>& pictures) {
        for (int i = 0; i < pictures.size(); ++i) {
            for (int j = i + 1; j < pictures.size(); ++j) {
                const QImage& a = pictures[i].second;
                const QImage& b = pictures[j].second;
                const qint64 enough = qint64(a.width()) * a.height() / 50 + 1;
                qint64 differing = 0;
                for (int y = 0; y < a.height() && differing < enough; ++y) {
                    const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                    const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
                    for (int x = 0; x < a.width(); ++x) {
                        if (qAbs(qRed(p[x]) - qRed(q[x])) + qAbs(qGreen(p[x]) - qGreen(q[x])) +
                                qAbs(qBlue(p[x]) - qBlue(q[x])) >
                            60)
                            ++differing;
                    }
                }
                if (differing < enough)
                    return QStringLiteral("%1 ~ %2: %3")
                        .arg(pictures[i].first, pictures[j].first)
                        .arg(double(differing) / (a.width() * a.height()));
            }
        }
        return QString();
    };
    // No two files decode to the same picture: their sizes and pixels, hashed twice over.
    QHash<QByteArray, QString> seen;
    QList<std::pair<QString, QImage>> current;
    for (const QString& name : files) {
        if (!current.isEmpty() && gallery(current.first().first) != gallery(name)) {
            const QString nearCopy = compareGallery(current);
            QVERIFY2(nearCopy.isEmpty(), qPrintable(nearCopy));
            current.clear();
        }
        const QString path = QDir(m_installed).filePath(name);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QByteArray digest = QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height());
        for (size_t seed : {size_t(1), size_t(0x9e3779b9)}) {
            size_t h = seed;
            for (int y = 0; y < image.height(); ++y)
                h = qHashBits(image.constScanLine(y), size_t(image.width()) * 4, h);
            digest += ':' + QByteArray::number(quint64(h), 16);
        }
        QVERIFY2(!seen.contains(digest), qPrintable(name + " = " + seen.value(digest)));
        seen.insert(digest, name);
        current.append({name, image});
    }
    const QString nearCopy = compareGallery(current);
    QVERIFY2(nearCopy.isEmpty(), qPrintable(nearCopy));
}

void TestPageArts::coversLeaveTheNumbersLight_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("family"); // -1: the four-in-one sheet with art
    QTest::addColumn<int>("prizes");
    for (int model : {20, 15, 25, 24}) {
        const auto name = [model](const char* page) { return QStringLiteral("%1 %2").arg(model).arg(page); };
        QTest::newRow(qPrintable(name("A4 single, own size"))) << model << int(StandardFamily::A4Single) << 4;
        QTest::newRow(qPrintable(name("A4 single, one block")))
            << model << int(StandardFamily::A4Single) << 1;
        QTest::newRow(qPrintable(name("A5 single"))) << model << int(StandardFamily::A5Single) << 3;
        QTest::newRow(qPrintable(name("A4 double I"))) << model << int(StandardFamily::A4DoubleI) << 2;
        QTest::newRow(qPrintable(name("A4 triple I, five"))) << model << int(StandardFamily::A4TripleI) << 5;
        QTest::newRow(qPrintable(name("A4 triple II"))) << model << int(StandardFamily::A4TripleII) << 4;
        QTest::newRow(qPrintable(name("A5 triple"))) << model << int(StandardFamily::A5Triple) << 4;
        QTest::newRow(qPrintable(name("four-in-one"))) << model << -1 << 1;
    }
}

// Under the digits of every number a page prints, every cover of the model's gallery is
// light: the numbers print black and must read at print size.
void TestPageArts::coversLeaveTheNumbersLight()
{
    QFETCH(int, model);
    QFETCH(int, family);
    QFETCH(int, prizes);
    const auto& cardModel = common::CardModel::byNumbers(model);
    const QList<QVariantMap> cards = {sampleCard(cardModel)};
    // The file of cover n as the page prints it: the mini card takes its own.
    const auto coverFile = [&](int n) {
        const QString stored = generation::coverArtFile(cardModel, n);
        return generation::resolveArtPath(
            m_installed, family < 0 ? generation::fourInOneCoverArt(m_installed, stored) : stored);
    };
    // The page laid out with the first cover; every cover has its size.
    generation::EventArts arts;
    arts.cover = QImage(coverFile(1));
    QVERIFY(!arts.cover.isNull());
    report::PreparedReport prepared;
    QStringList slotNames;
    if (family < 0) {
        report::Report mini = printing::mine1PReport(model);
        mini.element(QStringLiteral("IMG_QR1")).picture = arts.cover;
        prepared = mini.prepare(report::RowDataSet(cards));
        slotNames = {QStringLiteral("IMG_QR1")};
    } else {
        auto standard = generation::buildStandardReport(StandardFamily(family), prizes, cardModel);
        slotNames = standard.coverSlots;
        prepared = generation::prepareStandardPrint(standard, cards, {}, arts);
    }
    QVERIFY(!prepared.pages.isEmpty());
    const report::PreparedPage& page = prepared.pages.first();
    QList<const report::DrawItem*> blocks;
    for (const QString& slot : slotNames)
        blocks += page.itemsNamed(slot);
    QCOMPARE(int(blocks.size()), int(slotNames.size()));
    int numbers = 0;
    for (int n = 1; n <= generation::kLastCoverArt; ++n) {
        const QImage& drawn = decodedCover(coverFile(n));
        QVERIFY(!drawn.isNull());
        // The cover as the page prints it in each size of block, fitted once.
        QHash<const report::DrawItem*, QImage> printed;
        for (const report::DrawItem& item : page.items) {
            if (!kNumber.match(item.text).hasMatch())
                continue;
            const report::DrawItem* block = nullptr;
            for (const auto* b : blocks) {
                if (b->rect.contains(item.rect.center()))
                    block = b;
            }
            if (!block)
                continue;
            ++numbers;
            // The cover as the page prints it in this block.
            if (!printed.contains(block)) {
                const report::DrawItem* same = nullptr;
                for (auto it = printed.cbegin(); it != printed.cend() && !same; ++it) {
                    if (it.key()->rect.size() == block->rect.size() && it.key()->stretch == block->stretch)
                        same = it.key();
                }
                printed.insert(block, same ? printed.value(same)
                                      : block->stretch
                                          ? generation::coverForSlot(drawn, block->rect.size(), cardModel)
                                          : generation::coverAtOwnSize(drawn, cardModel));
            }
            const QImage& cover = printed[block];
            QList<double> under = coverUnder(*block, cover, digitBox(item));
            QVERIFY(!under.isEmpty());
            std::sort(under.begin(), under.end());
            const double mean = std::accumulate(under.begin(), under.end(), 0.0) / under.size();
            const double darkest = under.at(under.size() / 20); // the darkest twentieth
            QVERIFY2(mean >= 215 && darkest >= 170,
                     qPrintable(QStringLiteral("Capa%1, number %2 at %3,%4: mean %5, darkest %6")
                                    .arg(n)
                                    .arg(item.text)
                                    .arg(item.rect.x())
                                    .arg(item.rect.y())
                                    .arg(mean)
                                    .arg(darkest)));
        }
    }
    QCOMPARE(numbers, generation::kLastCoverArt * int(blocks.size()) * cardModel.numbers);
}

void TestPageArts::printedPagesReadBackTheCard_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("command"); // "button", "padrao", "I" or "II"
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("cover");
    QTest::addColumn<int>("border");
    QTest::newRow("75x20 A4 three prizes") << 20 << 3 << 0 << "A4"
                                           << "button" << 1 << 1 << 1;
    QTest::newRow("75x20 A5 double") << 20 << 2 << 1 << "A5"
                                     << "button" << 5 << 9 << 2;
    QTest::newRow("75x20 A4 triple I") << 20 << 5 << 2 << "A4"
                                       << "I" << 18 << 18 << 10;
    QTest::newRow("75x25 A4 four prizes") << 25 << 4 << 0 << "A4"
                                          << "button" << 2 << 2 << 4;
    QTest::newRow("75x25 A4 double II") << 25 << 2 << 1 << "A4"
                                        << "II" << 11 << 14 << 5;
    QTest::newRow("75x25 A5 one prize") << 25 << 1 << 0 << "A5"
                                        << "padrao" << 16 << 27 << 7;
    QTest::newRow("75x24 A4 two prizes") << 24 << 2 << 0 << "A4"
                                         << "button" << 7 << 7 << 3;
    QTest::newRow("75x24 A4 triple II") << 24 << 2 << 2 << "A4"
                                        << "II" << 14 << 22 << 6;
    QTest::newRow("75x24 A4 triple I") << 24 << 5 << 2 << "A4"
                                       << "I" << 2 << 10 << 3;
    QTest::newRow("75x24 A5 triple") << 24 << 3 << 2 << "A5"
                                     << "button" << 9 << 11 << 9;
    QTest::newRow("75x15 A4 five prizes") << 15 << 5 << 0 << "A4"
                                          << "button" << 3 << 5 << 8;
    QTest::newRow("75x15 A4 double I") << 15 << 3 << 1 << "A4"
                                       << "I" << 12 << 16 << 2;
    QTest::newRow("75x15 A5 six prizes") << 15 << 6 << 0 << "A5"
                                         << "button" << 17 << 25 << 1;
}

// The organiser picks a header, a cover and a border of the gallery with the arrows, the
// "Usar Esse Modelo" buttons and the border list, and prints: the page carries the three
// pictures, and pdftotext reads back in every block of every chance the card's own numbers.
void TestPageArts::printedPagesReadBackTheCard()
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdftoppm");
    QFETCH(int, model);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(QString, command);
    QFETCH(int, header);
    QFETCH(int, cover);
    QFETCH(int, border);
    Event event(model, prizes);
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    TForm_gerar_imp w;
    w.show();
    choose(w, chance, format);
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY2(panel, qPrintable(recorder.texts().join(QLatin1Char('|'))));
    stepTo(panel->img_avanca_cab, panel->img_retro_cab, panel->LBL_NUM_ARTCAB, header);
    QTest::mouseClick(panel->Button3, Qt::LeftButton);
    stepTo(panel->Image18, panel->Image17, panel->LBL_NUM_ARTCAPA, cover);
    QTest::mouseClick(panel->Button4, Qt::LeftButton);
    panel->cmb_borda->setFocus();
    for (int i = panel->cmb_borda->currentIndex(); i < border; ++i)
        QTest::keyClick(panel->cmb_borda, Qt::Key_Down);
    QCOMPARE(panel->cmb_borda->currentText(), QStringLiteral("Borda%1").arg(border));
    QCOMPARE(event.stored(QStringLiteral("Art_cab")).toString(), generation::headerArtFile(header));
    QCOMPARE(event.stored(QStringLiteral("Art_capa")).toString(),
             generation::coverArtFile(common::CardModel::byNumbers(model), cover));
    QCOMPARE(event.stored(QStringLiteral("Art_borda")).toString(), generation::borderArtFile(border));

    QTemporaryDir* keep = pagesFolder();
    const std::unique_ptr<QTemporaryDir> pages(keep);
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("pagearts-panel")));
    panel->Edit3->setText(QStringLiteral("4"));
    panel->Edit4->setText(QStringLiteral("5"));
    QTest::mouseClick(panel->Button1, Qt::LeftButton);
    if (command != QLatin1String("button")) {
        QMenu* menu = command == QLatin1String("padrao") ? panel->Pop_opcao_1P : panel->Pop_opcao_MOD2;
        QVERIFY(menu->isVisible());
        menu->hide();
        (command == QLatin1String("padrao") ? panel->IMPRIMIROMODELOCRIADO1
         : command == QLatin1String("I")    ? panel->MenuItem5
                                            : panel->MenuItem6)
            ->trigger();
    }
    QCOMPARE(previews.reports.size(), 1);
    QVERIFY2(!recorder.texts().join(QString()).contains(QStringLiteral("Não foi possível abrir")),
             qPrintable(recorder.texts().join(QLatin1Char('|'))));
    const report::PreparedReport& prepared = previews.reports.first();
    QCOMPARE(prepared.pages.size(), 2);
    const QString pdf = pages->filePath(QStringLiteral("pages.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const QStringList png = outside::rasterise(pdf, pages->path(), 96);
    QCOMPARE(png.size(), 2);
    const QList<QList<outside::PdfWord>> words = outside::pdfWords(pdf);
    QCOMPARE(words.size(), 2);

    for (int p = 0; p < 2; ++p) {
        const int card = 4 + p;
        const report::PreparedPage& page = prepared.pages[p];
        QList<const report::DrawItem*> covers;
        const report::DrawItem* headerItem = nullptr;
        const report::DrawItem* borderItem = nullptr;
        // The art slotItems by their names: img_qr..cab.. the header, QR_IMG_BORDA.. the
        // border, every other img_qr.. a cover.
        for (const auto& item : page.items) {
            if (item.kind != report::ElementKind::Picture || item.image.isNull())
                continue;
            if (item.name.startsWith(QLatin1String("QR_IMG_BORDA")))
                borderItem = &item;
            else if (item.name.startsWith(QLatin1String("img_qr")) &&
                     item.name.contains(QLatin1String("cab")))
                headerItem = &item;
            else if (item.name.startsWith(QLatin1String("img_qr")))
                covers << &item;
        }
        QVERIFY(headerItem);
        const bool landscape = prepared.pageLayout.orientation() == QPageLayout::Landscape;
        QCOMPARE(borderItem != nullptr, !landscape);
        const int chances = chance + 1;
        QCOMPARE(int(covers.size()), chances * prizes);
        const QImage shot(png[p]);
        QVERIFY(!shot.isNull());
        for (const auto* block : covers) {
            // A cover printed at its own size fills its block exactly.
            if (!block->stretch)
                QCOMPARE(block->image.deviceIndependentSize(), block->rect.size());
            // The cover shows on the printed page: its title strip is coloured.
            const QRect strip = block->rect.adjusted(4, 3, -4, 0).toRect();
            double light = 0;
            int count = 0;
            for (int y = strip.top(); y < strip.top() + 6; ++y) {
                for (int x = strip.left(); x < strip.right(); x += 2, ++count)
                    light += luminance(shot.pixel(x, y));
            }
            QVERIFY2(light / count < 200,
                     qPrintable(QStringLiteral("block at %1,%2").arg(block->rect.x()).arg(block->rect.y())));
            // The numbers printed over the cover, read back from the page (a scaled cover
            // stands at the top of its block, its caption under it).
            const QRect r =
                generation::coverPlacement(block->rect, common::CardModel::byNumbers(model), !block->stretch)
                    .toAlignedRect();
            // Read as pdftotext reads the area cropped, at 96 pixels an inch.
            const QStringList text = outside::wordsWithin(
                words[p], QRectF(r.x() * 0.75, r.y() * 0.75, r.width() * 0.75, r.height() * 0.75));
            QList<int> read;
            for (const QString& word : text)
                read << word.toInt();
            std::sort(read.begin(), read.end());
            // Which chance the block is: the one whose grid it reads.
            bool matched = false;
            for (int c = 1; c <= chances && !matched; ++c)
                matched = read == event.numbers(card, c);
            QVERIFY2(matched, qPrintable(QStringLiteral("page %1 block at %2,%3 read %4")
                                             .arg(p + 1)
                                             .arg(r.x())
                                             .arg(r.y())
                                             .arg(text.join(QLatin1Char(' ')))));
        }
        // The border frame prints in the theme's colours round the card.
        if (borderItem) {
            const QRectF frame(borderItem->rect.left() + 1,
                               borderItem->rect.top() + borderItem->rect.height() / 4, 6,
                               borderItem->rect.height() / 2);
            double sum = 0;
            int count = 0;
            for (int y = int(frame.top()); y < int(frame.bottom()); ++y) {
                for (int x = int(frame.left()); x < int(frame.right()); ++x, ++count)
                    sum += luminance(shot.pixel(x, y));
            }
            QVERIFY2(sum / count < 225, qPrintable(QString::number(sum / count)));
        }
    }
}

// With files of the gallery deleted, stepping the choosers past them shows no picture
// under their numbers, never the picture of the number before, and "Usar Esse Modelo"
// names the missing file and stores nothing.
void TestPageArts::choosersSkipNoStalePicture()
{
    Event event(20, 3);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    choose(w, 0, QStringLiteral("A4"));
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY(panel);
    const QDir folder(event.folder.path());
    const auto& model = common::CardModel::byNumbers(20);
    QVERIFY(QFile::remove(folder.filePath(generation::coverArtFile(model, 5))));
    QVERIFY(QFile::remove(folder.filePath(generation::headerArtFile(3))));
    auto shows = [](QLabel* label, const QString& file) {
        return !label->pixmap().isNull() && label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) ==
                                                QImage(file).convertToFormat(QImage::Format_RGB32);
    };

    stepTo(panel->Image18, panel->Image17, panel->LBL_NUM_ARTCAPA, 4);
    QVERIFY(shows(panel->img_CapaArt, folder.filePath(generation::coverArtFile(model, 4))));
    QTest::mouseClick(panel->Image18, Qt::LeftButton);
    QCOMPARE(panel->LBL_NUM_ARTCAPA->text(), QStringLiteral("5"));
    QVERIFY(panel->img_CapaArt->pixmap().isNull());
    QTest::mouseClick(panel->Button4, Qt::LeftButton);
    QCOMPARE(recorder.texts().last(),
             QStringLiteral("Arquivo de Imagem de Art de Cabeçalho não foi encontrado [") +
                 QDir::toNativeSeparators(folder.filePath(generation::coverArtFile(model, 5))) +
                 QStringLiteral("]"));
    QCOMPARE(event.stored(QStringLiteral("Art_capa")).toString(), QString());
    QTest::mouseClick(panel->Image18, Qt::LeftButton);
    QVERIFY(shows(panel->img_CapaArt, folder.filePath(generation::coverArtFile(model, 6))));
    QTest::mouseClick(panel->Image17, Qt::LeftButton);
    QVERIFY(panel->img_CapaArt->pixmap().isNull());

    stepTo(panel->img_avanca_cab, panel->img_retro_cab, panel->LBL_NUM_ARTCAB, 2);
    QVERIFY(shows(panel->img_CabArt, folder.filePath(generation::headerArtFile(2))));
    QTest::mouseClick(panel->img_avanca_cab, Qt::LeftButton);
    QCOMPARE(panel->LBL_NUM_ARTCAB->text(), QStringLiteral("3"));
    QVERIFY(panel->img_CabArt->pixmap().isNull());
    QTest::mouseClick(panel->Button3, Qt::LeftButton);
    QVERIFY(recorder.texts().last().endsWith(
        QDir::toNativeSeparators(folder.filePath(generation::headerArtFile(3))) + QStringLiteral("]")));
    QCOMPARE(event.stored(QStringLiteral("Art_cab")).toString(), QString());
    QTest::mouseClick(panel->img_avanca_cab, Qt::LeftButton);
    QVERIFY(shows(panel->img_CabArt, folder.filePath(generation::headerArtFile(4))));
}

void TestPageArts::printedPagesSitInTheirArt_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("family"); // -1: the four-in-one mini card
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("cover");
    QTest::addColumn<int>("border");
    QTest::newRow("75x25 A4 single, nine prizes") << 25 << int(StandardFamily::A4Single) << 9 << 1 << 3 << 4;
    QTest::newRow("75x20 A4 single, one prize") << 20 << int(StandardFamily::A4Single) << 1 << 11 << 16 << 3;
    QTest::newRow("75x15 A5 single, three prizes")
        << 15 << int(StandardFamily::A5Single) << 3 << 7 << 26 << 5;
    QTest::newRow("75x24 A4 double I, two prizes")
        << 24 << int(StandardFamily::A4DoubleI) << 2 << 3 << 6 << 6;
    QTest::newRow("75x20 A4 double II, three prizes")
        << 20 << int(StandardFamily::A4DoubleII) << 3 << 5 << 14 << 1;
    QTest::newRow("75x25 A4 double II, landscape")
        << 25 << int(StandardFamily::A4DoubleII) << 5 << 1 << 22 << 2;
    QTest::newRow("75x20 A4 triple I, five prizes")
        << 20 << int(StandardFamily::A4TripleI) << 5 << 18 << 3 << 7;
    QTest::newRow("75x15 A4 triple II, landscape")
        << 15 << int(StandardFamily::A4TripleII) << 4 << 11 << 9 << 8;
    QTest::newRow("75x20 A5 double, five prizes") << 20 << int(StandardFamily::A5Double) << 5 << 9 << 11 << 9;
    QTest::newRow("75x24 A5 triple, four prizes")
        << 24 << int(StandardFamily::A5Triple) << 4 << 14 << 27 << 10;
    QTest::newRow("75x24 A4 triple I, five prizes")
        << 24 << int(StandardFamily::A4TripleI) << 5 << 2 << 10 << 3;
    QTest::newRow("75x20 A5 double, three prizes")
        << 20 << int(StandardFamily::A5Double) << 3 << 4 << 20 << 6;
    QTest::newRow("75x20 four-in-one") << 20 << -1 << 1 << 3 << 1 << 3;
    QTest::newRow("75x15 four-in-one") << 15 << -1 << 1 << 1 << 24 << 5;
    QTest::newRow("75x25 four-in-one") << 25 << -1 << 1 << 7 << 16 << 4;
    QTest::newRow("75x24 four-in-one") << 24 << -1 << 1 << 11 << 2 << 6;
}

// A page of every family and card model printed with arts of the gallery, read back at
// print resolution: the arts are embedded at 300 pixels per inch or more, every number's
// ink stands in the middle of its cover cell, no text of the event prints over a motif
// of the header or the border's lines, the prize texts of a page share one size and a
// shrunk value stands on the line of its label.
void TestPageArts::printedPagesSitInTheirArt()
{
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("pdfimages");
    QFETCH(int, model);
    QFETCH(int, family);
    QFETCH(int, prizes);
    QFETCH(int, header);
    QFETCH(int, cover);
    QFETCH(int, border);
    const auto& cardModel = common::CardModel::byNumbers(model);
    // The mini card prints its own picture of the chosen cover.
    const QString coverFile =
        family < 0 ? generation::fourInOneCoverArt(m_installed, generation::coverArtFile(cardModel, cover))
                   : generation::coverArtFile(cardModel, cover);
    const generation::EventArts arts = generation::loadEventArts(
        m_installed, generation::headerArtFile(header), coverFile, generation::borderArtFile(border));
    QVERIFY(arts.missing.isEmpty());
    const report::RowDataSet cards({sampleCard(cardModel)});
    const QVariantMap texts = longEventTexts();
    report::PreparedReport prepared;
    generation::StandardReport standard;
    if (family < 0) {
        report::Report mini = printing::mine1PReport(model);
        prepared = generation::prepareFourInOne(mini, cardModel, cards, texts, arts);
    } else {
        standard = generation::buildStandardReport(StandardFamily(family), prizes, cardModel);
        prepared = generation::prepareStandardPrint(standard, cards, texts, arts);
    }
    QCOMPARE(prepared.pages.size(), 1);
    const std::unique_ptr<QTemporaryDir> kept(pagesFolder());
    QTemporaryDir& scratch = *kept;

    // The arts as the PDF holds them.
    const QString pdf = scratch.filePath(QStringLiteral("page.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const auto list = outside::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QCOMPARE(list.exitCode, 0);
    int arts300 = 0;
    for (const QString& line : list.out.split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        // Every picture, the chance tabs at the edge of the model I sections too.
        if (f.size() < 14 || f.at(2) != QLatin1String("image"))
            continue;
        QVERIFY2(f.at(12).toInt() >= 300 && f.at(13).toInt() >= 300, qPrintable(line));
        ++arts300;
    }
    QVERIFY2(arts300 >= 2, qPrintable(list.out));

    // The page and the page without its texts and lines: the arts alone.
    constexpr int dpi = 150;
    const double scale = dpi / report::kPixelsPerInch;
    const QImage page = rasterPage(prepared, scratch.path(), QStringLiteral("page"), dpi);
    report::PreparedReport artsOnly = prepared;
    QList<report::DrawItem>& items = artsOnly.pages.first().items;
    items.erase(
        std::remove_if(items.begin(), items.end(),
                       [](const report::DrawItem& i) { return i.kind != report::ElementKind::Picture; }),
        items.end());
    const QImage art = rasterPage(artsOnly, scratch.path(), QStringLiteral("art"), dpi);
    QVERIFY(!page.isNull() && page.size() == art.size());

    int numbers = 0;
    QSet<int> prizeSizes;
    QHash<QString, int> inkBottom;
    // The cells round the numbers, by block, and the ink of every prize caption.
    struct Cell
    {
        double x, y, left, right;
    };
    QMap<QString, QList<Cell>> cellsOfBlock;
    QHash<QString, QRectF> captionInk;
    for (const report::DrawItem& item : prepared.pages.first().items) {
        if (item.kind != report::ElementKind::DataText && item.kind != report::ElementKind::Label)
            continue;
        const QList<QPoint> ink = inkOf(item, page, art, scale);
        if (ink.isEmpty())
            continue;
        QRect box(ink.first(), QSize(1, 1));
        for (const QPoint& p : ink)
            box |= QRect(p, QSize(1, 1));
        inkBottom.insert(item.name, box.bottom());
        const QString where = QStringLiteral("%1 \"%2\" at %3,%4")
                                  .arg(item.name, item.text)
                                  .arg(item.rect.x())
                                  .arg(item.rect.y());
        if (kNumberItem.match(item.name).hasMatch()) {
            // The cover's cell round the number, from the arts alone.
            ++numbers;
            const QPointF centre = QRectF(box).center();
            const QPoint at = centre.toPoint();
            const int reach = int(60 * scale);
            const double top = cellEdge(art, at, {0, -1}, reach);
            const double bottom = cellEdge(art, at, {0, 1}, reach);
            const double left = cellEdge(art, at, {-1, 0}, reach);
            const double right = cellEdge(art, at, {1, 0}, reach);
            const double height = bottom - top;
            QVERIFY2(height > 10 * scale && right - left > 10 * scale, qPrintable(where));
            QVERIFY2(qAbs(centre.y() - (top + bottom) / 2) <= height / 10,
                     qPrintable(QStringLiteral("%1: ink %2..%3, cell %4..%5")
                                    .arg(where)
                                    .arg(box.top())
                                    .arg(box.bottom())
                                    .arg(top)
                                    .arg(bottom)));
            QVERIFY2(box.left() >= left && box.right() <= right,
                     qPrintable(QStringLiteral("%1: ink %2..%3, cell %4..%5")
                                    .arg(where)
                                    .arg(box.left())
                                    .arg(box.right())
                                    .arg(left)
                                    .arg(right)));
            // Centred across as well, and clear of the cell's edges all round.
            const QString across = QStringLiteral("%1: ink %2..%3 x %4..%5, cell %6..%7 x %8..%9")
                                       .arg(where)
                                       .arg(box.left())
                                       .arg(box.right())
                                       .arg(box.top())
                                       .arg(box.bottom())
                                       .arg(left)
                                       .arg(right)
                                       .arg(top)
                                       .arg(bottom);
            QVERIFY2(qAbs(centre.x() - (left + right) / 2) <= (right - left) / 10, qPrintable(across));
            const double margin = 2;
            QVERIFY2(box.left() - left >= margin && right - box.right() >= margin &&
                         box.top() - top >= margin && bottom - box.bottom() >= margin,
                     qPrintable(across));
            // The mini card's numbers are one block.
            const QString block =
                family < 0 ? QStringLiteral("mini") : item.name.section(QLatin1Char('_'), 1, 2);
            cellsOfBlock[block].append({centre.x(), centre.y(), left, right});
            continue;
        }
        if (item.name.startsWith(QLatin1String("QRDBText_PREMIO_"))) {
            prizeSizes << item.font.pixelSize();
            captionInk.insert(item.name, QRectF(box.left() / scale, box.top() / scale, box.width() / scale,
                                                box.height() / scale));
            // A buyer reads every prize, the long ones too.
            QVERIFY2(item.font.pixelSize() * 72.0 / 96 >= 7,
                     qPrintable(QStringLiteral("%1: %2 px").arg(where).arg(item.font.pixelSize())));
        }
        // Every other text prints on light ground: the paper, the light middle of a header
        // or a caption strip, never over a motif or the border's frame.
        int overArt = 0;
        for (const QPoint& p : ink) {
            if (luminance(art.pixel(p)) < 200)
                ++overArt;
        }
        QVERIFY2(overArt <= ink.size() / 50, qPrintable(QStringLiteral("%1: %2 of %3 ink pixels over the art")
                                                            .arg(where)
                                                            .arg(overArt)
                                                            .arg(ink.size())));
    }
    QCOMPARE(numbers,
             cardModel.numbers * (family < 0 ? 1 : prizes * generation::chancesOf(StandardFamily(family))));
    QVERIFY2(prizeSizes.size() <= 1, qPrintable(QString::number(prizeSizes.size())));
    if (family >= 0) {
        // Each caption stands nearer its own cover than any other.
        const auto plan = generation::blockPlan(StandardFamily(family), prizes, cardModel);
        QList<QRectF> covers;
        for (const QString& slot : standard.coverSlots) {
            const auto named = prepared.pages.first().itemsNamed(slot);
            QCOMPARE(int(named.size()), 1);
            covers << generation::coverPlacement(named.first()->rect, cardModel, !named.first()->stretch);
        }
        QCOMPARE(covers.size(), plan.size());
        const auto distance = [](const QRectF& a, const QRectF& b) {
            const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
            const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
            return std::hypot(dx, dy);
        };
        for (int i = 0; i < plan.size(); ++i) {
            const QString name =
                QStringLiteral("QRDBText_PREMIO_%1_%2").arg(plan.at(i).prize).arg(plan.at(i).chance);
            if (!captionInk.contains(name))
                continue;
            const QRectF ink = captionInk.value(name);
            for (int j = 0; j < covers.size(); ++j) {
                QVERIFY2(j == i || distance(ink, covers.at(i)) < distance(ink, covers.at(j)),
                         qPrintable(QStringLiteral("%1 at %2,%3: own cover %4 px away, cover %5 %6 px")
                                        .arg(name)
                                        .arg(ink.x())
                                        .arg(ink.y())
                                        .arg(distance(ink, covers.at(i)))
                                        .arg(standard.coverSlots.at(j))
                                        .arg(distance(ink, covers.at(j)))));
            }
        }
    }
    // On the covers, the standard ones and the mini card's, the cells of a row stand evenly,
    // their panel centred: the gutters between neighbouring cells alike, and as much cover
    // left of the first as right of the last.
    {
        QHash<QString, QRectF> coverOfBlock;
        if (family < 0) {
            const auto mini = prepared.pages.first().itemsNamed(QStringLiteral("IMG_QR1"));
            QCOMPARE(int(mini.size()), 1);
            coverOfBlock.insert(QStringLiteral("mini"), QRectF(mini.first()->rect.topLeft(),
                                                               mini.first()->image.deviceIndependentSize()));
        } else {
            const auto plan = generation::blockPlan(StandardFamily(family), prizes, cardModel);
            for (int i = 0; i < plan.size(); ++i) {
                const auto named = prepared.pages.first().itemsNamed(standard.coverSlots.at(i));
                coverOfBlock.insert(
                    QStringLiteral("%1_%2").arg(plan.at(i).prize).arg(plan.at(i).chance),
                    generation::coverPlacement(named.first()->rect, cardModel, !named.first()->stretch));
            }
        }
        for (auto it = cellsOfBlock.cbegin(); it != cellsOfBlock.cend(); ++it) {
            QList<Cell> cells = it.value();
            std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
                return qAbs(a.y - b.y) > 3 ? a.y < b.y : a.x < b.x;
            });
            QVERIFY(coverOfBlock.contains(it.key()));
            const QRectF cover = coverOfBlock.value(it.key());
            for (int first = 0; first < cells.size();) {
                int last = first;
                while (last + 1 < cells.size() && qAbs(cells.at(last + 1).y - cells.at(first).y) <= 3)
                    ++last;
                double pitch = 1e9;
                for (int k = first; k < last; ++k)
                    pitch = std::min(pitch, cells.at(k + 1).x - cells.at(k).x);
                QList<double> gutters;
                for (int k = first; k < last; ++k) {
                    if (cells.at(k + 1).x - cells.at(k).x < 1.5 * pitch)
                        gutters << cells.at(k + 1).left - cells.at(k).right;
                }
                const QString row = QStringLiteral("block %1, row at %2: gutters %3")
                                        .arg(it.key())
                                        .arg(cells.at(first).y)
                                        .arg([&] {
                                            QStringList g;
                                            for (double d : gutters)
                                                g << QString::number(d / scale, 'f', 1);
                                            return g.join(QLatin1Char(' '));
                                        }());
                if (!gutters.isEmpty()) {
                    const auto [low, high] = std::minmax_element(gutters.cbegin(), gutters.cend());
                    QVERIFY2(*high - *low <= scale, qPrintable(row));
                }
                const double leftMargin = cells.at(first).left - cover.left() * scale;
                // The edges found are the cell's last light pixels.
                const double rightMargin = cover.right() * scale - (cells.at(last).right + 1);
                // Within a page pixel, and the raster pixel each edge is found to.
                QVERIFY2(qAbs(leftMargin - rightMargin) <= scale + 1,
                         qPrintable(QStringLiteral("%1; cover %2..%3, cells %4..%5")
                                        .arg(row)
                                        .arg(cover.left() * scale)
                                        .arg(cover.right() * scale)
                                        .arg(cells.at(first).left)
                                        .arg(cells.at(last).right)));
                first = last + 1;
            }
        }
    }
    // The shrunk place stands on the line of its label.
    if (inkBottom.contains(QStringLiteral("QRLabel_LOCAL")) &&
        inkBottom.contains(QStringLiteral("QRDBText_Local")))
        QVERIFY2(qAbs(inkBottom.value(QStringLiteral("QRLabel_LOCAL")) -
                      inkBottom.value(QStringLiteral("QRDBText_Local"))) <= 1,
                 qPrintable(QStringLiteral("%1 / %2")
                                .arg(inkBottom.value(QStringLiteral("QRLabel_LOCAL")))
                                .arg(inkBottom.value(QStringLiteral("QRDBText_Local")))));
    // On the mini card the place's line stands clear of the border's frame below it, as
    // far as the other pages keep their texts from it (1.35 mm), a place with letters that
    // reach below the line too.
    if (family < 0) {
        const auto border = prepared.pages.first().itemsNamed(QStringLiteral("IMG_BORDA_MINI_1"));
        const auto place = prepared.pages.first().itemsNamed(QStringLiteral("QRDBText_Local"));
        QCOMPARE(int(border.size()), 1);
        QCOMPARE(int(place.size()), 1);
        QVERIFY(inkBottom.contains(QStringLiteral("QRLabel_LOCAL")) &&
                inkBottom.contains(QStringLiteral("QRDBText_Local")));
        const double baseline = (std::max(inkBottom.value(QStringLiteral("QRLabel_LOCAL")),
                                          inkBottom.value(QStringLiteral("QRDBText_Local"))) +
                                 1) /
                                scale;
        const double lowest = baseline + QFontMetricsF(place.first()->font).descent();
        const double clearance = (border.first()->rect.top() - lowest) * 25.4 / report::kPixelsPerInch;
        QVERIFY2(clearance >= 1.35,
                 qPrintable(QStringLiteral("place's line down to %1 px, frame at %2 px: %3 mm")
                                .arg(lowest)
                                .arg(border.first()->rect.top())
                                .arg(clearance)));
    }
}

// The faint figure of a cover's light cell never runs under the digits of the number the
// pages print there: on every standard cover of every model and every mini card's cover,
// no figure pixel inside the ink of the widest number (two digits) at the size and place
// the pages print it.
void TestPageArts::coverFiguresStandClearOfTheNumbers()
{
    QStringList failures;
    for (int model : {20, 15, 25, 24}) {
        const auto& cardModel = common::CardModel::byNumbers(model);
        const QList<QVariantMap> card = {sampleCard(cardModel)};
        // The numbers' ink in the cover's own pixels: a standard page printing the cover at
        // its own size (any block prints it no larger against its cells), and the mini card.
        for (bool mini : {false, true}) {
            QList<QRectF> boxes;
            report::PreparedReport prepared;
            QString slot;
            if (mini) {
                report::Report sheet = printing::mine1PReport(model);
                prepared = sheet.prepare(report::RowDataSet(card));
                slot = QStringLiteral("IMG_QR1");
            } else {
                auto standard = generation::buildStandardReport(StandardFamily::A4Single, 4, cardModel);
                prepared = generation::prepareStandardPrint(standard, card, {}, {});
                slot = standard.coverSlots.first();
            }
            QVERIFY(!prepared.pages.isEmpty());
            const report::PreparedPage& page = prepared.pages.first();
            const auto slotItems = page.itemsNamed(slot);
            QCOMPARE(int(slotItems.size()), 1);
            QVERIFY(mini || !slotItems.first()->stretch);
            const QPointF corner = slotItems.first()->rect.topLeft();
            for (const report::DrawItem& item : page.items) {
                if (kNumberItem.match(item.name).hasMatch() &&
                    slotItems.first()->rect.contains(item.rect.center()))
                    boxes << widestDigits(item).translated(-corner);
            }
            QCOMPARE(int(boxes.size()), cardModel.numbers);
            const QSizeF design =
                mini ? common::fourInOneCoverLayout(cardModel).size : common::coverLayout(cardModel).size;
            for (int n = 1; n <= generation::kLastCoverArt; ++n) {
                QString file = generation::coverArtFile(cardModel, n);
                if (mini)
                    file = generation::fourInOneCoverArt(m_installed, file);
                const QImage& cover = decodedCover(generation::resolveArtPath(m_installed, file));
                QVERIFY2(!cover.isNull(), qPrintable(file));
                for (const QRectF& box : boxes) {
                    const int pixels = figurePixels(cover, design, box);
                    if (pixels > 2)
                        failures << QStringLiteral("%1%2 Capa%3: %4 px at %5,%6")
                                        .arg(model)
                                        .arg(mini ? QStringLiteral(" mini") : QString())
                                        .arg(n)
                                        .arg(pixels)
                                        .arg(box.center().x(), 0, 'f', 1)
                                        .arg(box.center().y(), 0, 'f', 1);
                }
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 numbers over a figure: %2")
                                                .arg(failures.size())
                                                .arg(failures.mid(0, 12).join(QStringLiteral("; ")))));
}

void TestPageArts::captionLinesStandClearOfOtherCovers_data()
{
    QTest::addColumn<int>("model");
    for (int model : {20, 15, 25, 24})
        QTest::newRow(qPrintable(QStringLiteral("75x%1").arg(model))) << model;
}

// On every family and prize count, with the organiser's long prizes, every line a caption
// prints stands a clear gap (1.5 mm) from every cover but its own: a wrapped line never
// reaches over the cover of the row below or beside.
void TestPageArts::captionLinesStandClearOfOtherCovers()
{
    QFETCH(int, model);
    const auto& cardModel = common::CardModel::byNumbers(model);
    const QList<QVariantMap> cards = {sampleCard(cardModel)};
    const QVariantMap texts = longEventTexts();
    const double clear = 1.5 / 25.4 * report::kPixelsPerInch;
    const auto distance = [](const QRectF& a, const QRectF& b) {
        const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
        const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
        return std::hypot(dx, dy);
    };
    int captions = 0;
    QStringList failures;
    for (StandardFamily family : generation::allStandardFamilies()) {
        for (int prizes = 1; prizes <= generation::maxPrizes(family, cardModel); ++prizes) {
            auto standard = generation::buildStandardReport(family, prizes, cardModel);
            const report::PreparedReport prepared =
                generation::prepareStandardPrint(standard, cards, texts, {});
            QVERIFY(!prepared.pages.isEmpty());
            const report::PreparedPage& page = prepared.pages.first();
            const auto plan = generation::blockPlan(family, prizes, cardModel);
            QList<QRectF> covers;
            for (const QString& slot : standard.coverSlots) {
                const auto named = page.itemsNamed(slot);
                QCOMPARE(int(named.size()), 1);
                covers << generation::coverPlacement(named.first()->rect, cardModel, !named.first()->stretch);
            }
            QCOMPARE(covers.size(), plan.size());
            for (int i = 0; i < plan.size(); ++i) {
                const QString id = QStringLiteral("%1_%2").arg(plan.at(i).prize).arg(plan.at(i).chance);
                for (const QString& name :
                     {QStringLiteral("QRLabel_PREMIO_"), QStringLiteral("QRDBText_PREMIO_"),
                      QStringLiteral("QRLabel_CHANCE_")}) {
                    for (const report::DrawItem* item : page.itemsNamed(name + id)) {
                        if (item->text.isEmpty())
                            continue;
                        ++captions;
                        // The lines as the page lays them out in the item's box, which
                        // clips them.
                        int flags = int(item->alignment);
                        if (item->wordWrap)
                            flags |= Qt::TextWordWrap;
                        const QRectF laid =
                            QFontMetricsF(item->font).boundingRect(item->rect, flags, item->text);
                        const QRectF lines = laid.intersected(item->rect);
                        // Every line prints whole in the box.
                        if (laid.height() > item->rect.height() + 0.5 ||
                            laid.width() > item->rect.width() + 0.5)
                            failures << QStringLiteral("%1: %2 \"%3\" cut: %4x%5 in %6x%7")
                                            .arg(generation::standardReportTitle(family, prizes))
                                            .arg(item->name, item->text)
                                            .arg(laid.width())
                                            .arg(laid.height())
                                            .arg(item->rect.width())
                                            .arg(item->rect.height());
                        for (int j = 0; j < covers.size(); ++j) {
                            if (j != i && distance(lines, covers.at(j)) < clear)
                                failures << QStringLiteral("%1: %2 \"%3\" lines %4,%5 %6x%7, %8 px from %9")
                                                .arg(generation::standardReportTitle(family, prizes))
                                                .arg(item->name, item->text)
                                                .arg(lines.x())
                                                .arg(lines.y())
                                                .arg(lines.width())
                                                .arg(lines.height())
                                                .arg(distance(lines, covers.at(j)), 0, 'f', 1)
                                                .arg(standard.coverSlots.at(j));
                        }
                    }
                }
            }
        }
    }
    QVERIFY(captions > 100);
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 caption lines near another cover:\n%2")
                                                .arg(failures.size())
                                                .arg(failures.join(QLatin1Char('\n')))));
}

// Every header of the gallery repeats across its middle at the repeat the pages insert or
// take out (common::kHeaderRepeat): columns one repeat apart are alike, in the trims along
// the top and the bottom and in the ground between them, within the JPEG's noise.
void TestPageArts::headerMiddlesRepeat()
{
    QStringList failures;
    for (int n = 1; n <= generation::kLastHeaderArt; ++n) {
        const QImage header = QImage(QDir(m_installed).filePath(generation::headerArtFile(n)))
                                  .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!header.isNull());
        const double k = header.width() / common::kHeaderArtWidth;
        const double repeat = common::kHeaderRepeat * k;
        // Windows of two design pixels, the middle between the ends, compared row by row.
        const double window = 2 * k;
        double worst = 0;
        QString where;
        for (int y = 0; y < header.height(); ++y) {
            for (double x = (common::kHeaderEndWidth + 2) * k;
                 x + repeat + window < (common::kHeaderArtWidth - common::kHeaderEndWidth - 2) * k;
                 x += k / 2) {
                const auto a = meanOfColumns(header, y, x, window);
                const auto b = meanOfColumns(header, y, x + repeat, window);
                const double d = std::max({qAbs(a[0] - b[0]), qAbs(a[1] - b[1]), qAbs(a[2] - b[2])});
                if (d > worst) {
                    worst = d;
                    where = QStringLiteral("%1,%2").arg(x / k, 0, 'f', 1).arg(y / k, 0, 'f', 1);
                }
            }
        }
        if (worst > 20)
            failures << QStringLiteral("cab%1: %2 at %3").arg(n).arg(worst, 0, 'f', 1).arg(where);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestPageArts)
#include "tst_pagearts.moc"
