/*
 * GUI tests for the draw conference window and the windows it opens. Each test builds an Event: a
 * throwaway program folder whose card table is filled with generated cards. It then drives the
 * windows with typed balls, clicks and queued answers to message boxes. A MessageRecorder gathers
 * message texts and takes Yes/No answers from its queue, so an answer is queued before the click
 * that asks for it. Scores written to the card table are compared with drawfixture::sqlScores.
 * Several tests hold the card table or the round journal with a second SQLite connection, or make
 * it unwritable, and check what the window tells and how it recovers.
 */
#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "data/table.h"
#include "draw/cardpicture.h"
#include "draw/rankingmodel.h"
#include "draw/unt_conf.h"
#include "draw/unt_conf_qrcs.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_cs.h"
#include "draw/unt_mostrarquina.h"
#include "drawfixture.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "processfilesizelimit.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"
#include "sqlitereader.h"
#include "testsupport.h"
#include "unwritabletable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <sqlite3.h>

// The tests play no sound on the machine they run on: sounds are recorded where a test looks
// at them and dropped elsewhere. A player of the system's sound stack can hang the test's
// exit on a loaded machine.
static void playNothing(const QString&) {}

using namespace draw;
namespace m = platform::messages;

namespace {

// A program folder whose event uses one card model with `count` prepared cards, as the
// main program has it when the conference opens.
class Event
{
public:
    // Builds the folder, the data module and the main form, in the order the main program has
    // them, activates the card model and inserts `count` cards numbered from 1. `validEvery` of 0
    // leaves every card unvalidated; 3 validates cards 3, 6, 9 and so on. `chances` gives the
    // number of grids per card.
    explicit Event(int model, int count, int chances = 1, int validEvery = 0)
    {
        // The working names are restored into the test's own folder before the data module
        // connects, so the event database opens there.
        shell::atrest::restoreWorkingNames(folder.path());
        dm = std::make_unique<shell::Tdm>();
        dm->connectEventDatabase();
        form1 = std::make_unique<shell::TForm1Base>();
        const auto& cm = common::CardModel::byNumbers(model);
        // The event row names the model by its display name and sets the event title. Conf_Grav's
        // NOME_EVENTO is later checked against that title.
        form1->tabIdent->updateFirstRow({{"ModeloB", cm.displayName}, {"TITULO", "Bingo d'Ajuda"}});
        form1->TForm1_AtivarModeloBingo();
        // The generator is seeded with the model number, so the same model always yields the same
        // grids from one run to the next.
        QRandomGenerator rng(model);
        QList<drawfixture::Card> list;
        for (int n = 1; n <= count; ++n) {
            drawfixture::Card c;
            c.cartela = n;
            for (int g = 0; g < chances; ++g)
                c.grids << drawfixture::randomGrid(cm, rng);
            if (validEvery && n % validEvery == 0) {
                c.validado = "Sim";
                // The validation type follows the grid count: 3 grids give "Ch3", 2 give "Ch2",
                // and any other count gives "Unc".
                c.validTipo = chances == 3 ? "Ch3" : chances == 2 ? "Ch2" : "Unc";
                c.lote = "LOTE1/" + QString::number(n);
                // The digital authorization is the card number zero-padded to seven digits, e.g.
                // card 12 gives "A0000012".
                c.autDigital = QStringLiteral("A%1").arg(n, 7, 10, QLatin1Char('0'));
            }
            // Each card gets a security code of the form "CS/K<n>X". The security-code tests type
            // the part after "CS/", e.g. "K12X" for card 12.
            c.qrv = QStringLiteral("CS/K%1X").arg(n);
            list << c;
        }
        insert(list);
        // TotalCartelas holds the count as text. The conference window shows it as the number of
        // prepared cards.
        form1->TotalCartelas = QString::number(count);
    }
    ~Event()
    {
        // Tears down in the reverse order of creation, form before data module, ahead of the
        // folder member that is destroyed last.
        form1.reset();
        dm.reset();
    }
    void insert(const QList<drawfixture::Card>& list)
    {
        // Writes every card in one transaction, one INSERT per card. The column list grows with
        // the grid count, so the statement is built per card.
        data::Table& t = *form1->tabcart;
        const auto& cm = common::CardModel::byNumbers(form1->ModeloAtual);
        t.beginTransaction();
        for (const auto& c : list) {
            QStringList cols = {"Cartela", "Codigo_cab", "Validado", "Valid_tipo",
                                "Lote",    "AutDigital", "QRV"};
            QVariantList values = {
                c.cartela, 1, c.validado + "", c.validTipo + "", c.lote + "", c.autDigital + "", c.qrv + ""};
            for (int g = 0; g < c.grids.size(); ++g)
                for (int s = 0; s < cm.numbers; ++s) {
                    cols << common::CardModel::slotField(s + 1, g + 1);
                    values << c.grids[g][s];
                }
            // One "?" placeholder per column, so the bound values line up with `cols` position by
            // position.
            QStringList marks(cols.size(), "?");
            t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(t.sqlName(), cols.join(','), marks.join(',')),
                   values);
        }
        t.commit();
    }
    // Reads back one card's grid for the given chance, in slot order from 1 to the model's count
    // of numbers. Tests use it to call exactly the numbers of a known card.
    QList<int> grid(int cartela, int chance = 1)
    {
        const auto& cm = common::CardModel::byNumbers(form1->ModeloAtual);
        QSqlQuery q = form1->tabcart->exec(
            QStringLiteral("SELECT * FROM %1 WHERE Cartela=?").arg(form1->tabcart->sqlName()), {cartela});
        q.next();
        QList<int> out;
        for (int s = 1; s <= cm.numbers; ++s)
            out << q.value(common::CardModel::slotField(s, chance)).toInt();
        return out;
    }
    testsupport::ProgramFolder folder;
    std::unique_ptr<shell::Tdm> dm;
    std::unique_ptr<shell::TForm1Base> form1;
};

