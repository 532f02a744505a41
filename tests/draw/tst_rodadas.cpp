/*
 * Qt Test cases for the draw conference: rounds recorded as they run, listed and reactivated from
 * the recorded rounds window, printed and exported, shown on external screens, and refused cleanly
 * when the drive, a lock or a damaged file gets in the way. DrawEvent builds each case's event,
 * with a card table of random cards, and the small helpers below start a round and call balls
 * exactly as the conference window's buttons do. Windows that open with their own modal loop are
 * driven by a lambda queued with QTimer::singleShot before the blocking call, so it runs inside
 * that loop. A round must be started before any ball is called, and every DrawEvent puts StepTimer
 * back to automatic when it ends.
 */
#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/table.h"
#include "draw/conferenceround.h"
#include "draw/conferencerules.h"
#include "draw/display/unt_telacheia.h"
#include "draw/drawfile/drawfile.h"
#include "draw/roundstore.h"
#include "draw/screenactivation.h"
#include "draw/steptimer.h"
#include "draw/unt_conf.h"
#include "draw/unt_conf_gravada.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_resultados.h"
#include "draw/unt_sorteio.h"
#include "draw/unt_telaexterna.h"
#include "drawfixture.h"
#include "eventfixture.h"
#include "fakeopener.h"
#include "platform/programfolder.h"
#include "platform/settings.h"
#include "processfilesizelimit.h"
#include "refuseddrivesteps.h"
#include "report/output.h"
#include "report/outsidetools.h"
#include "report/preview.h"
#include "report/report.h"
#include "shell/dm_bingo.h"
#include "shell/events/backup.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

using namespace draw;

namespace {

// Event fixture over the main form that fills its card table with `count` cards of the given
// model; the cases use its `form`, `recorder` and `folder`.
class DrawEvent : public testsupport::Event<shell::TForm1Base>
{
public:
    // Defaults to 40 cards of the 20-number model; cases that need more cards or another model
    // pass them here.
    explicit DrawEvent(int count = 40, int model = 20)
    {
        // The model is chosen before its layout is read, so the slot fields and `cm.numbers` below
        // match the table's columns.
        useModel(model);
        const auto& cm = common::CardModel::byNumbers(model);
        // A fixed seed gives the same cards on every run, so sums and scores read later stay
        // repeatable.
        QRandomGenerator rng(99);
        data::Table& t = *form.tabcart;
        // All inserts go in one transaction, committed together once the loop ends.
        t.beginTransaction();
        for (int n = 1; n <= count; ++n) {
            QStringList cols = {"Cartela", "Codigo_cab", "Validado", "Identifica", "Cidade"};
            // Odd cards are marked "Sim" as validated and even ones left blank, for example card 3
            // "Sim" and card 4 ""; each buyer is named "Nome n", which the statistics list checks
            // later.
            QVariantList values = {n, 1, n % 2 ? "Sim" : "", QStringLiteral("Nome %1").arg(n), "Lua/Sol"};
            const auto grid = drawfixture::randomGrid(cm, rng);
            // One column per slot of the model, so a 20-number card adds 20 columns to the five
            // fixed ones.
            for (int s = 0; s < cm.numbers; ++s) {
                cols << common::CardModel::slotField(s + 1, 1);
                values << grid[s];
            }
            // One placeholder per column, so the values bind in the same order as the column
            // names.
            QStringList marks(cols.size(), "?");
            t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(t.sqlName(), cols.join(','), marks.join(',')),
                   values);
        }
        t.commit();
        // The total is kept both on the form and scrambled in the per-model field.
        form.TotalCartelas = QString::number(count);
        storeScrambled(cm.perModelField("Total_cart"), QString::number(count));
        // Manual steps keep the conference's timed steps from running on their own; the destructor
        // turns them back.
        StepTimer::setManual(true);
    }
    ~DrawEvent() { StepTimer::setManual(false); }

    // Reads the round record fresh on each call, oldest row first by COD_GRAV, so index 0 is the
    // first round and every committed write is seen.
    QList<QSqlRecord> rounds()
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        QSqlQuery q = t.exec(QStringLiteral("SELECT * FROM %1 ORDER BY COD_GRAV").arg(t.sqlName()));
        QList<QSqlRecord> out;
        while (q.next())
            out << q.record();
        return out;
    }
};

// Starts a round on chance C1 with condition 2; the three queued "yes" answers take the
// confirmations the start asks. bitbtn15 is the same button that resets a running round.
void start(TForm_conferencia& c, testsupport::MessageRecorder& r)
{
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->setChecked(true);
    r.answers = {true, true, true};
    c.bitbtn15Click();
}

// Calls one ball as the operator does; it does not check whether the ball was taken, so cases read
// the counters afterwards.
void call(TForm_conferencia& c, int ball)
{
    c.Txt_pedra->setText(QString::number(ball));
    c.BitBtn14Click();
}

// A round recorded with its balls 07-12-45 by a conference window that then closes.
void recordRound(DrawEvent& e)
{
    // The conference is destroyed on return, so only the recorded row remains for the caller.
    TForm_conferencia first;
    start(first, e.recorder);
    for (int b : {7, 12, 45})
        call(first, b);
}

// The last recorded round chosen in the recorded rounds' list, by a click on its row.
void clickLastRound(TForm_CONF_GRAVADA& window)
{
    // A real click on the row's centre moves the grid's current index, as the window's own
    // handlers expect.
    const QModelIndex last = window.DBGrid1->model()->index(window.rowCount() - 1, 0);
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {},
                      window.DBGrid1->visualRect(last).center());
}

// Writes the prepared report to a PDF in `folder` and returns its text as pdftotext lays it out;
// an empty string when the PDF is refused.
QString pdfText(const report::PreparedReport& prepared, const QString& folder)
{
    const QString pdf = QDir(folder).filePath("rodadas.pdf");
    if (const QString refused = report::writePdf(prepared, pdf).reason; !refused.isEmpty()) {
        // qFail marks the failure but cannot leave the caller, so an empty text is returned for
        // the caller's own checks to fail on.
        QTest::qFail(qPrintable(refused), __FILE__, __LINE__);
        return {};
    }
    QProcess p;
    // "-" sends the text to standard output, which is read back below.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Records the documents the program opens instead of opening them.
// Chooses an entry of the conference's export menu, which opens under its report button.
void exportWithTheMenu(TForm_conferencia& conf, const QString& entry)
{
    // The menu runs its own loop once it pops up, so the click below blocks; the queued lambda
    // runs inside that loop and picks the entry.
    bool chosen = false;
    QTimer::singleShot(0, &conf, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup open means the click opened no menu, and `chosen` stays false.
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                chosen = true;
                return;
            }
        // With no entry of that text, the menu is closed so the blocking click returns and the
        // check below fails naming the entry.
        menu->close();
    });
    // The click on the report picture is what opens the export menu.
    QTest::mouseClick(conf.IMG_REL_PEDRA, Qt::LeftButton);
    QVERIFY2(chosen, qPrintable(entry));
}

// Returns an empty array when the file cannot be opened, for example when it was never written.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// What network mode needs in the program folder: the ball pictures of every set and the
// external screen's program.
bool installExternalScreen(const QString& program)
{
    // Fourteen empty pictures: seven sets, each with and without the "_P" suffix, set 1 with no
    // number, e.g. Bola_telacheia.jpg and Bola_telacheia2_P.jpg.
    QDir(program).mkpath("mod/IMG_BOLAS");
    for (const QString& suffix : {QString(), QStringLiteral("_P")})
        for (int set = 1; set <= 7; ++set) {
            QFile f(QDir(program).filePath(QStringLiteral("mod/IMG_BOLAS/Bola_telacheia%1%2.jpg")
                                               .arg(set == 1 ? QString() : QString::number(set), suffix)));
            // Stops at the first picture that cannot be written, reporting false.
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
    // The screen program's name comes from screenProgramName(), so this file matches what
    // activation looks for.
    QFile screen(QDir(program).filePath(screenProgramName()));
    return screen.open(QIODevice::WriteOnly);
}

// The journal mode a table file's header gives (bytes 18 and 19: 1 for a rollback journal,
// 2 for a write-ahead log), as "1 1".
QString headerMode(const QByteArray& file)
{
    // A file shorter than the header, such as a missing one read as empty, gives "<0 bytes>", so a
    // failed comparison shows the size.
    return file.size() < 20 ? QStringLiteral("<%1 bytes>").arg(file.size())
                            : QStringLiteral("%1 %2").arg(int(file[18])).arg(int(file[19]));
}

// An entry of a zip archive, as unzip reads it.
QByteArray archivedFile(const QString& archive, const QString& entry)
{
    QProcess unzip;
    // -p writes the entry's bytes to standard output without extracting anything to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

} // namespace

// Each slot runs as its own case; a slot ending in _data gives the rows that its namesake runs
// once each.
class TestRodadas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replayContinuesTheRoundInItsOwnRow();
    void replayRefusals_data();
    void replayRefusals();
    void replayOfARowItCannotTakeWhole_data();
    void replayOfARowItCannotTakeWhole();
    void replayWhoseBallCannotBeRecorded();
    void replayWhoseStartIsRefused();
    void roundFilesBackInRollbackModeAfterF10();
    void refusedStartIsToldAndEmptiesTheGauge_data();
    void refusedStartIsToldAndEmptiesTheGauge();
    void ballListDeleteAndWinnerErase();
    void ballListOfADamagedRow();
    void report();
    void printedRoundKeepsEveryBallAndWinner();
    void printedRoundKeepsALongWinnersList_data();
    void printedRoundKeepsALongWinnersList();
    void roundRecordProblemNamed_data();
    void roundRecordProblemNamed();
    void ballOnAFullDisk();
    void ballTheDriveRefusedStaysOutAfterAKill();
    void resultsWindowPages();
    void resultsWindowOutlastsACardCheck();
    void drawFileFollowsTheRound();
    void networkActivationAndFailureOnce();
    void networkDrawFileWithTheCardTableLocked();
    void exportsFromTheConference();
    void exportThatNoProgramOpensTellsItsPath_data();
    void exportThatNoProgramOpensTellsItsPath();
    void crashedRoundResumedInItsOwnRow();
    void statisticsWindow();
    void statisticsListWithTheCardTableLocked();
    void statisticsListReadsTheCardsItShows();
    void instructionsFromTheProgramFolder();
#ifndef Q_OS_WIN
    void mountedShareIsNamedInThePanel();
#endif
    void functionKeysFromTheBallEntry_data();
    void functionKeysFromTheBallEntry();
    void webRoundQuestion_data();
    void webRoundQuestion();
    void reactivatedRoundDrawingMode_data();
    void reactivatedRoundDrawingMode();
    void reactivatedRoundKeepsItsNumberAndPrize();
    void webActivationWithAnyOrganiserText_data();
    void webActivationWithAnyOrganiserText();
    void pastedOrganiserAndPrizeStayOnOneLine();
};

