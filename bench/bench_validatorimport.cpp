// The import of the validator's records: a file of 10,000 records (every 50th naming a card
// already sold, buyer data on each) read and registered, in a new batch, in a card table of
// 100,000 prepared cards. Prints the time of reading the file and of the import.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "exchangefiles/exchangefiles.h"
#include "generation/randomsource.h"
#include "sales/exchange/validatorimport.h"
#include "sales/validation/batches.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The name under which the card table's connection is asked for, both here and by the import.
const QString kCards = QStringLiteral("cartelas.DB");

// Builds the card table for a 20-number card model and the batch table, then inserts `cards` cards
// inside one transaction, so the rows are not committed one by one.
void makeCards(data::Database& db, int cards)
{
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
    db.createTable(sales::validation::batchesDefinition());
    QSqlDatabase c = db.connection(kCards);
    QSqlQuery(c).exec(QStringLiteral("BEGIN"));
    QSqlQuery q(c);
    q.prepare(QStringLiteral(
        "INSERT INTO cartelas (Cartela, Codigo_cab, Cod_barra, Validado) VALUES (?, 1, ?, ?)"));
    for (int n = 1; n <= cards; ++n) {
        q.addBindValue(n);
        q.addBindValue(common::cardtable::codBarra(n));
        // Cards 500, 1000, ... are already sold: record i names card i*10, and i*10 is a multiple
        // of 500 only when i is a multiple of 50, so records 50, 100, ... hit sold cards (200 of
        // the 10,000).
        q.addBindValue(n % 500 == 0 ? QStringLiteral("Sim") : QStringLiteral(""));
        q.exec();
    }
    QSqlQuery(c).exec(QStringLiteral("COMMIT"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    makeCards(db, 100000);

    QList<common::TRegCartelaValida> records;
    // Record i names card i*10, so the 10,000 records cover cards 10 to 100,000, all in the table.
    for (int i = 1; i <= 10000; ++i) {
        common::TRegCartelaValida r;
        r.Cartela = QString::number(i * 10);
        r.Validado = QStringLiteral("Sim");
        r.Comprador = QStringLiteral("COMPRADOR NÚMERO %1").arg(i);
        r.Endereco = QStringLiteral("RUA DAS FLORES, %1").arg(i);
        r.Cidade = QStringLiteral("SÃO PAULO/SP");
        r.Fone = QStringLiteral("11987654321");
        r.Tipo = QStringLiteral("Unc");
        r.Data = QStringLiteral("13/12/2026");
        r.Vendedor = QStringLiteral("7-MARIA APARECIDA");
        records << r;
    }
    const QString path = dir.filePath(QStringLiteral("L01.dat"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(exchangefiles::encodeValidRecords(records));
    }

    QElapsedTimer t;
    t.start();
    // Only the file's reading is timed here; the clock restarts before the import.
    const auto file = sales::exchange::loadRecordFile(path);
    const double read = t.nsecsElapsed() / 1e9;
    t.restart();
    sales::exchange::ValidatorImport import(db, kCards);
    import.checkPreparedCount(int(file.records.size()));
    const QString batch =
        sales::exchange::checkImportBatchName(db, QStringLiteral("B1"), int(file.records.size()));
    generation::SecureRandom random;
    const auto outcome = import.run(file, batch, random);
    const double secs = t.nsecsElapsed() / 1e9;
    std::printf("read 10000 records: %.3f s\n", read);
    // The rate is the records in the file over the import's seconds, counting validated, already
    // sold and failed alike.
    std::printf("import 10000 records into a 100000-card table, new batch: %.3f s, %.0f records/s "
                "(%d validated, %d already sold, %d failed)\n",
                secs, records.size() / secs, outcome.validated, outcome.alreadySold, outcome.failed);
    return 0;
}