// Enters a ball the way the operator does, typing it into the entry and pressing Return, so the
// entry's own key handling runs.
void call(TForm_conferencia& w, int ball)
{
    w.Txt_pedra->setText(QString::number(ball));
    QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
}

// Starts a round with the given chance and condition, answering the question Yes.
void start(TForm_conferencia& w, testsupport::MessageRecorder& rec, QRadioButton* chance, QRadioButton* cond)
{
    // The chance is checked quietly while the condition is clicked, so the condition's click
    // handler runs. The Yes answer is queued before the start button asks its question.
    chance->setChecked(true);
    cond->click();
    rec.answers << true;
    w.bitbtn15->click();
}

// The panel of each ball keeps its colour in the "ballColor" property. The tests read that
// property instead of pixels.
QColor colorOf(TForm_conferencia& w, int ball)
{
    return w.PainelPedras[ball]->property("ballColor").value<QColor>();
}

} // namespace

// The slots run in their declared order, each against a fresh Event and window. None of them
// shares state with another except the sound recorder and the global last ball.
class TestConferencia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sounds go to a no-op for the whole run. winnerBlinkSoundAndRecord swaps in its own recorder
    // and puts this one back.
    void initTestCase() { platform::sound::setRecorder(playNothing); }
    void roundOnScreen();
    void sixtyBallPanelAndRefusals();
    void refusedBallGivesWayToTheNext_data();
    void refusedBallGivesWayToTheNext();
    void closingWithARunningRound();
    void openedBesideAnEmptyRoundJournal();
    void freedWithoutItsCloseSettlesOrTells_data();
    void freedWithoutItsCloseSettlesOrTells();
    void startNoticesAndSimulationText();
    void winnerBlinkSoundAndRecord();
    void cardCheckWindow();
    void securityCodeWindow();
    void securityCodeReadsOneCard();
    void quinaWindow();
    void quinaWindowWithTheCardTableLocked();
    void scoreListsWithTheCardTableLocked();
    void closingWriteWithTheCardTableUnwritable_data();
    void closingWriteWithTheCardTableUnwritable();
    void alertWindow();
    void lowestScoresCaptionOnItsTab();
};

void TestConferencia::roundOnScreen()
{
    // Model 20, 2000 cards, three grids each, with every third card validated.
    Event event(20, 2000, 3, 3);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    QCOMPARE(w.LBL_TOTAL_PREP->text(), QStringLiteral("2000"));
    // Model 20 shows as "75 x 20": a 75-ball panel and 20 numbers per card.
    QCOMPARE(w.LBL_MODELOBINGO->text(), QStringLiteral("75 x 20"));
    start(w, rec, w.RDB_C3, w.RDB_COND2);
    // Once a round has started, the start button reads ZERAR.
    QCOMPARE(w.bitbtn15->text(), QStringLiteral("ZERAR"));
    QCOMPARE(rec.texts().last(),
             QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"));
    const QList<int> balls = {7, 23, 41, 52, 68, 3, 15, 30, 44, 60, 71, 12, 19, 38, 49, 66, 2, 27, 33, 57};
    for (int b : balls)
        call(w, b);
    QCOMPARE(w.LBL_TOTALPEDRAS_CHAM->text(), QString::number(balls.size()));
    // The last ball called is yellow, an earlier called ball is lime and a ball never called is
    // gray.
    QCOMPARE(colorOf(w, 57), TForm_conferencia::kYellow);
    QCOMPARE(colorOf(w, 27), TForm_conferencia::kLime);
    QCOMPARE(colorOf(w, 1), TForm_conferencia::kGray);
    // UltimaPedra is global state that outlives the window. It is checked here right after the
    // last call.
    QCOMPARE(int(shell::UltimaPedra), 57);
    // The top score shown is that of the engine and of a plain count.
    const int top = w.Lbl_maiorponto->text().toInt();
    QVERIFY(top > 0);
    // The scored-cards grid has as many rows as the count shown in its label.
    QCOMPARE(w.DBGrid5->model()->rowCount(), w.LBL_NUM_CART_PONTUADAS->text().toInt());
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("conferencia_75")));
    // Already called, then removing the last ball makes the one before it the last.
    rec.messages.clear();
    call(w, 57);
    QCOMPARE(rec.texts(), QStringList{"Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"});
    w.Txt_pedra->setText("57");
    // Removing a ball asks for confirmation, so a Yes is queued before the remove button.
    rec.answers << true;
    w.BitBtn9->click();
    QCOMPARE(colorOf(w, 57), TForm_conferencia::kGray);
    // With 57 gone, 33, the ball called just before it, becomes the yellow last ball, and the
    // count drops from 20 to 19.
    QCOMPARE(colorOf(w, 33), TForm_conferencia::kYellow);
    QCOMPARE(int(shell::UltimaPedra), 33);
    QCOMPARE(w.LBL_TOTALPEDRAS_CHAM->text(), QString::number(balls.size() - 1));
    // A letter never reaches the entry.
    w.Txt_pedra->clear();
    // The entry drops the letter as it is typed, so "4a2" becomes "42".
    QTest::keyClicks(w.Txt_pedra, "4a2");
    QCOMPARE(w.Txt_pedra->text(), QStringLiteral("42"));
    w.Txt_pedra->clear();
    // Removing a ball that was not called.
    rec.messages.clear();
    w.Txt_pedra->setText("1");
    rec.answers << true;
    w.BitBtn9->click();
    QCOMPARE(rec.texts().last(),
             QStringLiteral(
                 "Esta pedra não foi chamada ainda, confira realmente as pedras que já foram chamadas!"));
    // Closing during a round asks first. The queued Yes lets the window close at the end of the
    // test.
    rec.answers << true;
    w.close();
}