// A round recorded by one conference window is reactivated into another, with the draw window open
// and set to take the data; the balls come back in both windows and new balls go on in the round's
// own row.
void TestRodadas::replayContinuesTheRoundInItsOwnRow()
{
    DrawEvent e;
    {
        TForm_conferencia first;
        first.show();
        start(first, e.recorder);
        for (int b : {7, 12, 45})
            call(first, b);
        first.hide();
    }
    QCOMPARE(e.rounds().size(), 1);
    QCOMPARE(e.rounds()[0].value("PEDRAS_CHAM").toString(), QString("07-12-45"));

    // With the draw window's tag at 1 the recorded rounds window offers to include the draw data,
    // which is checked at once; the tag goes back to 0 at the end so later cases do not see it.
    e.form.img_sorteioTag = 1;
    TForm_sorteio draw;
    TForm_conferencia conf;
    conf.show();
    {
        TForm_CONF_GRAVADA window(&conf);
        QVERIFY(!window.Panel_IncluirSorteio->isHidden());
        window.CMB_DADOS_SORTEIO->setCurrentIndex(0); // "Sim"
        window.selectRow(window.rowCount() - 1);
        // Three "yes" answers for the confirmations of the reactivation.
        e.recorder.answers = {true, true, true};
        window.BitBtn2Click();
        QVERIFY(testsupport::keepPicture(window, "draw-recorded-rounds"));
    }
    // The engine, the counter and the draw window all hold the three replayed balls;
    // RodadaContinuada marks the round as one continued.
    QCOMPARE(conf.round()->engine()->calledBalls(), QList<int>({7, 12, 45}));
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("3"));
    QCOMPARE(conf.RodadaContinuada, quint8(1));
    QCOMPARE(draw.ListBox1->count(), 3);
    // The draw window lists each ball right-aligned with two leading spaces.
    QCOMPARE(draw.ListBox1->item(2)->text(), QString("  45"));
    QCOMPARE(draw.LBL_TotalPedChamada->text(), QString("3"));
    QVERIFY(draw.Pedras.isDrawn(12));
    QCOMPARE(e.rounds().size(), 1); // the same row
    // Ball 60 goes into the reactivated row: four balls in PEDRAS_CHAM and a count of 4, still one
    // row.
    call(conf, 60);
    QCOMPARE(e.rounds().size(), 1);
    QCOMPARE(e.rounds()[0].value("PEDRAS_CHAM").toString(), QString("07-12-45-60"));
    QCOMPARE(e.rounds()[0].value("NUM_PEDRA_CHAM").toInt(), 4);
    // A new round gets a row of its own.
    e.recorder.answers = {true, true, true};
    conf.bitbtn15Click(); // reset
    // After the reset, a new start and one ball add a second row while the first keeps its four
    // balls.
    start(conf, e.recorder);
    call(conf, 3);
    QCOMPARE(e.rounds().size(), 2);
    QCOMPARE(e.rounds()[0].value("PEDRAS_CHAM").toString(), QString("07-12-45-60"));
    QCOMPARE(e.rounds()[1].value("PEDRAS_CHAM").toString(), QString("03"));
    e.recorder.answers = {true};
    // Clears the draw window with one "yes" so the globe does not carry balls into the cases that
    // follow.
    draw.Img_zerarSorteioClick();
    e.form.img_sorteioTag = 0;
}

void TestRodadas::replayRefusals_data()
{
    // Each kind is one reason to refuse reactivation, paired with the start of the message
    // expected.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not the last row") << 0 << "Somente o último Registro é permitido a Reativação";
    QTest::newRow("a row with winners") << 1 << "Selecione somente rodadas que não foi gravado o Ganhador";
    QTest::newRow("a running conference") << 2 << "Você não pode clicar não botão de INICIAR";
    QTest::newRow("draw window, no choice") << 3 << "Favor, decida se os dados irão também";
}

void TestRodadas::replayRefusals()
{
    // Two rounds are recorded (07, then 08 after a reset), so the list has a last row and one
    // before it.
    QFETCH(int, kind);
    QFETCH(QString, message);
    DrawEvent e;
    {
        TForm_conferencia first;
        start(first, e.recorder);
        call(first, 7);
        e.recorder.answers = {true, true, true};
        first.bitbtn15Click(); // reset
        start(first, e.recorder);
        call(first, 8);
    }
    // Kind 1 puts a winner on every row, so even the last row has one.
    if (kind == 1) {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        t.exec("UPDATE Conf_Grav SET CART_GANHA='000001'");
    }
    if (kind == 3)
        e.form.img_sorteioTag = 1;
    TForm_conferencia conf;
    // Kind 2 leaves a round running in the conference the reactivation would fill.
    if (kind == 2)
        start(conf, e.recorder);
    TForm_CONF_GRAVADA window(&conf);
    // Kind 0 selects the first, older row; every other kind selects the last.
    window.selectRow(kind == 0 ? 0 : window.rowCount() - 1);
    const int before = e.rounds().size();
    // A refusal may come as a thrown UserError or as a told message; the catch turns the first
    // into a recorded message so both are checked alike.
    try {
        window.BitBtn2Click();
    } catch (const common::UserError& err) {
        e.recorder.messages.append(platform::messages::message(platform::messages::Kind::Error, err.text()));
    }
    QVERIFY2(e.recorder.texts().last().startsWith(message), qPrintable(e.recorder.texts().last()));
    // A refusal adds no row and leaves the conference with no ball.
    QCOMPARE(e.rounds().size(), before);
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("0"));
    e.form.img_sorteioTag = 0;
}

void TestRodadas::replayOfARowItCannotTakeWhole_data()
{
    // Each row gives the model, the balls and count written into the recorded row, and the problem
    // the refusal must name.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("balls");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a ball of no model")
        << 20 << "07-99-45" << 3 << "a pedra \"99\" não existe no modelo atual";
    QTest::newRow("a 75-ball round on 60x10")
        << 10 << "07-12-70" << 3 << "a pedra \"70\" não existe no modelo atual";
    QTest::newRow("not a ball") << 20 << "07-x2-45" << 3 << "a pedra \"x2\" não existe";
    QTest::newRow("a ball twice") << 20 << "07-12-07" << 3 << "a pedra 07 está gravada duas vezes";
    QTest::newRow("more balls counted than kept") << 20 << "07-12" << 5 << "a rodada informa 5 pedra(s)";
    QTest::newRow("fewer balls counted than kept") << 20 << "07-12-45" << 2 << "a rodada informa 2 pedra(s)";
}

// A recorded row that the replay cannot take whole is refused before the conference starts:
// nothing of it is included, no success is reported, and the row keeps its balls.
void TestRodadas::replayOfARowItCannotTakeWhole()
{
    QFETCH(int, model);
    QFETCH(QString, balls);
    QFETCH(int, count);
    QFETCH(QString, problem);
    // The model is chosen per row, so a ball valid for one model can be outside another.
    DrawEvent e(40, model);
    recordRound(e);
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        // Every row of the round record, here the single recorded one, is overwritten with the
        // row's balls and count.
        t.exec("UPDATE Conf_Grav SET PEDRAS_CHAM=?, NUM_PEDRA_CHAM=?", {balls, count});
    }
    TForm_conferencia conf;
    conf.show();
    TForm_CONF_GRAVADA window(&conf);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickLastRound(window);
    // Confirms the click landed on the last row before BitBtn2 is pressed.
    QCOMPARE(window.DBGrid1->currentIndex().row(), window.rowCount() - 1);
    e.recorder.messages.clear();
    // Four "yes" answers, so a confirmation left unanswered cannot be the cause of the refusal.
    e.recorder.answers = {true, true, true, true};
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    QVERIFY(!e.recorder.texts().isEmpty());
    const QString said = e.recorder.texts().last();
    // The message starts with a fixed sentence followed by the problem, e.g. "Essa rodada não pode
    // ser reativada: a pedra 07 está gravada duas vezes".
    QVERIFY2(said.startsWith(QString::fromUtf8("Essa rodada não pode ser reativada: ") + problem),
             qPrintable(said));
    QVERIFY(!e.recorder.texts().contains(QString::fromUtf8("Processo concluido com Sucesso!")));
    QCOMPARE(conf.bitbtn15->text(), QString("INICIAR"));
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("0"));
    // The row is left as written: one row with its own balls and count.
    QCOMPARE(e.rounds().size(), 1);
    QCOMPARE(e.rounds()[0].value("PEDRAS_CHAM").toString(), balls);
    QCOMPARE(e.rounds()[0].value("NUM_PEDRA_CHAM").toInt(), count);
}

// A replayed ball whose write fails (the round record refuses it) is told at the ball; the
// replay then ends naming the balls left out, not as a success, and the globe does not hold
// them.
void TestRodadas::replayWhoseBallCannotBeRecorded()
{
    DrawEvent e;
    recordRound(e);
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        // The trigger aborts any update that brings the count to 2, so in replaying 07-12-45 ball
        // 07 is written, ball 12 is refused, and 45 is left out with it.
        t.exec("CREATE TRIGGER falha BEFORE UPDATE ON Conf_Grav WHEN NEW.NUM_PEDRA_CHAM = 2 "
               "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    }
    TForm_conferencia conf;
    conf.show();
    TForm_CONF_GRAVADA window(&conf);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickLastRound(window);
    e.recorder.messages.clear();
    e.recorder.answers = {true, true, true, true};
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    const QStringList said = e.recorder.texts();
    QVERIFY2(!said.contains(QString::fromUtf8("Processo concluido com Sucesso!")),
             qPrintable(said.join('|')));
    QVERIFY2(said.last().startsWith(QString::fromUtf8("A rodada foi reativada sem as pedras 12-45")),
             qPrintable(said.last()));
    // Only 07 is on the engine, and the screen globe holds neither 12 nor 45, with a total of 1.
    QCOMPARE(conf.round()->engine()->calledBalls(), QList<int>{7});
    QVERIFY(!conf.PedrasGloboTela.isDrawn(12) && !conf.PedrasGloboTela.isDrawn(45));
    QCOMPARE(int(conf.TotalGloboTela), 1);
}

// "Reativar" on a drive that takes no more: the round cannot start again, the refusal is
// told, and the conference is left as before the click (not half in a replay, the recorded
// rounds' window not faded); with room again the same click brings the round back.
void TestRodadas::replayWhoseStartIsRefused()
{
    DrawEvent e;
    recordRound(e);
    TForm_conferencia conf;
    conf.show();
    TForm_CONF_GRAVADA window(&conf);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickLastRound(window);
    e.recorder.messages.clear();
    {
        // The process's file-size limit is lowered to zero only for the click inside this scope,
        // so the drive takes no more writes.
        testsupport::ProcessFileSizeLimit full(0);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        e.recorder.answers = {true, true, true, true};
        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    }
    QVERIFY2(e.recorder.texts().join('|').contains(QString::fromUtf8("chegou ao tamanho máximo")),
             qPrintable(e.recorder.texts().join('|')));
    // ReativandoRodada at 0, opacity 1.0 and the INICIAR caption show the conference back as
    // before the click.
    QCOMPARE(conf.ReativandoRodada, quint8(0));
    QCOMPARE(window.windowOpacity(), 1.0);
    QCOMPARE(conf.bitbtn15->text(), QString("INICIAR"));
    e.recorder.messages.clear();
    e.recorder.answers = {true, true, true, true};
    // The limit is lifted at the scope's end, and the same click now restores 07-12-45.
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    QCOMPARE(conf.round()->engine()->calledBalls(), (QList<int>{7, 12, 45}));
    QCOMPARE(conf.ReativandoRodada, quint8(0));
}

// F10 during a round lists the recorded rounds, which reads the round record while the round
// writes it through its log. Once the conference closes and the program ends (every table
// closed, as the backup window closes them too), the round's files lie in rollback mode with
// no log beside them, and so does a backup taken then archive them.
void TestRodadas::roundFilesBackInRollbackModeAfterF10()
{
    DrawEvent e;
    {
        TForm_conferencia conf;
        conf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conf));
        start(conf, e.recorder);
        call(conf, 7);
        // Stays -1 unless the recorded rounds window opens as the active modal widget.
        int listed = -1;
        // F10 opens the list with its own modal loop; the queued lambda reads the row count inside
        // it and closes the window.
        QTimer::singleShot(0, &conf, [&listed] {
            if (auto* window = qobject_cast<TForm_CONF_GRAVADA*>(QApplication::activeModalWidget())) {
                listed = window->rowCount();
                window->close();
            }
        });
        QTest::keyClick(&conf, Qt::Key_F10);
        QCOMPARE(listed, 1);
        call(conf, 12);
        // One "yes" answers the question that closing a running conference asks.
        e.recorder.answers = {true};
        QVERIFY(conf.close());
    }
    const QString event = shell::dm->Database1->folder();
    // Disconnecting closes every table, so the files on disk hold their final state before their
    // headers are read.
    shell::dm->Database1->disconnect();
    const QStringList files = {RoundStore::roundRecordFile(), RoundStore::journalFile()};
    for (const QString& file : files) {
        const QString path = QDir(event).filePath(file);
        // Both files must give "1 1" and have none of the -wal, -shm or -journal files beside
        // them.
        QCOMPARE(headerMode(readAll(path)), QStringLiteral("1 1"));
        for (const char* companion : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFileInfo::exists(path + QLatin1String(companion)), qPrintable(path + companion));
    }
    QTemporaryDir pen;
    // A backup of both files is written into the temporary folder, and each archived copy's header
    // must be in rollback mode too.
    const auto backup = shell::events::writeBackup(event, files, e.folder.path(), pen.path());
    QVERIFY2(backup.ok(), qPrintable(backup.failedFiles.join('|')));
    for (const QString& file : files)
        QCOMPARE(headerMode(archivedFile(backup.copy, file)), QStringLiteral("1 1"));
    // Reconnecting to the same folder lets rounds() read the row, which holds the two balls called
    // before closing.
    shell::dm->Database1->setFolder(event);
    QCOMPARE(e.rounds().size(), 1);
    QCOMPARE(e.rounds()[0].value("PEDRAS_CHAM").toString(), QString("07-12"));
}

