// Generation of the card banks: 100,000 cards (or the number given) of each model into a
// fresh card table, then the chance-2 and chance-3 grids of those cards, then the security
// codes of every card. For every run it prints the time of the whole run and its parts:
// reading the bank into the key sets before the first card, the first and the last 10,000
// cards (timed at the run's progress report, so neither holds the final commit) and the
// final commit, with the draws made per card. Beside each run it prints two figures for
// writing the same rows with no generation at all: through Qt SQL with the generator's
// commit rhythm, and through SQLite's own C interface on Qt's handle, one prepared
// statement in one transaction. Generation aims at no more than 1.5 times the native
// figure. The code pass is printed beside a set-based native update of the same codes into
// the same rows (the codes in a temporary table, one UPDATE ... FROM over every card, the
// code column's indexes taken out and built again before the commit as the pass does), and
// beside the I/O floor of rewriting the table once: its file's bytes copied to a new file
// and made durable. Every figure is the best of several runs, each on fresh tables, and
// the machine's load is printed with them.

#include "bankchecks.h"
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "data/writegathering.h"
#include "generation/cardgenerator.h"
#include "generation/gridrules.h"
#include "generation/randomsource.h"
#include "generation/securitycode.h"
#include "machineload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDefaultCards = 100'000;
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

Timing generate(data::Table& table, int model, int chance, int cards, generation::RandomSource& random)
{
    QElapsedTimer clock;
    qint64 readEnd = 0, firstSliceEnd = 0, lastSliceStart = 0, lastCard = 0;
    generation::RunCallbacks callbacks;
    callbacks.reading = [&](int read, int total) {
        if (read >= total)
            readEnd = clock.nsecsElapsed();
    };
    // Progress comes once per write statement: the slices end at the first report past
    // their card.
    callbacks.progress = [&](int done, int) {
        if (firstSliceEnd == 0 && done >= kSlice)
            firstSliceEnd = clock.nsecsElapsed();
        if (lastSliceStart == 0 && done >= cards - kSlice)
            lastSliceStart = clock.nsecsElapsed();
        if (done == cards)
            lastCard = clock.nsecsElapsed();
    };
    generation::CardGenerator gen(table, model, random);
    clock.start();
    const generation::RunResult r = gen.run(chance, 0, cards, callbacks);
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

// The security-code pass over every card of the bank, as the window runs it.
struct CodeTiming
{
    double seconds = 0;
    double firstRun = 0;   // up to the first progress report: reading the bank and the first
    int firstRunCards = 0; // statement's cards
    double setBased = 0;   // the same codes put into the same rows natively, in one statement
    double floor = 0;      // one rewrite of the table's file
};

double codePass(data::Table& cards, int model, double& firstRun, int& firstRunCards)
{
    generation::SecureRandom secure;
    generation::SecurityCodePass pass(cards, model, secure);
    QElapsedTimer clock;
    qint64 first = 0;
    generation::RunCallbacks callbacks;
    // The pass reports once per statement, a run of cards at a time.
    callbacks.progress = [&](int done, int) {
        if (first == 0) {
            first = clock.nsecsElapsed();
            firstRunCards = done;
        }
    };
    clock.start();
    pass.run(callbacks);
    firstRun = first / 1e9;
    return clock.nsecsElapsed() / 1e9;
}

using Codes = std::vector<std::pair<int, QByteArray>>;

Codes codesOf(data::Table& from)
{
    Codes codes;
    QSqlQuery q =
        from.exec(QStringLiteral("SELECT Cartela,QRV FROM %1 ORDER BY Cartela").arg(from.sqlName()));
    while (q.next())
        codes.emplace_back(q.value(0).toInt(), q.value(1).toString().toLatin1());
    return codes;
}

// `codes` put into the same cards of `to` the set-based way, in one transaction: loaded
// into a temporary table by one prepared INSERT, then one UPDATE ... FROM over every card,
// the code column's indexes taken out first and built again before the commit, as the code
// pass does.
double setBasedCodeUpdate(const Codes& codes, data::Table& to)
{
    QElapsedTimer clock;
    clock.start();
    data::LargeCache cache(to);
    to.beginTransaction();
    data::ColumnIndexes indexes(to, QStringLiteral("QRV"));
    indexes.drop();
    data::NativeStatement(to,
                          QStringLiteral("CREATE TEMP TABLE codigos (Cartela INTEGER PRIMARY KEY, QRV TEXT)"))
        .exec();
    {
        data::NativeStatement put(to, QStringLiteral("INSERT INTO temp.codigos VALUES (?, ?)"));
        for (const auto& [cartela, code] : codes) {
            put.bind(1, cartela);
            put.bindText(2, code);
            put.exec();
        }
    }
    data::NativeStatement(
        to, QStringLiteral("UPDATE %1 SET QRV=c.QRV FROM temp.codigos c WHERE c.Cartela=%1.Cartela")
                .arg(to.sqlName()))
        .exec();
    indexes.restore();
    to.commit();
    const double seconds = clock.nsecsElapsed() / 1e9;
    data::NativeStatement(to, QStringLiteral("DROP TABLE temp.codigos")).exec();
    return seconds;
}

// The I/O floor of rewriting a table once: its file's bytes read and written to a new
// file, made durable.
double rewriteFloor(const QString& file)
{
    QElapsedTimer clock;
    clock.start();
    QFile in(file);
    QFile out(file + QStringLiteral(".copia"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return -1;
    for (QByteArray chunk; !(chunk = in.read(4 << 20)).isEmpty();)
        out.write(chunk);
    out.flush();
    ::fsync(out.handle());
    const double seconds = clock.nsecsElapsed() / 1e9;
    out.close();
    out.remove();
    return seconds;
}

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

void keepBest(CodeTiming& best, const CodeTiming& c, bool first)
{
    if (first) {
        best = c;
        return;
    }
    best.seconds = qMin(best.seconds, c.seconds);
    if (c.firstRun < best.firstRun) {
        best.firstRun = c.firstRun;
        best.firstRunCards = c.firstRunCards;
    }
    best.setBased = qMin(best.setBased, c.setBased);
    best.floor = qMin(best.floor, c.floor);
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

void report(const QString& what, const CodeTiming& c)
{
    std::printf("%-16s %6.2f s (x%.2f set-based native) | read and first %d cards %5.3f s | set-based native "
                "update %5.2f s | one rewrite of the table (I/O floor) %5.2f s\n",
                qPrintable(what), c.seconds, c.seconds / c.setBased, c.firstRunCards, c.firstRun, c.setBased,
                c.floor);
    std::fflush(stdout);
}

// The bank checks of the generation tests, on the bank just made: the numbering, every
// grid of every chance within its slots and unique under the model's rules, and a unique
// code of the right form on every card. Prints each and returns the number that failed.
int checkBank(data::Table& cards, const common::CardModel& model, int cardCount)
{
    namespace checks = fixture::bankchecks;
    const QString file = cards.filePath();
    const QString table = cards.sqlName();
    const auto& rules = generation::GridRules::forModel(model.numbers);
    int failures = 0;
    QElapsedTimer clock;
    clock.start();
    auto expect = [&](const QString& what, qint64 found, qint64 wanted) {
        const bool ok = found == wanted;
        failures += ok ? 0 : 1;
        std::printf("  check %-44s %10lld (want %lld) %s\n", qPrintable(what), found, wanted,
                    ok ? "ok" : "FAILED");
        std::fflush(stdout);
    };
    std::printf("Bank checks on %s (%d cards, 3 chances, codes):\n", qPrintable(model.displayName),
                cardCount);
    expect(QStringLiteral("cards numbered 1 to N, Cod_barra"),
           checks::numberedWithoutGaps(file, table) ? 1 : 0, 1);
    for (int chance = 1; chance <= 3; ++chance) {
        const QString c = QStringLiteral("chance %1: ").arg(chance);
        expect(c + QStringLiteral("grids missing, off range or order"),
               checks::badGrids(file, model, table, chance, cardCount), 0);
        expect(c + QStringLiteral("shared first blocks"),
               checks::sharedBlocks(file, table, rules.firstBlock.first, rules.firstBlock.last, chance), 0);
        if (!rules.secondBlock.isEmpty())
            expect(c + QStringLiteral("shared second blocks"),
                   checks::sharedBlocks(file, table, rules.secondBlock.first, rules.secondBlock.last, chance),
                   0);
        const checks::SlotCheck fit = checks::gridsOffTheSlotTable(file, model, table, chance);
        expect(c + QStringLiteral("grids read for the slot table"), fit.grids, cardCount);
        expect(c + QStringLiteral("grids off the slot table ") + fit.first, fit.misfits, 0);
    }
    expect(QStringLiteral("equal grids, chances 1 and 2"), checks::equalGrids(file, model, table, 1, 2), 0);
    expect(QStringLiteral("equal grids, chances 1 and 3"), checks::equalGrids(file, model, table, 1, 3), 0);
    expect(QStringLiteral("equal grids, chances 2 and 3"), checks::equalGrids(file, model, table, 2, 3), 0);
    expect(QStringLiteral("cards with a code"), checks::codedCards(file, table), cardCount);
    expect(QStringLiteral("distinct codes"), checks::distinctCodes(file, table), cardCount);
    expect(QStringLiteral("codes not of the form"), checks::malformedCodes(file, table), 0);
    expect(QStringLiteral("codes not ending as their card"), checks::codesWithWrongEnd(file, table), 0);
    int read = 0;
    const QStringList off = checks::codesOffTheirPieces(file, model, table, &read);
    expect(QStringLiteral("codes read for their pieces"), read, cardCount);
    expect(QStringLiteral("codes off their pieces ") + off.value(0), off.size(), 0);
    std::printf("  checks took %.1f s\n", clock.elapsed() / 1000.0);
    return failures;
}

} // namespace

// Usage: bench_generation [repetitions] [model, such as 75x20] [cards] [--check]
// --check runs the bank checks on the bank of the last repetition of each model.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    const int repetitions = qMax(1, args.size() > 0 ? args[0].toInt() : 3);
    const QString only = args.size() > 1 ? args[1] : QString();
    const int cardCount =
        qBound(1, args.size() > 2 ? args[2].toInt() : kDefaultCards, common::cardtable::kMaxCardNumber);
    int failures = 0;
    std::printf("Generation of %d cards per model and chance into a fresh card table, best of %d runs "
                "(machine load %.1f)\n",
                cardCount, repetitions, bench::loadAverage());
    for (const auto& model : common::CardModel::all()) {
        if (!only.isEmpty() && model.displayName != only)
            continue;
        Figures best[3];
        CodeTiming bestCodes;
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
            {
                // The native reference writes through SQLite's own file layer.
                const data::OwnFileLayer own;
                viaNative.connection();
            }
            generation::SeededRandom random(20240 + model.numbers);
            for (int chance = 1; chance <= 3; ++chance) {
                Figures f;
                f.t = generate(cards, model.numbers, chance, cardCount, random);
                const Rows rows = rowsOf(cards, model.numbers, chance);
                // Qt SQL is the slow reference: left out for banks past the default size.
                f.qt = cardCount <= kDefaultCards ? qtWrite(rows, viaQt, model.numbers, chance) : 0;
                f.native = nativeWrite(rows, viaNative, model.numbers, chance);
                keepBest(best[chance - 1], f, rep == 0);
            }
            CodeTiming codes;
            codes.seconds = codePass(cards, model.numbers, codes.firstRun, codes.firstRunCards);
            const Codes made = codesOf(cards);
            codes.setBased = setBasedCodeUpdate(made, viaNative);
            codes.floor = rewriteFloor(viaNative.filePath());
            keepBest(bestCodes, codes, rep == 0);
            if (check && rep == repetitions - 1)
                failures += checkBank(cards, model, cardCount);
            cards.database()->disconnect();
            viaQt.database()->disconnect();
            viaNative.database()->disconnect();
        }
        for (int chance = 1; chance <= 3; ++chance)
            report(model.displayName + QStringLiteral(" chance %1").arg(chance), best[chance - 1]);
        report(model.displayName + QStringLiteral(" codes"), bestCodes);
    }
    std::printf("machine load %.1f\n", bench::loadAverage());
    if (check)
        std::printf("bank checks: %s\n", failures == 0 ? "all passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
