#include "data/nativestatement.h"
#include "draw/conferenceround.h"
#include "drawfixture.h"
#include "sqlitereader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <csignal>

using namespace draw;

namespace {

QStringList sqlRows(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    if (run.exitCode != 0)
        return {QStringLiteral("<erro>")};
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// A round on 100,000 cards, a third of which hold an earlier round's scores, run by
// another process that is killed with SIGKILL between balls and in the middle of them. After each kill every
// file is sound, each ball is in the journal and the round record together or in neither, the recovered
// scores equal a plain count from the recorded balls, and the round goes on from its own row.
class TestConferenceCrash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedRoundsRecover();
};

void TestConferenceCrash::killedRoundsRecover()
{
    drawfixture::Bank bank(20);
    QRandomGenerator rng(2026);
    for (int first = 1; first <= 100000; first += 10000)
        bank.addRandom(first, 10000, 3, rng, 4);
    // An earlier round left its scores on a third of the cards; the new round writes them
    // at its first catch-up, so a kill before that leaves them to the recovery.
    bank.cards().exec("UPDATE cartelas SET PONTOS=19, PONTOS_C2=18, PONTOS_C3=17, Tipo_ganha_maior='Única' "
                      "WHERE Cartela % 3 = 0");
    bank.database().disconnect();

    QList<int> pending;
    for (int b = 1; b <= 75; ++b)
        pending << b;
    std::shuffle(pending.begin(), pending.end(), rng);

    QList<int> recorded;
    for (int round = 0; round < 6 && !pending.isEmpty(); ++round) {
        QProcess worker;
        QStringList balls;
        for (int b : pending)
            balls << QString::number(b);
        worker.start(QStringLiteral(VALT_WORKER), {bank.folder(), QStringLiteral("20"), balls.join(',')});
        QVERIFY(worker.waitForStarted());
        const bool between = round % 2 == 0;
        if (between) {
            // Wait for a few durable balls, then kill right after one.
            int seen = 0;
            while (seen < 3 + round && worker.waitForReadyRead(60000))
                while (worker.canReadLine())
                    if (worker.readLine().startsWith("BALL"))
                        ++seen;
        } else {
            // Wait for the first ball, then kill at a random moment of the following ones.
            while (!worker.canReadLine() && worker.waitForReadyRead(60000)) {
            }
            QTest::qSleep(int(rng.bounded(5, 120)));
        }
        ::kill(pid_t(worker.processId()), SIGKILL);
        worker.waitForFinished();

        for (const QString& f :
             {RoundStore::journalFile(), RoundStore::roundRecordFile(), QStringLiteral("cartelas.db")})
            QCOMPARE(sqlRows(bank.file(f), "PRAGMA integrity_check"), QStringList{"ok"});
        // After the restart's recovery the journal and the round record agree ball for ball,
        // and the card table holds the scores of exactly the recorded balls.
        {
            data::Database db(QStringLiteral("Verifica%1").arg(round));
            db.setFolder(bank.folder());
            RoundStore::recover(db, bank.model());
            db.disconnect();
        }
        // The journal and the round record agree ball for ball.
        const QStringList journal =
            sqlRows(bank.file(RoundStore::journalFile()),
                    "SELECT PEDRA FROM conf_andamento WHERE OPERACAO='I' ORDER BY SEQ");
        QList<int> balls2;
        for (const auto& b : journal)
            balls2 << b.toInt();
        const QStringList row =
            sqlRows(bank.file(RoundStore::roundRecordFile()),
                    "SELECT PEDRAS_CHAM||'|'||NUM_PEDRA_CHAM||'|'||count(*) FROM Conf_Grav");
        // The record's text of the called balls: two digits each, joined by hyphens.
        QStringList called;
        for (int b : balls2)
            called << QString::number(b).rightJustified(2, QLatin1Char('0'));
        QCOMPARE(row,
                 QStringList{called.join(QLatin1Char('-')) + "|" + QString::number(balls2.size()) + "|1"});
        QVERIFY(balls2.size() >= recorded.size());
        QCOMPARE(balls2.mid(0, recorded.size()), recorded);
        recorded = balls2;
        for (int b : recorded)
            pending.removeOne(b);

        {
            data::Database db(QStringLiteral("Pontos%1").arg(round));
            db.setFolder(bank.folder());
            data::Table cards(&db, QStringLiteral("cartelas.db"));
            const auto want = drawfixture::sqlScores(cards, bank.model(), recorded, 3, false);
            int n = 0, wrong = 0;
            {
                data::NativeStatement q(
                    cards,
                    QStringLiteral(
                        "SELECT Cartela, PONTOS, PONTOS_C2, PONTOS_C3 FROM cartelas WHERE Codigo_cab=1"));
                while (q.next()) {
                    ++n;
                    const auto w = want.byCard.value(q.intValue(0));
                    if (q.intValue(1) != w[0] || q.intValue(2) != w[1] || q.intValue(3) != w[2])
                        ++wrong;
                }
            }
            QCOMPARE(n, 100000);
            QCOMPARE(wrong, 0);
            db.disconnect();
        }
    }
    QVERIFY(recorded.size() >= 6);
    // The round goes on from its row: the next ball is scored on top of the recorded ones.
    data::Database db(QStringLiteral("Continua"));
    db.setFolder(bank.folder());
    ConferenceRound round(db, bank.model());
    QVERIFY(round.resume());
    QCOMPARE(round.engine()->calledBalls(), recorded);
    const int next = pending.first();
    QCOMPARE(round.include(next, "Crash"), ConferenceRound::Result::Done);
    round.bringCardTableUpToDate();
    data::Table cards(&db, QStringLiteral("cartelas.db"));
    const auto want = drawfixture::sqlScores(cards, bank.model(), recorded + QList<int>{next}, 3, false);
    QSqlQuery q = cards.exec(
        "SELECT Cartela, PONTOS, PONTOS_C2, PONTOS_C3 FROM cartelas WHERE Codigo_cab=1 AND Cartela % 97 = 0");
    while (q.next()) {
        const auto w = want.byCard.value(q.value(0).toInt());
        QCOMPARE((std::array<int, 3>{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}), w);
    }
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()), "SELECT count(*) FROM Conf_Grav"),
             QStringList{"1"});
}

QTEST_GUILESS_MAIN(TestConferenceCrash)
#include "tst_conferencecrash.moc"