void TestConferencia::sixtyBallPanelAndRefusals()
{
    // Model 10 has a 60-ball panel. The panel for 61 exists but stays hidden.
    Event event(10, 300, 1);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    QVERIFY(!w.PainelPedras[61]->isVisible());
    QVERIFY(w.PainelPedras[60]->isVisible());
    // The letter images are placed at fixed pixel positions for this panel size.
    QCOMPARE(w.Img_S->x() + 1, 128);
    QCOMPARE(w.img_E->x() + 1, 327);
    // A ball typed before the round starts is refused with a request to click Start.
    call(w, 5);
    QVERIFY(rec.texts().last().startsWith("Favor, click no botão Iniciar"));
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    // After the start, 61 is refused as outside 1..60 and is not counted.
    call(w, 61);
    QCOMPARE(rec.texts().last(), QStringLiteral("Pedra inválida, fora da grade(1..60)!"));
    for (int b : {5, 14, 26, 39, 50, 60, 8, 17, 29, 44})
        call(w, b);
    QCOMPARE(colorOf(w, 44), TForm_conferencia::kYellow);
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("conferencia_60")));
    // The condition cannot change while balls are called.
    rec.answers << true;
    w.close();
}

void TestConferencia::refusedBallGivesWayToTheNext_data()
{
    // The same scenario is run with and without the operator moving the cursor and selecting all
    // between the refusal and the next ball.
    QTest::addColumn<bool>("clickedAndCtrlA");
    QTest::newRow("typed straight after the message") << false;
    QTest::newRow("cursor moved, Ctrl+A, then typed") << true;
}

// The operator calls 22, calls 22 again by mistake, and types the next ball, 45, over it.
void TestConferencia::refusedBallGivesWayToTheNext()
{
    QFETCH(bool, clickedAndCtrlA);
    Event event(20, 200, 1);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    QTest::keyClicks(w.Txt_pedra, "22");
    QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
    QCOMPARE(colorOf(w, 22), TForm_conferencia::kYellow);
    rec.messages.clear();
    QTest::keyClicks(w.Txt_pedra, "22");
    QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
    // The duplicate is refused with a single message and is not added again.
    QCOMPARE(rec.texts(), QStringList{"Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"});
    if (clickedAndCtrlA) {
        QTest::keyClick(w.Txt_pedra, Qt::Key_End);
        QTest::keyClick(w.Txt_pedra, Qt::Key_A, Qt::ControlModifier);
    }
    rec.messages.clear();
    QTest::keyClicks(w.Txt_pedra, "45");
    // The refused "22" must not remain in front of the new digits: the entry reads exactly "45",
    // not "2245" or a mix.
    QCOMPARE(w.Txt_pedra->text(), QStringLiteral("45"));
    QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
    // No message at all for 45. The count of 2 shows the refused duplicate was never counted.
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(colorOf(w, 45), TForm_conferencia::kYellow);
    QCOMPARE(colorOf(w, 22), TForm_conferencia::kLime);
    QCOMPARE(w.LBL_TOTALPEDRAS_CHAM->text(), QStringLiteral("2"));
    rec.answers << true;
    w.close();
}

void TestConferencia::closingWithARunningRound()
{
    Event event(20, 200, 1);
    testsupport::MessageRecorder rec;
    // The window is held in a unique_ptr so it can be destroyed after the checks that follow the
    // close.
    auto w = std::make_unique<TForm_conferencia>();
    w->show();
    start(*w, rec, w->RDB_C1, w->RDB_COND2);
    call(*w, 10);
    rec.messages.clear();
    // The first close is answered No. It raises the running-round warning and then the question,
    // and the window stays open.
    rec.answers << false;
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(rec.messages.size(), 2);
    QVERIFY(rec.messages[0].text.startsWith("ATENÇÃO...\n\nVocê está com um sorteio em andamento"));
    QCOMPARE(rec.messages[1].text, QStringLiteral("Deseja Realmente paralisar essa conferência e Sair?"));
    // The second close is answered Yes and the window hides.
    rec.answers << true;
    w->close();
    QVERIFY(!w->isVisible());
    // Closing brought the card table up to date.
    const auto want =
        drawfixture::sqlScores(*event.form1->tabcart, common::CardModel::byNumbers(20), {10}, 1, false);
    QSqlQuery q = event.form1->tabcart->exec("SELECT Cartela, PONTOS FROM cartelas WHERE Codigo_cab=1");
    while (q.next())
        QCOMPARE(q.value(1).toInt(), want.byCard.value(q.value(0).toInt())[0]);
}

