// Scoring of one called ball by the conference: 100,000 prepared 75x20 cards with three
// chances each, 100,000 75x25 cards with the quina counters on, and 999,999 75x20 and
// 75x25 cards with three chances. Each ball is scored, ranked and made durable (journal
// and round record) before the next one. It prints the time of the first and the last
// balls of a full round, with the round start (reading the prepared cards), the closing
// write of the scores (after the pauses between balls, in which the round reads the card
// table into memory), and the next round's start and first catch-up; beside them the
// same work through SQLite's own C interface (the clearing statement, a read of the same
// columns, one prepared UPDATE of the scores of every card in one transaction) and the
// straightforward way of scoring: one SQL UPDATE per grid, then the top-score query and
// the list of the top cards, on the same bank.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "data/writegathering.h"
#include "draw/conferenceround.h"
#include "machineload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Cards 1..count of the model, all prepared (with their scores at 0, as the preparation
// leaves them), with random numbers in each column's range.
void writeBank(data::Database& db, const common::CardModel& model, int count, int chances)
{
    db.createTable(common::cardtable::definition(model));
    data::Table cards(&db, model.cardTableFile());
    QStringList cols = {"Cartela", "Codigo_cab", "Cod_barra", "PONTOS", "PONTOS_C2", "PONTOS_C3"};
    QStringList values = {"x", "1", "printf('%06d', x)", "0", "0", "0"};
    for (int g = 1; g <= chances; ++g) {
        for (int s = 1; s <= model.numbers; ++s) {
            const auto range = model.columnRange(model.columnOfSlot(s));
            cols << common::CardModel::slotField(s, g);
            values
                << QStringLiteral("%1 + abs(random() %% %2)").arg(range.low).arg(range.high - range.low + 1);
        }
    }
    for (auto& v : values)
        v.replace(QLatin1String("%%"), QLatin1String("%"));
    cards.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<?) "
                              "INSERT INTO %1 (%2) SELECT %3 FROM k")
                   .arg(cards.sqlName(), cols.join(','), values.join(',')),
               {count});
}

struct Times
{
    std::vector<double> ms;
    double mean() const
    {
        double s = 0;
        for (double v : ms)
            s += v;
        return ms.empty() ? 0 : s / ms.size();
    }
};

QString firstLast(const Times& t, int n = 5)
{
    QStringList first, last;
    for (int i = 0; i < n && i < int(t.ms.size()); ++i)
        first << QString::number(t.ms[i], 'f', 1);
    for (int i = std::max(0, int(t.ms.size()) - n); i < int(t.ms.size()); ++i)
        last << QString::number(t.ms[i], 'f', 1);
    return QStringLiteral("first %1 | last %2 | mean %3 ms")
        .arg(first.join(' '), last.join(' '), QString::number(t.mean(), 'f', 1));
}

// The operator's pause after a ball: the event loop runs with nothing else to do, and the
// round reads the card table into memory meanwhile. A real pause lasts seconds; the bench
// gives each ball kPauseMs.
constexpr int kPauseMs = 20;

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The figures of a round through the program: its start, every ball, its closing write.
struct RoundFigures
{
    Times balls;
    double start = 0;
    double close = 0;
    // The ball after whose pause the round had the whole card table in memory (0: not by
    // the last one).
    int readByBall = 0;
};

RoundFigures engineRound(data::Database& db, const common::CardModel& model,
                         const draw::RoundSettings& settings, const QList<int>& balls)
{
    RoundFigures f;
    draw::ConferenceRound round(db, model);
    QElapsedTimer clock;
    clock.start();
    round.start(settings, true);
    f.start = clock.elapsed() / 1000.0;
    for (int b : balls) {
        clock.restart();
        round.include(b, QStringLiteral("Bench"));
        // The ranking the window shows: the top list is ready in the engine.
        volatile auto n = round.engine()->ranking().topCards.size();
        (void)n;
        if (!round.engine()->ranking().quinaCards.empty())
            round.answerQuina(true);
        f.balls.ms.push_back(clock.nsecsElapsed() / 1e6);
        pause(kPauseMs);
        if (f.readByBall == 0 && round.cardPagesRead())
            f.readByBall = int(f.balls.ms.size());
    }
    clock.restart();
    round.bringCardTableUpToDate();
    f.close = clock.elapsed() / 1000.0;
    return f;
}

