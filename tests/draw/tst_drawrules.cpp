/*
 * Qt Test cases for the operator-side draw rules. They cover the JSON draw file read by the
 * external screen and its writer's behaviour on unreachable paths, symbolic links and a full disk.
 * They also cover globe and lucky-spin randomness, activation of the client computer's shared
 * folder, result exports, and score statistics. Many checks compare bytes with golden files from
 * VALT_GOLDEN_DIR. Some also run python3, iconv or sqlite as outside readers, so the output is
 * shown to be readable by other tools and not only by this program's own reader. Tests that
 * replace the process-wide random source or put StepTimer in manual mode rely on cleanup, run
 * after each test, to restore both.
 */
#include "data/table.h"
#include "draw/conferenceengine.h"
#include "draw/drawfile/drawfile.h"
#include "draw/drawfilewriter.h"
#include "draw/drawrandom.h"
#include "draw/globe.h"
#include "draw/luckydraw.h"
#include "draw/resultexport.h"
#include "draw/roundstore.h"
#include "draw/screenactivation.h"
#include "draw/steptimer.h"
#include "drawfixture.h"
#include "processfilesizelimit.h"
#include "report/outsidetools.h"
#include "sqlitereader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace draw;

namespace {

// qFatal stops the whole run rather than failing one row, because no golden comparison can be made
// without the file.
QByteArray golden(const QString& name)
{
    QFile f(QDir(QStringLiteral(VALT_GOLDEN_DIR)).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("golden file %s missing", qPrintable(name));
    return f.readAll();
}

// Runs python3 with a script over a file; its standard output.
QString python(const QString& script, const QString& file)
{
    // Waits up to 30 seconds. On a nonzero exit the text starting with "ERROR " and the script's
    // standard error is returned. A comparison against the expected output then fails and shows
    // why.
    QProcess p;
    p.start(outside::python3(), {QStringLiteral("-c"), script, file});
    p.waitForFinished(30000);
    if (p.exitCode() != 0)
        return QStringLiteral("ERROR ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Returns the path so an outside tool can be pointed at the bytes just written.
QString writeTemp(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Parses with json.tool, then lists every object's member names in order.
const char* kJsonOrder = R"(
import json, subprocess, sys
subprocess.run([sys.executable, '-m', 'json.tool', sys.argv[1]], check=True, stdout=subprocess.DEVNULL)
raw = open(sys.argv[1], 'rb').read()
assert raw[:1] == b'{', 'first byte'
assert raw.endswith(b'}\r\n'), 'end'
assert all(l.endswith(b'\r') for l in raw.split(b'\n')[:-1]), 'CR LF'
order = []
json.loads(raw.decode('utf-8'), object_pairs_hook=lambda p: order.append(','.join(k for k, _ in p)) or dict(p))
print('|'.join(order))
)";

// The values are bound as parameters, and the table name comes from the fixture, so the update
// touches only the card numbered cartela.
void setNames(drawfixture::Bank& bank, int cartela, const QString& name, const QString& city)
{
    bank.cards().exec(
        QStringLiteral("UPDATE %1 SET Identifica=?, Cidade=? WHERE Cartela=?").arg(bank.cards().sqlName()),
        {name, city, cartela});
}

} // namespace

class TestDrawRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void drawFileBytes_data();
    void drawFileBytes();
    void drawFileOfTheConference_data();
    void drawFileOfTheConference();
    void drawFileReadsBack();
    void drawFileWrittenWholeAndFailureReportedOnce();
    void drawFileOnAFullDisk();
    void drawFileReplacesALinkInItsPlace_data();
    void drawFileReplacesALinkInItsPlace();
    void globeDrawsEveryBallOnce_data();
    void globeDrawsEveryBallOnce();
    void globeTakesBack();
    void stepTimerManual();
    void luckySpin();
    void luckyLookUpAndResults();
    void folderRefusals_data();
    void folderRefusals();
    void activationFillsShare();
    void activationNamesFailures();
    void activationWordsOfEachAccess_data();
    void activationWordsOfEachAccess();
    void activationWritesNothingThroughALink();
    void exports_data();
    void exports();
    void exportsReadOutside();
    void statisticsEqualSql();
};

// Qt Test calls this after every test function. Without it, a fixed random source or manual
// StepTimer mode would leak into the tests that follow.
void TestDrawRules::cleanup()
{
    setRandomSource({});
    StepTimer::setManual(false);
}

// Each row names the golden file its bytes must equal. acao is passed through as given ("Ins", or
// "Exc" for the removal row), and web rows add a current ball and organiser name.
void TestDrawRules::drawFileBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("called");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("balls");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("org");
    QTest::addColumn<bool>("web");
    const QStringList three = {"07", "12", "45"};
    QTest::newRow("no ball") << "drawfile_no_ball.json" << 0 << 75 << "75 x 20" << QStringList() << "Ins"
                             << "" << false;
    QTest::newRow("07 12 45") << "drawfile_three_balls.json" << 3 << 75 << "75 x 20" << three << "Ins"
                              << "" << false;
    QTest::newRow("12 removed") << "drawfile_removed.json" << 2 << 75 << "75 x 20" << QStringList{"07", "45"}
                                << "Exc"
                                << "" << false;
    QTest::newRow("60 balls, 12 called")
        << "drawfile_sixty_twelve.json" << 12 << 60 << "60 x 10"
        << QStringList{"03", "05", "08", "11", "14", "17", "20", "23", "26", "29", "32", "35"} << "Ins"
        << "" << false;
    QTest::newRow("web Pedra") << "drawfile_web.json" << 3 << 75 << "75 x 20" << three << "Ins"
                               << QString::fromUtf8("Paróquia") << true;
    // The organiser name carries an accent, a quote, a slash, a backslash, a tab, the control byte
    // 0x01 and CR LF, so every JSON escape path ends up in the golden file.
    QTest::newRow("accent, slash, control")
        << "drawfile_escapes.json" << 1 << 75 << "75 x 20" << QStringList{"07"} << "Ins"
        << QString::fromUtf8("João \"Z\" A/B C\\D\tE\x01"
                             "F\r\n")
        << false;
    QTest::newRow("eleven balls") << "drawfile_eleven.json" << 11 << 75 << "75 x 20"
                                  << QStringList{"75", "01", "02", "03", "04", "05",
                                                 "06", "07", "08", "09", "10"}
                                  << "Ins"
                                  << "" << false;
}

void TestDrawRules::drawFileBytes()
{
    QFETCH(QString, file);
    QFETCH(int, called);
    QFETCH(int, total);
    QFETCH(QString, model);
    QFETCH(QStringList, balls);
    QFETCH(QString, acao);
    QFETCH(QString, org);
    QFETCH(bool, web);
    drawfile::DrawFileContent c;
    // Only web rows get a round number, a prize and the current ball, which is the last ball in
    // the list. The other rows keep "0" and an empty prize.
    c.numRod = web ? "4" : "0";
    c.premio = web ? "Moto 0km" : "";
    c.called = called;
    c.totalBalls = total;
    c.modelo = model;
    c.nomeOrg = org;
    c.acao = acao;
    if (web)
        c.pedra = balls.last();
    c.balls = balls;
    const QByteArray bytes = drawfile::drawFileBytes(c);
    QCOMPARE(bytes, golden(file));
    QTemporaryDir dir;
    // The script rejects the file unless json.tool parses it, it starts with '{', and every line
    // ends in CR LF up to the final "}\r\n". The hook fires as each object closes, so inner
    // objects are listed before the outer one. That is why the order begins with an inner object's
    // keys and ends with the top-level ones.
    const QString order = python(kJsonOrder, writeTemp(dir, file, bytes));
    QVERIFY2(order.startsWith("numRod,premio,totalCham,restamCham,modeloBingo|NomeOrg|Acao"),
             qPrintable(order));
    QVERIFY2(
        order.endsWith("informarDadosRodada,NomeOrgEvento,AcaoExecutar,PedrasSorteadas,CartelasGanhadoras,"
                       "CartelasPorUmaP"),
        qPrintable(order));
}

void TestDrawRules::drawFileOfTheConference_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("model");
    QTest::addColumn<QList<int>>("balls");
    // model is the count of numbers per card. These nine balls give card 7 nine of its ten numbers
    // and card 9 eight, so card 7 is one short.
    QTest::newRow("one short") << "drawfile_one_short.json" << 10
                               << QList<int>{1, 2, 13, 14, 25, 26, 37, 38, 49};
    // Adding 60 and 50 completes card 7, so it becomes the winner. Card 9 stays at eight because
    // it holds 51 and 52 instead.
    QTest::newRow("winner") << "drawfile_winner.json" << 10
                            << QList<int>{60, 1, 2, 13, 14, 25, 26, 37, 38, 49, 50};
    // The 25-number model is treated as quina. Balls 1 to 5 complete the first five numbers of
    // card 31.
    QTest::newRow("quina") << "drawfile_quina.json" << 25 << QList<int>{1, 2, 3, 4, 5};
}

