// The transfer to the print module of an event whose 75x20 card bank holds 100,000 cards
// with three grids, every one prepared, and 50,000 more that are not: the time of writing
// the Valtremonia_Print folder (copies, the card table cut to the prepared cards and
// compacted, the at-rest names). Aims at less than 5 seconds. Beside the elapsed time it
// prints the processor time the program used, which a busy machine does not inflate.
//
//     bench_transfer [prepared [others]]
//
// gives other counts of prepared cards and of cards left out (a bank of a million
// prepared cards: `bench_transfer 1000000 500000`).

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "common/layoutrow.h"
#include "data/database.h"
#include "sales/transfer/printtransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int prepared = args.size() > 1 ? args.at(1).toInt() : 100'000;
    const int others = args.size() > 2 ? args.at(2).toInt() : 50'000;
    if (prepared <= 0 || others < 0) {
        std::fprintf(stderr, "usage: bench_transfer [prepared [others]]\n");
        return 2;
    }
    QTemporaryDir program, pen;
    const auto& model = common::CardModel::byNumbers(20);
    {
        data::Database db(QStringLiteral("Bench"));
        db.setFolder(program.path());
        db.createTable(common::cardtable::definition(model));
        QStringList columns = {QStringLiteral("Cartela"), QStringLiteral("Cod_barra"), QStringLiteral("QRV"),
                               QStringLiteral("Codigo_cab")};
        QStringList values = {QStringLiteral("i"), QStringLiteral("printf('%06d', i)"),
                              QStringLiteral("'CS/' || i"),
                              QStringLiteral("CASE WHEN i <= %1 THEN 1 ELSE NULL END").arg(prepared)};
        for (int chance = 1; chance <= 3; ++chance)
            for (int slot = 1; slot <= model.numbers; ++slot) {
                columns << common::CardModel::slotField(slot, chance);
                values << QStringLiteral("abs(random()) % 75 + 1");
            }
        db.exec(
            model.cardTableFile(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                           "INSERT INTO %2 (%3) SELECT %4 FROM n")
                .arg(prepared + others)
                .arg(data::Database::sqlName(model.cardTableFile()), columns.join(','), values.join(',')));
        const auto event = common::eventrecord::definition();
        db.createTable(event);
        db.exec(event.fileName, QStringLiteral("INSERT INTO %1 (TITULO) VALUES ('BINGO')")
                                    .arg(data::Database::sqlName(event.fileName)));
        db.createTable(common::layouttable::definition(model));
        db.disconnect();
    }
    QFile fake(QDir(program.path()).filePath(sales::PrintTransfer::programName()));
    fake.open(QIODevice::WriteOnly);
    fake.write(QByteArray(20'000'000, 'x'));
    fake.close();

    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu = std::clock();
    sales::PrintTransfer transfer({program.path(), program.path(), &model, nullptr});
    const auto outcome = transfer.run(pen.path());
    const double elapsed = clock.nsecsElapsed() / 1e9;
    const double used = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf("transfer of %d prepared cards (%d left out), card table %.1f MB: %.2f s, processor %.2f s "
                "(aim: under 5 s)\n",
                outcome.keptCards, outcome.removedCards,
                QFileInfo(QDir(outcome.folder).filePath(model.atRestFile())).size() / 1e6, elapsed, used);
    return 0;
}
