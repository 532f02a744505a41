// The report of every sold card of a large bank, as the validation window prints it: a 75x25
// card table of N cards (999,999 by default), the first 80% of them sold, read and laid out
// into pages. Prints the time of each step and the process's peak memory after it.
// On 999,999 cards the report was 7,408 pages made in 35 s with a peak of 2.3 GB while the
// rows were read whole and copied into field maps.
// Usage: bench_soldreport [cards]

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "data/database.h"
#include "data/table.h"
#include "sales/validation/batches.h"
#include "sales/validation/soldlist.h"
#include "sales/validation/validationreports.h"

#include <QApplication>
#include <QElapsedTimer>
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
                       "Cidade, Lote, Vendedor) SELECT x, 1, printf('%06d', x), CASE WHEN x <= ? THEN "
                       "'2026-12-01' END, %2 FROM k")
            .arg(cards.sqlName(), values.join(QLatin1Char(','))),
        {count, sold, sold, sold, sold, sold, sold, sold});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 999999;
    const int sold = count / 5 * 4;
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    const QString cardFile = common::CardModel::byNumbers(25).cardTableFile();
    QElapsedTimer clock;
    clock.start();
    writeBank(db, count, sold);
    std::printf("bank of %d cards, %d sold, written in %.1f s; peak %.0f MB\n", count, sold,
                clock.elapsed() / 1000.0, peakMb());

    clock.restart();
    const SoldCardsRecords records(db, cardFile);
    std::printf("  records read     : %.2f s, peak %.0f MB\n", clock.elapsed() / 1000.0, peakMb());
    clock.restart();
    report::Report r = soldCardsReport(eventTitle(db), records.totals());
    const report::PreparedReport pages = r.prepare(records);
    std::printf("  report prepared  : %.2f s, %lld pages, peak %.0f MB\n", clock.elapsed() / 1000.0,
                qlonglong(pages.pages.size()), peakMb());
    return 0;
}