void TestDrawRules::drawFileOfTheConference()
{
    QFETCH(QString, file);
    QFETCH(int, model);
    QFETCH(QList<int>, balls);
    drawfixture::Bank bank(model);
    const bool quina = model == 25;
    if (quina) {
        bank.add(drawfixture::card(31, {{1,  2,  3,  4,  5,  16, 17, 18, 19, 20, 31, 32, 33,
                                         34, 35, 46, 47, 48, 49, 50, 61, 62, 63, 64, 65}}));
        setNames(bank, 31, "Ana", "Lua");
    } else {
        bank.add(drawfixture::card(7, {{1, 2, 13, 14, 25, 26, 37, 38, 49, 50}}));
        bank.add(drawfixture::card(9, {{1, 2, 13, 14, 25, 26, 37, 38, 51, 52}}));
        setNames(bank, 7, QString::fromUtf8("José Ávila"), "Rio/Sul");
    }
    // The third option is true only for the quina model. include must accept every ball before the
    // draw file is built from the engine's state.
    ConferenceEngine engine(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, quina},
                            false);
    for (int b : balls)
        QVERIFY(engine.include(b));
    DrawFileFacts facts;
    facts.numRod = "0";
    facts.acao = "Ins";
    facts.quinaChecked = quina;
    // The highest quina count is copied from the engine's ranking into the facts that
    // conferenceDrawFile uses.
    facts.maiorQuina = engine.ranking().highestQuina;
    const auto content = conferenceDrawFile(&engine, bank.cards(), bank.model(), facts);
    QCOMPARE(drawfile::drawFileBytes(content), golden(file));
}

