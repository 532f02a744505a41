// Generation of the card banks: 100,000 cards of each model into a fresh card table, and
// for 75x25 also the chance-2 and chance-3 grids of those cards. Beside each run it prints
// the time of writing the same rows with no generation at all (the same statements in
// the same transactions), and the rate of the first and the last 10,000 cards, which
// shows whether the cost of a card grows with the bank.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCards = 100'000;
constexpr int kSlice = 10'000;

struct Timing
{
    double seconds = 0;
    double firstRate = 0; // cards per second of the first 10,000
    double lastRate = 0;  // of the last 10,000
};

Timing generate(data::Table& table, int model, int chance, generation::RandomSource& random)
{
    QElapsedTimer clock;
    qint64 firstSliceEnd = 0, lastSliceStart = 0;
    generation::RunCallbacks callbacks;
    callbacks.progress = [&](int done, int) {
        if (done == kSlice)
            firstSliceEnd = clock.nsecsElapsed();
        else if (done == kCards - kSlice)
            lastSliceStart = clock.nsecsElapsed();
    };
    generation::CardGenerator gen(table, model, random);
    clock.start();
    gen.run(chance, 0, kCards, callbacks);
    const qint64 total = clock.nsecsElapsed();
    return {total / 1e9, kSlice / (firstSliceEnd / 1e9), kSlice / ((total - lastSliceStart) / 1e9)};
}

// Writes the rows of `from` (chance `chance`) into `to` with the generator's statements and
// commit rhythm, and nothing else.
double bareWrite(data::Table& from, data::Table& to, int model, int chance)
{
    const int n = common::CardModel::byNumbers(model).numbers;
    QStringList fields;
    for (int s = 1; s <= n; ++s)
        fields << common::CardModel::slotField(s, chance);
    std::vector<std::vector<int>> rows;
    {
        QSqlQuery q = from.exec(QStringLiteral("SELECT Cartela,%1 FROM %2 ORDER BY Cartela")
                                    .arg(fields.join(QLatin1Char(',')), from.sqlName()));
        while (q.next()) {
            std::vector<int> r(std::size_t(n + 1));
            for (int i = 0; i <= n; ++i)
                r[std::size_t(i)] = q.value(i).toInt();
            rows.push_back(std::move(r));
        }
    }
    QSqlQuery write(to.connection());
    if (chance == 1) {
        QStringList marks(n + 2, QStringLiteral("?"));
        write.prepare(QStringLiteral("INSERT INTO %1 (Cartela,Cod_barra,%2) VALUES (%3)")
                          .arg(to.sqlName(), fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    } else {
        write.prepare(
            QStringLiteral("UPDATE %1 SET %2=? WHERE Cartela=?").arg(to.sqlName(), fields.join("=?,")));
    }
    QElapsedTimer clock, sinceCommit;
    clock.start();
    sinceCommit.start();
    to.beginTransaction();
    for (const auto& r : rows) {
        if (chance == 1) {
            write.bindValue(0, r[0]);
            write.bindValue(1, common::cardtable::codBarra(r[0]));
            for (int s = 0; s < n; ++s)
                write.bindValue(s + 2, r[std::size_t(s + 1)]);
        } else {
            for (int s = 0; s < n; ++s)
                write.bindValue(s, r[std::size_t(s + 1)]);
            write.bindValue(n, r[0]);
        }
        write.exec();
        if (sinceCommit.elapsed() >= 250) {
            to.commit();
            to.beginTransaction();
            sinceCommit.restart();
        }
    }
    write.finish();
    to.commit();
    return clock.nsecsElapsed() / 1e9;
}

void report(const char* what, const Timing& t, double bare)
{
    std::printf(
        "%-22s %8.2f s %9.0f cards/s | bare write %6.2f s (x%.2f) | first 10k %8.0f/s, last 10k %8.0f/s\n",
        what, t.seconds, kCards / t.seconds, bare, t.seconds / bare, t.firstRate, t.lastRate);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Generation of %d cards per model into a fresh card table\n", kCards);
    for (const auto& model : common::CardModel::all()) {
        QTemporaryDir dir, bareDir;
        data::Database db(QStringLiteral("Bench"));
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(model));
        data::Database bareDb(QStringLiteral("BenchBare"));
        bareDb.setFolder(bareDir.path());
        bareDb.createTable(common::cardtable::definition(model));
        data::Table cards(&db, model.cardTableFile());
        data::Table bare(&bareDb, model.cardTableFile());
        generation::SeededRandom random(20240 + model.numbers);

        const Timing c1 = generate(cards, model.numbers, 1, random);
        report(qPrintable(model.displayName + QStringLiteral(" chance 1")), c1,
               bareWrite(cards, bare, model.numbers, 1));
        if (model.numbers == 25) {
            for (int chance = 2; chance <= 3; ++chance) {
                const Timing t = generate(cards, model.numbers, chance, random);
                report(qPrintable(model.displayName + QStringLiteral(" chance %1").arg(chance)), t,
                       bareWrite(cards, bare, model.numbers, chance));
            }
        }
    }
    return 0;
}
