#include "common/ansi.h"
#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/table.h"
#include "draw/display/unt_telacheia.h"
#include "draw/drawrandom.h"
#include "draw/luckydraw.h"
#include "draw/steptimer.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_sorteio.h"
#include "drawfixture.h"
#include "eventfixture.h"
#include "fakeopener.h"
#include "platform/application.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>

// The tests play no sound on the machine they run on: sounds are recorded where a test looks
// at them and dropped elsewhere. A player of the system's sound stack can hang the test's
// exit on a loaded machine.
static void playNothing(const QString&) {}

using namespace draw;

namespace {

// An open event of one model with `count` prepared cards (every `validEvery`-th paid).
class DrawEvent : public testsupport::Event<shell::TForm1Base>
{
public:
    DrawEvent(int model, int count, int validEvery = 0)
    {
        useModel(model);
        const auto& cm = common::CardModel::byNumbers(model);
        QRandomGenerator rng(model * 7 + count);
        data::Table& t = *form.tabcart;
        t.beginTransaction();
        for (int n = 1; n <= count; ++n) {
            QStringList cols = {"Cartela", "Codigo_cab", "Validado", "Lote", "Identifica"};
            const bool paid = validEvery && n % validEvery == 0;
            QVariantList values = {n, 1, paid ? "Sim" : "", paid ? QStringLiteral("LT%1/1").arg(n) : "",
                                   QStringLiteral("Comprador %1").arg(n)};
            const auto grid = drawfixture::randomGrid(cm, rng);
            for (int s = 0; s < cm.numbers; ++s) {
                cols << common::CardModel::slotField(s + 1, 1);
                values << grid[s];
            }
            QStringList marks(cols.size(), "?");
            t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(t.sqlName(), cols.join(','), marks.join(',')),
                   values);
        }
        t.commit();
        form.TotalCartelas = QString::number(count);
        storeScrambled(cm.perModelField("Total_cart"), QString::number(count));
        StepTimer::setManual(true);
    }
    ~DrawEvent()
    {
        StepTimer::setManual(false);
        setRandomSource({});
        platform::sound::setRecorder(playNothing);
    }
};

// The rest of a turn once the globe is clicked: the timers stepped in the order of their
// intervals until the ball is out.
void finishTurn(TForm_sorteio& w)
{
    while (w.Timer_giraGlobo.isActive())
        w.Timer_giraGlobo.fire();
    while (w.Timer_sairBola.isActive())
        w.Timer_sairBola.fire();
}

// One whole turn.
void turn(TForm_sorteio& w)
{
    w.Image1Click();
    finishTurn(w);
}

// Switches the conference on, choosing chance 1 and all cards in the conference window.
void conferenceOn(TForm_sorteio& w)
{
    QTimer::singleShot(0, [] {
        Form_conferencia->RDB_C1->setChecked(true);
        Form_conferencia->RDB_COND2->setChecked(true);
        Form_conferencia->SoValidadas = 0;
        Form_conferencia->close();
    });
    w.Chk_Conferencia->setChecked(true);
    w.Chk_ConferenciaMouseUp();
}

} // namespace

class TestSorteio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { platform::sound::setRecorder(playNothing); }
    void everyBallOnce_data();
    void everyBallOnce();
    void ballSevenShownListedAndNarrated();
    void secondClickMidTurnWaits();
    void takeBackPassesTheBallToTheConference();
    void refusedStartDrawsNothing();
    void resetAnsweredNoKeepsTheConferenceLink();
    void conferenceKeepsTheDrawWindowsRound();
    void linkedConferenceFreedWithoutItsCloseSettlesTheFiles();
    void closingWithBallsRefusedAndResetEmpties();
    void luckyDrawOneCard();
    void luckyDrawPaidOnly_data();
    void luckyDrawPaidOnly();
    void luckyDrawRefusals();
    void everySpinWritesItsLine_data();
    void everySpinWritesItsLine();
    void clickDuringOrAsASpinEnds();
    void luckyDrawBoxesShowTheirWholeText();
    void resultsListThatNoProgramOpensTellsItsPath_data();
    void resultsListThatNoProgramOpensTellsItsPath();
    void luckyDrawOnALockedCardTable();
    void paidOnlyBoxesOnALockedCardTable_data();
    void paidOnlyBoxesOnALockedCardTable();
    void luckyResultThatCannotBeRecorded();
    void enlargedViewCloses_data();
    void enlargedViewCloses();
    void grabs();
    void lastBallFrameLeavesTheGaugeFree();
};

void TestSorteio::everyBallOnce_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("balls");
    QTest::newRow("75x20") << 20 << 75;
    QTest::newRow("60x10") << 10 << 60;
}