void TestDrawRules::drawFileReadsBack()
{
    // Reads back files this program wrote. The winner file holds 11 balls ending in "50", as in
    // the conference row, and each winner's name is joined to the city by '/'.
    const auto c = drawfile::readDrawFile(golden("drawfile_winner.json"));
    QVERIFY(c);
    QCOMPARE(c->called, 11);
    QCOMPARE(c->totalBalls, 60);
    QCOMPARE(c->balls.size(), 11);
    QCOMPARE(c->balls.last(), QString("50"));
    QCOMPARE(c->winners.value(0).second, QString::fromUtf8("José Ávila/Rio/Sul"));
    const auto web = drawfile::readDrawFile(golden("drawfile_web.json"));
    QCOMPARE(web->pedra.value_or(""), QString("45"));
    QCOMPARE(web->nomeOrg, QString::fromUtf8("Paróquia"));
    const auto escaped = drawfile::readDrawFile(golden("drawfile_escapes.json"));
    QCOMPARE(escaped->nomeOrg, QString::fromUtf8("João \"Z\" A/B C\\D\tE\x01"
                                                 "F\r\n"));
    QString error;
    // Cutting the file to 200 bytes makes it invalid JSON. The reader must return nothing and fill
    // the error text.
    QVERIFY(!drawfile::readDrawFile(golden("drawfile_winner.json").left(200), &error));
    QVERIFY(!error.isEmpty());
}

void TestDrawRules::drawFileWrittenWholeAndFailureReportedOnce()
{
    QTemporaryDir dir;
    // write returns a message only when there is something to tell. An empty result means it was
    // written or the failure was already reported.
    DrawFileWriter writer;
    const QString good = dir.filePath("sorteadas.json");
    const QString bad = dir.filePath("semPasta/sorteadas.json");
    QVERIFY(!writer.write("{}\r\n", {good}));
    // The content goes through a temporary file, and only the finished draw file may be left in
    // the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"sorteadas.json"}); // no temporary left
    const auto first = writer.write("{1}\r\n", {good, bad});
    QVERIFY(first);
    QVERIFY(first->text.contains("semPasta"));
    // The unreachable target keeps failing, but the message is not repeated. The reachable target
    // is still written each time.
    QVERIFY(!writer.write("{2}\r\n", {good, bad})); // silent while it keeps failing
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("{2}\r\n")); // the reachable place still follows every ball
    QVERIFY(!writer.write("{3}\r\n", {good}));
    // After a write with no failure, the next failure is reported again.
    QVERIFY(writer.write("{4}\r\n", {bad})); // reported again after a good write
}

void TestDrawRules::drawFileReplacesALinkInItsPlace_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file outside the share") << true;
    QTest::newRow("link to no file yet") << false;
}

