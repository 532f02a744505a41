/*
 * Qt Test cases for the display-side rules of the draw. They cover where the board sits on a
 * screen, how long enlarged pictures stay, how display settings and ball picture sets are read
 * from disk, sponsor and picture rotation, the globe draw with its refusals, and the statistics
 * panel. Each slot builds the smallest input it needs: a temporary folder holding INI or picture
 * files, a seeded random source, or a hand-filled state struct. It then calls one function or
 * small class from draw::display and compares the answer with fixed values. Data-driven slots pair
 * a _data method, which declares columns and rows, with a body that fetches them under the same
 * names. No test shares state with another.
 */
#include "draw/display/advertising.h"
#include "draw/display/boardlayout.h"
#include "draw/display/displayround.h"
#include "draw/display/displaysettings.h"
#include "draw/display/globerules.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <set>

using namespace draw::display;
namespace m = platform::messages;

namespace {

// Creates any missing parent folders first, so a test can write a nested path such as
// Public/img_tmp.ini inside a fresh temporary directory. If the open fails, QVERIFY records the
// failure and returns from this helper only, so the calling test goes on to its own checks.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// Each private slot is one test case, found at run time through the moc output included at the end
// of the file. Qt Test runs a slot named X once for every row that X_data adds.
class TestDisplayRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boardOnTheScreen();
    void enlargedSeconds_data();
    void enlargedSeconds();
    void settingsWithoutTheFile();
    void settingsFromTheFile();
    void ballSetChoice_data();
    void ballSetChoice();
    void sponsorTurn_data();
    void sponsorTurn();
    void largerPicturesAlternate();
    void perBallPicture_data();
    void perBallPicture();
    void globeSwitch_data();
    void globeSwitch();
    void globeDrawRefusals_data();
    void globeDrawRefusals();
    void globeDrawsEveryBallOnce_data();
    void globeDrawsEveryBallOnce();
    void globeRemovalAnswer_data();
    void globeRemovalAnswer();
    void statistics_data();
    void statistics();
};

void TestDisplayRules::boardOnTheScreen()
{
    // The expected pairs fit half the leftover space around a board 931 wide and 740 high. For
    // example, (1366 - 931) / 2 = 217.5 gives 217, and (800 - 931) / 2 = -65.5 gives -65.
    QCOMPARE(boardOrigin(QSize(1366, 768)), QPoint(217, 14));
    QCOMPARE(boardOrigin(QSize(1024, 768)), QPoint(46, 14));
    // Odd leftovers round toward zero, also on a screen smaller than the board.
    QCOMPARE(boardOrigin(QSize(800, 600)), QPoint(-65, -70));
}

void TestDisplayRules::enlargedSeconds_data()
{
    // An empty array means the test writes no file, so the reader is handed a path that does not
    // exist.
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<bool>("external");
    QTest::addColumn<int>("seconds");
    // With no file, both variants get 8 seconds. With a file whose key is absent, not a number or
    // zero, the local display falls back to 2 while the external screen keeps 8.
    QTest::newRow("no file") << QByteArray() << false << 8;
    QTest::newRow("no file, external screen") << QByteArray() << true << 8;
    QTest::newRow("no key") << QByteArray("[TEMPO_IMAGEM]\r\n") << false << 2;
    QTest::newRow("no key, external screen") << QByteArray("[TEMPO_IMAGEM]\r\n") << true << 8;
    QTest::newRow("other section only") << QByteArray("[OUTRA]\r\nTEMPO=5\r\n") << false << 2;
    QTest::newRow("five") << QByteArray("[TEMPO_IMAGEM]\r\nTEMPO=5\r\n") << false << 5;
    // Section and key names are matched whatever their case, and an accepted value applies to the
    // external screen as well.
    QTest::newRow("any case") << QByteArray("[tempo_imagem]\r\ntempo=4\r\n") << true << 4;
    QTest::newRow("not a number") << QByteArray("[TEMPO_IMAGEM]\r\nTEMPO=abc\r\n") << false << 2;
    QTest::newRow("zero") << QByteArray("[TEMPO_IMAGEM]\r\nTEMPO=0\r\n") << false << 2;
}