void TestRodadas::refusedStartIsToldAndEmptiesTheGauge_data()
{
    // The first row lowers the file-size limit; the second refuses a drive step, as its name says
    // the round journal's first removal.
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("told");
    QTest::newRow("the file-size limit") << true << QString::fromUtf8("chegou ao tamanho máximo");
    QTest::newRow("the round's first journal removal refused")
        << false << QString::fromUtf8("a unidade de disco recusou a gravação");
}

// INICIAR on a drive that refuses the round's first write: the refusal is told naming the
// round's file, no round runs (the journal's switch to its write-ahead log, which the drive
// undid, would have left the round on rollback journals unnoticed) and the gauge is empty
// again. Once the drive takes it, the same click starts the round, written ahead.
void TestRodadas::refusedStartIsToldAndEmptiesTheGauge()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, told);
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&conf));
    QTest::mouseClick(conf.RDB_C1, Qt::LeftButton);
    QTest::mouseClick(conf.RDB_COND2, Qt::LeftButton);
    e.recorder.messages.clear();
    e.recorder.answers = {true, true, true};
    {
        // Only one of the two is built, as the row decides, and both end with the inner scope
        // before the second click.
        std::optional<testsupport::ProcessFileSizeLimit> full;
        std::optional<testsupport::RefuseDriveSteps> refuse;
        if (fullDisk) {
            full.emplace(0);
            QVERIFY2(full->ok(), "the process's file-size limit could not be lowered");
        } else {
            refuse.emplace(0, 1);
        }
        QTest::mouseClick(conf.bitbtn15, Qt::LeftButton);
        // The refusing helper must have refused exactly one step, so the told failure is the one
        // it caused.
        if (refuse)
            QCOMPARE(refuse->refused(), 1);
    }
    const QString said = e.recorder.texts().join('|');
    // The message must hold the journal file's path in the platform's separators as well as the
    // row's words.
    const QString journal =
        QDir::toNativeSeparators(shell::dm->Database1->filePath(RoundStore::journalFile()));
    QVERIFY2(said.contains(told) && said.contains(journal), qPrintable(said));
    QCOMPARE(conf.bitbtn15->text(), QString("INICIAR"));
    QVERIFY(!conf.round()->running());
    // The points gauge is back at its minimum, not left partly filled by the refused start.
    QCOMPARE(conf.Progresso_pontos->value(), conf.Progresso_pontos->minimum());

    e.recorder.answers = {true, true, true};
    QTest::mouseClick(conf.bitbtn15, Qt::LeftButton);
    QCOMPARE(conf.bitbtn15->text(), QString("ZERAR"));
    call(conf, 7);
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("1"));
    // Reads the journal's mode on the journal's own connection; "wal" shows that the start that
    // succeeded switched it to its write-ahead log.
    QSqlQuery mode(shell::dm->Database1->connection(RoundStore::journalFile()));
    QVERIFY(mode.exec(QStringLiteral("PRAGMA main.journal_mode")) && mode.next());
    QCOMPARE(mode.value(0).toString(), QStringLiteral("wal"));
}

void TestRodadas::ballListDeleteAndWinnerErase()
{
    DrawEvent e;
    TForm_conferencia conf;
    // A running round of three balls whose single row the recorded rounds window lists.
    start(conf, e.recorder);
    for (int b : {7, 12, 45})
        call(conf, b);
    TForm_CONF_GRAVADA window(&conf);
    window.selectRow(0);
    // The ball list shows each ball as two digits, in the order called.
    window.VerPedrasClick();
    QCOMPARE(window.ListBox1->count(), 3);
    QCOMPARE(window.ListBox1->item(0)->text(), QString("07"));
    QCOMPARE(window.ListBox1->item(2)->text(), QString("45"));
    // The running round's row stays.
    e.recorder.answers = {true};
    window.ExcluirRodadaClick();
    QVERIFY(e.recorder.texts().last().startsWith("Essa rodada está em andamento"));
    // While the round runs, BitBtn1 leaves the row in place.
    window.BitBtn1Click();
    QCOMPARE(e.rounds().size(), 1);
    e.recorder.answers = {true, true, true};
    // The round is reset both through the button and on the round itself before its row is
    // changed.
    conf.bitbtn15Click(); // reset: the round ends
    conf.round()->reset();
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        // A winner is written straight into the row, and reload() makes the window read it back
        // before the erase.
        t.exec("UPDATE Conf_Grav SET CART_GANHA='000009'");
    }
    window.reload();
    // Erasing the winner leaves CART_GANHA empty.
    window.ApagarGanhadorClick();
    QCOMPARE(e.rounds()[0].value("CART_GANHA").toString(), QString());
    e.recorder.answers = {true};
    // With the round over and one "yes", BitBtn1 empties the list and tells that the data were
    // cleared.
    window.BitBtn1Click();
    QCOMPARE(window.rowCount(), 0);
    QCOMPARE(e.recorder.texts().last(), QString("Dados zerados com Sucesso!"));
}

// A double click on a row whose count of balls is far above the balls it keeps lists the
// balls kept, and no empty lines after them.
void TestRodadas::ballListOfADamagedRow()
{
    DrawEvent e;
    {
        TForm_conferencia first;
        start(first, e.recorder);
        call(first, 7);
    }
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        // The row keeps two balls but counts 100000, far above them.
        t.exec("UPDATE Conf_Grav SET PEDRAS_CHAM='07-12', NUM_PEDRA_CHAM=100000");
    }
    TForm_conferencia conf;
    TForm_CONF_GRAVADA window(&conf);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint at = window.DBGrid1->visualRect(window.DBGrid1->model()->index(0, 0)).center();
    // A single click selects the row before the double click asks for its balls.
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(window.Panel_lista_pedra->isVisible());
    // The list holds exactly the two balls kept, the second being "12".
    QCOMPARE(window.ListBox1->count(), 2);
    QCOMPARE(window.ListBox1->item(1)->text(), QString("12"));
}

void TestRodadas::report()
{
    DrawEvent e;
    QTemporaryDir dir;
    // The report built with no rows still prints its title, the event heading and the generator
    // line.
    report::Report r = TForm_CONF_GRAVADA::relatorio();
    const QString empty = pdfText(r.prepare(report::RowDataSet()), dir.path());
    QVERIFY(empty.contains(QString::fromUtf8("RELATÓRIO DE RODADAS GRAVADAS")));
    QVERIFY(empty.contains("NOME DO EVENTO"));
    QVERIFY(empty.contains("SOFTWARE GERADOR: Valtremonia Versão 6.0"));
    // One row with every field the report prints, so each value can be found in the text.
    report::RowDataSet rows({{{"NOME_EVENTO", "Bingo da Festa"},
                              {"RODADA", 2},
                              {"DATA_GRAV", QDate(2026, 12, 13)},
                              {"HORA_INICIO", "20:15"},
                              {"NUM_PEDRA_CHAM", 3},
                              {"TIPO_CHANCE", QString::fromUtf8("ÚNICA")},
                              {"COND_CONF", "TODAS"},
                              {"PEDRAS_CHAM", "07-12-45"},
                              {"CART_GANHA", "000042"}}});
    // A fresh report is taken for the second preparation rather than reusing the one already
    // prepared.
    r = TForm_CONF_GRAVADA::relatorio();
    const QString full = pdfText(r.prepare(rows), dir.path());
    for (const char* text : {"Bingo da Festa", "07-12-45", "000042", "PEDRAS CHAMADAS",
                             "CARTELA(S) GANHADORA(S)", "CONDIÇÃO", "Página 1"})
        QVERIFY2(full.contains(QString::fromUtf8(text)), text);
}

// "Imprimir" of the recorded rounds window: a round of all 75 balls and twelve winners
// prints every ball and every winner inside its box, and the date beside the time.
void TestRodadas::printedRoundKeepsEveryBallAndWinner()
{
    DrawEvent e;
    {
        TForm_conferencia first;
        start(first, e.recorder);
        call(first, 7);
    }
    QList<int> all;
    // All 75 balls from 75 down to 1, so the ball list must wrap over several lines.
    for (int b = 75; b >= 1; --b)
        all << b;
    QStringList winners;
    for (int i = 1; i <= 12; ++i)
        winners << QStringLiteral("%1").arg(i * 7919, 6, 10, QLatin1Char('0'));
    const QString balls = calledBallsText(all);
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        t.exec("UPDATE Conf_Grav SET PEDRAS_CHAM=?, NUM_PEDRA_CHAM=75, CART_GANHA=?, HORA_INICIO='20:15'",
               {balls, winners.join('-')});
    }
    TForm_conferencia conf;
    TForm_CONF_GRAVADA window(&conf);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Catches the preview the print button opens, so the prepared report can be written to a PDF
    // instead of shown.
    testsupport::PreviewCatcher previews;
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    QCOMPARE(previews.reports.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rodadas.pdf");
    QCOMPARE(report::writePdf(previews.reports[0], pdf).reason, QString());
    // With VALT_GRAB_DIR set, the page is kept there as a picture to be looked at.
    if (const QString grabs = qEnvironmentVariable("VALT_GRAB_DIR"); !grabs.isEmpty()) {
        QDir().mkpath(grabs);
        outside::run("pdftoppm", {"-r", "80", "-png", "-singlefile", pdf,
                                  QDir(grabs).filePath("draw-recorded-rounds-report")});
    }

    struct Word
    {
        QRectF box;
        QString text;
    };
    QList<Word> words;
    // Each word of pdftotext -bbox output carries its box as xMin, yMin, xMax and yMax, captured
    // in that order, then its text.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QString bbox = outside::run("pdftotext", {"-bbox", pdf, "-"}).out;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        words << Word{QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)};
    }
    // Returns the first word with that text, or an invalid rectangle when none has it, which the
    // isValid checks catch.
    const auto find = [&](const QString& text) {
        for (const Word& w : words)
            if (w.text == text)
                return w.box;
        return QRectF();
    };
    const QRectF headingBalls = find("CHAMADAS");
    const QRectF headingWinners = find("CARTELA(S)");
    QVERIFY(headingBalls.isValid() && headingWinners.isValid());
    // The right limit is 210 mm less 10 mm, in points.
    const double pageRight = outside::mmToPt(210) - outside::mmToPt(10);
    // A wrapped list ends a line with its dash, so both patterns allow a trailing "-"; joined in
    // order, the pieces give the whole list back.
    static const QRegularExpression ballList(QStringLiteral("^\\d\\d(-\\d\\d)*-?$"));
    static const QRegularExpression cardList(QStringLiteral("^\\d{6}(-\\d{6})*-?$"));
    QString printedBalls, printedWinners;
    for (const Word& w : words) {
        // Words above the ball heading's bottom, the page header and headings, are skipped.
        if (w.box.top() < headingBalls.bottom())
            continue;
        if (ballList.match(w.text).hasMatch() && w.box.left() < headingWinners.left()) {
            printedBalls += w.text;
            // Balls must end at least 20 points left of the winners' heading, so they stay inside
            // their own box.
            QVERIFY2(w.box.right() < headingWinners.left() - 20, qPrintable(w.text));
        } else if (cardList.match(w.text).hasMatch()) {
            printedWinners += w.text;
            // Winners may start up to 20 points left of their heading and must end inside the
            // right limit.
            QVERIFY2(w.box.left() > headingWinners.left() - 20, qPrintable(w.text));
            QVERIFY2(w.box.right() < pageRight, qPrintable(w.text));
        }
    }
    QCOMPARE(printedBalls, balls);
    QCOMPARE(printedWinners, winners.join('-'));
    // Today's date, printed as dd/MM/yy, must end before the time begins.
    const QRectF day = find(QDate::currentDate().toString("dd/MM/yy"));
    const QRectF time = find("20:15");
    QVERIFY(day.isValid() && time.isValid());
    QVERIFY(day.right() <= time.left());
}