void TestSorteio::everyBallOnce()
{
    QFETCH(int, model);
    QFETCH(int, balls);
    DrawEvent e(model, 5);
    TForm_sorteio w;
    QSet<int> seen;
    for (int i = 1; i <= balls; ++i) {
        turn(w);
        QCOMPARE(w.SorteioOcupado, quint8(0));
        QVERIFY(w.PedraAtual >= 1 && w.PedraAtual <= balls);
        QVERIFY(!seen.contains(w.PedraAtual));
        seen.insert(w.PedraAtual);
        QCOMPARE(w.ListBox1->count(), i);
    }
    QCOMPARE(w.LBL_TotalPedChamada->text(), QString::number(balls));
    QVERIFY_THROWS_EXCEPTION(common::UserError, w.Image1Click());
    try {
        w.Image1Click();
    } catch (const common::UserError& err) {
        QCOMPARE(err.text(), QString("Todas as pedras já foram sorteadas. Sorteio Encerrado"));
    }
    QCOMPARE(w.ListBox1->count(), balls);
}

void TestSorteio::ballSevenShownListedAndNarrated()
{
    DrawEvent e(20, 5);
    QFile narration(QDir(e.folder.path()).filePath("narracao/07.WAV"));
    QVERIFY(narration.open(QIODevice::WriteOnly));
    narration.close();
    QStringList sounds;
    platform::sound::setRecorder([&](const QString& p) { sounds << QFileInfo(p).fileName(); });
    setRandomSource([](int, int) { return 7; });
    TForm_sorteio w;
    w.chk_narrar->setChecked(true);
    w.Check_amplia->setChecked(true);
    turn(w);
    QCOMPARE(w.Lbl_pedra4->text(), QString("07"));
    QVERIFY(!w.Lbl_pedra4->isHidden());
    QCOMPARE(w.ListBox1->item(0)->text(), QString("  07"));
    QCOMPARE(w.LBL_TotalPedChamada->text(), QString("1"));
    QCOMPARE(w.Lbl_pedra_MAIOR->text(), QString("07"));
    QCOMPARE(w.Img_amplia->pos(), QPoint(347, 42));
    QCOMPARE(sounds, QStringList({"Bolagira.WAV", "Sortear.WAV", "07.WAV"}));
}

void TestSorteio::secondClickMidTurnWaits()
{
    DrawEvent e(20, 5);
    TForm_sorteio w;
    w.Image1Click();
    w.Timer_giraGlobo.fire();
    w.Image1Click();
    QCOMPARE(e.recorder.texts().last(), QString("Calma!!! Aguarde a pedra aparecer."));
    w.Image4Click(); // taking back is refused mid-turn as well
    w.Img_zerarSorteioClick();
    QCOMPARE(e.recorder.texts().count("Calma!!! Aguarde a pedra aparecer."), 3);
    finishTurn(w);
    QCOMPARE(w.ListBox1->count(), 1);
    QCOMPARE(w.Pedras.drawnCount(), 1);
}

void TestSorteio::takeBackPassesTheBallToTheConference()
{
    DrawEvent e(20, 30);
    shell::Form1->img_sorteioTag = 1;
    // The screen-resolution notice was answered "never again" on this computer.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    TForm_sorteio w;
    conferenceOn(w);
    QCOMPARE(w.LBL_TIPO_CONF->text(), Form_conferencia->LBL_CONF1->text());
    setRandomSource([](int, int) { return 7; });
    e.recorder.answers = {true, true, true};
    turn(w);
    TForm_conferencia* conf = w.conferencia();
    QVERIFY(conf);
    QVERIFY(conf->isCalledOnPanel(7));
    QCOMPARE(conf->LBL_TOTALPEDRAS_CHAM->text(), QString("1"));
    QStringList passed;
    connect(conf->Txt_pedra, &QLineEdit::textChanged, [&](const QString& t) {
        if (!t.isEmpty())
            passed << t;
    });
    w.ListBox1->setCurrentRow(0);
    e.recorder.answers = {true};
    w.Image4Click();
    QCOMPARE(passed, QStringList{"7"});
    QVERIFY(!conf->isCalledOnPanel(7));
    QCOMPARE(w.ListBox1->count(), 0);
    QVERIFY(!w.Chk_Conferencia->isEnabled()); // switched only after the reset
    shell::Form1->img_sorteioTag = 0;
}