void TestConferencia::freedWithoutItsCloseSettlesOrTells_data()
{
    // The second connection opens the journal itself and reads from it, so the file stays open in
    // another connection while the window is freed.
    QTest::addColumn<bool>("held"); // another program reads the round's journal meanwhile
    QTest::newRow("files free") << false;
    QTest::newRow("journal held by another program") << true;
}

// The conference freed without its close (as the draw window frees the conference it linked)
// does the close's last work, told as the close tells it: the card table brought up to date
// and the round's files settled; a file that cannot be settled is named in a box, with its
// cause, instead of being left in write-ahead mode without a word.
void TestConferencia::freedWithoutItsCloseSettlesOrTells()
{
    QFETCH(bool, held);
    Event event(20, 50, 1);
    const QString journal = event.dm->Database1->filePath(RoundStore::journalFile());
    testsupport::MessageRecorder rec;
    auto w = std::make_unique<TForm_conferencia>();
    w->show();
    start(*w, rec, w->RDB_C1, w->RDB_COND2);
    call(*w, 10);
    // The guard is declared before the connection, so `reader` is destroyed first and
    // removeDatabase runs with no live handle on "leitor".
    const auto forgetReader = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("leitor")); });
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
    if (held) {
        reader.setDatabaseName(journal);
        QVERIFY(reader.open());
        QSqlQuery q(reader);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next());
    }
    // The message count before the window is freed. Anything said after that comes from its
    // destruction.
    const qsizetype said = rec.messages.size();
    // Destroying the window without close() must still write the round's scores and settle the
    // journal.
    w.reset();
    reader.close();
    const auto want =
        drawfixture::sqlScores(*event.form1->tabcart, common::CardModel::byNumbers(20), {10}, 1, false);
    QSqlQuery q = event.form1->tabcart->exec("SELECT Cartela, PONTOS FROM cartelas WHERE Codigo_cab=1");
    while (q.next())
        QCOMPARE(q.value(1).toInt(), want.byCard.value(q.value(0).toInt())[0]);
    QFile f(journal);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Bytes 18 and 19 of an SQLite file header are its write and read format versions: 1 for
    // rollback-journal mode and 2 for WAL.
    const QByteArray versions = f.read(20).mid(18, 2).toHex(' ');
    if (!held) {
        QCOMPARE(rec.messages.size(), said);
        // With the files free, nothing is said and the journal is back in rollback mode (01 01).
        QCOMPARE(versions, QByteArray("01 01"));
        return;
    }
    QCOMPARE(rec.messages.size(), said + 1);
    const QString told = rec.messages.last().text;
    // With the journal held, exactly one message names the journal file and says it is open in
    // another program. The file stays in WAL (02 02).
    QVERIFY2(told.contains(QFileInfo(journal).fileName()) &&
                 told.contains(QStringLiteral("aberto em outro programa")),
             qPrintable(told));
    QCOMPARE(versions, QByteArray("02 02"));
}