void TestRodadas::printedRoundKeepsALongWinnersList_data()
{
    // Winner counts from one up to more than a page holds, so the list must flow onto later pages.
    QTest::addColumn<int>("count");
    QTest::newRow("one winner") << 1;
    QTest::newRow("four lines of winners") << 16;
    QTest::newRow("28 winners") << 28;
    QTest::newRow("60 winners") << 60;
    QTest::newRow("more winners than a page holds") << 700;
}

// "Imprimir" of the recorded rounds window with a round of many winners (and a round after
// it): pdftotext reads every winner back, in order, to the last card, each inside the page.
void TestRodadas::printedRoundKeepsALongWinnersList()
{
    QFETCH(int, count);
    DrawEvent e;
    {
        TForm_conferencia first;
        start(first, e.recorder);
        // Two rounds are recorded, 07 and then 09 after a reset, so another round follows the long
        // list.
        call(first, 7);
        e.recorder.answers = {true, true, true};
        first.bitbtn15Click(); // reset
        start(first, e.recorder);
        call(first, 9);
    }
    QStringList winners;
    for (int i = 1; i <= count; ++i)
        winners << QStringLiteral("%1").arg(i * 1009 % 1000000, 6, 10, QLatin1Char('0'));
    {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        t.exec("UPDATE Conf_Grav SET CART_GANHA=? WHERE PEDRAS_CHAM='07'", {winners.join('-')});
        // The second round's single winner must follow the whole list in the printout.
        t.exec("UPDATE Conf_Grav SET CART_GANHA='999999' WHERE PEDRAS_CHAM='09'");
    }
    TForm_conferencia conf;
    TForm_CONF_GRAVADA window(&conf);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    testsupport::PreviewCatcher previews;
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    QCOMPARE(previews.reports.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rodadas.pdf");
    QCOMPARE(report::writePdf(previews.reports[0], pdf).reason, QString());
    // The picture is kept only for the 60-winner row.
    if (const QString grabs = qEnvironmentVariable("VALT_GRAB_DIR"); count == 60 && !grabs.isEmpty()) {
        QDir().mkpath(grabs);
        outside::run("pdftoppm", {"-r", "80", "-png", "-singlefile", pdf,
                                  QDir(grabs).filePath("draw-recorded-rounds-60-winners")});
    }
    // Only words made of six-digit groups are taken, so the other texts of the page are not read
    // as winners.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(\\d{6}(?:-\\d{6})*-?)</word>"));
    // The bottom limit is 297 mm less 10 mm, in points; captured(4) is a word's lower edge.
    const double pageBottom = outside::mmToPt(297) - outside::mmToPt(10);
    QStringList printed;
    const QString bbox = outside::run("pdftotext", {"-bbox", pdf, "-"}).out;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        QVERIFY2(m.captured(4).toDouble() < pageBottom, qPrintable(m.captured(5)));
        // Splitting with SkipEmptyParts drops the empty piece after a line's trailing dash.
        printed += m.captured(5).split('-', Qt::SkipEmptyParts);
    }
    QCOMPARE(printed, winners + QStringList{"999999"});
}

void TestRodadas::roundRecordProblemNamed_data()
{
    // Kinds 0 and 1 refuse the start; kind 2 lets the round start and refuses the first ball.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("damaged: the start is refused") << 0 << QString::fromUtf8("danificado");
    QTest::newRow("locked: the start is refused") << 1 << QString::fromUtf8("em uso por outro programa");
    QTest::newRow("another table: the ball is refused") << 2 << QString("no such column");
}

// The round record (Conf_Grav.db) damaged, held by another program or holding another
// table: the conference refuses the start or the ball, naming the round record, not the
// round's journal that is sound.
void TestRodadas::roundRecordProblemNamed()
{
    QFETCH(int, kind);
    QFETCH(QString, problem);
    DrawEvent e;
    {
        TForm_conferencia first;
        start(first, e.recorder);
        call(first, 7);
    }
    // The path the message must name, the round record itself rather than the journal.
    const QString record = QDir(e.folder.path()).filePath(RoundStore::roundRecordFile());
    // The second connection is added for every kind so that the cleanup at the end is the same for
    // all.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    std::unique_ptr<QSqlQuery> lock;
    if (kind == 0) {
        // Overwriting the file with 8192 bytes of 'x' leaves something that is not a database at
        // all.
        QFile f(record);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    } else if (kind == 1) {
        other.setDatabaseName(record);
        QVERIFY(other.open());
        lock = std::make_unique<QSqlQuery>(other);
        // An exclusive transaction on the other connection holds the file against the conference's
        // writes.
        QVERIFY(lock->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    } else {
        data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
        // The table is replaced by one with the same name but none of the round's columns, so the
        // start still works and the ball's write meets "no such column".
        t.exec("DROP TABLE Conf_Grav");
        t.exec("CREATE TABLE Conf_Grav (COD_GRAV INTEGER PRIMARY KEY, OUTRA TEXT)");
    }
    {
        TForm_conferencia conf;
        conf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conf));
        QTest::mouseClick(conf.RDB_C1, Qt::LeftButton);
        QTest::mouseClick(conf.RDB_COND2, Qt::LeftButton);
        e.recorder.messages.clear();
        e.recorder.answers = {true, true, true};
        QTest::mouseClick(conf.bitbtn15, Qt::LeftButton);
        if (kind == 2) {
            QCOMPARE(conf.bitbtn15->text(), QString("ZERAR"));
            e.recorder.messages.clear();
            QTest::keyClicks(conf.Txt_pedra, "12");
            QTest::mouseClick(conf.BitBtn14, Qt::LeftButton);
            // The refused ball is not counted.
            QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("0"));
        } else {
            QCOMPARE(conf.bitbtn15->text(), QString("INICIAR"));
        }
        QVERIFY(!e.recorder.texts().isEmpty());
        const QString said = e.recorder.texts().last();
        QVERIFY2(said.contains(QDir::toNativeSeparators(record)) && said.contains(problem), qPrintable(said));
        QVERIFY2(!said.contains(RoundStore::journalFile()), qPrintable(said));
        if (kind == 2) {
            // The round started in kind 2 is reset before its window closes.
            e.recorder.answers = {true, true, true};
            QTest::mouseClick(conf.bitbtn15, Qt::LeftButton);
        }
    }
    // The lock is rolled back and its query freed, and the connection closed and its handle
    // dropped, before the connection name is removed.
    if (lock) {
        lock->exec(QStringLiteral("ROLLBACK"));
        lock.reset();
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
}

// The round's record reaches the file-size limit as a ball is called: the ball is refused (it
// is recorded before it shows), the operator is told in Portuguese that the file may grow no
// more (not that the disk is full), never SQLite's words; with the limit lifted, the same ball
// goes in and the round goes on.
void TestRodadas::ballOnAFullDisk()
{
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&conf));
    start(conf, e.recorder);
    call(conf, 7);
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("1"));
    e.recorder.messages.clear();
    {
        // The file-size limit of zero lasts only for the typed ball and its click.
        testsupport::ProcessFileSizeLimit full(0);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        QTest::keyClicks(conf.Txt_pedra, "12");
        QTest::mouseClick(conf.BitBtn14, Qt::LeftButton);
    }
    // The counter stays at 1, since the refused ball is never shown.
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("1"));
    QVERIFY(!e.recorder.texts().isEmpty());
    const QString said = e.recorder.texts().last();
    // The message's own words: the path of the file it names lies wherever the scratch folder is.
    const QString ownWords = QString(said).remove(QDir::toNativeSeparators(e.folder.path()));
    QVERIFY2(said.contains(QString::fromUtf8("chegou ao tamanho máximo")) &&
                 said.contains(QString::fromUtf8("unidade que aceite arquivos maiores")) &&
                 !said.contains(QString::fromUtf8("o disco está cheio")) && !ownWords.contains("disk"),
             qPrintable(said));
    // With the limit lifted at the scope's end, the same ball 12 goes in and the round reaches two
    // balls.
    conf.Txt_pedra->clear();
    call(conf, 12);
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("2"));
    QCOMPARE(conf.round()->engine()->calledBalls(), (QList<int>{7, 12}));
}

// Ball 21 is called with the sync of the round journal's log refused (the journal writes
// ahead of the file): it is told as refused and the board keeps 07 and 12. The program is
// then killed, nothing else written, and the round the next start resumes is the one told:
// 07 and 12, no 21 counted. The program runs as a child (this test program, with the
// variable below set) so that it can be killed.
void TestRodadas::ballTheDriveRefusedStaysOutAfterAKill()
{
    const char* const kChild = "VALT_REFUSED_BALL_CHILD";
    // When the variable is set this is the child run: it plays the round, prints what it saw and
    // waits to be killed.
    if (qEnvironmentVariableIsSet(kChild)) {
        DrawEvent e;
        TForm_conferencia conf;
        conf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conf));
        start(conf, e.recorder);
        call(conf, 7);
        call(conf, 12);
        e.recorder.messages.clear();
        {
            // Refuses one drive step, the journal log's sync per the comment above, while ball 21
            // is called.
            const testsupport::RefuseDriveSteps refuse(0, 0, 1);
            QTest::keyClicks(conf.Txt_pedra, "21");
            QTest::mouseClick(conf.BitBtn14, Qt::LeftButton);
            QCOMPARE(refuse.refused(), 1);
        }
        QStringList board;
        for (int ball : conf.round()->engine()->calledBalls())
            board << QString::number(ball);
        const QString journal = shell::dm->Database1->filePath(RoundStore::journalFile());
        // Four lines, one key and value each; the told messages are base64-encoded so several
        // lines travel as one.
        std::printf("FOLDER %s\nEVENT %s\nBOARD %s\nTOLD %s\n", qPrintable(e.folder.path()),
                    qPrintable(QFileInfo(journal).absolutePath()), qPrintable(board.join(',')),
                    e.recorder.texts().join('\n').toUtf8().toBase64().constData());
        std::fflush(stdout);
        // pause() waits for a signal; the parent's SIGKILL ends the child here, so none of its
        // destructors ever run.
        for (;;)
            pause(); // killed here
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Runs this same program with only this case selected, with the variable set in its
    // environment.
    child.start(QCoreApplication::applicationFilePath(), {"ballTheDriveRefusedStaysOutAfterAKill"});
    QVERIFY(child.waitForStarted());
    QMap<QString, QString> said;
    QByteArray output;
    // Lines are read until TOLD arrives or 60 seconds pass with no output; each is split at its
    // first space into key and value.
    while (!said.contains("TOLD") && child.waitForReadyRead(60000))
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            output += line;
            const QString text = QString::fromUtf8(line).trimmed();
            const qsizetype space = text.indexOf(' ');
            if (space > 0)
                said.insert(text.left(space), text.mid(space + 1));
        }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    // The child never ends its event, so its scratch folder is removed here even when a check
    // below returns early.
    const auto removeFolder = qScopeGuard([&said] {
        if (!said.value("FOLDER").isEmpty())
            QDir(said.value("FOLDER")).removeRecursively();
    });
    QVERIFY2(said.contains("TOLD"), output.constData());
    const QString told = QString::fromUtf8(QByteArray::fromBase64(said.value("TOLD").toLatin1()));
    QVERIFY2(told.contains(QString::fromUtf8("a unidade de disco recusou a gravação")), qPrintable(told));
    // The board when it was killed must hold 07 and 12 only.
    QCOMPARE(said.value("BOARD"), QStringLiteral("7,12"));
    // As the next start of the program finds the round.
    data::Database again(QStringLiteral("Reaberto"));
    again.setFolder(said.value("EVENT"));
    QVERIFY(RoundStore::needsRecovery(again));
    ConferenceRound round(again, common::CardModel::byNumbers(20));
    // Resuming must find the round and rebuild exactly the balls told: 07 and 12, without 21.
    QVERIFY(round.resume());
    QCOMPARE(round.engine()->calledBalls(), (QList<int>{7, 12}));
}