// The draw window's conference, seen through "Ver andamento" and closed during the round (its
// files settled then), scores the next ball the globe draws, and is freed with the draw window
// without a close of its own: the round's files are left plain all the same, as they are
// copied and archived with the event (the write and read versions of their header, bytes 18
// and 19, are 1 and 1; 2 and 2 in write-ahead mode).
void TestSorteio::linkedConferenceFreedWithoutItsCloseSettlesTheFiles()
{
    DrawEvent e(20, 30);
    shell::Form1->img_sorteioTag = 1;
    // The screen-resolution notice was answered "never again" on this computer.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    int next = 7;
    setRandomSource([&next](int, int) { return next; });
    {
        TForm_sorteio w;
        w.show();
        conferenceOn(w);
        e.recorder.answers = {true, true, true};
        w.Image1->click();
        finishTurn(w);
        QVERIFY(w.conferencia() && w.conferencia()->isCalledOnPanel(7));
        QTimer::singleShot(0, [] { Form_conferencia->close(); });
        w.Img_Ver->click();
        QVERIFY(w.conferencia()->round()->settled());
        next = 12;
        w.Image1->click();
        finishTurn(w);
        QVERIFY(w.conferencia()->isCalledOnPanel(12));
    }
    for (const QString& name : {QStringLiteral("conf_andamento.db"), QStringLiteral("Conf_Grav.db")}) {
        QFile f(e.module->Database1->filePath(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(f.read(20).mid(18, 2).toHex(' '), QByteArray("01 01"));
    }
    shell::Form1->img_sorteioTag = 0;
}

void TestSorteio::refusedStartDrawsNothing()
{
    DrawEvent e(20, 0); // no prepared card: the conference refuses to start
    shell::Form1->img_sorteioTag = 1;
    TForm_sorteio w;
    conferenceOn(w);
    e.recorder.answers = {true, true};
    w.Image1Click();
    QVERIFY(!w.Timer_giraGlobo.isActive());
    QCOMPARE(w.SorteioOcupado, quint8(0));
    QCOMPARE(w.ListBox1->count(), 0);
    QCOMPARE(w.Pedras.drawnCount(), 0);
    QVERIFY(w.Chk_Conferencia->isEnabled());
    shell::Form1->img_sorteioTag = 0;
}

// "ZERAR SORTEIO" answered "No": the round goes on, and so must its conference; the link
// cannot be switched off (nor a fresh conference started) under balls already drawn.
void TestSorteio::resetAnsweredNoKeepsTheConferenceLink()
{
    DrawEvent e(20, 30);
    shell::Form1->img_sorteioTag = 1;
    // The screen-resolution notice was answered "never again" on this computer.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    TForm_sorteio w;
    w.show();
    conferenceOn(w);
    setRandomSource([](int, int) { return 7; });
    e.recorder.answers = {true, true, true};
    w.Image1->click();
    finishTurn(w);
    QVERIFY(w.conferencia() && w.conferencia()->isCalledOnPanel(7));
    e.recorder.answers = {false}; // "Deseja zerar sorteio para começar uma Nova Rodada?"
    w.Img_zerarSorteio->click();
    QCOMPARE(w.ListBox1->count(), 1);
    QVERIFY(!w.Chk_Conferencia->isEnabled());
    QTest::mouseClick(w.Chk_Conferencia, Qt::LeftButton);
    QVERIFY(w.Chk_Conferencia->isChecked());
    QVERIFY(w.conferencia());
    QVERIFY(w.conferencia()->isCalledOnPanel(7));
    // Answered "Yes", the reset frees the link for the next round.
    e.recorder.answers = {true, true};
    w.Img_zerarSorteio->click();
    QCOMPARE(w.ListBox1->count(), 0);
    QVERIFY(w.Chk_Conferencia->isEnabled());
    shell::Form1->img_sorteioTag = 0;
}

// The conference seen through "Ver andamento" in the middle of a round: its own start/reset
// button cannot zero the round the draw window is drawing, or the balls already drawn would
// never reach the new one; nor can balls be typed in or taken out there, behind the globe.
void TestSorteio::conferenceKeepsTheDrawWindowsRound()
{
    DrawEvent e(20, 30);
    shell::Form1->img_sorteioTag = 1;
    // The screen-resolution notice was answered "never again" on this computer.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    TForm_sorteio w;
    w.show();
    conferenceOn(w);
    int next = 7;
    setRandomSource([&next](int, int) { return next; });
    e.recorder.answers = {true, true, true};
    auto drawBall = [&w] {
        w.Image1->click();
        finishTurn(w);
    };
    drawBall();
    next = 12;
    drawBall();
    TForm_conferencia* conf = w.conferencia();
    QVERIFY(conf->isCalledOnPanel(7) && conf->isCalledOnPanel(12));
    QString captionInside;
    QTimer::singleShot(0, conf, [conf, &captionInside] {
        conf->bitbtn15->click(); // ZERAR
        conf->bitbtn15->click(); // INICIAR, were the round zeroed
        captionInside = conf->bitbtn15->text();
        // Balls typed here: one the globe never drew, one it drew taken out.
        QTest::keyClicks(conf->Txt_pedra, "30");
        QTest::keyClick(conf->Txt_pedra, Qt::Key_Return);
        conf->BitBtn14->click();
        conf->Txt_pedra->setText("12");
        conf->BitBtn9->click();
        // The same through the full-screen display opened from the conference: a ball
        // typed, one taken out, and its own globe.
        QTimer::singleShot(0, conf, [] {
            auto* display = qobject_cast<TForm_telacheia*>(QApplication::activeModalWidget());
            QVERIFY(display);
            QTest::keyClicks(display->Txt_pedra, "31");
            QTest::keyClick(display->Txt_pedra, Qt::Key_Return);
            display->Txt_pedra->setText("7");
            display->btn_excluir->click();
            display->Check_GloboVirtual->click();
            display->Image3->click();
            display->close();
        });
        conf->IMG_TelaCheiaLocal->click();
        conf->close();
    });
    e.recorder.answers = {true, true, true, true};
    w.Img_Ver->click();
    QCOMPARE(captionInside, QStringLiteral("ZERAR"));
    QVERIFY(conf->isCalledOnPanel(7) && conf->isCalledOnPanel(12));
    QVERIFY(!conf->isCalledOnPanel(30) && !conf->isCalledOnPanel(31));
    QCOMPARE(int(conf->TotalGloboTela), 0);
    QVERIFY(e.recorder.texts().contains(TForm_conferencia::drawWindowRoundText()));
    QVERIFY(e.recorder.texts().contains(TForm_conferencia::drawWindowBallsText()));
    next = 20;
    drawBall();
    QCOMPARE(w.ListBox1->count(), 3);
    QCOMPARE(conf->round()->engine()->calledBalls(), (QList<int>{7, 12, 20}));
    // The draw window's own reset still zeroes the conference.
    e.recorder.answers = {true, true};
    w.Img_zerarSorteio->click();
    QCOMPARE(conf->LBL_TOTALPEDRAS_CHAM->text(), QStringLiteral("0"));
    shell::Form1->img_sorteioTag = 0;
}

void TestSorteio::closingWithBallsRefusedAndResetEmpties()
{
    DrawEvent e(20, 5);
    TForm_sorteio w;
    w.show();
    turn(w);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(e.recorder.texts().last().startsWith("Você está com um Sorteio em Andamento"));
    e.recorder.answers = {true};
    w.Img_zerarSorteioClick();
    QCOMPARE(w.ListBox1->count(), 0);
    QCOMPARE(w.LBL_TotalPedChamada->text(), QString("00"));
    QCOMPARE(shell::Form1->SorteioIniciado, quint8(0));
    turn(w); // a new round: every ball back in the globe
    QCOMPARE(w.Pedras.drawnCount(), 1);
    e.recorder.answers = {true};
    w.Img_zerarSorteioClick();
    QVERIFY(w.close());
}

void TestSorteio::luckyDrawOneCard()
{
    DrawEvent e(20, 1, 1);
    TForm_sorteio w;
    w.Img_GiroClick();
    QVERIFY(!w.Panel_GiroPequeno->isHidden());
    w.BitBtn23Click();
    for (int i = 0; i < 35 && w.Timer3.isActive(); ++i)
        w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QCOMPARE(w.Label65->text(), QString("000001"));
    QCOMPARE(w.Label67->text(), QString("Sim"));
    QCOMPARE(w.LBL_IDLote->text(), QString("LT1/1"));
    QFile results(QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt"));
    QVERIFY(results.open(QIODevice::ReadOnly));
    QVERIFY(results.readAll().contains("CARTELA: 000001 LOTE: LT1/1  Comprador 1  Pago=Sim"));
}

void TestSorteio::luckyDrawPaidOnly_data()
{
    QTest::addColumn<bool>("paidOnly");
    QTest::addColumn<QString>("paid");
    QTest::newRow("any card: stops on the unpaid one") << false << QString::fromUtf8("Não");
    QTest::newRow("paid only: goes on to the paid one") << true << QString("Sim");
}

void TestSorteio::luckyDrawPaidOnly()
{
    QFETCH(bool, paidOnly);
    QFETCH(QString, paid);
    DrawEvent e(20, 2, 2); // card 2 paid, card 1 not
    int calls = 0;
    // Card 1 at the first look-up, card 2 at the second.
    setRandomSource([&calls](int, int) { return ++calls <= 35 ? 1 : 2; });
    TForm_sorteio w;
    w.Img_GiroClick();
    w.Check_pagas->setChecked(paidOnly);
    w.Check_pagasMouseUp();
    QCOMPARE(w.Check_pagas->isChecked(), paidOnly);
    w.BitBtn23Click();
    for (int i = 0; i < 200 && w.Timer3.isActive(); ++i)
        w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QCOMPARE(w.Label67->text(), paid);
    QCOMPARE(calls, paidOnly ? 45 : 35);
}

void TestSorteio::everySpinWritesItsLine_data()
{
    QTest::addColumn<bool>("paidOnly");
    QTest::addColumn<int>("spins");
    QTest::addColumn<QString>("buyer"); // every card's buyer; empty: "Comprador <card>"
    QTest::newRow("paid only, 8 spins") << true << 8 << QString();
    QTest::newRow("paid only, 12 spins") << true << 12 << QString();
    QTest::newRow("any card, 8 spins") << false << 8 << QString();
    // The file is windows-1252: the letters it cannot hold are lost in it, and the card drawn
    // again is still found under its one line.
    QTest::newRow("paid only, a buyer's name outside windows-1252")
        << true << 6 << QString::fromUtf8("ŁUKASZ Ωmega");
}

// The operator spins again and again on a night with few paid cards, so that the same card
// comes up more than once: every finished spin is in the day's list as it ends, and a card
// drawn again keeps its one line with the later result.
void TestSorteio::everySpinWritesItsLine()
{
    QFETCH(bool, paidOnly);
    QFETCH(int, spins);
    QFETCH(QString, buyer);
    DrawEvent e(20, 6, 3); // cards 3 and 6 paid
    if (!buyer.isEmpty())
        e.form.tabcart->exec(QStringLiteral("UPDATE %1 SET \"Identifica\"=?").arg(e.form.tabcart->sqlName()),
                             {buyer});
    const auto buyerOf = [&](int card) {
        // The name as the file holds it.
        return buyer.isEmpty() ? QStringLiteral("Comprador %1").arg(card)
                               : common::fromAnsi(common::toAnsi(buyer));
    };
    // Each spin's looked-up numbers: an unpaid card first, then the paid 3 or 6 by turns.
    int draws = 0;
    int spin = 0;
    setRandomSource([&](int, int) {
        ++draws;
        if (draws <= LuckySpin::kFirstLookUp)
            return 1;
        return spin % 2 ? 6 : 3;
    });
    TForm_sorteio w;
    w.show();
    QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
    if (paidOnly) {
        QTest::mouseClick(w.Check_pagas, Qt::LeftButton);
        QVERIFY(w.Check_pagas->isChecked());
    }
    const auto lineOf = [&](int card) {
        return paidOnly ? QStringLiteral("CARTELA: %1 LOTE: LT%2/1  %3  Pago=Sim")
                              .arg(card, 6, 10, QLatin1Char('0'))
                              .arg(card)
                              .arg(buyerOf(card))
                        : QString::fromUtf8("CARTELA: 000001 LOTE:   %1  Pago=Não").arg(buyerOf(1));
    };
    const QString day = QLatin1Char('[') + QDate::currentDate().toString("dd/MM/yy") + QLatin1Char(']');
    QStringList expected;
    for (spin = 0; spin < spins; ++spin) {
        draws = 0;
        QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
        for (int i = 0; i < 200 && w.Timer3.isActive(); ++i)
            w.Timer3.fire();
        QVERIFY(!w.Timer3.isActive());
        const int card = paidOnly ? (spin % 2 ? 6 : 3) : 1;
        QCOMPARE(w.Label65->text(), QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0')));
        if (!expected.contains(lineOf(card)))
            expected << lineOf(card);
        QFile results(QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt"));
        QVERIFY(results.open(QIODevice::ReadOnly));
        QStringList lines =
            common::fromAnsi(results.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), day);
        QCOMPARE(lines, expected);
    }
}

// SORTEAR clicked on the tick a spin ends finds that spin's line already written; clicked
// while a spin runs, it starts the spin again, and only the spin that ends has a line.
void TestSorteio::clickDuringOrAsASpinEnds()
{
    DrawEvent e(20, 6, 3); // cards 3 and 6 paid
    int card = 3;
    setRandomSource([&card](int, int) { return card; });
    TForm_sorteio w;
    w.show();
    QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
    QTest::mouseClick(w.Check_pagas, Qt::LeftButton);
    QVERIFY(w.Check_pagas->isChecked());
    const auto lines = [&e] {
        QFile results(QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt"));
        if (!results.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList l = common::fromAnsi(results.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        l.removeFirst(); // the day
        return l;
    };
    const QString line3 = QStringLiteral("CARTELA: 000003 LOTE: LT3/1  Comprador 3  Pago=Sim");
    const QString line6 = QStringLiteral("CARTELA: 000006 LOTE: LT6/1  Comprador 6  Pago=Sim");

    QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
    for (int i = 0; i < LuckySpin::kFirstLookUp; ++i)
        w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QCOMPARE(w.Label67->text(), QString("Sim"));
    QCOMPARE(lines(), QStringList{line3});

    card = 6;
    QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
    QVERIFY(w.Timer3.isActive());
    QCOMPARE(w.Label67->text(), QString());
    for (int i = 0; i < 20; ++i)
        w.Timer3.fire();
    QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
    for (int i = 0; i < LuckySpin::kFirstLookUp - 1; ++i)
        w.Timer3.fire();
    QVERIFY(w.Timer3.isActive());
    QCOMPARE(lines(), QStringList{line3});
    w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QCOMPARE(w.Label65->text(), QString("000006"));
    QCOMPARE(lines(), QStringList({line3, line6}));
}

// The "Só Cartelas Pagas" boxes of the side panel and of the enlarged view show their
// whole text.
void TestSorteio::luckyDrawBoxesShowTheirWholeText()
{
    DrawEvent e(20, 6, 3);
    TForm_sorteio w;
    w.show();
    QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
    w.IMG_AmplicarTelaSorteioClick();
    for (QCheckBox* box : {w.Check_pagas, w.Check_telaAmpliada}) {
        QCOMPARE(box->text(), QString::fromUtf8("Só Cartelas Pagas"));
        box->ensurePolished();
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(QStringLiteral("%1: %2 px in %3")
                                                                         .arg(box->objectName())
                                                                         .arg(box->sizeHint().width())
                                                                         .arg(box->width())));
        QVERIFY(box->geometry().right() < box->parentWidget()->width());
    }
}

void TestSorteio::resultsListThatNoProgramOpensTellsItsPath_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("openerExit");
    QTest::addColumn<bool>("pathShown");
    QTest::newRow("no program for the type") << true << 3 << true;
    QTest::newRow("the program failed") << true << 4 << true;
    QTest::newRow("opened") << true << 0 << false;
    QTest::newRow("no lucky draw yet") << false << 0 << false;
}

// F10 in the draw window on a desktop whose opener finds no program for the day's list
// (xdg-open answers 3, or 4 when the program fails): after the notice, the operator is told
// where the list is; when a program opened it, the notice alone. Before any Giro da Sorte
// there is no list: F10 says so, names no file and runs no opener.
void TestSorteio::resultsListThatNoProgramOpensTellsItsPath()
{
    QFETCH(bool, drawn);
    QFETCH(int, openerExit);
    QFETCH(bool, pathShown);
    DrawEvent e(20, 1, 1);
    testsupport::FakeOpener opener(openerExit);
    QVERIFY(opener.ok());
    TForm_sorteio w;
    w.show();
    if (drawn) {
        QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
        QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
        for (int i = 0; i < 200 && w.Timer3.isActive(); ++i)
            w.Timer3.fire();
    }
    e.recorder.messages.clear();
    e.recorder.answers = {true, true};
    QTest::keyClick(&w, Qt::Key_F10);
    const QString path = QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt");
    QCOMPARE(QFileInfo::exists(path), drawn);
    QStringList said{drawn ? QStringLiteral("Exibindo Lista de Cartelas sorteadas pelo Giro da Sorte o Dia!")
                           : QString::fromUtf8("Nenhuma cartela foi sorteada pelo Giro da Sorte até agora: a "
                                               "lista de resultados será criada no primeiro sorteio.")};
    if (pathShown)
        said << QString::fromUtf8("Não foi possível abrir o arquivo. Ele está em:\n") +
                    QDir::toNativeSeparators(path);
    QCOMPARE(e.recorder.texts(), said);
    QCOMPARE(opener.opened(), drawn ? QStringList{path} : QStringList());
}

void TestSorteio::luckyDrawRefusals()
{
    DrawEvent e(24, 3); // none paid
    TForm_sorteio w;
    w.Check_pagas->setChecked(true);
    w.Check_pagasMouseUp();
    QVERIFY(!w.Check_pagas->isChecked());
    QVERIFY(e.recorder.texts().last().startsWith("Você marcou para só SORTEAR cartelas Validas"));
    e.storeScrambled("Total_cart24", "0");
    w.BitBtn23Click();
    QVERIFY(!w.Timer3.isActive());
    QVERIFY(e.recorder.texts().last().startsWith("Você não tem Cartelas Preparadas"));
    // F5 says the list is gone only when it is.
    QFile f(QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    e.recorder.answers = {true};
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(!f.exists());
    QCOMPARE(e.recorder.texts().last(), QString::fromUtf8("Listagem Excluída!"));
}

// A look-up the card table refuses (another program holds it locked) ends the spin with
// the error and no result; once the table is free the next spin stops on a card.
void TestSorteio::luckyDrawOnALockedCardTable()
{
    DrawEvent e(20, 3, 1);
    TForm_sorteio w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
    QVERIFY(!w.Panel_GiroPequeno->isHidden());
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
    other.setDatabaseName(e.form.tabcart->filePath());
    QVERIFY(other.open());
    {
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
        QVERIFY(w.Timer3.isActive());
        e.recorder.messages.clear();
        for (int i = 0; i < LuckySpin::kFirstLookUp && w.Timer3.isActive(); ++i)
            w.Timer3.fire();
        QVERIFY(!w.Timer3.isActive());
        QCOMPARE(e.recorder.messages.size(), 1);
        QVERIFY(w.Label67->text().isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt")));
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("trava"));
    QTest::mouseClick(w.BitBtn23, Qt::LeftButton);
    for (int i = 0; i < LuckySpin::kFirstLookUp && w.Timer3.isActive(); ++i)
        w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QCOMPARE(w.Label67->text(), QString("Sim"));
    QVERIFY(QFileInfo::exists(QDir(e.folder.path()).filePath("ResultadoGiroSorte.txt")));
    w.hide();
}

void TestSorteio::paidOnlyBoxesOnALockedCardTable_data()
{
    QTest::addColumn<bool>("enlarged");
    QTest::newRow("side panel") << false;
    QTest::newRow("enlarged view") << true;
}

// "Só Cartelas Pagas" ticked while the card table is held by another program: the count
// of paid cards cannot be made, the error is told, and the box the operator sees says
// what the next spin does (not ticked), never ticked over a spin among every card.
void TestSorteio::paidOnlyBoxesOnALockedCardTable()
{
    QFETCH(bool, enlarged);
    DrawEvent e(20, 3, 1);
    TForm_sorteio w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
    if (enlarged)
        QTest::mouseClick(w.IMG_AmplicarTelaSorteio, Qt::LeftButton);
    QCheckBox* box = enlarged ? w.Check_telaAmpliada : w.Check_pagas;
    QVERIFY(box->isVisible());
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
    other.setDatabaseName(e.form.tabcart->filePath());
    QVERIFY(other.open());
    {
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        e.recorder.messages.clear();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("trava"));
    QCOMPARE(e.recorder.messages.size(), 1);
    QVERIFY(e.recorder.texts().first().contains(QString::fromUtf8("em uso por outro programa")));
    QVERIFY(!w.Check_pagas->isChecked());
    QVERIFY(!box->isChecked());
    // Free again, the same click ticks both.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(w.Check_pagas->isChecked());
    QVERIFY(box->isChecked());
    if (enlarged)
        w.Image3Click();
    w.hide();
}

// The results file cannot be written (a folder stands in its place): the spin in the
// enlarged view still shows the card, its batch and "Pago: Sim" to the audience, and the
// operator is told that the result was not recorded.
void TestSorteio::luckyResultThatCannotBeRecorded()
{
    DrawEvent e(20, 1, 1);
    QVERIFY(QDir(e.folder.path()).mkdir("ResultadoGiroSorte.txt"));
    TForm_sorteio w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Img_Giro, Qt::LeftButton);
    QTest::mouseClick(w.IMG_AmplicarTelaSorteio, Qt::LeftButton);
    QVERIFY(w.Panel_ampliar_sort->isVisible());
    e.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    for (int i = 0; i < LuckySpin::kFirstLookUp && w.Timer3.isActive(); ++i)
        w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QCOMPARE(w.LBL_NUM_SORT_AMPLIAR->text(), QString("000001"));
    QCOMPARE(w.LBL_PAGO_AMPLI->text(), QString("Sim"));
    QVERIFY(w.Panel_IDLote2->isVisible());
    QCOMPARE(e.recorder.messages.size(), 1);
    QVERIFY2(e.recorder.texts().first().contains("ResultadoGiroSorte.txt"),
             qPrintable(e.recorder.texts().first()));
    w.Image3Click();
    w.hide();
}

void TestSorteio::enlargedViewCloses_data()
{
    QTest::addColumn<bool>("fromDisplay");
    QTest::addColumn<bool>("hideBackground"); // "Ocultar Tela Fundo" checked first
    QTest::addColumn<QString>("end");         // what ends the window once back to normal
    QTest::newRow("from the main window, ended by Esc") << false << false << "escape";
    QTest::newRow("from the main window, ended by its close") << false << false << "close";
    QTest::newRow("from the main window, background hidden, ended by Esc") << false << true << "escape";
    QTest::newRow("from the main window, ended with the view up") << false << false << "done";
    QTest::newRow("from the full-screen display: the close image ends it") << true << false << "";
}

// The draw window opened and run in its own modal loop as the program does, the lucky
// draw's enlarged view opened by its image and closed by its close image: the same window
// stays the modal one throughout, back to its normal view (or ended, when the full-screen
// display opened it), and once it has ended, by whichever road, the main window is opaque
// and takes clicks again.
void TestSorteio::enlargedViewCloses()
{
    QFETCH(bool, fromDisplay);
    QFETCH(bool, hideBackground);
    QFETCH(QString, end);
    DrawEvent e(20, 3);
    QWidget& main = e.form;
    main.resize(400, 300);
    QPushButton probe(QStringLiteral("probe"), &main);
    int probeClicks = 0;
    connect(&probe, &QPushButton::clicked, [&probeClicks] { ++probeClicks; });
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // Steps run inside the window's loop, each from a timer of its own; a step bound to a
    // window that has ended never runs.
    QPointer<TForm_sorteio> opened;
    QStringList stepsDone;
    auto later = [](QObject* context, std::function<void()> step) { QTimer::singleShot(50, context, step); };
    // A step that fails ends the modal window, so that the test goes on to tell it.
    auto endOnFailure = [] {
        return qScopeGuard([] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                d && QTest::currentTestFailed())
                d->done(QDialog::Rejected);
        });
    };
    std::function<void()> closeImage = [&] {
        const auto failed = endOnFailure();
        TForm_sorteio* w = opened;
        QCOMPARE(QApplication::activeModalWidget(), w);
        QVERIFY(w->isVisible());
        QVERIFY(w->Panel_ampliar_sort->isVisible());
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(main.windowOpacity(), 0.0);
        stepsDone << "enlarged";
        if (end == QLatin1String("done")) {
            w->done(QDialog::Rejected);
            return;
        }
        QTest::mouseClick(w->Image3, Qt::LeftButton);
        if (fromDisplay)
            return;
        later(w, [&] {
            const auto failed = endOnFailure();
            TForm_sorteio* back = opened;
            QCOMPARE(QApplication::activeModalWidget(), back);
            QVERIFY(back->isVisible());
            QVERIFY(back->Panel_ampliar_sort->isHidden());
            QVERIFY(!(back->windowFlags() & Qt::FramelessWindowHint));
            QCOMPARE(main.windowOpacity(), hideBackground ? 0.0 : 1.0);
            stepsDone << "normal";
            if (end == QLatin1String("escape"))
                QTest::keyClick(back, Qt::Key_Escape);
            else
                back->close();
        });
    };
    QTimer::singleShot(0, [&] {
        const auto failed = endOnFailure();
        auto* w = qobject_cast<TForm_sorteio*>(QApplication::activeModalWidget());
        QVERIFY(w);
        opened = w;
        if (hideBackground)
            QTest::mouseClick(w->Chk_Ocultar, Qt::LeftButton);
        if (!fromDisplay) {
            QTest::mouseClick(w->Img_Giro, Qt::LeftButton);
            QTest::mouseClick(w->IMG_AmplicarTelaSorteio, Qt::LeftButton);
        }
        later(w, closeImage);
    });
    if (fromDisplay) {
        TForm_sorteio::abrirGiroDaSorte(&main);
        QCOMPARE(shell::Form1->SorteioPelaTelaCheia, quint8(0));
    } else {
        // As the main window opens it.
        TForm_sorteio window(&main);
        window.exec();
    }
    QVERIFY(!opened);
    QStringList expected = {"enlarged"};
    if (!fromDisplay && end != QLatin1String("done"))
        expected << "normal";
    QCOMPARE(stepsDone, expected);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(main.windowOpacity(), 1.0);
    QTest::mouseClick(&probe, Qt::LeftButton);
    QCOMPARE(probeClicks, 1);
}

// The draw window through a turn, the lucky draw and its enlarged view, each drawn; with
// VALT_GRAB_DIR set, each is kept there as a picture to be looked at.
void TestSorteio::grabs()
{
    DrawEvent e(20, 40, 3);
    TForm_sorteio w;
    w.Check_amplia->setChecked(true);
    w.show();
    for (int i = 0; i < 6; ++i)
        turn(w);
    w.Image1Click();
    for (int i = 0; i < 4; ++i)
        w.Timer_giraGlobo.fire();
    w.Timer_sairBola.fire();
    w.Timer_sairBola.fire();
    w.Timer_sairBola.fire();
    QVERIFY(testsupport::keepPicture(w, "draw-midturn"));
    finishTurn(w);
    w.Img_GiroClick();
    w.BitBtn23Click();
    for (int i = 0; i < 60 && w.Timer3.isActive(); ++i)
        w.Timer3.fire();
    QVERIFY(!w.Timer3.isActive());
    QVERIFY(w.Panel_GiroPequeno->isVisible());
    QVERIFY(w.Label65->text().toInt() >= 1);
    QVERIFY(testsupport::keepPicture(w, "draw-lucky-panel"));
    w.IMG_AmplicarTelaSorteioClick();
    QVERIFY(w.Panel_ampliar_sort->isVisible());
    QVERIFY(testsupport::keepPicture(w, "draw-lucky-enlarged"));
    e.recorder.answers = {true};
    w.Img_zerarSorteioClick();
}

// With the conference on, the ball that has fallen out of the globe stays in view beside the
// conference's gauge and winner notice without covering them.
void TestSorteio::lastBallFrameLeavesTheGaugeFree()
{
    DrawEvent e(20, 30);
    shell::Form1->img_sorteioTag = 1;
    // The screen-resolution notice was answered "never again" on this computer.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    TForm_sorteio w;
    w.show();
    conferenceOn(w);
    e.recorder.answers = {true, true, true};
    turn(w);
    QVERIFY(w.CaiBola4->isVisible());
    QVERIFY(w.Progresso_pontosSorteio->isVisible());
    auto onWindow = [&w](QWidget* c) { return QRect(c->mapTo(&w, QPoint()), c->size()); };
    QVERIFY(!onWindow(w.CaiBola4).intersects(onWindow(w.Progresso_pontosSorteio)));
    QVERIFY(!onWindow(w.CaiBola4).intersects(onWindow(w.Lbl_Avisa_ganha)));
    w.Lbl_Avisa_ganha->show();
    QVERIFY(testsupport::keepPicture(w, "draw-conference-gauge"));
    e.recorder.answers = {true, true};
    w.Img_zerarSorteioClick();
    shell::Form1->img_sorteioTag = 0;
}

QTEST_MAIN(TestSorteio)
#include "tst_sorteio.moc"
