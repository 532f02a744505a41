// The table layer's own cost for one statement: data::Database::exec in a tight loop on a
// small card table kept in the connection's cache, so that what SQLite does is small and
// what the layer adds around it (the connection looked up, the statement prepared and its
// values bound, the questions asked of SQLite before it runs) shows. Three kinds of
// statement: a read of one card by its number outside a transaction, the same read inside
// an open transaction, and an update of one card inside an open transaction (no commit per
// statement, so no drive's sync is timed). Each figure is per statement, the best and the
// middle of the rounds, in elapsed and in processor time, with the machine's load.
//
// Usage: bench_exec [statements per round] [rounds]

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "machineload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kCards = 1'000;
constexpr int kDefaultStatements = 100'000;
constexpr int kDefaultRounds = 5;

struct Figures
{
    std::vector<double> wallNs;
    std::vector<double> processorNs;
};

double best(std::vector<double> v)
{
    return *std::min_element(v.begin(), v.end());
}

double middle(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `statement(i)` for i in 0..count-1, `rounds` times, after one round unmeasured.
Figures measure(int count, int rounds, const std::function<void(int)>& statement)
{
    for (int i = 0; i < count; ++i)
        statement(i);
    Figures f;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpu = std::clock();
        for (int i = 0; i < count; ++i)
            statement(i);
        f.wallNs.push_back(double(clock.nsecsElapsed()) / count);
        f.processorNs.push_back(double(std::clock() - cpu) / CLOCKS_PER_SEC * 1e9 / count);
    }
    return f;
}

void print(const char* what, const Figures& f)
{
    std::printf("%-44s best %6.0f ns, middle %6.0f ns; processor best %6.0f ns, middle %6.0f ns\n", what,
                best(f.wallNs), middle(f.wallNs), best(f.processorNs), middle(f.processorNs));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? qMax(1, args.at(1).toInt()) : kDefaultStatements;
    const int rounds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : kDefaultRounds;

    QTemporaryDir folder;
    const auto& model = common::CardModel::byNumbers(20);
    const QString file = model.cardTableFile();
    data::Database db(QStringLiteral("Bench"));
    db.setFolder(folder.path());
    db.createTable(common::cardtable::definition(model));
    const QString table = data::Database::sqlName(file);
    db.exec(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                 "INSERT INTO %2 (Cartela, Cod_barra) SELECT i, printf('%06d', i) FROM n")
                      .arg(kCards)
                      .arg(table));

    std::printf(
        "data::Database::exec, %d statements a round, %d rounds, on a table of %d cards (load %.1f)\n", count,
        rounds, kCards, bench::loadAverage());
    const QString read = QStringLiteral("SELECT Cod_barra FROM %1 WHERE Cartela=?").arg(table);
    const QString update = QStringLiteral("UPDATE %1 SET PONTOS=? WHERE Cartela=?").arg(table);
    qint64 seen = 0;
    const auto readOne = [&](int i) {
        QSqlQuery q = db.exec(file, read, {i % kCards + 1});
        if (q.next())
            seen += q.value(0).toString().size();
    };
    print("a read, outside a transaction:", measure(count, rounds, readOne));
    db.exec(file, QStringLiteral("BEGIN"));
    print("a read, inside a transaction:", measure(count, rounds, readOne));
    print("an update, inside a transaction:", measure(count, rounds, [&](int i) {
              db.exec(file, update, {i % 90, i % kCards + 1});
          }));
    db.exec(file, QStringLiteral("COMMIT"));
    std::printf("(%lld characters read; load %.1f)\n", seen, bench::loadAverage());
    return 0;
}
