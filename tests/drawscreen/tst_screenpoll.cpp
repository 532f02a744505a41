/*
 * Drives a drawscreen::ScreenPoll with draw files, one after another, and checks the PollResult
 * that each poll returns: which balls are lit in which state, which ball is enlarged, when the
 * winners panel is raised, the statistics caption, items and counts, and the board size. fileOf
 * turns a short step text into a DrawFileContent and writes it with drawfile::drawFileBytes, so
 * the bytes have the same form the draw-file writer produces. litBalls lists the ball numbers that
 * hold a given state. One ScreenPoll lives through all the steps of a row, because what it reports
 * (a new enlarged ball, a raised panel) depends on the files it has already seen. An empty,
 * garbage, truncated or damaged file must leave the result as the last good file left it.
 */
#include "draw/drawfile/drawfile.h"
#include "drawscreen/screenpoll.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace drawscreen;

namespace {

// A draw file from a short text: "Ins 07 12 45 ; W 000007=Ana/Rio ; S 000011 ; M 60 x 10"
// (action and balls; winners; cards one ball short; model).
QByteArray fileOf(const QString& step)
{
    // Every content starts as the 75-ball model, and an "M" part can replace it below; the total
    // of 60 or 75 is worked out from whichever model is left.
    drawfile::DrawFileContent c;
    c.modelo = QStringLiteral("75 x 20");
    // Part 0 holds the action and the balls, and each later part after a ';' is one tagged
    // section. For example, "Ins 07 12 ; S 000011" splits into "Ins 07 12 " and " S 000011".
    const QStringList parts = step.split(QLatin1Char(';'));
    QStringList head = parts.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An empty step leaves the action empty instead of calling takeFirst on an empty list. Balls
    // keep the text as typed, so "07" stays zero-padded in the file.
    c.acao = head.isEmpty() ? QString() : head.takeFirst();
    c.balls = head;
    // One-short cards get six leading spaces, which is the form the expected items carry in the
    // rows below.
    for (int i = 1; i < parts.size(); ++i) {
        // trimmed removes the space after the ';' so the tag test can match, and mid(2) drops the
        // tag and its space: " W 000007=Ana/Rio" becomes "000007=Ana/Rio".
        const QString part = parts[i].trimmed();
        const QString rest = part.mid(2);
        // Section 0 is the card before '=', and section 1, with no end given, takes everything
        // after the first '=': "000007=Ana/Rio" becomes the pair ("000007", "Ana/Rio").
        if (part.startsWith(QLatin1String("W ")))
            for (const QString& w : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                c.winners.append({w.section(QLatin1Char('='), 0, 0), w.section(QLatin1Char('='), 1)});
        else if (part.startsWith(QLatin1String("S ")))
            for (const QString& s : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                c.oneShort << QStringLiteral("      ") + s;
        else if (part.startsWith(QLatin1String("M ")))
            c.modelo = rest;
    }
    // Only the exact model "60 x 10" gives 60 balls; any other model text counts as 75.
    c.totalBalls = c.modelo == QLatin1String("60 x 10") ? 60 : 75;
    // The called count is the number of balls in the step, so "Ins 07 12 45" writes 3 called and
    // leaves the screen to show 72 remaining.
    c.called = int(c.balls.size());
    return drawfile::drawFileBytes(c);
}

// Scans ball numbers 1 to 75 whatever the model, in ascending order, and prints them without
// leading zeros ("07" becomes "7"). The result is an empty string when no ball holds the state.
QString litBalls(const PollResult& r, quint8 state)
{
    QStringList out;
    for (int b = 1; b <= 75; ++b)
        if (r.balls[b] == state)
            out << QString::number(b);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestScreenPoll : public QObject
{
    Q_OBJECT
private slots:
    // Each row feeds its steps in order to one ScreenPoll. lime, yellow, caption, items, counts
    // and total describe the last result only; enlarged has one entry per step, and raises counts
    // raised panels over all the steps.
    void successivePolls_data();
    void successivePolls();
    void goldenFilesReadInMemberOrder();
    void folderPollMatchesTheNameWithoutCase();
    void clearingGreysTheBoardAndKeepsTheLastEnlarged();
};

void TestScreenPoll::successivePolls_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("lime");
    QTest::addColumn<QString>("yellow");
    QTest::addColumn<QStringList>("enlarged"); // one entry per step, "-" when none
    QTest::addColumn<int>("raises");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("counts"); // called/remaining
    QTest::addColumn<int>("total");

    const QString ins3 = QStringLiteral("Ins 07 12 45");
    // The last ball of the file is yellow and enlarged, and the earlier ones are lime. With no
    // winners, the caption is the one-short caption and the item list is empty.
    QTest::newRow("three balls") << QStringList{ins3} << "7 12"
                                 << "45" << QStringList{"45"} << 0 << "Por uma pedra" << QStringList{}
                                 << "3/72" << 75;
    // The same bytes polled again enlarge nothing, so the second step records "-".
    QTest::newRow("same file again") << QStringList{ins3, ins3} << "7 12"
                                     << "45" << QStringList{"45", "-"} << 0 << "Por uma pedra"
                                     << QStringList{} << "3/72" << 75;
    // Taking back 45 makes 12 the yellow ball, but a removal enlarges nothing, and the counts fall
    // to 2/73.
    QTest::newRow("removed") << QStringList{ins3, "Exc 07 12"} << "7"
                             << "12" << QStringList{"45", "-"} << 0 << "Por uma pedra" << QStringList{}
                             << "2/73" << 75;
    // A ball taken back and drawn again counts as new, so 45 is enlarged a second time.
    QTest::newRow("removed ball included again")
        << QStringList{ins3, "Exc 07 12", "Ins 07 12 45"} << "7 12"
        << "45" << QStringList{"45", "-", "45"} << 0 << "Por uma pedra" << QStringList{} << "3/72" << 75;
    // In one step 45 leaves and 54 arrives as the last ball; 54 is the ball enlarged.
    QTest::newRow("removed and another included in one step")
        << QStringList{ins3, "Ins 07 12 54"} << "7 12"
        << "54" << QStringList{"45", "54"} << 0 << "Por uma pedra" << QStringList{} << "3/72" << 75;
    // Cards one ball short appear as items under the one-short caption, and the item count is
    // their number.
    QTest::newRow("one short") << QStringList{"Ins 07 12 ; S 000011 000020"} << "7"
                               << "12" << QStringList{"12"} << 0 << "Por uma pedra"
                               << QStringList{"      000011", "      000020"} << "2/73" << 75;
    // The panel rises on the step where winner 000011 first appears and not on the identical third
    // step. The caption switches to the winners' caption, listing the winning card.
    QTest::newRow("one winner raised once")
        << QStringList{"Ins 07 12 ; S 000011", "Ins 07 12 45 ; W 000011=Ana/Rio",
                       "Ins 07 12 45 ; W 000011=Ana/Rio"}
        << "7 12"
        << "45" << QStringList{"12", "45", "-"} << 1 << "Ganhadoras" << QStringList{"      000011"} << "3/72"
        << 75;
    // After winnersPanelClosed, the same winners in the next file do not raise the panel again.
    QTest::newRow("panel closed stays closed")
        << QStringList{"Ins 07 12 45 ; W 000011=Ana/Rio", "close", "Ins 07 12 45 ; W 000011=Ana/Rio"}
        << "7 12"
        << "45" << QStringList{"45", "-", "-"} << 1 << "Ganhadoras" << QStringList{"      000011"} << "3/72"
        << 75;
    // A winner not seen before raises the panel again even after it was closed, giving 2 raises in
    // all.
    QTest::newRow("second winner raises again")
        << QStringList{"Ins 07 12 45 ; W 000011=Ana/Rio", "close",
                       "Ins 07 12 45 60 ; W 000011=Ana/Rio 000020=Bia"}
        << "7 12 45"
        << "60" << QStringList{"45", "-", "60"} << 2 << "Ganhadoras"
        << QStringList{"      000011", "      000020"} << "4/71" << 75;
    // Once the winner is gone, the caption goes back to the one-short list. Raises still count
    // only the first step.
    QTest::newRow("winner taken back lists the one-short cards")
        << QStringList{"Ins 07 12 45 ; W 000011=Ana/Rio", "Exc 07 12 ; S 000011"} << "7"
        << "12" << QStringList{"45", "-"} << 1 << "Por uma pedra" << QStringList{"      000011"} << "2/73"
        << 75;
    // This row and the next three give a file that cannot be taken. The expected result is exactly
    // that of the first step, so a refused poll repeats the last good board rather than returning
    // an empty one.
    QTest::newRow("truncated file") << QStringList{ins3, "truncated:Exc 07 12"} << "7 12"
                                    << "45" << QStringList{"45", "-"} << 0 << "Por uma pedra" << QStringList{}
                                    << "3/72" << 75;
    QTest::newRow("empty file") << QStringList{ins3, "empty"} << "7 12"
                                << "45" << QStringList{"45", "-"} << 0 << "Por uma pedra" << QStringList{}
                                << "3/72" << 75;
    QTest::newRow("garbage file") << QStringList{ins3, "garbage"} << "7 12"
                                  << "45" << QStringList{"45", "-"} << 0 << "Por uma pedra" << QStringList{}
                                  << "3/72" << 75;
    QTest::newRow("object missing") << QStringList{ins3, "nowinners"} << "7 12"
                                    << "45" << QStringList{"45", "-"} << 0 << "Por uma pedra" << QStringList{}
                                    << "3/72" << 75;
    // A value of another type than text where the screen reads one: the whole file is refused
    // and the board stays as the last good file left it (no grey board, no second panel).
    const QString won = QStringLiteral("Ins 07 12 45 ; W 000011=Ana/Rio");
    // Each damage swaps one text value in an otherwise valid file that would add ball 60 and a
    // second winner. The expected state is the state after the first file, with one raise only.
    for (const char* damage : {"list for a ball", "null for a ball", "number for a ball", "object for a ball",
                               "list for a winner", "null for the count", "list for the action"})
        QTest::newRow(damage) << QStringList{won, QStringLiteral("damaged:") + QLatin1String(damage)}
                              << "7 12"
                              << "45" << QStringList{"45", "-"} << 1 << "Ganhadoras"
                              << QStringList{"      000011"} << "3/72" << 75;
    // A 60-ball model reports a total of 60, and remaining is worked out from it: 60 - 2 = 58.
    QTest::newRow("sixty balls") << QStringList{"Ins 07 60 ; M 60 x 10"} << "7"
                                 << "60" << QStringList{"60"} << 0 << "Por uma pedra" << QStringList{}
                                 << "2/58" << 60;
    // The model follows each file, so the board becomes 60 balls. The enlarged ball is reported as
    // the file writes it ("07"), unlike litBalls, which gives "7".
    QTest::newRow("model followed when it changes")
        << QStringList{ins3, "Ins 07 ; M 60 x 10"} << ""
        << "7" << QStringList{"45", "07"} << 0 << "Por uma pedra" << QStringList{} << "1/59" << 60;
    // Ball 70 lies beyond a 60-ball board: it is neither lit nor enlarged, yet the file's own
    // count of 2 called still stands.
    QTest::newRow("ball beyond the board ignored")
        << QStringList{"Ins 07 70 ; M 60 x 10"} << "7"
        << "" << QStringList{"-"} << 0 << "Por uma pedra" << QStringList{} << "2/58" << 60;
}

void TestScreenPoll::successivePolls()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, lime);
    QFETCH(QString, yellow);
    QFETCH(QStringList, enlarged);
    QFETCH(int, raises);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QFETCH(QString, counts);
    QFETCH(int, total);

    // One ScreenPoll for the whole row, because its answers depend on the earlier steps.
    ScreenPoll screen;
    PollResult r;
    QStringList seen;
    int raised = 0;
    for (const QString& step : steps) {
        // A "close" step stands for the operator closing the winners panel. It records "-" so that
        // seen keeps one entry per step.
        if (step == QLatin1String("close")) {
            screen.winnersPanelClosed();
            seen << QStringLiteral("-");
            continue;
        }
        QByteArray bytes;
        if (step == QLatin1String("empty"))
            bytes = "";
        else if (step == QLatin1String("garbage"))
            bytes = "\x01\x02 not a draw file }{";
        else if (step == QLatin1String("nowinners"))
            bytes = fileOf(QStringLiteral("Exc 07")).replace("CartelasGanhadoras", "Outra");
        else if (step.startsWith(QLatin1String("damaged:"))) {
            // The next file as the main program would write it, one value then damaged.
            bytes = fileOf(QStringLiteral("Ins 07 12 45 60 ; W 000011=Ana/Rio 000020=Bia"));
            // mid(8) removes the "damaged:" prefix; the rest names the edit to apply.
            const QString damage = step.mid(8);
            const QHash<QString, QPair<QByteArray, QByteArray>> edits = {
                {"list for a ball", {"\"N2\":\"12\"", "\"N2\":[\"12\"]"}},
                {"null for a ball", {"\"N2\":\"12\"", "\"N2\":null"}},
                {"number for a ball", {"\"N2\":\"12\"", "\"N2\":12"}},
                {"object for a ball", {"\"N2\":\"12\"", "\"N2\":{}"}},
                {"list for a winner", {"\"000020\":\"Bia\"", "\"000020\":[]"}},
                {"null for the count", {"\"totalCham\":\"4\"", "\"totalCham\":null"}},
                {"list for the action", {"\"Acao\":\"Ins\"", "\"Acao\":[\"Ins\"]"}}};
            // The check makes sure the file really holds the value to be damaged. Without it, a
            // change in the writer's output would turn the row into a test of an undamaged file.
            const auto edit = edits.value(damage);
            QVERIFY2(bytes.contains(edit.first), qPrintable(damage));
            bytes.replace(edit.first, edit.second);
        } else if (step.startsWith(QLatin1String("truncated:"))) {
            // mid(10) removes the "truncated:" prefix, and cutting the bytes to half their size
            // leaves JSON that cannot be parsed.
            bytes = fileOf(step.mid(10));
            bytes.truncate(bytes.size() / 2);
        } else
            bytes = fileOf(step);
        // r is replaced at each poll, so only the last result reaches the comparisons below; seen
        // and raised keep the history.
        r = screen.poll(bytes);
        seen << r.enlarge.value_or(QStringLiteral("-"));
        raised += r.raiseWinners ? 1 : 0;
    }
    QCOMPARE(litBalls(r, PollResult::Lime), lime);
    QCOMPARE(litBalls(r, PollResult::Yellow), yellow);
    QCOMPARE(seen, enlarged);
    QCOMPARE(raised, raises);
    QCOMPARE(r.statistics.caption, caption);
    QCOMPARE(r.statistics.items, items);
    // The count shown is the number of listed items, written as text.
    QCOMPARE(r.statistics.count, QString::number(items.size()));
    // called and remaining are text fields, joined here as "called/remaining".
    QCOMPARE(r.statistics.called + QLatin1Char('/') + r.statistics.remaining, counts);
    QCOMPARE(r.totalBalls, total);
}

void TestScreenPoll::goldenFilesReadInMemberOrder()
{
    // VALT_GOLDEN_DIR is a path fixed at build time, pointing at the stored sample draw files.
    QFile f(QStringLiteral(VALT_GOLDEN_DIR "/drawfile_winner.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    ScreenPoll screen;
    const PollResult r = screen.poll(f.readAll());
    QVERIFY(r.read);
    QCOMPARE(r.totalBalls, 60);
    QCOMPARE(r.statistics.called, QStringLiteral("11"));
    QCOMPARE(r.statistics.remaining, QStringLiteral("49"));
    // The last member is the last ball, though "N10" and "N11" sort before "N2".
    QCOMPARE(litBalls(r, PollResult::Yellow), QStringLiteral("50"));
    // The enlarged ball is also the last member of the file, not the one with the highest key.
    QCOMPARE(r.enlarge.value_or(QString()), QStringLiteral("50"));
    QCOMPARE(r.winners.size(), 1);
    QCOMPARE(r.winners[0].first, QStringLiteral("000007"));
    QCOMPARE(r.winners[0].second, QStringLiteral("José Ávila/Rio/Sul"));
    QVERIFY(r.raiseWinners);

    const QDir golden(QStringLiteral(VALT_GOLDEN_DIR));
    // Every stored sample must be readable by a fresh ScreenPoll, so any new golden file is
    // checked without changes to this test.
    for (const QString& name : golden.entryList({QStringLiteral("drawfile_*.json")})) {
        QFile g(golden.filePath(name));
        QVERIFY(g.open(QIODevice::ReadOnly));
        ScreenPoll other;
        QVERIFY2(other.poll(g.readAll()).read, qPrintable(name));
    }

    // The escapes sample is read by the file reader, written back by drawFileBytes and polled. The
    // winners must come through equal, so escaped characters are handled alike on both sides.
    QFile e(golden.filePath(QStringLiteral("drawfile_escapes.json")));
    QVERIFY(e.open(QIODevice::ReadOnly));
    const auto content = drawfile::readDrawFile(e.readAll());
    QVERIFY(content);
    ScreenPoll escapes;
    const PollResult er = escapes.poll(drawfile::drawFileBytes(*content));
    QCOMPARE(er.winners, content->winners);
}

void TestScreenPoll::folderPollMatchesTheNameWithoutCase()
{
    QTemporaryDir dir;
    ScreenPoll screen;
    // In an empty folder, read is false and the screen keeps what it had.
    QVERIFY(!screen.pollFolder(dir.path()).read); // no file: nothing changes
    // The file is named with mixed case and an upper-case extension, yet the folder poll must
    // still find it.
    QFile f(dir.filePath(QStringLiteral("Sorteadas.JSON")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fileOf(QStringLiteral("Ins 33")));
    f.close();
    const PollResult r = screen.pollFolder(dir.path());
    QVERIFY(r.read);
    QCOMPARE(litBalls(r, PollResult::Yellow), QStringLiteral("33"));
}

void TestScreenPoll::clearingGreysTheBoardAndKeepsTheLastEnlarged()
{
    ScreenPoll screen;
    QVERIFY(screen.poll(fileOf(QStringLiteral("Ins 07 12 45 ; W 000011=Ana"))).raiseWinners);
    // clear turns all 75 balls grey, sets called to "0", empties the items and asks for the
    // winners panel to be hidden.
    const PollResult cleared = screen.clear();
    QVERIFY(cleared.hideWinners);
    QCOMPARE(litBalls(cleared, PollResult::Grey).split(QLatin1Char(' ')).size(), 75);
    QCOMPARE(cleared.statistics.called, QStringLiteral("0"));
    QVERIFY(cleared.statistics.items.isEmpty());
    // The first ball of the next round equal to the last one is not enlarged again, a
    // new winner is announced again.
    const PollResult next = screen.poll(fileOf(QStringLiteral("Ins 45 ; W 000020=Bia")));
    // Ball 45 was the last one enlarged before clearing, so the clearing does not reset that
    // memory.
    QVERIFY(!next.enlarge);
    QVERIFY(next.raiseWinners);
}

QTEST_GUILESS_MAIN(TestScreenPoll)
#include "tst_screenpoll.moc"