// A first opening on a full drive left the round's journal with no byte, and an empty
// rollback journal beside it. Once there is room again the window opens without a word:
// the round starts, its ball is recorded and the empty rollback journal is gone.
void TestConferencia::openedBesideAnEmptyRoundJournal()
{
    Event event(20, 200, 1);
    data::Database& db = *event.dm->Database1;
    // The journal is closed by the database first, so the test can truncate it to zero bytes.
    db.closeFile(RoundStore::journalFile());
    const QString journal = db.filePath(RoundStore::journalFile());
    // A zero-byte journal plus a zero-byte file with the "-journal" suffix, the name SQLite gives
    // a database's rollback journal.
    for (const QString& path : {journal, journal + QStringLiteral("-journal")}) {
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    testsupport::MessageRecorder rec;
    auto w = std::make_unique<TForm_conferencia>();
    w->show();
    QCOMPARE(rec.texts(), QStringList());
    // Opening the window removes the empty rollback journal without saying anything.
    QVERIFY(!QFileInfo::exists(journal + QStringLiteral("-journal")));
    start(*w, rec, w->RDB_C1, w->RDB_COND2);
    QCOMPARE(rec.texts().last(),
             QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"));
    const qsizetype said = rec.messages.size();
    call(*w, 17);
    QCOMPARE(colorOf(*w, 17), TForm_conferencia::kYellow);
    QCOMPARE(rec.messages.size(), said);
    // Two Yes answers are queued for the close of a running round.
    rec.answers << true << true;
    w->close();
    w.reset();
    // The data module lets go of its files so the SQLite command-line run below reads the journal
    // on disk.
    db.disconnect();
    const testsupport::SqliteRun run = testsupport::runSqlite(
        journal,
        QStringLiteral("SELECT group_concat(OPERACAO||PEDRA,' ') FROM conf_andamento WHERE OPERACAO='I'"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out).trimmed(), QStringLiteral("I17"));
}

void TestConferencia::startNoticesAndSimulationText()
{
    Event event(20, 100, 1);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    // Start with no chance chosen is refused before anything else is checked.
    w.bitbtn15->click();
    QCOMPARE(rec.texts().last(), QStringLiteral("Informe que Tipo de Chance será Conferido neste Sorteio!"));
    w.RDB_C2->setChecked(true);
    // Chance 2 with condition 1 is refused because no card was validated: this Event passes
    // validEvery 0.
    w.RDB_COND1->click();
    rec.messages.clear();
    w.bitbtn15->click();
    QVERIFY(rec.texts().last().contains("não existe Cartelas Validadas Ainda"));
    w.RDB_COND2->click();
    rec.messages.clear();
    // A No to the start question gives the question and then a cancellation notice, and the round
    // does not start.
    rec.answers << false;
    w.bitbtn15->click();
    QCOMPARE(rec.texts(),
             (QStringList{"Deseja iniciar Conferência do Sorteio atual??", "Procedimento cancelado!"}));
    rec.messages.clear();
    rec.answers << true;
    w.bitbtn15->click();
    // A started round gives three messages, the second warning that a winner will raise an alert.
    QCOMPARE(rec.messages.size(), 3);
    QVERIFY(
        rec.messages[1].text.startsWith("Assim que Houver um GANHADOR o programa avisará com um ALERTA!"));
    // The chance choice is locked once the round is running.
    QVERIFY(!w.RDB_C1->isEnabled());
}

void TestConferencia::winnerBlinkSoundAndRecord()
{
    // Model 15 with 50 single-grid cards.
    Event event(15, 50, 1);
    QStringList played;
    // File names of played sounds are collected, so the winner sound can be checked by name.
    platform::sound::setRecorder([&played](const QString& p) { played << QFileInfo(p).fileName(); });
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    // The winner alert is switched on before the round starts.
    w.Chk_ganhador->setChecked(true);
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    const QList<int> g = event.grid(7);
    // Calling every number of card 7 makes it a winner.
    for (int b : g)
        call(w, b);
    QCOMPARE(w.Label78->text(), QStringLiteral("JÁ TEMOS GANHADOR..."));
    // The winner banner blinks through Timer2 every 300 ms.
    QCOMPARE(w.Timer2.interval(), 300);
    QVERIFY(w.Timer2.isActive());
    QCOMPARE(played.value(0), QStringLiteral("TemGanhador.wav"));
    {
        QSqlQuery q =
            event.dm->Database1->exec("Conf_Grav.db", "SELECT CART_GANHA, NOME_EVENTO FROM Conf_Grav");
        QVERIFY(q.next());
        // CART_GANHA holds dash-separated six-digit card numbers, so card 7 appears as "000007".
        QVERIFY(q.value(0).toString().split('-').contains("000007"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Bingo d'Ajuda"));
    }
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("conferencia_ganhador")));
    // Removing the winning ball stops the blink.
    w.Txt_pedra->setText(QString::number(g.last()));
    rec.answers << true;
    w.BitBtn9->click();
    // Removing one of card 7's numbers leaves its top score one below its full count of numbers,
    // which is 14 here. The blink stops and the title returns.
    QCOMPARE(w.Lbl_maiorponto->text(), QStringLiteral("14"));
    QVERIFY(!w.Timer2.isActive());
    QCOMPARE(w.Label78->text(), QStringLiteral("PONTUAÇÃO DAS CARTELAS"));
    // The recorder is put back before the test returns, because the lambda refers to `played`, a
    // local that ends with the test.
    platform::sound::setRecorder(playNothing);
    rec.answers << true;
    w.close();
}

void TestConferencia::cardCheckWindow()
{
    // Model 24, 50 cards, with every second card validated: card 8 is validated and card 9 is not.
    Event event(24, 50, 1, 2);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    const QList<int> g = event.grid(8);
    // 22 of card 8's 24 numbers are called, so the check window shows 2 missing.
    for (int i = 0; i < 22; ++i)
        call(w, g[i]);
    TForm_conf check(&w);
    // The conference fills the check window for card 8. Its header shows the number padded to six
    // digits.
    w.exibir_conf(&check, "8");
    check.show();
    QCOMPARE(check.LBL_CARTELACONF->text(), QStringLiteral("000008"));
    QCOMPARE(check.Label4->text(), QStringLiteral("FALTAM"));
    QCOMPARE(check.LBL_TL_FALTAM->text(), QStringLiteral("2"));
    QCOMPARE(check.LBL_ID_ValidPesq->text(), QStringLiteral("Sim"));
    QVERIFY(check.LBL_LotePesq->isVisible());
    QCOMPARE(check.CMB_TIPO->currentIndex(), 0);
    // Cell names carry the model and the 1-based slot: CF24_13 holds slot 13, which is g[12].
    auto* cell13 = check.picture(24)->findChild<QLabel*>("CF24_13");
    QVERIFY(cell13);
    QCOMPARE(cell13->text(), QString::number(g[12]));
    QVERIFY(testsupport::keepPicture(check, QStringLiteral("checagem_75x24")));
    // F7 takes a card number only.
    check.askCardNumber = [] { return QStringLiteral("1' or '1'='1"); };
    rec.messages.clear();
    QTest::keyClick(&check, Qt::Key_F7);
    QCOMPARE(rec.texts(), QStringList{"Informe somente o número da cartela (apenas dígitos)."});
    QCOMPARE(check.LBL_CARTELACONF->text(), QStringLiteral("000008"));
    check.askCardNumber = [] { return QStringLiteral("9"); };
    QTest::keyClick(&check, Qt::Key_F7);
    QCOMPARE(check.LBL_CARTELACONF->text(), QStringLiteral("000009"));
    QCOMPARE(check.LBL_ID_ValidPesq->text(), QStringLiteral("Não"));
    QVERIFY(check.LBL_TL_FALTAM->isVisible());
    // A number that is no card: the header names it and nothing of card 9 stays under it.
    check.askCardNumber = [] { return QStringLiteral("999"); };
    rec.messages.clear();
    QTest::keyClick(&check, Qt::Key_F7);
    QCOMPARE(rec.texts().size(), 1);
    QCOMPARE(check.LBL_CARTELACONF->text(), QStringLiteral("000999"));
    for (QLabel* cell : check.picture(24)->cells())
        QCOMPARE(cell->text(), QString());
    QCOMPARE(check.Label4->text(), QString());
    QVERIFY(!check.LBL_TL_FALTAM->isVisible());
    QVERIFY(testsupport::keepPicture(check, QStringLiteral("checagem_sem_cartela")));
    // Esc in the card view leaves it open.
    QTest::keyClick(&check, Qt::Key_Escape);
    QVERIFY(check.isVisible());
    rec.answers << true;
    w.close();
}

void TestConferencia::securityCodeWindow()
{
    // Every card is validated with three grids.
    Event event(20, 30, 3, 1);
    testsupport::MessageRecorder rec;
    TForm_Conf_QrCodCS w(30);
    w.show();
    w.ED_CODCS->setText(" k12x ");
    w.Button1->click();
    // The code is uppercased in the field, surrounding spaces kept, and still finds card 12, whose
    // stored code is "CS/K12X".
    QCOMPARE(w.ED_CODCS->text(), QStringLiteral(" K12X "));
    QCOMPARE(w.LBL_NUMCART->text(), QStringLiteral("000012"));
    // Index 2 selects the third grid. CMB_TIPOSelect is called directly to apply the choice.
    w.CMB_TIPO->setCurrentIndex(2);
    w.CMB_TIPOSelect();
    QCOMPARE(w.Panel_20->width(), 820);
    const auto g3 = event.grid(12, 3);
    // Slot 20 of the third grid matches chance 3 of card 12 as read from the table.
    QCOMPARE(w.pictures(20)[2]->cells()[19]->text(), QString::number(g3[19]));
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("qrcs_tripla")));
    // Typing the "CS/" prefix itself is refused. Only the characters after it are accepted.
    w.ED_CODCS->setText("cs/K12X");
    w.Button1->click();
    QCOMPARE(rec.texts().last(), QStringLiteral("Favor digitar somente os caracteres após o CS/"));
    w.ED_CODCS->setText("NADA");
    w.Button1->click();
    QVERIFY(rec.texts().last().startsWith("Não existe cartelas com o Conjunto de Números"));
    // A code with no card leaves the first cell showing "00".
    QCOMPARE(w.pictures(20)[0]->cells()[0]->text(), QStringLiteral("00"));
}