// The client computer puts a link in the shared folder in the draw file's place, pointing
// outside the share: a ball writes the share's own file and leaves the linked one alone.
void TestDrawRules::drawFileReplacesALinkInItsPlace()
{
    QFETCH(bool, targetExists);
    QTemporaryDir share, outside;
    const QString victim = outside.filePath("config.ini");
    const QByteArray before = "[segredo]\r\nvalor=1\r\n";
    if (targetExists) {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    const QString path = share.filePath("sorteadas.json");
    // The draw file's place is taken by a symbolic link to a file outside the share, which either
    // exists or is still absent.
    QVERIFY(QFile::link(victim, path));
    DrawFileWriter writer;
    QVERIFY(!writer.write("{\"pedras\":[\"07\"]}\r\n", {path}));
    if (targetExists) {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    } else {
        QVERIFY(!QFileInfo::exists(victim));
    }
    // The writer replaces the link itself with a regular file, so the share's folder ends up
    // holding only the real draw file.
    QVERIFY(!QFileInfo(path).isSymLink());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("{\"pedras\":[\"07\"]}\r\n"));
    QCOMPARE(QDir(share.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sorteadas.json"});
}

// The disk of the external screen's folder fills up at a ball: the operator is told in
// Portuguese which file and what to look at; the screen keeps reading the former file
// whole (never a cut one), and with space freed the next ball writes it again.
void TestDrawRules::drawFileOnAFullDisk()
{
    QTemporaryDir dir;
    DrawFileWriter writer;
    const QString path = dir.filePath("sorteadas.json");
    const QByteArray before = "{\"pedras\":[\"07\"]}\r\n";
    QVERIFY(!writer.write(before, {path}));
    const QByteArray larger = "{\"pedras\":[\"07\",\"08\"],\"x\":\"" + QByteArray(8192, 'x') + "\"}\r\n";
    std::optional<platform::messages::Message> told;
    {
        // Lowers the process's file-size limit to 4096 bytes inside this block only. The next
        // write is over 8 KB and so cannot complete.
        testsupport::ProcessFileSizeLimit full(4096);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        told = writer.write(larger, {path});
    }
    QVERIFY(told);
    // The message names the file in native separators and mentions free space. It must not contain
    // the word "large".
    QVERIFY2(told->text.contains(
                 QStringLiteral("Não foi possível gravar o arquivo %1").arg(QDir::toNativeSeparators(path))),
             qPrintable(told->text));
    QVERIFY2(told->text.contains(QStringLiteral("espaço livre")), qPrintable(told->text));
    QVERIFY2(!told->text.contains(QLatin1String("large")), qPrintable(told->text));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sorteadas.json"});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The failed write leaves the earlier content whole, and no temporary file remains beside it.
    QCOMPARE(f.readAll(), before);
    f.close();
    // With the limit gone, the same larger content writes completely.
    QVERIFY(!writer.write(larger, {path}));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), larger);
}

void TestDrawRules::globeDrawsEveryBallOnce_data()
{
    QTest::addColumn<int>("total");
    QTest::newRow("75 balls") << 75;
    QTest::newRow("60 balls") << 60;
}

void TestDrawRules::globeDrawsEveryBallOnce()
{
    QFETCH(int, total);
    // A source that often gives 0 and balls already out.
    quint32 seed = 12345;
    // A linear congruential source mapped into [low, high] inclusive. It often gives ball numbers
    // already drawn, so the globe must skip or retry them and still return each ball once.
    setRandomSource([&seed](int low, int high) {
        seed = seed * 1103515245u + 12345u;
        return low + int((seed >> 8) % quint32(high - low + 1));
    });
    Globe globe(total);
    globe.refill();
    QSet<int> seen;
    for (int i = 0; i < total; ++i) {
        const int b = globe.draw();
        QVERIFY(b >= 1 && b <= total);
        QVERIFY(!seen.contains(b));
        seen.insert(b);
    }
    QVERIFY(globe.allDrawn());
    // Once every ball is out, draw returns 0.
    QCOMPARE(globe.draw(), 0);
}

void TestDrawRules::globeTakesBack()
{
    // The source always answers 7, so the first draw is 7.
    setRandomSource([](int, int) { return 7; });
    Globe globe(75);
    globe.refill();
    QCOMPARE(globe.draw(), 7);
    // 8 was never drawn, so it cannot be taken back. Taking back 7 returns the globe to no balls
    // drawn, and 7 comes out again.
    QVERIFY(!globe.takeBack(8));
    QVERIFY(globe.takeBack(7));
    QCOMPARE(globe.drawnCount(), 0);
    QCOMPARE(globe.draw(), 7);
}

void TestDrawRules::stepTimerManual()
{
    // In manual mode the timer never ticks by itself. fire() emits timeout only while the interval
    // is above zero.
    StepTimer::setManual(true);
    StepTimer t;
    int ticks = 0;
    connect(&t, &StepTimer::timeout, [&] { ++ticks; });
    t.fire();
    QCOMPARE(ticks, 0); // at rest
    t.setInterval(200);
    // The wait of 300 ms is longer than the 200 ms interval, which proves no real timer is
    // running.
    QTest::qWait(300);
    QCOMPARE(ticks, 0); // manual: nothing by itself
    t.fire();
    QCOMPARE(ticks, 1);
    t.setInterval(0);
    t.fire();
    QCOMPARE(ticks, 1);
}

