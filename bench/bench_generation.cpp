// Generation of the card banks: 100,000 cards of each model into a fresh card table, then
// the chance-2 and chance-3 grids of those cards. For every run it prints the time of
// the whole run and its parts: reading the bank into the key sets before the first
// card, the first and the last 10,000 cards (timed at the run's progress report, so
// neither holds the final commit) and the final commit, with the draws made per card.
// Beside each run it prints two figures for writing the same rows with no generation at
// all: through Qt SQL with the generator's commit rhythm, and through SQLite's own C
// interface on Qt's handle, one prepared statement in one transaction. Generation aims
// at no more than 1.5 times the native figure. Every figure is the best of several runs,
// each on fresh tables, and the machine's load is printed with them.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#if defined(__unix__)
#include <cstdlib>
#endif
#include <vector>

namespace {

constexpr int kCards = 100'000;
constexpr int kSlice = 10'000;

struct Timing
{
    double seconds = 0;
    double read = 0;        // reading the bank before the first card
    double firstSlice = 0;  // cards 1 to 10,000
    double lastSlice = 0;   // the last 10,000 cards, up to the last progress report
    double finalCommit = 0; // after the last card
    double drawsPerCard = 0;
};

Timing generate(data::Table& table, int model, int chance, generation::RandomSource& random)
{
    QElapsedTimer clock;
    qint64 readEnd = 0, firstSliceEnd = 0, lastSliceStart = 0, lastCard = 0;
    generation::RunCallbacks callbacks;
    callbacks.reading = [&](int read, int total) {
        if (read >= total)
            readEnd = clock.nsecsElapsed();
    };
    callbacks.progress = [&](int done, int) {
        if (done == kSlice)
            firstSliceEnd = clock.nsecsElapsed();
        if (done == kCards - kSlice)
            lastSliceStart = clock.nsecsElapsed();
        if (done == kCards)
            lastCard = clock.nsecsElapsed();
    };
    generation::CardGenerator gen(table, model, random);
    clock.start();
    const generation::RunResult r = gen.run(chance, 0, kCards, callbacks);
    const qint64 total = clock.nsecsElapsed();
    Timing t;
    t.seconds = total / 1e9;
    t.read = readEnd / 1e9;
    t.firstSlice = (firstSliceEnd - readEnd) / 1e9;
    t.lastSlice = (lastCard - lastSliceStart) / 1e9;
    t.finalCommit = (total - lastCard) / 1e9;
    t.drawsPerCard = double(r.draws) / qMax(1, r.done);
    return t;
}

using Rows = std::vector<std::vector<int>>;

Rows rowsOf(data::Table& from, int n, int chance)
{
    QStringList fields;
    for (int s = 1; s <= n; ++s)
        fields << common::CardModel::slotField(s, chance);
    Rows rows;
    QSqlQuery q = from.exec(QStringLiteral("SELECT Cartela,%1 FROM %2 ORDER BY Cartela")
                                .arg(fields.join(QLatin1Char(',')), from.sqlName()));
    while (q.next()) {
        std::vector<int> r(std::size_t(n + 1));
        for (int i = 0; i <= n; ++i)
            r[std::size_t(i)] = q.value(i).toInt();
        rows.push_back(std::move(r));
    }
    return rows;
}

QString writeSql(const data::Table& to, int n, int chance)
{
    QStringList fields;
    for (int s = 1; s <= n; ++s)
        fields << common::CardModel::slotField(s, chance);
    if (chance == 1) {
        QStringList marks(n + 2, QStringLiteral("?"));
        return QStringLiteral("INSERT INTO %1 (Cartela,Cod_barra,%2) VALUES (%3)")
            .arg(to.sqlName(), fields.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    return QStringLiteral("UPDATE %1 SET %2=? WHERE Cartela=?").arg(to.sqlName(), fields.join("=?,"));
}

// The rows through Qt SQL, with the generator's commit rhythm.
double qtWrite(const Rows& rows, data::Table& to, int n, int chance)
{
    QSqlQuery write(to.connection());
    write.prepare(writeSql(to, n, chance));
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

// The rows through SQLite's C interface: one prepared statement in one transaction.
double nativeWrite(const Rows& rows, data::Table& to, int n, int chance)
{
    QElapsedTimer clock;
    clock.start();
    to.beginTransaction();
    {
        data::NativeStatement write(to, writeSql(to, n, chance));
        for (const auto& r : rows) {
            if (chance == 1) {
                write.bind(1, r[0]);
                write.bindText(2, common::cardtable::codBarra(r[0]).toLatin1());
                for (int s = 0; s < n; ++s)
                    write.bind(s + 3, r[std::size_t(s + 1)]);
            } else {
                for (int s = 0; s < n; ++s)
                    write.bind(s + 1, r[std::size_t(s + 1)]);
                write.bind(n + 1, r[0]);
            }
            write.exec();
        }
    }
    to.commit();
    return clock.nsecsElapsed() / 1e9;
}

struct Figures
{
    Timing t;
    double qt = 0;
    double native = 0;
};

// The best of every figure over the repetitions: on a shared machine the smallest time is
// the one least disturbed by other work.
void keepBest(Figures& best, const Figures& f, bool first)
{
    if (first) {
        best = f;
        return;
    }
    auto low = [](double& a, double b) { a = qMin(a, b); };
    low(best.t.seconds, f.t.seconds);
    low(best.t.read, f.t.read);
    low(best.t.firstSlice, f.t.firstSlice);
    low(best.t.lastSlice, f.t.lastSlice);
    low(best.t.finalCommit, f.t.finalCommit);
    low(best.qt, f.qt);
    low(best.native, f.native);
}

void report(const QString& what, const Figures& f)
{
    const Timing& t = f.t;
    std::printf("%-16s %6.2f s (x%.2f native) | read %5.3f s | first 10k %5.3f s | last 10k %5.3f s | "
                "final commit %5.3f s | %6.2f draws/card | Qt SQL %5.2f s | native %5.2f s\n",
                qPrintable(what), t.seconds, t.seconds / f.native, t.read, t.firstSlice, t.lastSlice,
                t.finalCommit, t.drawsPerCard, f.qt, f.native);
    std::fflush(stdout);
}

double loadAverage()
{
    double load[1] = {-1};
#if defined(__unix__)
    getloadavg(load, 1);
#endif
    return load[0];
}

} // namespace

// Usage: bench_generation [repetitions] [model, such as 75x20]
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = qMax(1, argc > 1 ? QByteArray(argv[1]).toInt() : 3);
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::printf("Generation of %d cards per model and chance into a fresh card table, best of %d runs "
                "(machine load %.1f)\n",
                kCards, repetitions, loadAverage());
    for (const auto& model : common::CardModel::all()) {
        if (!only.isEmpty() && model.displayName != only)
            continue;
        Figures best[3];
        for (int rep = 0; rep < repetitions; ++rep) {
            QTemporaryDir dir, qtDir, nativeDir;
            const QString tag = QStringLiteral("%1_%2").arg(model.suffix).arg(rep);
            auto makeTable = [&](const QString& name, const QString& folder) {
                auto* db = new data::Database(name + tag, &app);
                db->setFolder(folder);
                db->createTable(common::cardtable::definition(model));
                return new data::Table(db, model.cardTableFile(), db);
            };
            data::Table& cards = *makeTable(QStringLiteral("Bench"), dir.path());
            data::Table& viaQt = *makeTable(QStringLiteral("BenchQt"), qtDir.path());
            data::Table& viaNative = *makeTable(QStringLiteral("BenchNative"), nativeDir.path());
            generation::SeededRandom random(20240 + model.numbers);
            for (int chance = 1; chance <= 3; ++chance) {
                Figures f;
                f.t = generate(cards, model.numbers, chance, random);
                const Rows rows = rowsOf(cards, model.numbers, chance);
                f.qt = qtWrite(rows, viaQt, model.numbers, chance);
                f.native = nativeWrite(rows, viaNative, model.numbers, chance);
                keepBest(best[chance - 1], f, rep == 0);
            }
            cards.database()->disconnect();
            viaQt.database()->disconnect();
            viaNative.database()->disconnect();
        }
        for (int chance = 1; chance <= 3; ++chance)
            report(model.displayName + QStringLiteral(" chance %1").arg(chance), best[chance - 1]);
    }
    std::printf("machine load %.1f\n", loadAverage());
    return 0;
}