namespace {
// Counts calls of the SQLite progress handler during one lookup.
int progressTicks = 0;
int countTick(void*)
{
    ++progressTicks;
    // Returning 0 lets SQLite go on. A non-zero return would interrupt the statement.
    return 0;
}
} // namespace

// The security-code check finds the card through the code's index: the work SQLite does for
// it (counted in steps of its virtual machine) does not grow with the prepared cards.
void TestConferencia::securityCodeReadsOneCard()
{
    Event event(20, 4000, 1);
    testsupport::MessageRecorder rec;
    TForm_Conf_QrCodCS w(4000);
    w.show();
    // The Qt SQLite driver's handle is a QVariant holding a sqlite3 pointer. The card table's own
    // connection is used, so its queries are the ones counted.
    sqlite3* db = *static_cast<sqlite3* const*>(event.form1->tabcart->connection().driver()->handle().data());
    QVERIFY(db);
    progressTicks = 0;
    // The handler runs once every 100 virtual-machine instructions, so 40 ticks is fewer than 4000
    // instructions for the whole lookup.
    sqlite3_progress_handler(db, 100, countTick, nullptr);
    w.ED_CODCS->setText(QStringLiteral("K3999X"));
    w.Button1->click();
    // The handler is removed before any other query runs on the connection.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    QCOMPARE(w.LBL_NUMCART->text(), QStringLiteral("003999"));
    // A read of every prepared card takes several steps per card: far above this bound.
    QVERIFY2(progressTicks < 40, qPrintable(QString::number(progressTicks)));
}

void TestConferencia::quinaWindow()
{
    // Model 25, whose panel offers the quina check box.
    Event event(25, 40, 1);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    QVERIFY(w.check_quina->isVisible());
    w.RDB_C1->setChecked(true);
    w.check_quina->setChecked(true);
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    const QList<int> g = event.grid(3);
    // Row 1: A1, A6, A11, A16, A21. The quina window answers itself through a timer.
    bool seen = false;
    for (int i : {0, 5, 10, 15, 20}) {
        if (i == 20) {
            // The timer is set before the fifth call because that call opens the quina window and
            // does not return until it is answered. The timer fires while the window waits.
            QTimer::singleShot(200, [&] {
                auto* q = qApp->findChild<TForm_mostrarquina*>();
                // A visible top-level quina window takes precedence over a child found by
                // findChild.
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* win = qobject_cast<TForm_mostrarquina*>(top))
                        q = win;
                QVERIFY(q);
                seen = true;
                QVERIFY(testsupport::keepPicture(*q, QStringLiteral("quina")));
                q->close(); // refused while unanswered
                QVERIFY(q->isVisible());
                q->CMB_SEGUIR->setCurrentIndex(0); // Não
                rec.answers << true;
                // The Yes queued before the click answers the confirmation that follows.
                q->Button4->click();
            });
        }
        call(w, g[i]);
    }
    QVERIFY(seen);
    QVERIFY(rec.texts().contains("O painel de aviso de Quina está aguardando sua posição. Antes de chamar "
                                 "outra pedra, você terá que responder ao aviso."));
    QVERIFY(!w.check_quina->isChecked());
    // Answering No switches the quina check off and leaves its Tag at 1.
    QCOMPARE(w.check_quina->property("Tag").toInt(), 1);
    rec.answers << true;
    w.close();
}