void TestDrawRules::luckySpin()
{
    // The source always returns the lowest value, so with one prepared card the number looked up
    // is always 1.
    setRandomSource([](int low, int) { return low; });
    LuckySpin spin;
    spin.start(1);
    // The first look-up comes on the 35th tick.
    for (int i = 1; i < 35; ++i)
        QVERIFY(!spin.tick().lookUp);
    const auto t = spin.tick();
    QVERIFY(t.lookUp);
    QCOMPARE(t.number, 1);              // one prepared card: always card 1
    // The comment's case: paid cards only, and an unpaid hit. settle returns false, the spin goes
    // on, and the tick limit becomes 10.
    QVERIFY(!spin.settle(false, true)); // paid-only: an unpaid hit goes on
    QCOMPARE(spin.limit(), 10);
    for (int i = 1; i < 10; ++i)
        QVERIFY(!spin.tick().lookUp);
    QVERIFY(spin.tick().lookUp);
    // Once settled, the spin stops.
    QVERIFY(spin.settle(false, false));
    QVERIFY(!spin.spinning());
}

void TestDrawRules::luckyLookUpAndResults()
{
    drawfixture::Bank bank(20);
    QRandomGenerator rng(5);
    // Card 42 is paid ("Sim") and prepared, and it has a lote. Card 43 is paid but not prepared.
    // Card 44 keeps the fixture's defaults. Only card 42 counts as paid and prepared.
    auto paid = drawfixture::card(42, {drawfixture::randomGrid(bank.model(), rng)}, "Sim", "Unc");
    paid.lote = "L7/3";
    bank.add(paid);
    auto unprepared = drawfixture::card(43, {drawfixture::randomGrid(bank.model(), rng)}, "Sim", "Unc");
    unprepared.prepared = false;
    bank.add(unprepared);
    bank.add(drawfixture::card(44, {drawfixture::randomGrid(bank.model(), rng)}));
    setNames(bank, 42, QString::fromUtf8("Zé da Silva"), "X");
    QCOMPARE(paidPreparedCards(bank.cards()), 1);
    const LuckyCard c42 = lookUpLuckyCard(bank.cards(), 42);
    QVERIFY(c42.paid());
    QCOMPARE(c42.lote, QString("L7/3"));
    QVERIFY(!lookUpLuckyCard(bank.cards(), 43).found); // not prepared: counts as unpaid
    QVERIFY(!lookUpLuckyCard(bank.cards(), 44).paid());
    // Card numbers are zero-padded to six digits.
    QCOMPARE(luckyNumberText(42), QString("000042"));

    QTemporaryDir dir;
    const QDate day(2026, 12, 13);
    LuckyCard unpaid = c42;
    unpaid.validado.clear();
    // Each result goes into ResultadoGiroSorte.txt as an INI entry. The section is the day written
    // as dd/MM/yy. The key carries the card number, lote, name and "Pago", and the value is Sim or
    // Não.
    QVERIFY(!recordLuckyResult(dir.path(), day, 42, unpaid).unconfirmed());
    QVERIFY(!recordLuckyResult(dir.path(), day, 44, lookUpLuckyCard(bank.cards(), 44)).unconfirmed());
    // The same card again: one line, the later result.
    QVERIFY(!recordLuckyResult(dir.path(), day, 42, c42).unconfirmed());
    const QString file = dir.filePath("ResultadoGiroSorte.txt");
    // Python reads the file as cp1252. An accented name or "Não" written in another encoding would
    // not come back as expected.
    const QString read = python(R"(
import configparser, sys
c = configparser.ConfigParser(delimiters=('=',), interpolation=None)
c.optionxform = str
c.read(sys.argv[1], encoding='cp1252')
for s in c.sections():
    for k, v in c.items(s):
        print(s + '|' + k + '|' + v)
)",
                                file);
    QCOMPARE(read.split('\n'),
             QStringList({QString::fromUtf8("13/12/26|CARTELA: 000042 LOTE: L7/3  Zé da Silva  Pago|Sim"),
                          QString::fromUtf8("13/12/26|CARTELA: 000044 LOTE:     Pago|Não")}));
}

void TestDrawRules::folderRefusals_data()
{
    // Refused: blank text, a drive letter in either case (with or without a backslash), and a path
    // starting with two backslashes. A plain folder name is accepted.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "PastaDoSorteio" << false;
    QTest::newRow("empty") << "  " << true;
    QTest::newRow("drive upper") << "C:\\Sorteio" << true;
    QTest::newRow("drive lower") << "c:Sorteio" << true;
    QTest::newRow("two backslashes") << "\\\\micro\\Sorteio" << true;
}