void TestRodadas::resultsWindowPages()
{
    DrawEvent e;
    // MENOSPONTOS at 0 before the conference opens.
    platform::Settings().writeInteger("MENOSPONTOS", 0);
    TForm_conferencia conf;
    conf.show();
    start(conf, e.recorder);
    for (int b : {1, 16, 31, 46, 61, 2, 17})
        call(conf, b);
    TForm_resultados results(&conf);
    results.show();
    // With this setting only the first page of results shows.
    QVERIFY(results.PageControl1->isTabVisible(0));
    QVERIFY(!results.PageControl1->isTabVisible(1));
    QCOMPARE(results.lbl_totalcart->text(), QString("7"));
    // The points shown match the conference's highest score.
    QCOMPARE(results.LBL_PONTOS->text(), conf.Lbl_maiorponto->text());
    QVERIFY(testsupport::keepPicture(results, "draw-results"));
}

// The results window runs in its own modal loop (every opener uses exec()): a card checked
// from its list opens the check above it, and closing the check goes back to the list.
void TestRodadas::resultsWindowOutlastsACardCheck()
{
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    start(conf, e.recorder);
    for (int b : {1, 16, 31, 46, 61, 2, 17})
        call(conf, b);
    bool checkOpened = false;
    bool resultsBack = false;
    // Runs inside the results window's modal loop, entered by abrirResultados below.
    QTimer::singleShot(0, [&] {
        // A QPointer, so the later lambdas see null if the results window is gone.
        QPointer<TForm_resultados> results =
            qobject_cast<TForm_resultados*>(QApplication::activeModalWidget());
        QVERIFY(results);
        QVERIFY(QTest::qWaitForWindowExposed(results));
        QTableView* grid = results->DBGrid5;
        QVERIFY(grid->model()->rowCount() > 0);
        const QModelIndex first = grid->model()->index(0, 0);
        grid->setCurrentIndex(first);
        // Queued before the double click that opens the check; it runs inside the check's modal
        // loop.
        QTimer::singleShot(0, [&, results] {
            auto* check = qobject_cast<TForm_conf*>(QApplication::activeModalWidget());
            checkOpened = check != nullptr;
            QTimer::singleShot(0, [&, results] {
                // Sets resultsBack only if the results window is still shown and is again the
                // active modal widget once the check is gone.
                resultsBack = results && results->isVisible() && QApplication::activeModalWidget() == results;
                if (results)
                    results->close();
            });
            if (check)
                check->close();
        });
        const QPoint at = grid->visualRect(first).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    });
    // Blocks until the results window closes, by which time all three lambdas have run.
    conf.abrirResultados();
    QVERIFY(checkOpened);
    QVERIFY(resultsBack);
}

void TestRodadas::drawFileFollowsTheRound()
{
    DrawEvent e;
    // Web mode on writes the draw file sorteadasWeb.json into the event folder at each ball.
    e.form.TelaExternaWeb = 1;
    TForm_conferencia conf;
    conf.show();
    // A slash in the organiser must come back unchanged in the file's organiser field.
    conf.telaExterna->ed_mostrarOrg->setText("Igreja/Centro");
    start(conf, e.recorder);
    call(conf, 7);
    call(conf, 12);
    const QString web = QDir(e.folder.path()).filePath("sorteadasWeb.json");
    auto content = drawfile::readDrawFile(readAll(web));
    QVERIFY(content);
    QCOMPARE(content->balls, QStringList({"07", "12"}));
    // "Ins" marks a ball added, and the last ball is carried in `pedra`.
    QCOMPARE(content->acao, QString("Ins"));
    QVERIFY(content->pedra.has_value());
    QCOMPARE(content->nomeOrg, QString("Igreja/Centro"));
    conf.Txt_pedra->setText("7");
    // Taking ball 7 back rewrites the file with only "12" and action "Exc".
    conf.BitBtn9Click();
    content = drawfile::readDrawFile(readAll(web));
    QCOMPARE(content->balls, QStringList({"12"}));
    QCOMPARE(content->acao, QString("Exc"));
    e.form.TelaExternaWeb = 0;
}

void TestRodadas::networkActivationAndFailureOnce()
{
    DrawEvent e;
    QTemporaryDir share;
    // The event folder also serves as the program folder where the pictures and the screen program
    // are placed.
    const QString program = e.folder.path();
    QVERIFY(installExternalScreen(program));

    TForm_conferencia conf;
    conf.show();
    TelaExterna& t = *conf.telaExterna;
    t.Ed_cam_TelaExt->setText("C:\\Sorteio");
    // A Windows drive path is refused with a UserError, and nothing is created in the share.
    QVERIFY_THROWS_EXCEPTION(common::UserError, t.Btn_AtivaRedeClick());
    QVERIFY(!QFileInfo(share.filePath("Public")).exists());
    t.Ed_NomeMicro->setText("micro2");
    t.Ed_cam_TelaExt->setText(share.path());
    // With a machine name and the share's real path the activation succeeds, writes
    // Public/img_tmp.ini into the share and keeps the path in the settings.
    t.Btn_AtivaRedeClick();
    QCOMPARE(e.form.TelaExternaRede, quint8(1));
    QVERIFY(e.recorder.texts().last().startsWith("Comunicação com transmissão de arquivos"));
    QVERIFY(QFileInfo(share.filePath("Public/img_tmp.ini")).isFile());
    QCOMPARE(platform::Settings().readString("CaminhoTelaExt"), share.path());

    start(conf, e.recorder);
    call(conf, 7);
    QCOMPARE(drawfile::readDrawFile(readAll(share.filePath("sorteadas.json")))->balls, QStringList{"07"});
    // In network mode alone the file carries no last ball in `pedra`.
    QVERIFY(!drawfile::readDrawFile(readAll(share.filePath("sorteadas.json")))->pedra); // network mode alone

    // The share goes away: the balls go on, the failure is told once.
    const QString path = share.path();
    QVERIFY(share.remove());
    // Messages before this point are not counted, so only failures of balls 8 and 9 are.
    const int before = int(e.recorder.messages.size());
    call(conf, 8);
    call(conf, 9);
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("3"));
    QCOMPARE(conf.round()->engine()->calledBalls().size(), 3);
    int failures = 0;
    // Two balls written to a missing share give one failure message, not one per ball.
    for (int i = before; i < e.recorder.messages.size(); ++i)
        failures +=
            e.recorder.messages[i].text.startsWith("Houve erro ao criar o arquivo de dados de Transmissão");
    QCOMPARE(failures, 1);
    // With the folder back, ball 10 writes the file whole again with four balls.
    QDir().mkpath(path);
    call(conf, 10);
    QCOMPARE(drawfile::readDrawFile(readAll(QDir(path).filePath("sorteadas.json")))->balls.size(), 4);
    t.Btn_DesativaExternaClick();
    QCOMPARE(e.form.TelaExternaRede, quint8(0));
    // Activated again, then the screen program leaves the share: the next conference
    // window tells it and switches the network mode off.
    t.Btn_AtivaRedeClick();
    QCOMPARE(e.form.TelaExternaRede, quint8(1));
    // Removing the screen program from the share makes the next conference window warn and turn
    // network mode off.
    QVERIFY(QFile::remove(QDir(path).filePath(screenProgramName())));
    TForm_conferencia again;
    again.show();
    QVERIFY(e.recorder.texts().last().startsWith("ATENÇÃO. O Sistema está sendo programado para transmitir"));
    QCOMPARE(e.form.TelaExternaRede, quint8(0));
    QVERIFY(again.telaExterna->Btn_AtivaRede->isEnabled());
}

// In network mode the card table held by another program at a ball: the ball stands, the
// entry is free for the next one and the conference goes on; the draw file that could not
// be made is told once, and the next ball with the table free writes it whole again.
void TestRodadas::networkDrawFileWithTheCardTableLocked()
{
    DrawEvent e;
    QTemporaryDir share;
    const QString program = e.folder.path();
    QVERIFY(installExternalScreen(program));
    TForm_conferencia conf;
    conf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&conf));
    conf.telaExterna->Ed_NomeMicro->setText("micro2");
    conf.telaExterna->Ed_cam_TelaExt->setText(share.path());
    conf.telaExterna->Btn_AtivaRedeClick();
    QCOMPARE(e.form.TelaExternaRede, quint8(1));
    start(conf, e.recorder);
    const auto typeBall = [&conf](int ball) {
        QTest::keyClicks(conf.Txt_pedra, QString::number(ball));
        QTest::keyClick(conf.Txt_pedra, Qt::Key_Return);
    };
    // Card 1 one ball short: the draw file names the cards one short, then the winner.
    QList<int> grid;
    {
        // Card 1's 20 numbers in slot order, so the balls can be chosen to complete it.
        QSqlQuery q = e.form.tabcart->exec(
            QStringLiteral("SELECT * FROM %1 WHERE Cartela=1").arg(e.form.tabcart->sqlName()));
        QVERIFY(q.next());
        for (int s = 1; s <= 20; ++s)
            grid << q.value(common::CardModel::slotField(s, 1)).toInt();
    }
    // Eighteen of its numbers leave card 1 two short of a full card.
    for (int i = 0; i < 18; ++i)
        typeBall(grid[i]);
    const QString file = share.filePath("sorteadas.json");
    QCOMPARE(drawfile::readDrawFile(readAll(file))->balls.size(), 18);

    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(e.form.tabcart->filePath());
    QVERIFY(other.open());
    {
        QSqlQuery lock(other);
        // An exclusive transaction on a second connection holds the card table while the last two
        // numbers are typed.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        e.recorder.messages.clear();
        typeBall(grid[18]);
        typeBall(grid[19]);
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // Both balls stand although the table was held: 20 balls, card 1 at 20 points and the entry
    // empty.
    QCOMPARE(conf.round()->engine()->calledBalls(), grid);
    QCOMPARE(conf.LBL_TOTALPEDRAS_CHAM->text(), QString("20"));
    QCOMPARE(conf.Lbl_maiorponto->text(), QString("20"));
    QVERIFY(conf.Txt_pedra->text().isEmpty());
    // The draw file that could not be made is told in one message, naming the table as in use by
    // another program.
    QCOMPARE(e.recorder.messages.size(), 1);
    QVERIFY2(e.recorder.texts().first().startsWith("Houve erro ao criar o arquivo de dados de Transmissão") &&
                 e.recorder.texts().first().contains(QString::fromUtf8("em uso por outro programa")),
             qPrintable(e.recorder.texts().first()));
    // The smallest number from 1 up that is not on card 1, so the next ball only adds to the
    // count.
    int next = 1;
    while (grid.contains(next))
        ++next;
    typeBall(next);
    const auto written = drawfile::readDrawFile(readAll(file));
    // With the table free the file is written whole: 21 balls and a winners list.
    QCOMPARE(written->balls.size(), 21);
    QVERIFY(!written->winners.isEmpty());
    conf.telaExterna->Btn_DesativaExternaClick();
}