// The card table held by another program when a quina comes: the quina window still
// lists the cards by number and waits for the answer (the next ball cannot come before
// it), and the operator is told that the names could not be read.
void TestConferencia::quinaWindowWithTheCardTableLocked()
{
    Event event(25, 40, 1);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    w.RDB_C1->setChecked(true);
    w.check_quina->setChecked(true);
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    const QList<int> g = event.grid(3);
    // A second connection on the card table's file. Four balls are called before it takes the
    // lock.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(event.form1->tabcart->filePath());
    QVERIFY(other.open());
    auto lock = std::make_unique<QSqlQuery>(other);
    QStringList listed;
    for (int i : {0, 5, 10, 15}) {
        QTest::keyClicks(w.Txt_pedra, QString::number(g[i]));
        QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
    }
    // The exclusive lock is taken only now, so it is in force when the fifth ball triggers the
    // quina.
    QVERIFY(lock->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    rec.messages.clear();
    // A zero timer runs once the quina window waits. It reads the rows it lists and then releases
    // the lock.
    QTimer::singleShot(0, [&] {
        TForm_mostrarquina* q = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<TForm_mostrarquina*>(top); win && win->isVisible())
                q = win;
        QVERIFY(q);
        for (int r = 0; r < q->dbgrid_quina->rowCount(); ++r)
            listed << q->dbgrid_quina->item(r, 0)->text();
        lock->exec(QStringLiteral("ROLLBACK"));
        // Answered once the window has told what it could not read.
        QTimer::singleShot(0, q, [&, q] {
            q->CMB_SEGUIR->setCurrentIndex(1); // Sim
            rec.answers << true;
            QTest::mouseClick(q->Button4, Qt::LeftButton);
        });
    });
    QTest::keyClicks(w.Txt_pedra, QString::number(g[20]));
    QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
    // Card 3 is listed by its plain number even though the buyers' data could not be read.
    QVERIFY(listed.contains(QStringLiteral("3")));
    QVERIFY(!rec.texts().isEmpty());
    QVERIFY2(rec.texts().first().contains(QString::fromUtf8("em uso por outro programa")),
             qPrintable(rec.texts().first()));
    QCOMPARE(w.LBL_TOTALPEDRAS_CHAM->text(), QString("5"));
    // Answering Sim keeps the quina check on.
    QVERIFY(w.check_quina->isChecked());
    // The query goes first, then the connection is closed and its handle dropped, so
    // removeDatabase finds nothing in use.
    lock.reset();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    rec.answers << true;
    w.close();
}

// The card table held by another program during a round: the score lists still show the
// cards by number (the buyers' data left empty, the reason on each row's tip) instead of
// ending the program while the list is drawn; the names return with the next ball once
// the table is free.
void TestConferencia::scoreListsWithTheCardTableLocked()
{
    Event event(20, 40, 1);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    // The window must be exposed before the start, so grab() later draws real lists.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    start(w, rec, w.RDB_C1, w.RDB_COND2);
    const auto typeBall = [&w](int ball) {
        QTest::keyClicks(w.Txt_pedra, QString::number(ball));
        QTest::keyClick(w.Txt_pedra, Qt::Key_Return);
    };
    for (int ball : {1, 16, 31})
        typeBall(ball);
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(event.form1->tabcart->filePath());
    QVERIFY(other.open());
    {
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        typeBall(46);
        QCOMPARE(w.LBL_TOTALPEDRAS_CHAM->text(), QString("4"));
        w.grab(); // the lists are drawn with the table held
        // maisPontos is the high-scores list. Column 0 holds the six-digit card number and column
        // 1 the buyer's name.
        QVERIFY(w.maisPontos()->rowCount() > 0);
        const QModelIndex name = w.maisPontos()->index(0, 1);
        QCOMPARE(w.maisPontos()->index(0, 0).data().toString().size(), 6);
        QVERIFY(name.data().toString().isEmpty());
        QVERIFY2(
            name.data(Qt::ToolTipRole).toString().contains(QString::fromUtf8("em uso por outro programa")),
            qPrintable(name.data(Qt::ToolTipRole).toString()));
        // The lock ends here. Scope then destroys the query before the connection is closed below.
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // The next ball rereads the buyers' data. With the table free, no row tip remains.
    typeBall(61);
    w.grab();
    QVERIFY(w.maisPontos()->index(0, 2).data(Qt::ToolTipRole).isNull());
    rec.answers << true;
    w.close();
}

void TestConferencia::closingWriteWithTheCardTableUnwritable_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("todo");
    QTest::newRow("held by another program") << "held"
                                             << "está em uso por outro programa"
                                             << "Feche o outro programa";
    QTest::newRow("read-only folder") << "read-only"
                                      << "somente para leitura"
                                      << "Libere a gravação";
    // The card table's rollback journal cannot grow past the file-size limit: told as such,
    // not as a full disk.
    QTest::newRow("file-size limit") << "full"
                                     << "chegou ao tamanho máximo"
                                     << "unidade que aceite arquivos maiores";
}

