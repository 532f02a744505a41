// Prints prepared 75x20 cards one per sheet through the free-layout engine with every
// element on (15 blocks, card numbers, both barcodes, QR code, authentication code, total
// label, conference line) to PDF, then renders the same cards as card images, and prints
// how fast both went. The cards are read from a card table as the designer's print reads
// them. Beside the PDF it prints its floor: the report layer writing as many pages of one
// text each.
// Usage: bench_freeprint [cards] [pdf|images]

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "printing/freeprint.h"
#include "report/output.h"
#include "report/report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <thread>
#if defined(__unix__)
#include <cstdlib>
#endif

using common::LayoutRow;
using common::LayoutRowKey;

namespace {

LayoutRow row(const LayoutRowKey& key)
{
    LayoutRow r;
    r.key = key;
    r.fonte = 16;
    r.cor = 0x0000FF;
    const int k = key.premio - 1;
    for (int c = 0; c < 5; ++c)
        r.col[c] = 30 + (k % 3) * 250 + c * 40;
    for (int l = 0; l < 5; ++l)
        r.linha[l] = 160 + (k / 3) * 170 + l * 36;
    r.cabCol = 100;
    r.cabLin = 40;
    r.rodCol = 100;
    r.rodLin = 1040;
    r.tfonte = 22;
    r.tfonte2 = 16;
    r.usaTotalPrep = QStringLiteral("S");
    r.tamFontTotalPrep = 12;
    r.nbarra1 = 30;
    r.codbarra1Col = 400;
    r.codbarra1Lin = 40;
    r.nbarra2 = 30;
    r.codbarra2Col = 400;
    r.codbarra2Lin = 1040;
    r.tipoSeg = QStringLiteral("Q");
    r.qrvCsCol = 620;
    r.qrvCsLin = 30;
    r.tamQrv = 85;
    r.autDigCol = 300;
    r.autDigLin = 100;
    r.tipoLinha = 1;
    r.posCT = 1080;
    r.posLL = 40;
    r.dl = 34;
    r.fonteConf = 12;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    // Wall times depend on what else the machine runs: the processor time this program used
    // and the machine's load are printed beside them.
    auto finish = [] {
        double load[1] = {-1};
#if defined(__unix__)
        getloadavg(load, 1);
#endif
        std::printf("processor time %.1f s on %u cores, machine load %.1f\n",
                    double(std::clock()) / CLOCKS_PER_SEC, std::thread::hardware_concurrency(), load[0]);
        return 0;
    };

    designer::PrintRequest request;
    request.modelNumbers = 20;
    request.choice.chance = 0;
    request.choice.format = QStringLiteral("A4");
    request.choice.disposition = 0;
    request.choice.totalCart = QString::number(count);
    request.formato = QStringLiteral("A4");
    request.totalPremios = 15;
    request.numQuadros = 15;
    request.modoConjNumero = QStringLiteral("Bloco");
    request.cartelaCab = QRect(100, 34, 150, 41);
    request.totalCaption = QStringLiteral("/0000");
    request.autVisible = true;
    request.autCaption = QStringLiteral("Aut");
    request.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> { return row(key); };

    // The event's card table with cards 1..count prepared, each with its code, its
    // authentication code and numbers in its columns' ranges.
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    const common::CardModel& model = common::CardModel::byNumbers(20);
    db.createTable(common::cardtable::definition(model));
    QStringList columns{"Cartela", "Cod_barra", "Codigo_cab", "QRV", "AutDigital"};
    QStringList values{"x", "printf('%06d', x)", "1", "'CS' || printf('%08d', x)", "'A' || x"};
    for (int m = 1; m <= 20; ++m) {
        columns << common::CardModel::slotField(m, 1);
        values << QStringLiteral("%1 + x % 3").arg(((m - 1) / 4) * 15 + (m - 1) % 4 * 3 + 1);
    }
    db.exec(model.cardTableFile(),
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                           "INSERT INTO %2 (%3) SELECT %4 FROM n")
                .arg(count)
                .arg(data::Database::sqlName(model.cardTableFile()), columns.join(','), values.join(',')));

    printing::FreeLayoutPrinter printer(printing::FreeFormConfig::of(20));
    printer.resetToDesign();
    printer.Exibir_quadros(request, true, 15);
    // Wall and processor time of one step, in milliseconds.
    struct Step
    {
        QElapsedTimer wall;
        std::clock_t cpu = std::clock();
        Step() { wall.start(); }
        double ms() const { return double(wall.nsecsElapsed()) / 1e6; }
        double cpuMs() const { return double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC; }
    };
    if (only != "images") {
        const Step all;
        const report::ColumnDataSet cards = printing::readCards(db, 20, 1, count, false);
        const double readMs = all.ms();
        const report::PreparedReport prepared = printer.Imprimir_cart(request, 15, cards);
        const double prepareMs = all.ms() - readMs, prepareCpu = all.cpuMs();
        const Step pdf;
        if (const QString refused =
                report::writePdf(prepared, dir.filePath(QStringLiteral("cards.pdf"))).reason;
            !refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        std::printf(
            "one per sheet to PDF: %d cards, %d pages in %.0f ms: read in %.0f ms, laid out in %.0f ms "
            "(processor with the read %.0f ms), PDF written in %.0f ms (processor %.0f ms), %lld kB\n",
            count, int(prepared.pages.size()), all.ms(), readMs, prepareMs, prepareCpu, pdf.ms(), pdf.cpuMs(),
            QFileInfo(dir.filePath(QStringLiteral("cards.pdf"))).size() / 1024);
        // The floor: the report layer lays out and writes as many pages of one text each.
        report::Report bare;
        report::Band band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 100);
        band.forceNewPage = true;
        band.add(report::Element::dataText(QStringLiteral("t"), QStringLiteral("Cod_barra"),
                                           QRectF(60, 60, 150, 30),
                                           report::fontPt(QStringLiteral("Arial"), 20)));
        bare.addBand(band);
        const Step floor;
        if (const QString refused =
                report::writePdf(bare.prepare(printing::readCards(db, 20, 1, count, false)),
                                 dir.filePath(QStringLiteral("bare.pdf")))
                    .reason;
            !refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        std::printf("  floor, the report layer with one text a page: %d pages in %.0f ms\n", count,
                    floor.ms());
    }
    if (only == "pdf")
        return finish();

    request.imageMode = true;
    const Step all;
    const report::PreparedReport images =
        printer.Imprimir_cart(request, 15, printing::readCards(db, 20, 1, count, false));
    const double prepareMs = all.ms(), prepareCpu = all.cpuMs();
    QStringList names;
    for (int p = 0; p < images.pages.size(); ++p)
        names << dir.filePath(QStringLiteral("c%1.jpg").arg(p));
    const Step save;
    report::savePageImages(images.pages, names);
    const double ms = qMax(1.0, all.ms());
    std::printf("image mode: %d card images in %.0f ms, %.0f images per second: read and laid out in %.0f "
                "ms (processor %.0f ms), drawn and saved in %.0f ms (processor %.0f ms, %.1f ms per image)\n",
                int(images.pages.size()), ms, images.pages.size() * 1000.0 / ms, prepareMs, prepareCpu,
                save.ms(), save.cpuMs(), save.cpuMs() / qMax(1, int(images.pages.size())));
    return finish();
}