void TestDrawRules::folderRefusals()
{
    QFETCH(QString, folder);
    QFETCH(bool, refused);
    QCOMPARE(bool(folderTextRefusal(folder)), refused);
}

namespace {

// Seven picture sets, big and _P, with set 1 unnumbered. It also writes Public/img_tmp.ini and the
// screen program under both names, with and without .exe, so either kind of share access finds its
// program. Every file holds "new" to tell it from the "old" files placed in the share.
void fillProgramFolder(const QString& program)
{
    QDir(program).mkpath("mod/IMG_BOLAS");
    QDir(program).mkpath("Public");
    for (const QString& suffix : {QString(), QStringLiteral("_P")})
        for (int set = 1; set <= 7; ++set) {
            QFile f(QDir(program).filePath(QStringLiteral("mod/IMG_BOLAS/Bola_telacheia%1%2.jpg")
                                               .arg(set == 1 ? QString() : QString::number(set), suffix)));
            f.open(QIODevice::WriteOnly);
            f.write("new");
        }
    for (const char* name : {"Public/img_tmp.ini", "Miravonte", "Miravonte.exe"}) {
        QFile f(QDir(program).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("new");
    }
}

// Returns an empty array when the file cannot be opened.
QByteArray content(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

void TestDrawRules::activationFillsShare()
{
    QTemporaryDir program, share;
    fillProgramFolder(program.path());
    // Half-filled: some folders and an older picture and program are there already, spelt otherwise.
    QDir(share.path()).mkpath("IMG_BOLAS");
    QDir(share.path()).mkpath("public");
    QFile old(share.filePath("IMG_BOLAS/Bola_telacheia3.jpg"));
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    QFile oldProgram(QDir(share.path()).filePath(screenProgramName()));
    oldProgram.open(QIODevice::WriteOnly);
    oldProgram.write("old");
    oldProgram.close();

    // An empty list means no failures. Existing pictures are kept, while the screen program is
    // always replaced.
    QCOMPARE(prepareShare(program.path(), share.path()), QStringList());
    QCOMPARE(content(share.filePath("IMG_BOLAS/Bola_telacheia3.jpg")), QByteArray("old")); // pictures stay
    QCOMPARE(content(share.filePath("IMG_BOLAS/Bola_telacheia7_P.jpg")), QByteArray("new"));
    QCOMPARE(content(QDir(share.path()).filePath(screenProgramName())), QByteArray("new")); // replaced
    QCOMPARE(content(share.filePath("public/img_tmp.ini")), QByteArray("new"));
    // The activation creates the three picture folders under the existing lowercase public folder.
    for (const char* folder : {"public/imagem_maior", "public/imagem_menor", "public/Imagem_por_num"})
        QVERIFY2(QFileInfo(share.filePath(folder)).isDir(), folder);
    // Files go into the folder that already exists, whatever its case, instead of a second folder
    // spelt as in the program folder.
    QVERIFY(!QFileInfo(share.filePath("Img_bolas")).exists()); // one folder, whatever its spelling
    QVERIFY(!QFileInfo(share.filePath("Public")).exists());
    // Again: nothing fails, nothing doubles.
    QCOMPARE(prepareShare(program.path(), share.path()), QStringList());
}

void TestDrawRules::activationNamesFailures()
{
    QTemporaryDir program, share;
    fillProgramFolder(program.path());
    QFile::remove(program.filePath("mod/IMG_BOLAS/Bola_telacheia5.jpg"));
    QFile::remove(QDir(program.path()).filePath(screenProgramName()));
    // Failures are listed as paths: the missing picture first, then the program. A share that does
    // not exist yields a single failure.
    const QStringList failures = prepareShare(program.path(), share.path());
    QCOMPARE(failures.size(), 2);
    QVERIFY(failures[0].endsWith("Bola_telacheia5.jpg"));
    QVERIFY(failures[1].endsWith(screenProgramName()));
    QVERIFY(activationFailureText(share.path(), failures).contains("Bola_telacheia5.jpg"));
    QCOMPARE(prepareShare(program.path(), share.filePath("naoExiste")).size(), 1);
}

void TestDrawRules::activationWordsOfEachAccess_data()
{
    QTest::addColumn<int>("access");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("failureAdvice");
    QTest::addColumn<QString>("instructionFolder");
    // Network-name access builds a \\computer\folder path and uses the .exe name. Mounted access
    // looks under /mnt/computer/folder and uses the bare name.
    QTest::newRow("by network name (Windows)")
        << int(ShareAccess::NetworkName) << "\\\\micro2\\Sorteio"
        << "Miravonte.exe"
        << "Veja se também a pasta foi criada direto na unidade C:\\ da máquina cliente."
        << "crie a pasta do sorteio direto na unidade C:";
    QTest::newRow("mounted (elsewhere)") << int(ShareAccess::MountedFolder) << "/mnt/micro2/Sorteio"
                                         << "Miravonte"
                                         << "Veja se também a pasta compartilhada da máquina cliente está "
                                            "montada neste computador nesse lugar."
                                         << "monte essa pasta em /mnt/<micro cliente>/<pasta>";
}

// By network name the activation speaks of drive C: and Miravonte.exe; where the share is
// mounted it names the program as it is there and the folder it is looked for in.
void TestDrawRules::activationWordsOfEachAccess()
{
    QFETCH(int, access);
    QFETCH(QString, share);
    QFETCH(QString, program);
    QFETCH(QString, failureAdvice);
    QFETCH(QString, instructionFolder);
    const auto a = ShareAccess(access);
    QCOMPARE(shareFolder("micro2", "Sorteio", a), share);
    QCOMPARE(screenProgramName(a), program);
    QCOMPARE(
        activationSuccessText(a),
        "Comunicação com transmissão de arquivos para a pasta do Micro Cliente está correta. Favor execute o "
        "arquivo " +
            program + " na Pasta criada para o Sorteio no micro Cliente para efetuar teste de sorteio");
    const QString failure = activationFailureText(share, {}, a);
    // The failure text shows the share in native separators between "[ " and " ]".
    QVERIFY2(failure.contains("[ " + QDir::toNativeSeparators(share) + " ]"), qPrintable(failure));
    QVERIFY2(failure.contains(failureAdvice), qPrintable(failure));
    const QString instructions = networkInstructions(a);
    QVERIFY2(instructions.contains(instructionFolder), qPrintable(instructions));
    QVERIFY2(instructions.contains("execute o " + program + " dessa pasta"), qPrintable(instructions));
    if (a == ShareAccess::MountedFolder) {
        for (const QString& text : {activationSuccessText(a), failure, instructions}) {
            QVERIFY2(!text.contains("C:"), qPrintable(text));
            QVERIFY2(!text.contains(".exe"), qPrintable(text));
        }
        // A full path typed as the folder is the folder itself.
        QCOMPARE(shareFolder("micro2", "/media/sorteio/", a), QString("/media/sorteio"));
    }
}

// Links the client computer put in the share, in a copied file's place and in a folder's
// place: the activation writes nothing outside the share, replaces the file's link with the
// file and names the folder it could not fill.
void TestDrawRules::activationWritesNothingThroughALink()
{
    QTemporaryDir program, share, outside;
    fillProgramFolder(program.path());
    const QString screenProgram = QDir(program.path()).filePath(screenProgramName());
    // The source program is made executable so the test can check that the copy placed in the
    // share is executable too.
    QVERIFY(QFile::setPermissions(screenProgram, QFile::permissions(screenProgram) | QFile::ExeOwner));
    const QString victim = outside.filePath("programa");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    // Two links lead outside the share: one in the screen program's place and one in the Public
    // folder's place.
    QVERIFY(QFile::link(victim, QDir(share.path()).filePath(screenProgramName())));
    QVERIFY(QFile::link(outside.path(), share.filePath("Public")));
    const QStringList failures = prepareShare(program.path(), share.path());
    // The outside file keeps "mine", and nothing new appears in the outside folder.
    QCOMPARE(content(victim), QByteArray("mine"));
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"programa"});
    const QFileInfo screen(QDir(share.path()).filePath(screenProgramName()));
    QVERIFY(!screen.isSymLink());
    QCOMPARE(content(screen.filePath()), QByteArray("new"));
    QVERIFY(screen.isExecutable());
    // The Public link is not followed. Its folder and the img_tmp.ini inside it are reported as
    // failures in native separators.
    QVERIFY(failures.contains(QDir::toNativeSeparators(share.filePath("Public"))));
    QVERIFY(failures.contains(QDir::toNativeSeparators(share.filePath("Public/img_tmp.ini"))));
}

namespace {

// Thirteen balls and two cards. The second name holds HTML-special characters and an empty paid
// flag, so the HTML export's escaping ends up in the golden files.
RoundResult thirteen()
{
    RoundResult r;
    r.called = 13;
    r.top = 5;
    r.cards = {{7, QString::fromUtf8("Maria Conceição"), "Sim"},
               {1234, QString::fromUtf8("Zé <b> & \"Cia\""), ""}};
    r.balls = {45, 7, 75, 1, 60, 12, 33, 9, 66, 20, 40, 34, 51};
    return r;
}

} // namespace

void TestDrawRules::exports_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("html") << 0 << "result.htm";
    QTest::newRow("text") << 1 << "result.txt";
    QTest::newRow("json") << 2 << "result.json";
    // Kind 3 is the JSON export with no balls and a top of 0.
    QTest::newRow("json, top 0, no ball") << 3 << "result_empty.json";
}