// One UPDATE per grid with the column's fields, then the top score and the top list.
Times straightforwardRound(data::Table& cards, const common::CardModel& model, int level,
                           const QList<int>& balls)
{
    cards.exec(QStringLiteral("UPDATE %1 SET PONTOS=0, PONTOS_C2=0, PONTOS_C3=0").arg(cards.sqlName()));
    Times t;
    QElapsedTimer clock;
    for (int b : balls) {
        clock.start();
        const QList<int> slots_ = draw::columnSlots(model, b);
        for (int g = 1; g <= level; ++g) {
            QStringList terms;
            QVariantList params;
            for (int s : slots_) {
                terms << common::CardModel::slotField(s, g) + QStringLiteral("=?");
                params << b;
            }
            const QString score = g == 1 ? QStringLiteral("PONTOS") : QStringLiteral("PONTOS_C%1").arg(g);
            cards.exec(QStringLiteral("UPDATE %1 SET %2=%2+1 WHERE (%3) AND Codigo_cab>0")
                           .arg(cards.sqlName(), score, terms.join(QStringLiteral(" or "))),
                       params);
        }
        QSqlQuery q =
            cards.exec(QStringLiteral("SELECT max(PONTOS), max(PONTOS_C2), max(PONTOS_C3) FROM %1 WHERE "
                                      "Codigo_cab>0")
                           .arg(cards.sqlName()));
        q.next();
        const int top = std::max({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
        q.finish();
        QSqlQuery list =
            cards.exec(QStringLiteral("SELECT Cartela, Identifica, Validado FROM %1 WHERE (PONTOS=? OR "
                                      "PONTOS_C2=? OR PONTOS_C3=?) AND Codigo_cab=1")
                           .arg(cards.sqlName()),
                       {top, top, top});
        int rows = 0;
        while (list.next())
            ++rows;
        t.ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return t;
}

// The round start and the closing write done natively on the same bank: the clearing
// UPDATE of the prepared cards, the read of the columns the round scores, and the scores
// of every prepared card written back by card number.
struct NativeFigures
{
    double clear = 0;
    double read = 0;
    double write = 0;
};

NativeFigures nativeFigures(data::Table& cards, const common::CardModel& model, int level)
{
    NativeFigures f;
    QElapsedTimer clock;
    QString clear = QStringLiteral("\"PONTOS\"=0,\"PONTOS_C2\"=0,\"PONTOS_C3\"=0,\"Tipo_ganha_maior\"='',"
                                   "\"Tipo_ganha_menor\"=''");
    if (model.numbers == 25)
        for (const char* col :
             {"C1", "C2", "C3", "C4", "C5", "L1", "L2", "L3", "L4", "L5", "CRZ1", "CRZ2", "TQ", "UV"})
            clear += QStringLiteral(",\"%1\"=NULL").arg(QLatin1String(col));
    clock.start();
    cards.beginTransaction();
    data::NativeStatement(
        cards, QStringLiteral("UPDATE %1 SET %2 WHERE \"Codigo_cab\"=1").arg(cards.sqlName(), clear))
        .exec();
    cards.commit();
    f.clear = clock.nsecsElapsed() / 1e9;

    QStringList columns = {"Cartela", "Validado", "Valid_tipo"};
    for (int g = 1; g <= level; ++g)
        for (int s = 1; s <= model.numbers; ++s)
            columns << common::CardModel::slotField(s, g);
    std::vector<int> numbers;
    clock.restart();
    {
        data::NativeStatement q(
            cards, QStringLiteral("SELECT %1 FROM %2 WHERE \"Codigo_cab\"=1 ORDER BY \"Cartela\"")
                       .arg(columns.join(','), cards.sqlName()));
        long long sum = 0;
        while (q.next()) {
            numbers.push_back(q.intValue(0));
            sum += q.textValue(1).size() + q.textValue(2).size();
            for (int i = 3; i < columns.size(); ++i)
                sum += q.intValue(i);
        }
        volatile long long keep = sum;
        (void)keep;
    }
    f.read = clock.nsecsElapsed() / 1e9;

    clock.restart();
    cards.beginTransaction();
    {
        data::NativeStatement write(
            cards, QStringLiteral("UPDATE %1 SET \"PONTOS\"=?,\"PONTOS_C2\"=?,\"PONTOS_C3\"=?,"
                                  "\"Tipo_ganha_maior\"=?,\"Tipo_ganha_menor\"=? WHERE \"Cartela\"=?")
                       .arg(cards.sqlName()));
        const QByteArray mark("Chance 1");
        for (int cartela : numbers) {
            write.bind(1, 20);
            write.bind(2, 19);
            write.bind(3, 18);
            write.bindText(4, mark);
            write.bindText(5, QByteArray());
            write.bind(6, cartela);
            write.exec();
        }
    }
    cards.commit();
    f.write = clock.nsecsElapsed() / 1e9;
    return f;
}

void runCase(const char* title, int modelNumbers, int count, int chances, const draw::RoundSettings& settings,
             int straightforwardBalls)
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("Bench%1").arg(count + modelNumbers));
    db.setFolder(dir.path());
    const auto& model = common::CardModel::byNumbers(modelNumbers);
    QElapsedTimer clock;
    clock.start();
    writeBank(db, model, count, chances);
    std::printf("\n%s: %d cards written in %.1f s\n", title, count, clock.elapsed() / 1000.0);
    QList<int> balls;
    for (int b = 1; b <= model.balls; ++b)
        balls << b;
    std::shuffle(balls.begin(), balls.end(), *QRandomGenerator::global());
    const RoundFigures engine = engineRound(db, model, settings, balls);
    std::printf("  conference   : start %.2f s, every ball durable: %s, card table caught up at "
                "close in %.2f s\n",
                engine.start, qPrintable(firstLast(engine.balls)), engine.close);
    std::printf("  card table read into memory in the pauses between balls (%d ms each): %s\n", kPauseMs,
                engine.readByBall > 0 ? qPrintable(QStringLiteral("by ball %1").arg(engine.readByBall))
                                      : "not by the last ball");
    data::Table cards(&db, model.cardTableFile());
    NativeFigures native;
    {
        // The native reference writes through SQLite's own file layer, on a connection of
        // its own; the program's comes back for what follows.
        db.closeFile(model.cardTableFile());
        const data::OwnFileLayer own;
        native = nativeFigures(cards, model, settings.level);
        db.closeFile(model.cardTableFile());
    }
    std::printf(
        "  native       : start %.2f s (clear %.2f s + read %.2f s), closing write %.2f s (machine load "
        "%.1f)\n",
        native.clear + native.read, native.clear, native.read, native.write, bench::loadAverage());
    {
        // The next round's start, on a bank whose every card holds the scores of a round:
        // the cards are read once, and their earlier scores are left to the round's first
        // catch-up, which rewrites every card with the round's own.
        draw::ConferenceRound next(db, model);
        clock.restart();
        next.start(settings, true);
        const double nextStart = clock.elapsed() / 1000.0;
        // The operator's pauses before the round's first ball.
        for (int i = 0; i < 1000 && !next.cardPagesRead(); ++i)
            pause(kPauseMs);
        clock.restart();
        next.bringCardTableUpToDate();
        const double catchUp = clock.elapsed() / 1000.0;
        // The native start clears the earlier scores, which the round leaves to its first
        // catch-up: the two are set side by side whole.
        std::printf("  next round   : start plus first catch-up %.2f s (start on cards that all hold scores "
                    "%.2f s + catch-up of every card %.2f s) | native clear plus read %.2f s\n",
                    nextStart + catchUp, nextStart, catchUp, native.clear + native.read);
        next.reset();
    }
    {
        draw::ConferenceEngine memory(draw::RoundStore::loadPreparedCards(cards, model), settings, true);
        Times t;
        for (int b : balls) {
            clock.restart();
            memory.include(b);
            t.ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("  of which scoring and ranking in memory: %s\n", qPrintable(firstLast(t)));
    }
    if (straightforwardBalls > 0) {
        const QList<int> some = balls.mid(0, straightforwardBalls);
        const Times plain = straightforwardRound(cards, model, settings.level, some);
        std::printf("  one UPDATE per grid + queries (%d balls): %s\n", int(some.size()),
                    qPrintable(firstLast(plain)));
    }
    std::fflush(stdout);
    cards.close();
    db.disconnect();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --quick leaves out the 999,999-card banks; --case=N runs only case N (1..4) and
    // --no-plain leaves out the straightforward way (for profiling).
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const bool plain = !args.contains(QStringLiteral("--no-plain"));
    int only = 0;
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--case=")))
            only = a.mid(7).toInt();
    std::printf("Conference: time per called ball (scoring, ranking, journal and round record on disk)\n");
    if (only == 0 || only == 1)
        runCase("75x20, 3 chances, level 3", 20, 100'000, 3, {3, false, false}, plain ? 75 : 0);
    if (only == 0 || only == 2)
        runCase("75x25, quina on", 25, 100'000, 1, {1, false, true}, plain ? 75 : 0);
    if ((!quick && only == 0) || only == 3)
        runCase("75x20, 3 chances, level 3", 20, 999'999, 3, {3, false, false}, plain ? 10 : 0);
    if ((!quick && only == 0) || only == 4)
        runCase("75x25, 3 chances, level 3", 25, 999'999, 3, {3, false, false}, plain ? 10 : 0);
    return 0;
}
