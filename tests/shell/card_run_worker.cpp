// card_run_worker <program folder> generate|codes|uncoded|prepared
//
// Runs a long write over the 75x20 card table of a program folder whose tables carry their
// working names, as the generation window runs it, so that a test can kill it half-way:
// "generate" adds 300,000 cards; "codes" first adds 20,000 cards without security codes,
// then gives them their codes; "uncoded" only adds 150,000 cards without codes and ends;
// "prepared" adds 2,000 cards ready for a round and ends.
// The page cache is cut to a few pages, so that every transaction spills changed pages
// into the table file as a large run does. Prints "running" when the write to be killed
// has begun, and "committed" once the run's first cards or codes are committed.
#include "common/cardmodel.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"
#include "generation/securitycode.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <utility>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const auto& model = common::CardModel::byNumbers(20);
    data::Database db(QStringLiteral("Trabalho"));
    db.setFolder(QString::fromLocal8Bit(argv[1]));
    data::Table cards(&db, model.cardTableFile());
    QSqlQuery(db.connection(model.cardTableFile())).exec(QStringLiteral("PRAGMA cache_size=10"));
    generation::SeededRandom random(2026);

    bool told = false;
    generation::RunCallbacks callbacks;
    callbacks.progress = [&told](int, int) {
        if (told)
            return;
        told = true;
        std::printf("running\n");
        std::fflush(stdout);
    };
    // A stop asked once and refused: the run commits what it has stored before it asks, so
    // "committed" says the table holds work of the run for good, and the run goes on.
    bool asked = false;
    callbacks.stopRequested = [&asked] { return !std::exchange(asked, true); };
    callbacks.confirmStop = [](int) {
        std::printf("committed\n");
        std::fflush(stdout);
        return false;
    };
    try {
        if (mode == QLatin1String("generate")) {
            generation::CardGenerator(cards, model.numbers, random).run(1, 0, 300000, callbacks);
        } else if (mode == QLatin1String("prepared")) {
            generation::CardGenerator(cards, model.numbers, random).run(1, 0, 2000);
            cards.exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1").arg(cards.sqlName()));
        } else if (mode == QLatin1String("uncoded")) {
            generation::CardGenerator(cards, model.numbers, random).run(1, 0, 150000);
        } else {
            generation::CardGenerator(cards, model.numbers, random).run(1, 0, 20000);
            generation::SecurityCodePass(cards, model.numbers, random).run(callbacks);
        }
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    std::printf("finished\n");
    return 0;
}