void TestDrawRules::exports()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    RoundResult r = thirteen();
    if (kind == 3) {
        r.called = 0;
        r.top = 0;
        r.balls.clear();
    }
    const QByteArray bytes = kind == 0 ? resultHtml(r) : kind == 1 ? resultText(r) : resultJson(r);
    QCOMPARE(bytes, golden(file));
}

void TestDrawRules::exportsReadOutside()
{
    QTemporaryDir dir;
    const RoundResult r = thirteen();
    const QString html = writeTemp(dir, "ArqSorteioHtml.htm", resultHtml(r));
    const QString text = writeTemp(dir, "ArqSorteioTexto.txt", resultText(r));
    const QString json = writeTemp(dir, "ArquivoSorteioJson.txt", resultJson(r));
    for (const QString& f : {html, text}) {
        QProcess iconv;
        // The HTML and text exports are Windows-1252. iconv must convert them without error and
        // give back the accented name.
        iconv.start("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", f});
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitCode(), 0);
        QVERIFY(QString::fromUtf8(iconv.readAllStandardOutput()).contains(QString::fromUtf8("Conceição")));
    }
    // Counts the td cells in each tr. The expected list fixes the table's shape row by row.
    const QString cells = python(R"(
import html.parser, sys
class P(html.parser.HTMLParser):
    rows = []
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append(0)
        if tag == 'td' and self.rows: self.rows[-1] += 1
p = P()
p.feed(open(sys.argv[1], encoding='cp1252').read())
print(' '.join(str(n) for n in p.rows))
)",
                                 html);
    QCOMPARE(cells, QString("1 3 3 3 1 5 5 3"));
    // Objects are listed as they close, so the cards and numbered balls come before the top-level
    // keys.
    QCOMPARE(python(kJsonOrder, json),
             QString("total|cartela,nome,pago|cartela,nome,pago|n1,n2,n3,n4,n5,n6,n7,n8,n9,"
                     "n10,n11,n12,n13|pedras chamadas,lista de ganhadores,pedras sorteadas"));
}