void TestDisplayRules::enlargedSeconds()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, external);
    QFETCH(int, seconds);
    QTemporaryDir dir;
    // The Public folder is created only by writeText, so the rows without a file leave even the
    // folder absent.
    const QString path = dir.filePath(QStringLiteral("Public/img_tmp.ini"));
    if (!file.isEmpty())
        writeText(path, file);
    const auto variant = external ? DisplayVariant::externalScreen() : DisplayVariant::local();
    QCOMPARE(readEnlargedSeconds(path, variant), seconds);
}

// Without ConfigT.ini the statistics are hidden ("N") at 1149,328, not at the 20,30 passed in. The
// pictures stay empty while the pictures folder holds nothing.
void TestDisplayRules::settingsWithoutTheFile()
{
    QTemporaryDir dir;
    const QString pictures = dir.filePath(QStringLiteral("mod/IMG_BOLAS"));
    DisplaySettings s = readDisplaySettings(dir.filePath("ConfigT.ini"), pictures, 20, 30);
    QCOMPARE(s.showStatistics, QStringLiteral("N"));
    QCOMPARE(s.statisticsLeft, 1149);
    QCOMPARE(s.statisticsTop, 328);
    QVERIFY(s.bigPicture.isEmpty());
    QVERIFY(s.smallPicture.isEmpty());
    QVERIFY(s.showBorders.isEmpty());
    QVERIFY(s.narrate.isEmpty());
    // The picture is found whatever the case of its folder on disk.
    writeText(dir.filePath("mod/img_bolas/Bola_telacheia.jpg"), "x");
    s = readDisplaySettings(dir.filePath("ConfigT.ini"), dir.filePath("mod/img_bolas"), 20, 30);
    // The small picture's name is set even though only the big file exists. As settingsFromTheFile
    // shows, it does not follow the big picture's set number.
    QCOMPARE(s.bigPicture, QStringLiteral("Bola_telacheia.jpg"));
    QCOMPARE(s.smallPicture, QStringLiteral("Bola_telacheia_p.jpg"));
}

void TestDisplayRules::settingsFromTheFile()
{
    QTemporaryDir dir;
    // The file is written as configt.ini but read as ConfigT.ini, so its name is matched without
    // regard to case. The [Validar] section ahead of [CONFIG] must not disturb the read.
    writeText(dir.filePath("configt.ini"),
              "[Validar]\r\nX=1\r\n[CONFIG]\r\nIMAGEM_BOLA_F=Bola_telacheia3.jpg\r\n"
              "MOSTRAR_ESTATIS=S\r\nM_EST_TOP=400\r\nNARRAR=S\r\n");
    // 20 and 30 are the left and top positions held so far. The file sets only the top, so the
    // left stays at 20.
    const DisplaySettings s = readDisplaySettings(dir.filePath("ConfigT.ini"), dir.path(), 20, 30);
    QVERIFY(s.fileFound);
    QCOMPARE(s.bigPicture, QStringLiteral("Bola_telacheia3.jpg"));
    QCOMPARE(s.smallPicture, QStringLiteral("Bola_telacheia_p.jpg"));
    QCOMPARE(s.showStatistics, QStringLiteral("S"));
    // A missing position keeps the one held so far.
    QCOMPARE(s.statisticsLeft, 20);
    QCOMPARE(s.statisticsTop, 400);
    // showBorders comes out as "S" although the file has no key naming it.
    QCOMPARE(s.showBorders, QStringLiteral("S"));
    QCOMPARE(s.narrate, QStringLiteral("S"));
}

// Index counts sets from zero: index 1 is Bola_telacheia2 and index 6 is Bola_telacheia7. A set is
// accepted only when both its big picture and its _p small picture are present.
void TestDisplayRules::ballSetChoice_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("missing");
    QTest::newRow("both pictures") << QStringList{"Bola_telacheia2.jpg", "Bola_telacheia2_p.jpg"} << 1 << true
                                   << QString();
    QTest::newRow("small missing") << QStringList{"Bola_telacheia2.jpg"} << 1 << false
                                   << QStringLiteral("Bola_telacheia2_p.jpg");
    // The set in use being present does not let a missing set in.
    QTest::newRow("chosen set missing") << QStringList{"Bola_telacheia.jpg", "Bola_telacheia_p.jpg"} << 6
                                        << false << QStringLiteral("Bola_telacheia7.jpg");
    // Both names differ in case from the expected ones, yet the set is accepted. The files are
    // therefore found without regard to case.
    QTest::newRow("names in another case")
        << QStringList{"BOLA_TELACHEIA5.JPG", "bola_telacheia5_P.jpg"} << 4 << true << QString();
}

