// The start-up's check of the card bank (data::checkTableFile) on a bank of 999,999 cards
// (or the number given), three grids each with their security codes: the time of the check
// as the program makes it (the file read in order first, then SQLite's quick integrity
// check) and, beside it, SQLite's quick check alone, each on a file the system has not
// cached (its pages dropped from the cache before every run) and on a cached one. Every
// figure is the best of three runs, printed with the machine's load.
//
// The bank is made once in the folder given (by default bench_startcheck_bank beside the
// program) and kept there for the next runs. It must lie on a disk: on a memory file system
// every read is cached, and the program says so.
//
// Usage: bench_startcheck [folder] [cards]

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "filecache.h"
#include "machineload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kDefaultCards = 999'999;
constexpr int kRuns = 3;

void makeBank(const QString& folder, const common::CardModel& model, int cards)
{
    data::Database db(QStringLiteral("Bench"));
    db.setFolder(folder);
    db.createTable(common::cardtable::definition(model));
    QStringList columns = {QStringLiteral("\"Cartela\""), QStringLiteral("\"Codigo_cab\""),
                           QStringLiteral("\"Cod_barra\""), QStringLiteral("\"QRV\""),
                           QStringLiteral("\"PONTOS\"")};
    QStringList values = {QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("printf('%06d', x)"),
                          QStringLiteral("printf('CS/%08X/%d', (x * 2654435761) % 4294967296, x)"),
                          QStringLiteral("0")};
    for (int chance = 1; chance <= 3; ++chance)
        for (int slot = 1; slot <= model.numbers; ++slot) {
            columns << QLatin1Char('"') + common::CardModel::slotField(slot, chance) + QLatin1Char('"');
            values << QStringLiteral("abs(random()) % %1 + 1").arg(model.balls);
        }
    db.exec(model.cardTableFile(),
            QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < %1) "
                           "INSERT INTO %2 (%3) SELECT %4 FROM k")
                .arg(cards)
                .arg(data::Database::sqlName(model.cardTableFile()), columns.join(QLatin1Char(',')),
                     values.join(QLatin1Char(','))));
    db.disconnect();
}

// SQLite's quick check alone, on a read-only connection of its own.
bool quickCheckAlone(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            ok = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

double best(const QString& path, bool cold, const std::function<bool()>& check)
{
    double fastest = -1;
    for (int run = 0; run < kRuns; ++run) {
        if (cold && !bench::dropFromCache(path))
            return -1;
        if (!cold)
            check(); // the file cached by a run before
        QElapsedTimer clock;
        clock.start();
        if (!check()) {
            std::printf("the check failed on %s\n", qPrintable(path));
            return -1;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (fastest < 0 || seconds < fastest)
            fastest = seconds;
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder =
        args.size() > 1
            ? args.at(1)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_startcheck_bank"));
    const int cards = args.size() > 2 ? args.at(2).toInt() : kDefaultCards;
    const common::CardModel& model = common::CardModel::byNumbers(20);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(model.cardTableFile());
    if (!QFileInfo::exists(path)) {
        std::printf("making a bank of %d cards in %s ...\n", cards, qPrintable(path));
        std::fflush(stdout);
        makeBank(folder, model, cards);
    }
    bench::printBankDrive(path);

    const auto asTheProgram = [&] { return data::checkTableFile(path) == data::FileProblem::None; };
    const auto sqliteAlone = [&] { return quickCheckAlone(path); };
    for (const bool cold : {true, false}) {
        const double program = best(path, cold, asTheProgram);
        const double alone = best(path, cold, sqliteAlone);
        if (program < 0 || alone < 0) {
            std::printf("%s: the file's pages cannot be dropped from the cache here\n",
                        cold ? "cold" : "cached");
            continue;
        }
        std::printf(
            "%-7s check as the program makes it %6.2f s   SQLite's quick check alone %6.2f s   (load %.1f)\n",
            cold ? "cold" : "cached", program, alone, bench::loadAverage());
    }
    return 0;
}