void TestDrawRules::statisticsEqualSql()
{
    drawfixture::Bank bank(20);
    QRandomGenerator rng(77);
    // Fills the bank with random cards.
    bank.addRandom(1, 400, 2, rng, 3);
    ConferenceEngine engine(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {2, false, false},
                            false);
    QList<int> order;
    // Inserting each ball at a random position builds a shuffled order of 1 to 75.
    for (int b = 1; b <= 75; ++b)
        order.insert(rng.bounded(int(order.size()) + 1), b);
    // Balls are called until the best card is one short of 20, so the rows cover scores 19 down to
    // 15.
    for (int i = 0; i < order.size() && engine.ranking().top < 19; ++i)
        engine.include(order[i]);
    RoundStore store(bank.database(), bank.model());
    // Writes the engine's scores into the card table so SQL and roundStatistics read the same
    // points.
    store.bringCardTableUpToDate(engine);
    const auto rows = roundStatistics(bank.cards(), 20);
    QCOMPARE(rows.size(), 5);
    for (int k = 0; k < 5; ++k) {
        const int score = 19 - k;
        QCOMPARE(rows[k].score, score);
        // A card counts for a score if any of its three point columns holds it. The sum of
        // Validado='Sim' gives the paid count.
        const testsupport::SqliteRun run = testsupport::runSqlite(
            bank.cardFile(),
            QStringLiteral("SELECT count(*), sum(Validado='Sim') FROM cartelas WHERE Codigo_cab=1 "
                           "AND (PONTOS=%1 OR PONTOS_C2=%1 OR PONTOS_C3=%1)")
                .arg(score));
        QCOMPARE(run.exitCode, 0);
        const QStringList parts = QString::fromUtf8(run.out).trimmed().split('|');
        QCOMPARE(rows[k].total, parts.value(0).toInt());
        QCOMPARE(rows[k].paid, parts.value(1).toInt());
    }
    // The lowest score must have at least one card, so the comparisons are not all between zeros.
    QVERIFY(rows[4].total > 0);
}

QTEST_GUILESS_MAIN(TestDrawRules)
#include "tst_drawrules.moc"