void TestRodadas::exportsFromTheConference()
{
    DrawEvent e;
    // The opener answers 0 and records each file the program asks it to open.
    testsupport::FakeOpener opener(0);
    QVERIFY(opener.ok());
    TForm_conferencia conf;
    start(conf, e.recorder);
    // With no result the HTML export is refused with a message and no file is written.
    conf.exportarResultado(0);
    QVERIFY(e.recorder.texts().last().startsWith(QString::fromUtf8("Não há restultado de conferência")));
    QVERIFY(!QFileInfo::exists(QDir(e.folder.path()).filePath("ArqSorteioHtml.htm")));
    // After the JSON export with no score, the file holds an empty winners list.
    conf.exportarResultado(2); // the JSON has no guard; with no score it lists no winner
    const QString json = QDir(e.folder.path()).filePath("ArquivoSorteioJson.txt");
    QVERIFY(readAll(json).contains("\"lista de ganhadores\":[]"));
    for (int b : {45, 7, 12})
        call(conf, b);
    conf.exportarResultado(1);
    const QByteArray text = readAll(QDir(e.folder.path()).filePath("ArqSorteioTexto.txt"));
    QVERIFY(text.contains("Pedras Chamadas=3\r\n"));
    // The text file uses CRLF line ends and lists the balls in ascending order, 07, 12, 45,
    // although they were called as 45, 7, 12.
    QVERIFY(text.endsWith("** PEDRAS SORTEADAS **\r\n07\r\n12\r\n45\r\n"));
    // Only the JSON and the text file were handed to the opener, in that order; the refused HTML
    // never was.
    QCOMPARE(opener.opened(), QStringList({json, QDir(e.folder.path()).filePath("ArqSorteioTexto.txt")}));
}

void TestRodadas::exportThatNoProgramOpensTellsItsPath_data()
{
    // Each row pairs a menu entry with the file it writes and the exit code the opener answers.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("openerExit");
    QTest::newRow("HTML, no program for the type")
        << QString::fromUtf8("Formato Página HTML") << "ArqSorteioHtml.htm" << 3;
    QTest::newRow("text, no program for the type") << "Formato Texto"
                                                   << "ArqSorteioTexto.txt" << 3;
    QTest::newRow("JSON, no program for the type") << "Formato JSON"
                                                   << "ArquivoSorteioJson.txt" << 3;
    QTest::newRow("HTML, the program failed")
        << QString::fromUtf8("Formato Página HTML") << "ArqSorteioHtml.htm" << 4;
}

// An export chosen in the conference's menu on a desktop whose opener finds no program for
// the file (xdg-open answers 3, or 4 when the program fails): the operator is told where the
// file is.
void TestRodadas::exportThatNoProgramOpensTellsItsPath()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(int, openerExit);
    DrawEvent e;
    // The opener answers with the row's exit code for every file.
    testsupport::FakeOpener opener(openerExit);
    QVERIFY(opener.ok());
    TForm_conferencia conf;
    conf.show();
    start(conf, e.recorder);
    for (int b : {45, 7, 12})
        call(conf, b);
    e.recorder.messages.clear();
    exportWithTheMenu(conf, entry);
    const QString path = QDir(e.folder.path()).filePath(file);
    QVERIFY(QFileInfo::exists(path));
    // The only message tells that the file could not be opened and where it lies, in native
    // separators.
    QCOMPARE(e.recorder.texts(),
             QStringList{QString::fromUtf8("Não foi possível abrir o arquivo. Ele está em:\n") +
                         QDir::toNativeSeparators(path)});
    QCOMPARE(opener.opened(), QStringList{path});
}

// A round run by another process is killed with SIGKILL after its third durable ball;
// the conference opened afterwards brings the card table up to date, and "Reativar
// Conferência" continues that round in its own row with every ball and score.
void TestRodadas::crashedRoundResumedInItsOwnRow()
{
    DrawEvent e;
    QProcess worker;
    // The worker program plays the given balls on the event folder with model 20 and prints "BALL
    // n" once each ball is durable.
    worker.start(QStringLiteral(VALT_WORKER), {e.folder.path(), "20", "7,12,45,60,3,22,71"});
    QVERIFY(worker.waitForStarted());
    QList<int> durable;
    // Stops after three durable balls, or when 20 seconds pass with no output.
    while (durable.size() < 3 && worker.waitForReadyRead(20000))
        while (worker.canReadLine()) {
            const QString line = QString::fromUtf8(worker.readLine()).trimmed();
            if (line.startsWith("BALL "))
                durable << line.mid(5).toInt();
        }
    ::kill(pid_t(worker.processId()), SIGKILL);
    worker.waitForFinished();
    QVERIFY(durable.size() >= 3);

    TForm_conferencia conf;
    const auto recorded = e.rounds();
    QCOMPARE(recorded.size(), 1);
    // The row may hold more balls than were read, so only its first ones are compared with the
    // durable list.
    QString text = recorded[0].value("PEDRAS_CHAM").toString();
    QList<int> balls;
    // The row's text splits on dashes, e.g. "07-12-45" into 7, 12 and 45.
    for (const QString& b : text.split('-'))
        balls << b.toInt();
    QVERIFY(balls.mid(0, durable.size()) == durable);
    {
        TForm_CONF_GRAVADA window(&conf);
        window.selectRow(window.rowCount() - 1);
        e.recorder.answers = {true, true, true};
        // Reactivating the crashed round's row brings back every ball in that same row, with its
        // count.
        window.BitBtn2Click();
    }
    QCOMPARE(conf.round()->engine()->calledBalls(), balls);
    QCOMPARE(e.rounds().size(), 1);
    QCOMPARE(e.rounds()[0].value("NUM_PEDRA_CHAM").toInt(), balls.size());
    QVERIFY(conf.RDB_C3->isChecked());
    // Scores are compared after the card table is brought up to date with the engine.
    conf.round()->bringCardTableUpToDate();
    const auto expected =
        drawfixture::sqlScores(*e.form.tabcart, common::CardModel::byNumbers(20), balls, 3, false);
    const auto* engine = conf.round()->engine();
    QVERIFY(!expected.byCard.isEmpty());
    // Each card's score on the engine must match the score computed straight from the card table.
    for (auto it = expected.byCard.begin(); it != expected.byCard.end(); ++it)
        QCOMPARE(engine->score(engine->indexOf(it.key()), 1), it.value()[0]);
}

void TestRodadas::statisticsWindow()
{
    // 300 cards, so several scores near the top have cards.
    DrawEvent e(300);
    TForm_conferencia conf;
    conf.show();
    // Before any start, the statistics refuse with a message.
    conf.Image5Click(); // no score yet
    QVERIFY(e.recorder.texts().last().startsWith(QString::fromUtf8("Não existe conferência em Andamento")));
    start(conf, e.recorder);
    QRandomGenerator rng(3);
    QList<int> order;
    // Inserting each ball at a random position builds a shuffled order from seed 3.
    for (int b = 1; b <= 75; ++b)
        order.insert(rng.bounded(int(order.size()) + 1), b);
    // Balls are called until the top score reaches 19 or all 75 are out.
    for (int i = 0; i < order.size() && conf.Lbl_maiorponto->text().toInt() < 19; ++i)
        call(conf, order[i]);
    QStringList scores, totals;
    // Runs inside the statistics window's modal loop, reads the five score labels and their
    // totals, then closes it.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TForm_conf*>(QApplication::activeModalWidget());
        QVERIFY(w);
        for (QLabel* l : {w->LBL_PONTO1, w->LBL_PONTO2, w->LBL_PONTO3, w->LBL_PONTO4, w->LBL_PONTO5})
            scores << l->text();
        for (QLabel* l : {w->LBL_PONTO1_TOTAL, w->LBL_PONTO2_TOTAL, w->LBL_PONTO3_TOTAL, w->LBL_PONTO4_TOTAL,
                          w->LBL_PONTO5_TOTAL})
            totals << l->text();
        QVERIFY(testsupport::keepPicture(*w, "draw-statistics"));
        w->close();
    });
    // The window counts the five scores in one reading of the card table.
    QStringList reads;
    // The Qt driver's handle is a QVariant holding the sqlite3 pointer, read here to trace the
    // card table's statements.
    sqlite3* db = *static_cast<sqlite3* const*>(e.form.tabcart->connection().driver()->handle().data());
    QVERIFY(db);
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* list, void* stmt, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
            // Only SELECT statements that read PONTOS_C3 are kept, the readings of the scores.
            if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("PONTOS_C3")))
                static_cast<QStringList*>(list)->append(sql);
            return 0;
        },
        &reads);
    conf.Image5Click();
    // Tracing stops once the window has closed, so later statements are not counted.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    QCOMPARE(reads.size(), 1);
    QCOMPARE(scores, QStringList({"19", "18", "17", "16", "15"}));
    QStringList sql;
    for (int s = 19; s >= 15; --s)
        sql << QString::number(
            e.form.tabcart->count("(PONTOS=? OR PONTOS_C2=? OR PONTOS_C3=?) AND Codigo_cab=1", {s, s, s}));
    QCOMPARE(totals, sql);
    // At least one total is above zero, so the counts are not all empty.
    QVERIFY(totals.join(QString()) != "00000");
    QVERIFY(testsupport::keepPicture(conf, "draw-conference"));
    conf.telaExterna->abrirPainel(0);
    QVERIFY(testsupport::keepPicture(conf, "draw-conference-external"));
}

// A row of the statistics (F8) asked for its cards while the card table is held by another
// program: the error is told and the statistics stay open, instead of the program ending.
void TestRodadas::statisticsListWithTheCardTableLocked()
{
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&conf));
    start(conf, e.recorder);
    for (int ball : {1, 16, 31, 46, 61})
        call(conf, ball);
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(e.form.tabcart->filePath());
    QVERIFY(other.open());
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TForm_conf*>(QApplication::activeModalWidget());
        QVERIFY(w);
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        e.recorder.messages.clear();
        QTest::mouseClick(w->Image6, Qt::LeftButton);
        lock.exec(QStringLiteral("ROLLBACK"));
        stillOpen = w->isVisible();
        w->close();
    });
    QTest::keyClick(&conf, Qt::Key_F8);
    QVERIFY(stillOpen);
    QCOMPARE(e.recorder.messages.size(), 1);
    QVERIFY2(e.recorder.texts().first().contains(QString::fromUtf8("em uso por outro programa")),
             qPrintable(e.recorder.texts().first()));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
}