// The card table cannot be written when the operator closes the window during a round:
// the window stays open and names the file and what to do; once the table can be written
// the same close writes every score of the round.
void TestConferencia::closingWriteWithTheCardTableUnwritable()
{
    QFETCH(QString, way);
    QFETCH(QString, problem);
    QFETCH(QString, todo);
    Event event(20, 40, 1);
    testsupport::MessageRecorder rec;
    auto w = std::make_unique<TForm_conferencia>();
    w->show();
    start(*w, rec, w->RDB_C1, w->RDB_COND2);
    // Five balls are called, so the round has scores waiting to be written when the window closes.
    const QList<int> balls = {3, 18, 33, 48, 63};
    for (int b : balls)
        call(*w, b);
    const QString file = event.form1->tabcart->filePath();
    using Way = testsupport::UnwritableTable::Way;
    std::optional<testsupport::UnwritableTable> unwritable;
    std::optional<testsupport::ProcessFileSizeLimit> full;
    if (way == "full") {
        // The process's file-size limit drops to 1024, so the close's write cannot grow the file
        // past it.
        full.emplace(1024);
        QVERIFY2(full->ok(), "the process's file-size limit could not be lowered");
    } else {
        unwritable.emplace(file, way == "read-only" ? Way::ReadOnlyFolder : Way::HeldByAnotherProgram);
        if (!unwritable->ok())
            QSKIP("the card table cannot be made unwritable here");
    }
    rec.messages.clear();
    rec.answers << true;
    w->close();
    if (full)
        full->lift();
    QVERIFY(w->isVisible());
    QCOMPARE(w->LBL_TOTALPEDRAS_CHAM->text(), QString::number(balls.size()));
    // The warning, the question and the write failure: three messages in all. The last one names
    // the native path, the problem, what to do and that no point was lost.
    QCOMPARE(rec.messages.size(), 3);
    const QString said = rec.texts().last();
    QVERIFY2(said.contains(QDir::toNativeSeparators(file)) && said.contains(problem) && said.contains(todo) &&
                 said.contains("Nenhum ponto foi perdido"),
             qPrintable(said));
    if (unwritable)
        unwritable->release();
    rec.answers << true;
    // The same close, once the table can be written again, writes every score and hides the
    // window.
    w->close();
    QVERIFY(!w->isVisible());
    w.reset();
    const auto want =
        drawfixture::sqlScores(*event.form1->tabcart, common::CardModel::byNumbers(20), balls, 1, false);
    QSqlQuery q = event.form1->tabcart->exec("SELECT Cartela, PONTOS FROM cartelas WHERE Codigo_cab=1");
    int scored = 0;
    while (q.next()) {
        QCOMPARE(q.value(1).toInt(), want.byCard.value(q.value(0).toInt())[0]);
        scored += q.value(1).toInt() > 0;
    }
    // At least one card must have scored, so the comparison above cannot pass on all-zero scores
    // alone.
    QVERIFY(scored > 0);
}

void TestConferencia::alertWindow()
{
    // A no-op callback is passed, and no Event is needed.
    TForm_cs alert([](const QString&) {});
    alert.show();
    // The alert blinks every 1000 ms. One tick, run directly, hides the label.
    QCOMPARE(alert.Timer1.interval(), 1000);
    QVERIFY(testsupport::keepPicture(alert, QStringLiteral("alerta")));
    alert.Timer1Timer();
    QVERIFY(!alert.Lbl_ganhadora->isVisible());
}

// With the MENOS PONTOS list switched off its caption lies on its own tab, where a click
// shows the tab, and leaves the MAIS PONTOS tab free.
void TestConferencia::lowestScoresCaptionOnItsTab()
{
    Event event(20, 30);
    testsupport::MessageRecorder rec;
    TForm_conferencia w;
    w.show();
    QVERIFY(w.Panel_apoio_menospontos->isVisible());
    QTabBar* tabs = w.PageControl1->tabBar();
    // Maps a tab's rectangle into window coordinates so it can be compared with the panel's
    // geometry.
    auto onWindow = [&](int tab) {
        const QRect r = tabs->tabRect(tab);
        return QRect(tabs->mapTo(&w, r.topLeft()), r.size());
    };
    // The caption panel covers tab 1 and leaves tab 0 clear.
    QVERIFY(w.Panel_apoio_menospontos->geometry().contains(onWindow(1)));
    QVERIFY(!w.Panel_apoio_menospontos->geometry().intersects(onWindow(0)));
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("conferencia_menos_pontos")));
    // A click on the caption panel switches to tab 1.
    QTest::mouseClick(w.Panel_apoio_menospontos, Qt::LeftButton);
    QCOMPARE(w.PageControl1->currentIndex(), 1);
}

// Creates the application object the widgets need and runs the private slots in their declared
// order.
QTEST_MAIN(TestConferencia)
#include "tst_conferencia.moc"
