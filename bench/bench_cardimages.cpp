// Renders prepared 75x20 cards as card images for their buyers, one hand-over per card as
// the designer does (15 blocks, both barcodes, the QR code, the authentication code and
// the title lines), saves them as JPEG files and marks them as sent in one transaction,
// then prints how fast it went.
// Usage: bench_cardimages [cards]

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "designer/cardimages/cardimagerenderer.h"
#include "designer/cardimages/sentcards.h"
#include "printing/freeprint.h"

#include <QDir>
#include <QElapsedTimer>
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
    r.cabLin = 110;
    r.rodCol = 100;
    r.rodLin = 1040;
    r.tfonte = 22;
    r.tfonte2 = 16;
    r.nbarra1 = 30;
    r.codbarra1Col = 400;
    r.codbarra1Lin = 110;
    r.nbarra2 = 30;
    r.codbarra2Col = 400;
    r.codbarra2Lin = 1040;
    r.tipoSeg = QStringLiteral("Q");
    r.qrvCsCol = 620;
    r.qrvCsLin = 100;
    r.tamQrv = 85;
    r.autDigCol = 300;
    r.autDigLin = 130;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The first argument is the card count, and 1000 is the default. A value that is not a number
    // converts to 0, which writes and renders no cards.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;

    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    const QString file = common::CardModel::byNumbers(20).cardTableFile();
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
    {
        QSqlDatabase c = db.connection(file);
        // All inserts run in one transaction, so filling the table does not commit once per card.
        c.transaction();
        QStringList columns{"Cartela", "Cod_barra", "Codigo_cab", "QRV", "AutDigital"};
        for (int m = 1; m <= 20; ++m)
            columns << common::CardModel::slotField(m, 1);
        QSqlQuery q(c);
        // There is one placeholder per column, 25 in all: five fixed fields and 20 slots.
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(data::Database::sqlName(file), columns.join(','),
                           QStringList(columns.size(), QStringLiteral("?")).join(',')));
        for (int n = 1; n <= count; ++n) {
            q.addBindValue(n);
            q.addBindValue(common::cardtable::codBarra(n));
            q.addBindValue(1);
            q.addBindValue(QStringLiteral("CS%1").arg(n, 8, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("A%1").arg(n));
            for (int m = 1; m <= 20; ++m)
                q.addBindValue(((m - 1) / 4) * 15 + (m - 1) % 4 * 3 + 1 + n % 3);
            q.exec();
        }
        c.commit();
    }
    const QString folder = dir.filePath(QStringLiteral("CartelasIMG"));
    QDir().mkpath(folder);

    designer::cardimages::CardImageJob job;
    designer::PrintRequest& request = job.request;
    request.modelNumbers = 20;
    request.choice.chance = 0;
    request.choice.format = QStringLiteral("A4");
    request.choice.disposition = 0;
    request.choice.totalCart = QString::number(count);
    request.formato = QStringLiteral("A4");
    request.totalPremios = 15;
    request.numQuadros = 15;
    request.modoConjNumero = QStringLiteral("Bloco");
    request.cartelaCab = QRect(100, 104, 150, 41);
    request.totalCaption = QStringLiteral("/0000");
    request.autVisible = true;
    request.autCaption = QStringLiteral("Aut");
    request.database = &db;
    // Every block key gets its layout from row(), so no layout table is needed in the bank.
    request.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> { return row(key); };
    printing::FreeLayoutPrinter printer(printing::FreeFormConfig::of(20));
    job.engine = &printer;
    job.folder = folder;
    job.titles = designer::cardimages::TitleLines{QStringLiteral("BINGO BENEFICENTE"),
                                                  QStringLiteral("Local: Salão AS 20:00 - 24/12/2026")};
    for (int n = 1; n <= count; ++n)
        job.cards << n;

    QElapsedTimer timer;
    timer.start();
    const auto run = designer::cardimages::renderCardImages(job);
    const qint64 renderMs = timer.elapsed();
    QList<int> done;
    for (const auto& r : run.rendered)
        done << r.card;
    // Only the cards that actually rendered are marked as sent.
    designer::cardimages::markSent(db, 20, done);
    // The total is floored at 1 ms, so the per-second rate never divides by zero.
    const qint64 totalMs = qMax<qint64>(1, timer.elapsed());
    std::printf("card images: %d rendered and saved in %lld ms, marked in %lld ms; %.0f images per second\n",
                int(run.rendered.size()), renderMs, totalMs - renderMs,
                run.rendered.size() * 1000.0 / totalMs);
    // The load stays at -1 where getloadavg is not compiled in or does not fill it.
    double load[1] = {-1};
#if defined(__unix__)
    getloadavg(load, 1);
#endif
    // std::clock counts the processor time since the program started, so the figure also includes
    // filling the card table.
    std::printf("processor time %.1f s on %u cores, machine load %.1f\n",
                double(std::clock()) / CLOCKS_PER_SEC, std::thread::hardware_concurrency(), load[0]);
    return 0;
}