// A row of the statistics that lists many cards: the list holds every card of the row, and
// the buyers' fields are read for the cards the grid shows, not for every card listed.
void TestRodadas::statisticsListReadsTheCardsItShows()
{
    // 1000 cards, so one score row lists well over a hundred of them.
    DrawEvent e(1000);
    TForm_conferencia conf;
    conf.show();
    start(conf, e.recorder);
    QRandomGenerator rng(5);
    QList<int> order;
    for (int b = 1; b <= 75; ++b)
        order.insert(rng.bounded(int(order.size()) + 1), b);
    for (int i = 0; i < order.size() && conf.Lbl_maiorponto->text().toInt() < 19; ++i)
        call(conf, order[i]);
    // The card table is brought up to date before the statistics read it.
    conf.round()->bringCardTableUpToDate();
    sqlite3* db = *static_cast<sqlite3* const*>(e.form.tabcart->connection().driver()->handle().data());
    QVERIFY(db);
    struct Seen
    {
        int rowsWithNames = 0;
    } seen;
    int listed = 0, expected = 0;
    QString first, firstName, last, lastName;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TForm_conf*>(QApplication::activeModalWidget());
        QVERIFY(w);
        // The row with the most cards.
        const QList<std::pair<QToolButton*, QLabel*>> rows = {{w->Image6, w->LBL_PONTO1_TOTAL},
                                                              {w->Image7, w->LBL_PONTO2_TOTAL},
                                                              {w->Image9, w->LBL_PONTO3_TOTAL},
                                                              {w->Image8, w->LBL_PONTO4_TOTAL},
                                                              {w->Image10, w->LBL_PONTO5_TOTAL}};
        // Picks the row whose total label is highest; a tie keeps the earlier row.
        auto most = rows.first();
        for (const auto& r : rows)
            if (r.second->text().toInt() > most.second->text().toInt())
                most = r;
        expected = most.second->text().toInt();
        // Queued before the click that opens the list, so it runs inside the list's modal loop.
        QTimer::singleShot(0, [&] {
            auto* results = qobject_cast<TForm_resultados*>(QApplication::activeModalWidget());
            QVERIFY(results);
            QVERIFY(QTest::qWaitForWindowExposed(results));
            QAbstractItemModel* list = results->DBGrid_est->model();
            listed = list->rowCount();
            // grab() paints the list at the top, then again after scrolling to the bottom, before
            // the first and last cards are read.
            results->grab();
            first = list->index(0, 0).data().toString();
            firstName = list->index(0, 1).data().toString();
            results->DBGrid_est->scrollToBottom();
            results->grab();
            last = list->index(listed - 1, 0).data().toString();
            lastName = list->index(listed - 1, 1).data().toString();
            QVERIFY(testsupport::keepPicture(*results, "draw-statistics-list"));
            results->close();
        });
        // Counts the rows returned by statements that read the buyer's Identifica field, only
        // during the click that opens the list.
        sqlite3_trace_v2(
            db, SQLITE_TRACE_ROW,
            [](unsigned, void* seen, void* stmt, void*) {
                if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
                        .contains(QLatin1String("Identifica")))
                    ++static_cast<Seen*>(seen)->rowsWithNames;
                return 0;
            },
            &seen);
        QTest::mouseClick(most.first, Qt::LeftButton);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        w->close();
    });
    QTest::keyClick(&conf, Qt::Key_F8);
    // The chosen row must list at least 100 cards, so reading names for every card would show in
    // the count.
    QVERIFY2(expected >= 100, qPrintable(QString::number(expected)));
    QCOMPARE(listed, expected);
    // Each name must match its card number, as the fixture named them "Nome n".
    QCOMPARE(firstName, QStringLiteral("Nome %1").arg(first.toInt()));
    QCOMPARE(lastName, QStringLiteral("Nome %1").arg(last.toInt()));
    QVERIFY(last.toInt() > first.toInt());
    // The last card number shows with six digits.
    QCOMPARE(last.size(), 6);
    // Two screens of the grid, far fewer than the cards listed.
    QVERIFY2(seen.rowsWithNames <= 40, qPrintable(QString::number(seen.rowsWithNames)));
    // Three "yes" answers take what closing the running conference asks.
    e.recorder.answers = {true, true, true};
    conf.close();
}

// The external screen's instructions come from the rich-text files beside the program when
// they are there (any letter case), and stay built in otherwise.
void TestRodadas::instructionsFromTheProgramFolder()
{
    DrawEvent e(5);
    TForm_conferencia conf;
    conf.telaExterna->abrirPainel(0);
    // With no file in the program folder the built-in instructions are shown.
    QVERIFY(conf.telaExterna->RICH_Instru->toPlainText().contains(QStringLiteral("Miravonte")));
    // The upper-case extension shows that the file is found whatever its letter case.
    QFile rtf(QDir(platform::programFolder()).filePath(QStringLiteral("inf_tela.RTF")));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    rtf.write(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Pasta C:\\\\Sorteio compartilhada\\par Conex\\'e3o ok}");
    rtf.close();
    const QString web = conf.telaExterna->RICH_InstruWeb->toPlainText();
    // Opening panel 1 reads the file again, so the written text shows.
    conf.telaExterna->abrirPainel(1);
    QCOMPARE(conf.telaExterna->RICH_Instru->toPlainText(),
             QString::fromUtf8("Pasta C:\\Sorteio compartilhada\nConexão ok"));
    // No web file was written, so the web instructions stay as they were.
    QCOMPARE(conf.telaExterna->RICH_InstruWeb->toPlainText(), web);
}

#ifndef Q_OS_WIN
// Where the client's share is reached through a mounted folder (everywhere but Windows, which
// reaches it by its network name), the network page speaks of that folder and of the program
// as it lies there, never of drive C: or of Miravonte.exe.
void TestRodadas::mountedShareIsNamedInThePanel()
{
    DrawEvent e(5);
    QVERIFY(installExternalScreen(e.folder.path()));
    TForm_conferencia conf;
    conf.show();
    TelaExterna& t = *conf.telaExterna;
    // The network picture opens the external screen's panel.
    QTest::mouseClick(t.img_viaRede, Qt::LeftButton);
    QVERIFY(t.Panel_telaExterna->isVisible());
    t.Ed_NomeMicro->selectAll();
    QTest::keyClicks(t.Ed_NomeMicro, "micro2");
    t.Ed_cam_TelaExt->selectAll();
    QTest::keyClicks(t.Ed_cam_TelaExt, "Sorteio");
    QVERIFY(testsupport::keepPicture(conf, "draw-external-screen-mounted-share"));
    const QString instructions = t.RICH_Instru->toPlainText();
    QVERIFY2(instructions.contains("/mnt/<micro cliente>/<pasta>"), qPrintable(instructions));
    QVERIFY2(instructions.contains("execute o Miravonte dessa pasta"), qPrintable(instructions));
    QVERIFY2(!instructions.contains("C:") && !instructions.contains(".exe"), qPrintable(instructions));
    QVERIFY(!t.Label_unidadeC->isVisible());
    // The note joins the mount folder, the machine name and the folder typed: /mnt/micro2/Sorteio.
    QCOMPARE(t.Label_unidade->text(), QString("Procurada neste computador em: /mnt/micro2/Sorteio"));
    // The share is not mounted: the failure names the folder looked in.
    QTest::mouseClick(t.Btn_AtivaRede, Qt::LeftButton);
    // Nothing is mounted there, so the activation fails naming the folder inside brackets.
    const QString failure = e.recorder.texts().last();
    QVERIFY2(failure.contains("[ /mnt/micro2/Sorteio ]"), qPrintable(failure));
    QVERIFY2(!failure.contains("C:"), qPrintable(failure));
    // A full path typed as the folder is the folder itself.
    QTemporaryDir share;
    t.Ed_cam_TelaExt->selectAll();
    QTest::keyClicks(t.Ed_cam_TelaExt, share.path());
    // The whole folder is in the note's tip; the note shows it shortened in the middle when the
    // folder, which lies wherever the scratch folder is, is too long for it.
    QCOMPARE(t.Label_unidade->toolTip(), share.path());
    const QString note = t.Label_unidade->text();
    const QString whole = "Procurada neste computador em: " + share.path();
    // The note is either the whole text or, when it is too long, elided in the middle with an
    // ellipsis, keeping its start and the folder's end.
    QVERIFY2(note == whole ||
                 (note.contains(QChar(0x2026)) && note.startsWith("Procurada neste computador em: /") &&
                  whole.endsWith(note.section(QChar(0x2026), 1))),
             qPrintable(note));
    // Whatever note is shown fits the label's width.
    QVERIFY(t.Label_unidade->fontMetrics().horizontalAdvance(note) <= t.Label_unidade->width());
    QTest::mouseClick(t.Btn_AtivaRede, Qt::LeftButton);
    QCOMPARE(
        e.recorder.texts().last(),
        QString("Comunicação com transmissão de arquivos para a pasta do Micro Cliente está correta. Favor "
                "execute o arquivo Miravonte na Pasta criada para o Sorteio no micro Cliente para efetuar "
                "teste de sorteio"));
    // After activation the screen program's file lies in the share.
    QVERIFY(QFile::exists(QDir(share.path()).filePath("Miravonte")));
    t.Btn_DesativaExternaClick();
}
#endif

void TestRodadas::functionKeysFromTheBallEntry_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("globeRound");
    // F8 and F10 from the ball entry, each in a normal round and with balls on the screen globe.
    QTest::newRow("F8") << int(Qt::Key_F8) << false;
    QTest::newRow("F10") << int(Qt::Key_F10) << false;
    QTest::newRow("F8 in a globe round") << int(Qt::Key_F8) << true;
    QTest::newRow("F10 in a globe round") << int(Qt::Key_F10) << true;
}

// The ball entry holds the focus nearly always: the statistics (F8) and the recorded rounds
// (F10) open from it as from anywhere in the window, while it still takes only digits.
void TestRodadas::functionKeysFromTheBallEntry()
{
    QFETCH(int, key);
    QFETCH(bool, globeRound);
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    start(conf, e.recorder);
    for (int b : {7, 12, 45})
        call(conf, b);
    // Three balls on the screen globe makes it a globe round.
    if (globeRound)
        conf.TotalGloboTela = 3;
    conf.Txt_pedra->setFocus();
    QString opened;
    // Records which modal window the key opened and closes it, so keyClick returns.
    QTimer::singleShot(0, &conf, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<TForm_conf*>(modal))
            opened = QStringLiteral("statistics");
        else if (qobject_cast<TForm_CONF_GRAVADA*>(modal))
            opened = QStringLiteral("recorded rounds");
        if (modal)
            modal->close();
    });
    e.recorder.messages.clear();
    QTest::keyClick(conf.Txt_pedra, Qt::Key(key));
    QCOMPARE(opened, key == Qt::Key_F8 ? QStringLiteral("statistics") : QStringLiteral("recorded rounds"));
    // Neither key tells anything.
    QCOMPARE(e.recorder.texts(), QStringList());
    if (!globeRound) {
        // Only digits go in: "a6-0" leaves "60".
        QTest::keyClicks(conf.Txt_pedra, QStringLiteral("a6-0"));
        QCOMPARE(conf.Txt_pedra->text(), QStringLiteral("60"));
    }
}

void TestRodadas::webRoundQuestion_data()
{
    QTest::addColumn<QString>("first");  // the round number at the first start
    QTest::addColumn<QString>("second"); // the round number at the start after a round
    QTest::addColumn<bool>("askedFirst");
    QTest::addColumn<bool>("askedSecond");
    // Rows are the round numbers set before each of two starts, and whether the question is
    // expected at each.
    QTest::newRow("round number never given") << "0"
                                              << "0" << true << true;
    QTest::newRow("same number as the last round") << "3"
                                                   << "3" << false << true;
    QTest::newRow("next round's number") << "3"
                                         << "4" << false << false;
}

// In web mode the start asks whether the round data were forgotten only while the round
// number still equals the one confirmed by the last round's balls; "Não" opens the panel
// where they are given.
void TestRodadas::webRoundQuestion()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, askedFirst);
    QFETCH(bool, askedSecond);
    const QString question =
        QStringLiteral("Você está iniciando uma nova Rodada? Se sim, você esqueceu de informar ou trocar o "
                       "número da Rodada e o "
                       "nome da Premiação. Deseja continuar sem Mudar os dados da Roda?");
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    // One "yes" answers the web activation.
    e.recorder.answers = {true};
    conf.telaExterna->ed_mostrarOrg->setText(QStringLiteral("Paróquia"));
    conf.telaExterna->btn_ativaWeb->click();
    conf.telaExterna->Ed_NumRodada->setText(first);
    conf.telaExterna->ed_nomeRodada->setText(QStringLiteral("Moto"));
    e.recorder.messages.clear();
    start(conf, e.recorder);
    // With number 0, never given, the question is asked at the very first start.
    QCOMPARE(e.recorder.texts().contains(question), askedFirst);
    QCOMPARE(conf.bitbtn15->text(), QStringLiteral("ZERAR"));
    call(conf, 7);
    e.recorder.answers = {true, true, true};
    conf.bitbtn15->click(); // reset
    QCOMPARE(conf.bitbtn15->text(), QStringLiteral("INICIAR"));

    conf.telaExterna->Ed_NumRodada->setText(second);
    e.recorder.messages.clear();
    // When the question is expected the first answer is "no", which cancels the start; otherwise
    // every answer is "yes".
    e.recorder.answers = {!askedSecond, true, true};
    conf.bitbtn15->click();
    QCOMPARE(e.recorder.texts().contains(question), askedSecond);
    if (askedSecond) {
        // "Não": nothing starts and the round panel is there to be filled.
        QCOMPARE(e.recorder.texts().at(1), QStringLiteral("Processo cancelado!"));
        QCOMPARE(conf.bitbtn15->text(), QStringLiteral("INICIAR"));
        QVERIFY(conf.telaExterna->Panel_InformarRodada->isVisible());
        QVERIFY(testsupport::keepPicture(conf, QStringLiteral("draw-web-round-panel")));
    } else {
        QCOMPARE(conf.bitbtn15->text(), QStringLiteral("ZERAR"));
    }
}