void TestDisplayRules::ballSetChoice()
{
    QFETCH(QStringList, present);
    QFETCH(int, index);
    QFETCH(bool, accepted);
    QFETCH(QString, missing);
    QTemporaryDir dir;
    for (const QString& name : present)
        writeText(dir.filePath(name), "x");
    const BallSetChoice c = chooseBallSet(index, dir.path());
    QCOMPARE(c.accepted, accepted);
    if (accepted) {
        QCOMPARE(c.set.big, ballSets().at(index).big);
        QVERIFY(c.refusal.isEmpty());
    } else {
        // A refusal is a warning whose text names the first missing file.
        QVERIFY(c.refusal.text.contains(missing));
        QCOMPARE(c.refusal.kind, m::Kind::Warning);
    }
}

// Without enlargement the index moves one step on and wraps at count. An enlarged picture keeps
// its index unless it is the last one, which still goes back to 0. With a single picture the
// answer is always 0.
void TestDisplayRules::sponsorTurn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("enlarged");
    QTest::addColumn<int>("next");
    QTest::newRow("next") << 0 << 3 << false << 1;
    QTest::newRow("last back to first") << 2 << 3 << false << 0;
    QTest::newRow("enlarged keeps") << 1 << 3 << true << 1;
    QTest::newRow("enlarged, last back to first") << 2 << 3 << true << 0;
    QTest::newRow("one picture") << 0 << 1 << false << 0;
}

void TestDisplayRules::sponsorTurn()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(bool, enlarged);
    QFETCH(int, next);
    QCOMPARE(nextSponsorIndex(index, count, enlarged), next);
}

void TestDisplayRules::largerPicturesAlternate()
{
    // A fixed seed keeps the run repeatable. The lambda adapts QRandomGenerator to the
    // bound-taking source that drawLargerPicture expects.
    QRandomGenerator rng(11);
    auto random = [&rng](int n) { return int(rng.bounded(n)); };
    int previous = -1;
    QList<int> drawn;
    for (int i = 0; i < 6; ++i) {
        previous = drawLargerPicture(2, previous, random);
        drawn << previous;
    }
    // With two pictures, never repeating the previous one forces alternation. Once the first pick
    // is known, the rest is fixed: for example, 0 then 1,0,1,0,1.
    QCOMPARE(drawn.mid(1), QList<int>({1 - drawn[0], drawn[0], 1 - drawn[0], drawn[0], 1 - drawn[0]}));
    // Never the one before, among five.
    previous = -1;
    for (int i = 0; i < 200; ++i) {
        const int next = drawLargerPicture(5, previous, random);
        QVERIFY(next != previous && next >= 0 && next < 5);
        previous = next;
    }
    // With one picture, the one before is given again because nothing else exists. With none, the
    // answer is -1.
    QCOMPARE(drawLargerPicture(1, 0, random), 0);
    QCOMPARE(drawLargerPicture(0, -1, random), -1);
}

void TestDisplayRules::perBallPicture_data()
{
    // The files are full paths whose names begin with the ball as two digits followed by '#'. bad
    // counts the names judged malformed.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("ball");
    QTest::addColumn<QString>("match");
    QTest::addColumn<int>("bad");
    // Both "7" and "07" match the 07# prefix, so the ball is padded to two digits before
    // comparing. "50" does not match 05#.
    QTest::newRow("two digits") << QStringList{"/p/05#loja.jpg", "/p/07#bar.jpg"} << "7"
                                << "/p/07#bar.jpg" << 0;
    QTest::newRow("ball as 07") << QStringList{"/p/07#bar.jpg"} << "07"
                                << "/p/07#bar.jpg" << 0;
    // A one-digit prefix such as 5# is counted as a bad name instead of matching ball 5.
    QTest::newRow("one digit stops the timer") << QStringList{"/p/5#loja.jpg"} << "5" << QString() << 1;
    // A bad name does not end the search: the later 05# file is still returned, with one bad name
    // recorded.
    QTest::newRow("bad name then match") << QStringList{"/p/ab#x.jpg", "/p/05#loja.jpg"} << "5"
                                         << "/p/05#loja.jpg" << 1;
    // A name without '#' is neither matched nor counted as bad.
    QTest::newRow("without #") << QStringList{"/p/05loja.jpg"} << "5" << QString() << 0;
    QTest::newRow("other ball") << QStringList{"/p/05#loja.jpg"} << "50" << QString() << 0;
}

