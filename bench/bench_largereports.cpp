// Large reports on a whole bank: a 75x25 card table of N cards (999,999 by default) with
// three chances of numbers, the first 80% of them sold.
// - sold: the report of every sold card, as the validation window prints it, read, laid out
//   into pages and drawn for the print preview;
// - print-maps, print-columns: the cards 1-50,000 of a print read into memory, as field maps
//   (as the prints read them before) and column by column (as they read them now).
// Each part runs in a process of its own over the same bank and prints its times and the
// process's peak memory after each step.
// Usage: bench_largereports [cards] [part]
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "data/database.h"
#include "data/table.h"
#include "printing/freeprint.h"
#include "report/output.h"
#include "sales/validation/batches.h"
#include "sales/validation/soldlist.h"
#include "sales/validation/validationreports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace sales::validation;

namespace {

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The bank in one statement: every card of the event, the first `sold` of them sold to a
// buyer of one of a few cities by one of a few sellers, in one of a few batches.
void writeBank(data::Database& db, int count, int sold)
{
    const auto& model = common::CardModel::byNumbers(25);
    db.createTable(common::cardtable::definition(model));
    db.createTable(common::eventrecord::definition());
    db.createTable(batchesDefinition());
    db.exec(QStringLiteral("identifica.DB"),
            QStringLiteral("INSERT INTO identifica (\"CÓDIGO\", Titulo, Valor, Situacao) VALUES (1, 'BINGO "
                           "DA FESTA', 5.0, 'Bingo Ativo')"));
    data::Table cards(&db, model.cardTableFile());
    QStringList numbers;
    QStringList numberValues;
    for (int chance = 1; chance <= 3; ++chance) {
        for (int slot = 1; slot <= model.numbers; ++slot) {
            const auto range = model.columnRange(model.columnOfSlot(slot));
            numbers << common::CardModel::slotField(slot, chance);
            numberValues
                << QStringLiteral("%1 + abs(random() %% %2)").arg(range.low).arg(range.high - range.low + 1);
        }
    }
    for (QString& v : numberValues)
        v.replace(QLatin1String("%%"), QLatin1String("%"));
    // Every text column of an unsold card is empty, as the table's constraints want.
    const QString sale = QStringLiteral("CASE WHEN x <= ? THEN %1 ELSE '' END");
    const QStringList values = {sale.arg(QStringLiteral("'Sim'")),
                                sale.arg(QStringLiteral("'COMPRADOR ' || (x % 5000)")),
                                sale.arg(QStringLiteral("'(11)9' || printf('%08d', x)")),
                                sale.arg(QStringLiteral("'CIDADE ' || (x % 40) || '/SP'")),
                                sale.arg(QStringLiteral("'LOTE' || (x / 10000)")),
                                sale.arg(QStringLiteral("(x % 30 + 1) || '-VENDEDOR ' || (x % 30 + 1)"))};
    cards.exec(
        QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<?) "
                       "INSERT INTO %1 (Cartela, Codigo_cab, Cod_barra, Pago, Validado, Identifica, Fone, "
                       "Cidade, Lote, Vendedor, %3) SELECT x, 1, printf('%06d', x), CASE WHEN x <= ? THEN "
                       "'2026-12-01' END, %2, %4 FROM k")
            .arg(cards.sqlName(), values.join(QLatin1Char(',')), numbers.join(QLatin1Char(',')),
                 numberValues.join(QLatin1Char(','))),
        {count, sold, sold, sold, sold, sold, sold, sold});
}

void soldReport(data::Database& db, const QString& cardFile)
{
    QElapsedTimer clock;
    clock.start();
    const SoldCardsRecords records(db, cardFile);
    std::printf("sold-card report: %d records read in %.2f s, peak %.0f MB\n", records.size(),
                clock.elapsed() / 1000.0, peakMb());
    clock.restart();
    report::Report r = soldCardsReport(eventTitle(db), soldFilterText({}), records.totals());
    const report::PreparedReport pages = r.prepare(records);
    std::printf("  %lld pages laid out in %.2f s, peak %.0f MB\n", qlonglong(pages.pages.size()),
                clock.elapsed() / 1000.0, peakMb());
    // The print preview draws every page into its own copy before it shows.
    clock.restart();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pages.pageLayout);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                     [&pages](QPrinter* target) { report::paintReport(pages, *target); });
    preview.updatePreview();
    std::printf("  %d pages drawn for the print preview in %.2f s, peak %.0f MB\n", preview.pageCount(),
                clock.elapsed() / 1000.0, peakMb());
}

void printRange(data::Database& db, bool maps)
{
    constexpr int kLast = 50000;
    const double before = peakMb();
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    if (maps) {
        const QList<QVariantMap> cards = printing::loadCards(db, 25, 1, kLast, false);
        count = int(cards.size());
    } else {
        const report::ColumnDataSet cards = printing::readCards(db, 25, 1, kLast, false);
        count = cards.size();
    }
    const double after = peakMb();
    std::printf("print of cards 1-%d read %s: %d cards in %.2f s, peak %.0f MB, about %.1f KB a card\n",
                kLast, maps ? "as field maps" : "column by column", count, clock.elapsed() / 1000.0, after,
                (after - before) * 1024.0 / qMax(1, count));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 999999;
    const QByteArray part = argc > 2 ? QByteArray(argv[2]) : QByteArray("all");
    const QString cardFile = common::CardModel::byNumbers(25).cardTableFile();
    if (part != "all") {
        // A part runs over the bank its parent wrote, in the folder given after it.
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(QString::fromLocal8Bit(argv[3]));
        if (part == "sold")
            soldReport(db, cardFile);
        else
            printRange(db, part == "print-maps");
        return 0;
    }
    QTemporaryDir dir;
    {
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(dir.path());
        QElapsedTimer clock;
        clock.start();
        writeBank(db, count, count / 5 * 4);
        std::printf("bank of %d cards, %d sold, written in %.1f s\n", count, count / 5 * 4,
                    clock.elapsed() / 1000.0);
    }
    for (const char* each : {"sold", "print-maps", "print-columns"}) {
        std::fflush(stdout);
        QProcess::execute(app.applicationFilePath(),
                          {QString::number(count), QString::fromLatin1(each), dir.path()});
    }
    return 0;
}