void TestRodadas::reactivatedRoundDrawingMode_data()
{
    // The letter typed in the input box, the message expected, and whether it ends in the manual
    // globe.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("manual");
    QTest::newRow("manual globe")
        << "m"
        << "Processo de Sorteio via Globo Manual aceito. Redigite o número desejado que "
           "saiu no Globo Manual!"
        << true;
    QTest::newRow("virtual globe") << "V"
                                   << "Por Favor ative o Sorteio via Globo Virtual na Tela que Vai Abrir!"
                                   << false;
    QTest::newRow("no answer") << ""
                               << "Você precisa definir um do Modos de Sorteio!" << false;
    QTest::newRow("another letter") << "x"
                                    << "Digite Letra M ou V na escolha informada!" << false;
}

// A round reactivated from the recorded rounds: the first key typed into the ball entry asks
// how the draw goes on; only the manual globe lets the operator type balls again.
void TestRodadas::reactivatedRoundDrawingMode()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(bool, manual);
    DrawEvent e;
    recordRound(e);
    TForm_conferencia conf;
    conf.show();
    {
        TForm_CONF_GRAVADA window(&conf);
        window.selectRow(window.rowCount() - 1);
        e.recorder.answers = {true, true, true};
        window.BitBtn2Click();
    }
    // After the replay the round is marked reactivated and its three balls are on the screen
    // globe.
    QCOMPARE(int(conf.RodadaReativada), 1);
    QCOMPARE(int(conf.TotalGloboTela), 3);
    // The screen-resolution notice was answered "never again" on this computer.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    QString caption, prompt;
    bool displayOpened = false;
    int polls = 0;
    // The choice is typed into the input box as the operator does; the full-screen display
    // that "V" opens is closed again.
    std::function<void()> answerBox = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QInputDialog*>(modal)) {
            caption = box->windowTitle();
            prompt = box->labelText();
            auto* edit = box->findChild<QLineEdit*>();
            QTest::keyClicks(edit, answer);
            QTest::keyClick(edit, Qt::Key_Return);
            QTimer::singleShot(0, &conf, answerBox);
        } else if (auto* display = qobject_cast<TForm_telacheia*>(modal)) {
            displayOpened = true;
            display->close();
        } else if ((!modal || modal == &conf) && ++polls < 200) {
            QTimer::singleShot(10, &conf, answerBox);
        }
    };
    QTimer::singleShot(0, &conf, answerBox);
    e.recorder.messages.clear();
    // The first key typed into the entry is what asks how the draw goes on.
    QTest::keyClick(conf.Txt_pedra, '6');
    QCOMPARE(caption, QStringLiteral("Definilção de Tipo de Sorteio"));
    QCOMPARE(prompt, QStringLiteral("Você veio de um Sorteio Recuperado via F10. Favor, informe como deseja "
                                    "continuar sua conferência:\n\nDigite: M - Para sorteio tradicional, via "
                                    "Globo Manual\nDigite: V - Para Sorteio Eletrônico via Globo Virtual"));
    QVERIFY2(e.recorder.texts().contains(message), qPrintable(e.recorder.texts().join(" | ")));
    QCOMPARE(conf.Txt_pedra->text(), QString()); // the key that asked is not typed
    // Only an exact "V" opens the full-screen display; a lower-case "m" is still taken as manual.
    QCOMPARE(displayOpened, answer == QLatin1String("V"));
    // Only the manual globe clears the reactivated mark and lets balls be typed again, so 60
    // follows the three.
    QCOMPARE(int(conf.RodadaReativada), manual ? 0 : 1);
    if (manual) {
        QTest::keyClicks(conf.Txt_pedra, QStringLiteral("60"));
        QTest::keyClick(conf.Txt_pedra, Qt::Key_Return);
        QCOMPARE(conf.round()->engine()->calledBalls(), (QList<int>{7, 12, 45, 60}));
    }
}

// Web mode: round 1 and its prize confirmed in the round panel, three balls, the conference
// closed. Reopened, the panel shows the round's data again, and the round reactivated from the
// recorded rounds is the same round: no new-round question, and every draw file carries its
// number and prize.
void TestRodadas::reactivatedRoundKeepsItsNumberAndPrize()
{
    const QString question = QStringLiteral(
        "Você está iniciando uma nova Rodada? Se sim, você esqueceu de informar ou trocar o "
        "número da Rodada e o nome da Premiação. Deseja continuar sem Mudar os dados da Roda?");
    DrawEvent e;
    e.form.TelaExternaWeb = 1;
    const QString web = QDir(e.folder.path()).filePath("sorteadasWeb.json");
    {
        TForm_conferencia first;
        first.show();
        TelaExterna& panel = *first.telaExterna;
        // The round panel takes number 1 and its prize, confirmed with Button1 before the round
        // starts.
        QTest::mouseClick(panel.Img_InformRodada, Qt::LeftButton);
        panel.Ed_NumRodada->selectAll();
        QTest::keyClicks(panel.Ed_NumRodada, "1");
        QTest::keyClicks(panel.ed_nomeRodada, "Moto 0 km");
        QTest::mouseClick(panel.Button1, Qt::LeftButton);
        start(first, e.recorder);
        for (int b : {7, 12, 45})
            call(first, b);
        QCOMPARE(drawfile::readDrawFile(readAll(web))->numRod, QStringLiteral("1"));
        // Three "yes" answers take what closing the running conference asks.
        e.recorder.answers = {true, true, true};
        first.close();
    }
    TForm_conferencia conf;
    conf.show();
    // The reopened conference shows the round's number and prize again.
    QCOMPARE(conf.telaExterna->Ed_NumRodada->text(), QStringLiteral("1"));
    QCOMPARE(conf.telaExterna->ed_nomeRodada->text(), QStringLiteral("Moto 0 km"));
    e.recorder.messages.clear();
    {
        TForm_CONF_GRAVADA window(&conf);
        window.selectRow(window.rowCount() - 1);
        e.recorder.answers = {true, true, true};
        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    }
    // The reactivated round is the same round, so the new-round question is never asked.
    QVERIFY2(!e.recorder.texts().contains(question), qPrintable(e.recorder.texts().join(" | ")));
    QCOMPARE(conf.round()->engine()->calledBalls(), (QList<int>{7, 12, 45}));
    auto content = drawfile::readDrawFile(readAll(web));
    QVERIFY(content);
    QCOMPARE(content->numRod, QStringLiteral("1"));
    QCOMPARE(content->premio, QStringLiteral("Moto 0 km"));
    call(conf, 60);
    // Each draw file written after the reactivation, including ball 60's, keeps number 1 and the
    // prize.
    content = drawfile::readDrawFile(readAll(web));
    QCOMPARE(content->balls, QStringList({"07", "12", "45", "60"}));
    QCOMPARE(content->numRod, QStringLiteral("1"));
    QCOMPARE(content->premio, QStringLiteral("Moto 0 km"));
    e.form.TelaExternaWeb = 0;
}

void TestRodadas::webActivationWithAnyOrganiserText_data()
{
    QTest::addColumn<QString>("organiser");
    // Texts with quotes, markup, both slashes and escape-like sequences that the files must keep
    // as typed.
    QTest::newRow("quotes, markup and both slashes") << QStringLiteral("\"A\" <b> C:\\X/ 's");
    QTest::newRow("a lone opening sign and escapes") << QStringLiteral("<\\u0000\\\" </s>\\n");
}

// The web mode is activated from its panel with an organiser text typed in full; the round
// runs and the web file and the setting give the text back unchanged.
void TestRodadas::webActivationWithAnyOrganiserText()
{
    QFETCH(QString, organiser);
    DrawEvent e;
    {
        TForm_conferencia conf;
        conf.show();
        TelaExterna& t = *conf.telaExterna;
        t.img_viaWeb->click();
        QVERIFY(t.Panel_telaExterna->isVisible());
        t.ed_mostrarOrg->clear();
        // Typed key by key, as the operator does, and checked unchanged in the field.
        QTest::keyClicks(t.ed_mostrarOrg, organiser);
        QCOMPARE(t.ed_mostrarOrg->text(), organiser);
        t.btn_ativaWeb->click();
        QCOMPARE(e.form.TelaExternaWeb, quint8(1));
        QVERIFY(t.Img_InformRodada->isVisible());
        t.Img_InformRodada->click();
        // The same text also goes into the prize field.
        QTest::keyClicks(t.ed_nomeRodada, organiser);
        t.Ed_NumRodada->setText(QStringLiteral("2"));
        start(conf, e.recorder);
        for (int b : {7, 12, 45})
            call(conf, b);
        const auto content =
            drawfile::readDrawFile(readAll(QDir(e.folder.path()).filePath(drawfile::webFileName())));
        QVERIFY(content);
        QCOMPARE(content->nomeOrg, organiser);
        QCOMPARE(content->premio, organiser);
        QCOMPARE(content->balls, QStringList({"07", "12", "45"}));
        // Two "yes" answers take what closing the conference asks.
        e.recorder.answers = {true, true};
        conf.close();
    }
    QCOMPARE(platform::Settings().readString(QStringLiteral("NomeOrgEvento")), organiser);
    // The next conference window shows the text as it was typed; its link to the outside
    // screens goes with it.
    QPointer<TelaExterna> link;
    {
        TForm_conferencia again;
        again.show();
        QCOMPARE(again.telaExterna->ed_mostrarOrg->text(), organiser);
        link = again.telaExterna;
    }
    QVERIFY(link.isNull());
}

// The organiser and the prize pasted over several lines are kept on one line, as the panel
// shows them: the audience screen draws each in its one-line strip.
void TestRodadas::pastedOrganiserAndPrizeStayOnOneLine()
{
    DrawEvent e;
    TForm_conferencia conf;
    conf.show();
    TelaExterna& t = *conf.telaExterna;
    t.img_viaWeb->click();
    t.ed_mostrarOrg->clear();
    t.ed_mostrarOrg->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("PARÓQUIA\r\nSÃO JOSÉ"));
    // Pasting CRLF turns the line break into one space.
    QTest::keyClick(t.ed_mostrarOrg, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(t.ed_mostrarOrg->text(), QStringLiteral("PARÓQUIA SÃO JOSÉ"));
    t.btn_ativaWeb->click();
    t.Img_InformRodada->click();
    t.ed_nomeRodada->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("1 MOTO\n0 KM"));
    // A lone LF turns into one space as well.
    QTest::keyClick(t.ed_nomeRodada, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(t.ed_nomeRodada->text(), QStringLiteral("1 MOTO 0 KM"));
    start(conf, e.recorder);
    call(conf, 7);
    const auto content =
        drawfile::readDrawFile(readAll(QDir(e.folder.path()).filePath(drawfile::webFileName())));
    QVERIFY(content);
    QCOMPARE(content->nomeOrg, QStringLiteral("PARÓQUIA SÃO JOSÉ"));
    QCOMPARE(content->premio, QStringLiteral("1 MOTO 0 KM"));
    // The setting keeps the organiser as the panel shows it, on one line.
    QCOMPARE(platform::Settings().readString(QStringLiteral("NomeOrgEvento")),
             QStringLiteral("PARÓQUIA SÃO JOSÉ"));
    e.recorder.answers = {true, true};
    conf.close();
}

// Creates the application and runs every slot of TestRodadas; the moc include is needed because
// the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestRodadas)
#include "tst_rodadas.moc"