void TestDisplayRules::perBallPicture()
{
    QFETCH(QStringList, files);
    QFETCH(QString, ball);
    QFETCH(QString, match);
    QFETCH(int, bad);
    const PerBallSearch s = searchPerBallPicture(files, ball);
    QCOMPARE(s.match, match);
    QCOMPARE(s.badNames.size(), bad);
}

void TestDisplayRules::globeSwitch_data()
{
    // ticking is the state the operator asks for: true turns globe mode on and false turns it off.
    // globeMode is the state held so far.
    QTest::addColumn<bool>("ticking");
    QTest::addColumn<bool>("globeMode");
    QTest::addColumn<int>("globeBalls");
    QTest::addColumn<int>("called");
    QTest::addColumn<bool>("reactivated");
    QTest::addColumn<QString>("refusal");
    const QString off = QStringLiteral("Você não pode desativar o recurso de Sorteio via Globo");
    const QString on = QStringLiteral("Você não pode ativar esse recurso de Sorteio porque já se iniciou");
    QTest::newRow("on before any ball") << true << false << 0 << 0 << false << QString();
    // Switching on is refused once balls have been called, unless the round was reactivated.
    QTest::newRow("on after typed balls") << true << false << 0 << 3 << false << on;
    QTest::newRow("on for a reactivated round") << true << false << 0 << 3 << true << QString();
    // Switching off is refused once the globe itself has drawn balls.
    QTest::newRow("off with globe balls") << false << true << 2 << 2 << false << off;
    QTest::newRow("off before a globe ball") << false << true << 0 << 0 << false << QString();
}

void TestDisplayRules::globeSwitch()
{
    QFETCH(bool, ticking);
    QFETCH(bool, globeMode);
    QFETCH(int, globeBalls);
    QFETCH(int, called);
    QFETCH(bool, reactivated);
    QFETCH(QString, refusal);
    GlobeRoundState s;
    s.globeMode = globeMode;
    s.globeBalls = globeBalls;
    s.calledBalls = called;
    s.reactivated = reactivated;
    const auto msg = draw::display::globeSwitch(ticking, s);
    if (refusal.isEmpty())
        QVERIFY(msg.isEmpty());
    else
        QVERIFY2(msg.text.startsWith(refusal), qPrintable(msg.text));
}

void TestDisplayRules::globeDrawRefusals_data()
{
    QTest::addColumn<int>("globeBalls");
    QTest::addColumn<int>("called");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("refusal");
    // The rows reach one refusal each: all balls drawn (globeBalls equals total), round not
    // started, balls typed by hand (called exceeds globeBalls), or a draw still showing. A row
    // with none of these gets an empty text.
    QTest::newRow("all drawn") << 60 << 60 << true << false << 60
                               << "Todas as pedras já foram sorteadas. Sorteio Encerrado";
    QTest::newRow("not started")
        << 0 << 0 << false << false << 75
        << "Favor click no botão INICIAR para em seguida você poder Sortear as Pedras";
    QTest::newRow("typed balls")
        << 0 << 2 << true << false << 75
        << "Você marcou a opção de usar GLOBO, mas iniciou a inclusão de pedras "
           "manualmente na Tela de Conferência Principal. Para usar o GlOBO, agora terá "
           "que ZERAR o Soteio atual!";
    QTest::newRow("mid-turn") << 3 << 3 << true << true << 75 << "Calma!!! Aguarde a pedra aparecer.";
    QTest::newRow("draws") << 3 << 3 << true << false << 75 << QString();
}

void TestDisplayRules::globeDrawRefusals()
{
    QFETCH(int, globeBalls);
    QFETCH(int, called);
    QFETCH(bool, started);
    QFETCH(bool, drawing);
    QFETCH(int, total);
    QFETCH(QString, refusal);
    GlobeRoundState s;
    s.globeMode = true;
    s.globeBalls = globeBalls;
    s.calledBalls = called;
    s.started = started;
    s.drawing = drawing;
    s.totalBalls = total;
    // The texts are compared whole and exactly, so any change in the message wording must be made
    // here too.
    QCOMPARE(globeDrawRefusal(s).text, refusal);
}

void TestDisplayRules::globeDrawsEveryBallOnce_data()
{
    QTest::addColumn<int>("total");
    QTest::newRow("75 balls") << 75;
    QTest::newRow("60 balls") << 60;
}

