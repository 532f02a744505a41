// Validation at the door: a range of 10,000 cards written in quick mode into an open batch
// of limit 10,000, in card tables of 100,000 and 200,000 cards; then the sold-card list with
// its total over 100,000 sold cards. Prints the times and the rate of cards per second.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "data/database.h"
#include "generation/randomsource.h"
#include "sales/validation/batches.h"
#include "sales/validation/salewriter.h"
#include "sales/validation/soldlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace sales::validation;

namespace {

// File name of the card table, used both to open its connection and to name it to the batch and
// validation code.
const QString kCards = QStringLiteral("cartelas.DB");

// Creates the 20-number card table, the event record with one row and the batch table, then adds
// cards 1 to cards with only the card number, header code and barcode set.
void makeEvent(data::Database& db, int cards)
{
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
    db.createTable(common::eventrecord::definition());
    db.createTable(batchesDefinition());
    db.exec(QStringLiteral("identifica.DB"),
            QStringLiteral("INSERT INTO identifica (\"CÓDIGO\", Titulo, Valor) VALUES (1, 'BENCH', 5.0)"));
    QSqlDatabase c = db.connection(kCards);
    // The inserts share one explicit transaction and one prepared statement with fresh bound
    // values each time, so the rows are committed together at COMMIT.
    QSqlQuery(c).exec(QStringLiteral("BEGIN"));
    QSqlQuery q(c);
    q.prepare(QStringLiteral("INSERT INTO cartelas (Cartela, Codigo_cab, Cod_barra) VALUES (?, 1, ?)"));
    for (int n = 1; n <= cards; ++n) {
        q.addBindValue(n);
        q.addBindValue(common::cardtable::codBarra(n));
        q.exec();
    }
    QSqlQuery(c).exec(QStringLiteral("COMMIT"));
}

// Each call builds its own event in a new temporary folder, so runs share no cards or batches. The
// timer covers parsing the range 1-last, selecting those cards and writing them.
void validateRange(int tableSize, int last = 10000, bool print = true)
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    makeEvent(db, tableSize);
    Batches batches(db, kCards);
    // The batch limit is the range's own length, so a run that writes every card reaches it, and
    // the result may report the batch closed.
    const int id = batches.create(QStringLiteral("B1"), QString::number(last));
    batches.open(id, QStringLiteral("BENCH"), 20, 75);

    QElapsedTimer t;
    t.start();
    const Selection s = selectCards(db, kCards, parseCardEntry(QStringLiteral("1-%1").arg(last)), false);
    RunRequest r;
    r.today = QDate::currentDate();
    r.batchPanelShown = true;
    r.batch = batches.takePosition();
    generation::SecureRandom random;
    const RunResult result = runValidation(db, kCards, s.cards, r, random);
    const double secs = t.nsecsElapsed() / 1e9;
    if (!print)
        return;
    std::printf(
        "validate 1-10000 (quick, open batch) in a %d-card table: %.3f s, %.0f cards/s, %d written%s\n",
        tableSize, secs, result.written / secs, result.written, result.batchClosed ? ", batch closed" : "");
}

void openList()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    makeEvent(db, 100000);
    // All 100,000 cards are marked sold with one statement before the timer starts, so only
    // reading the list and totalling it are timed.
    db.exec(kCards,
            QStringLiteral("UPDATE cartelas SET Validado = 'Sim', Pago = '2026-12-13', Valid_tipo = 'Unc'"));
    QElapsedTimer t;
    t.start();
    const QList<QSqlRecord> rows = soldCards(db, kCards);
    const SoldTotals totals = soldTotals(rows);
    const double secs = t.nsecsElapsed() / 1e9;
    std::printf("sold-card list with its total over %d sold cards: %.3f s, %s\n", totals.count, secs,
                qPrintable(moneyText(totals.cents)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A small run first, so that loading the database driver is not counted.
    validateRange(100, 10, false);
    validateRange(100000);
    validateRange(200000);
    openList();
    return 0;
}