void TestDisplayRules::globeDrawsEveryBallOnce()
{
    QFETCH(int, total);
    // Seeding with the total gives each row its own repeatable sequence.
    QRandomGenerator rng(total);
    GlobeMarks marks;
    std::set<int> seen;
    for (int i = 0; i < total; ++i) {
        // The source gets the bound n and returns an index below it. Whatever index comes back,
        // each ball from 1 to total must come out exactly once.
        const int b = marks.draw(total, [&rng](int n) { return int(rng.bounded(n)); });
        QVERIFY(b >= 1 && b <= total);
        QVERIFY(seen.insert(b).second);
    }
    QCOMPARE(marks.count(), total);
    // With every ball marked, draw returns 0 without using the source's answer.
    QCOMPARE(marks.draw(total, [](int) { return 0; }), 0);
    // A ball taken back is the only one left to draw.
    QVERIFY(marks.takeBack(17));
    // A second takeBack of the same ball is refused because it is no longer marked.
    QVERIFY(!marks.takeBack(17));
    // The source answers with the largest allowed index. With only ball 17 unmarked, 17 still
    // comes out.
    QCOMPARE(marks.draw(total, [](int n) { return n - 1; }), 17);
    marks.clear();
    QCOMPARE(marks.count(), 0);
}

void TestDisplayRules::globeRemovalAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("ball");
    QTest::addColumn<bool>("refused");
    // "-1" ends the question without a message. Any other answer must be a ball from 1 to total,
    // so words, 0 and 61 out of 60 are refused with the same fixed text.
    QTest::newRow("-1 ends silently") << "-1" << 75 << true << 0 << false;
    QTest::newRow("a ball") << "7" << 75 << false << 7 << false;
    QTest::newRow("text") << "sete" << 75 << false << 0 << true;
    QTest::newRow("beyond 60") << "61" << 60 << false << 0 << true;
    QTest::newRow("zero") << "0" << 75 << false << 0 << true;
}

void TestDisplayRules::globeRemovalAnswer()
{
    QFETCH(QString, answer);
    QFETCH(int, total);
    QFETCH(bool, silent);
    QFETCH(int, ball);
    QFETCH(bool, refused);
    const GlobeRemoval r = parseGlobeRemoval(answer, total);
    QCOMPARE(r.silent, silent);
    QCOMPARE(r.ball, ball);
    QCOMPARE(!r.refusal.isEmpty(), refused);
    if (refused)
        QCOMPARE(r.refusal.text, QStringLiteral("Pedra informada INVÁLIDA!"));
}

// Every row uses 20 numbers per card and two top cards. remaining is 75 minus called, except on a
// new round, where it shows 0. Count and items appear only when the top score is 19, one ball
// short of a full card, or when there are winners. Winners change the caption.
void TestDisplayRules::statistics_data()
{
    QTest::addColumn<int>("called");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("winners");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("items");
    QTest::newRow("new round") << 0 << 0 << false << "0"
                               << "Por uma pedra"
                               << "0" << 0;
    QTest::newRow("far from winning") << 10 << 12 << false << "65"
                                      << "Por uma pedra"
                                      << "0" << 0;
    QTest::newRow("one ball short") << 30 << 19 << false << "45"
                                    << "Por uma pedra"
                                    << "2" << 2;
    QTest::newRow("winners") << 31 << 20 << true << "44"
                             << "Ganhadoras"
                             << "2" << 2;
}

void TestDisplayRules::statistics()
{
    QFETCH(int, called);
    QFETCH(int, top);
    QFETCH(bool, winners);
    QFETCH(QString, remaining);
    QFETCH(QString, caption);
    QFETCH(QString, count);
    QFETCH(int, items);
    DisplayRound r;
    r.calledCount = called;
    r.topScore = top;
    r.numbersPerCard = 20;
    r.winners = winners;
    r.topCount = 2;
    r.topCards = {"000012", "000345"};
    const StatisticsView v = statisticsOf(r);
    QCOMPARE(v.called, QString::number(called));
    QCOMPARE(v.remaining, remaining);
    QCOMPARE(v.caption, caption);
    QCOMPARE(v.count, count);
    QCOMPARE(v.items.size(), items);
    if (items)
        QCOMPARE(v.items.first(), QStringLiteral("      000012"));
}

QTEST_GUILESS_MAIN(TestDisplayRules)
#include "tst_displayrules.moc"
