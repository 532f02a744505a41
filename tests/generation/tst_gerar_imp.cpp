/*
 * Drives the card-generation window TForm_gerar_imp through Qt Test and checks what it shows, asks
 * and writes. Each test opens a fresh event for a card model and fills its card bank with a seeded
 * generator. It may then mark cards as prepared and store the event totals, and only after that
 * build the window and work its buttons, choosers and fields. A testsupport::MessageRecorder
 * collects every message the window raises, and its queued answers supply the replies to
 * questions; with none queued, a question gets No. Long runs are interrupted from zero-delay
 * single-shot timers, which fire inside the window's own event processing while the run is under
 * way. Failures are injected with SQLite triggers, with a second connection holding a write lock,
 * or with a lowered process file-size limit.
 */
#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "data/fileproblem.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "generation/cardgenerator.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "generation/unt_gerar_imp.h"
#include "platform/inifile.h"
#include "processfilesizelimit.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <memory>

using generation::TForm_gerar_imp;
namespace m = platform::messages;

namespace {

// The shared open event, its card model made the event's, with the card bank rules the
// tests of this window need.
class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    // Hands the model number and prize count to the base's useModel; with no count given the event
    // has 5 prizes.
    explicit Event(int model, int prizes = 5) { useModel(model, prizes); }
    // The form owns the card table; callers get a reference to it, never a copy.
    data::Table& cards() { return *form.tabcart; }
    // Looks the model up by the number the form keeps in ModeloAtual, so it follows whatever model
    // useModel made current.
    const common::CardModel& model() { return common::CardModel::byNumbers(form.ModeloAtual); }
    void generate(int chance, int count)
    {
        // The seed depends only on model and chance, so the same bank comes back on every run:
        // model 20 with chance 2 seeds 147, so tests can rely on fixed counts.
        generation::SeededRandom random(form.ModeloAtual * 7 + chance);
        // Chance 1 continues after every card already in the bank. Chances 2 and 3 continue after
        // the cards whose A1C column for that chance is already nonzero; generating chance 3 on a
        // bank with 40 such cards starts at 40.
        const int start =
            chance == 1 ? cards().count() : cards().count(QStringLiteral("A1C%1>0").arg(chance));
        generation::CardGenerator(cards(), form.ModeloAtual, random).run(chance, start, count);
    }
    void prepare(int total)
    {
        // Marks cards 1 to total with Codigo_cab=1, which is what the window and the tests count
        // as prepared cards.
        cards().exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1 WHERE Cartela<=?").arg(cards().sqlName()),
                     {total});
        // Stores the prepared total in the event record with the model and the form's scrambler
        // key, together with the status text that the window later shows in Lbl_Ativo.
        generation::EventTotals::store(*form.tabIdent, model(), form.scramblerKey(), total,
                                       QStringLiteral("Bingo Ativo"));
    }

    // The main window's shared state, as the tests name it.
    shell::TForm1Base* const form1 = &form;
};

// The designer opens modally (with the screen-resolution notice before it on this screen);
// every window that opens over the generation window is closed as soon as it shows.
void closeDesignerWhenShown()
{
    // The timer has no parent and deletes itself. It must be armed right before the call that
    // opens the designer: its first tick can only come from an event loop, which here is the
    // designer's modal loop, so the self-deleting branch cannot run before the designer is up.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        QWidget* modal = QApplication::activeModalWidget();
        // Any modal widget except the generation window itself is closed, so both the resolution
        // notice and the designer return at once; once neither is open and Form_pos is null, the
        // timer ends.
        if (modal && !qobject_cast<TForm_gerar_imp*>(modal))
            modal->close();
        else if (!designer::Form_pos)
            timer->deleteLater();
    });
    timer->start();
}

QString lastText(const testsupport::MessageRecorder& r)
{
    // Returns an empty string when nothing was recorded, so a check for "no message" is a simple
    // emptiness test.
    return r.messages.isEmpty() ? QString() : r.messages.last().text;
}

} // namespace

// Qt Test runs each private slot as one test case, and a slot ending in _data feeds rows to the
// slot of the same name, which reads them with QFETCH.
class TestGerarImp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheBankAndTheEventTotals();
    void runLocksTheWindowAndCanBeStoppedAgain();
    void errorInARunRestoresTheWindow();
    void runRefusals_data();
    void runRefusals();
    void prepareRepareAndZero();
    void preparingFarTooManyIsRefused_data();
    void preparingFarTooManyIsRefused();
    void chanceChooser_data();
    void chanceChooser();
    void formatChooser_data();
    void formatChooser();
    void designerButtonChecks();
    void orientationsOfTheFormatShown();
    void designerAsksForTheTypeFirst();
    void savedChoicesForTheMessagingService();
    void deletingTheBank();
    void clearingChanceGrids();
    void chancePanelOpensWithAnEmptyGauge();
    void closing();
    void transferKey();
    void securityCodesFromTheWindow();
    void numericFields();
    void editingKeysInTheNumericFields_data();
    void editingKeysInTheNumericFields();
    void stopQuestionsWaitWithNothingHeld();
    void failedDeletionLeavesThePreparedTotal();
    void lockedCardTableIsNamedNotReinstalled();
    void fullDiskIsNamedNotReinstalled();
    void securityCodesOnAFullDisk();
    void readingTheBankAnswersPARAR();
    void modelLabel_data();
    void modelLabel();
};

// Bank of 120 chance-1 and 50 chance-2 cards, 100 of them prepared, 4 prizes: the window should
// show each of these counts and open idle.
void TestGerarImp::opensWithTheBankAndTheEventTotals()
{
    Event event(20, 4);
    event.generate(1, 120);
    event.generate(2, 50);
    event.prepare(100);
    TForm_gerar_imp w;
    w.show();
    // The balance shows the chance-1 bank, 120, not the prepared 100.
    QCOMPARE(w.ED_SALDOATUAL->text(), QStringLiteral("120"));
    QCOMPARE(w.LBL_TOTAL_C1->text(), QStringLiteral("120"));
    QCOMPARE(w.LBL_TOTAL_C2->text(), QStringLiteral("50"));
    QCOMPARE(w.LBL_TOTAL_C3->text(), QStringLiteral("0"));
    QVERIFY(w.LBL_TOTAL_C1->isVisible());
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("100"));
    QCOMPARE(w.Label112->text(), QStringLiteral("100"));
    QCOMPARE(w.Lbl_TotalPremio->text(), QStringLiteral("4"));
    QCOMPARE(w.Lbl_Ativo->text(), QStringLiteral("Bingo Ativo"));
    QCOMPARE(w.LBL_MOD_BINGO->text(), QStringLiteral("75 X 20"));
    QVERIFY(w.bt_gerar->isEnabled());
    QVERIFY(w.Edit2->isEnabled());
    QVERIFY(w.RadioButton3->isEnabled());
    QVERIFY(!w.btn_parar->isEnabled());
    QVERIFY(!w.BTN_GerarQRC->isVisible());
    // Opening the window registers it in the global generation::Form_gerar_imp.
    QCOMPARE(generation::Form_gerar_imp, &w);
    const auto choice = w.printChoice();
    QCOMPARE(choice.totalCart, QStringLiteral("100"));
    QCOMPARE(choice.totalPremio, QStringLiteral("4"));
    // With no card type chosen yet, the print choice reports chance -1.
    QCOMPARE(choice.chance, -1);
    // With VALT_GRAB_DIR set, a picture of the window as it opens, to look at.
    w.showSecurityCodeButtons();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("gerar_imp")));
}

void TestGerarImp::runLocksTheWindowAndCanBeStoppedAgain()
{
    // Model 25 with an empty bank; the loop runs the same run-and-stop sequence twice on the same
    // window to show that stopping leaves it ready for another run.
    Event event(25);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.RadioButton1->setChecked(true);
    w.RadioButton1Click();
    for (int run = 1; run <= 2; ++run) {
        recorder.messages.clear();
        // One yes for each of the two questions that the stop raises.
        recorder.answers = {true, true}; // PARAR? yes; cancel? yes
        // 500000 is far more than can be written before the single-shot timer fires, so the run is
        // surely still going when it does.
        w.Edit2->setText(QStringLiteral("500000"));
        QStringList enabledDuringRun;
        bool closedDuringRun = true;
        // Fires from the run's own event processing. It records every enabled input (the balance
        // field is excluded from this list), tries to close the window, and then presses stop.
        QTimer::singleShot(0, &w, [&] {
            for (QWidget* child : w.findChildren<QWidget*>()) {
                if ((qobject_cast<QPushButton*>(child) || qobject_cast<QLineEdit*>(child) ||
                     qobject_cast<QComboBox*>(child) || qobject_cast<QRadioButton*>(child)) &&
                    child->isEnabled() && child != w.ED_SALDOATUAL)
                    enabledDuringRun << child->objectName();
            }
            w.reject();
            closedDuringRun = !w.isVisible();
            w.btn_parar->click();
        });
        w.bt_gerar->click();
        // While running, the stop button must be the only enabled input.
        QCOMPARE(enabledDuringRun, QStringList{"btn_parar"});
        // Closing the window during a run must be refused.
        QVERIFY(!closedDuringRun);
        QVERIFY(recorder.texts().join("|").contains("Ainda foram geradas...:"));
        QCOMPARE(recorder.messages.first().text,
                 QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"));
        QCOMPARE(recorder.messages.first().caption, QStringLiteral("Gerar Cartelas"));
        // The stop question defaults to No.
        QVERIFY(!recorder.messages.first().defaultYes);
        QVERIFY(lastText(recorder).startsWith("Cartelas geradas com Sucesso."));
        const int cards = event.cards().count();
        // The bank keeps earlier runs' cards, so the upper bound grows with the run number; on the
        // second run it is 1000000.
        QVERIFY(cards > 0 && cards < 500000 * run);
        QCOMPARE(w.ED_SALDOATUAL->text(), QString::number(cards));
        // The quantity field is reset to 0 after the run.
        QCOMPARE(w.Edit2->text(), QStringLiteral("0"));
        // The window is back to its idle state: the stop button visible but disabled.
        QVERIFY(!w.isRunning());
        QVERIFY(w.btn_parar->isVisible());
        QVERIFY(!w.btn_parar->isEnabled());
        QVERIFY(w.bt_gerar->isEnabled());
        QVERIFY(w.bt_Excluir->isEnabled());
        QVERIFY(w.Btn_preparar->isEnabled());
        QVERIFY(w.BTN_GerarQRC->isVisible());
        // The test expects the stop-code button exactly 167 pixels to the right of the code
        // button.
        QCOMPARE(w.btn_pararQrCode->x(), w.BTN_GerarQRC->x() + 167);
    }
}

void TestGerarImp::errorInARunRestoresTheWindow()
{
    // The trigger aborts the insert of card 5 with the text 'disco cheio' on model 15's table. The
    // cards written before it remain, so the balance reads 4.
    Event event(15);
    event.cards().exec("CREATE TRIGGER falha BEFORE INSERT ON cartelas15 WHEN NEW.Cartela=5 "
                       "BEGIN SELECT RAISE(ABORT,'disco cheio'); END");
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.RadioButton1->setChecked(true);
    w.RadioButton1Click();
    w.Edit2->setText("100");
    w.bt_gerar->click();
    QVERIFY(lastText(recorder).startsWith("ERRO. Talvez os dados tenham corrompido"));
    // The error message carries SQLite's raised text after its own opening words.
    QVERIFY(lastText(recorder).contains("disco cheio"));
    QCOMPARE(w.ED_SALDOATUAL->text(), QStringLiteral("4"));
    QVERIFY(!w.isRunning());
    // After the failure, every control a user needs again is enabled, and stop is disabled.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{w.bt_gerar, w.bt_Excluir, w.Btn_preparar, w.Btn_zerar,
                                         w.RadioButton2, w.Edit2, w.CMB_TIPO, w.BTN_PERSON})
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    QVERIFY(!w.btn_parar->isEnabled());
}

void TestGerarImp::runRefusals_data()
{
    // Bank is the number of chance-1 cards generated first; 0 leaves the bank empty.
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("chance"); // 0: none chosen
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no chance chosen") << 10 << 0 << "5"
                                      << "Favor, escolha um Tipo de Cartela a ser Criada!";
    // Chance 2 needs chance-1 cards to build on, so an empty bank is refused.
    QTest::newRow("chance 2 on an empty bank")
        << 0 << 2 << "5"
        << "Será necessário 1º criar Cartelas Tipo Tradicional. Marque essa opção!";
    // Asking for 11 chance-2 cards on a bank of 10 is refused.
    QTest::newRow("more chance 2 than cards") << 10 << 2 << "11"
                                              << "A Chance Dupla deverá ter";
    QTest::newRow("nothing to add") << 10 << 1 << "0"
                                    << "Por favor, preencha o campo 'ACrescentar'!";
}

void TestGerarImp::runRefusals()
{
    QFETCH(int, bank);
    QFETCH(int, chance);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    // Model 24 for every row; only bank, chance and amount vary.
    Event event(24);
    if (bank)
        event.generate(1, bank);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    QRadioButton* radios[] = {w.RadioButton1, w.RadioButton2, w.RadioButton3};
    if (chance) {
        // The radio buttons are in chance order, so index chance-1 picks the right one. Clicking
        // as well as checking makes the button's click handler run.
        radios[chance - 1]->setChecked(true);
        radios[chance - 1]->click();
    }
    w.Edit2->setText(amount);
    w.bt_gerar->click();
    QVERIFY2(lastText(recorder).startsWith(message), qPrintable(lastText(recorder)));
    // A refusal writes nothing: the bank keeps its size and no chance-2 grid appears.
    QCOMPARE(event.cards().count(), bank);
    QCOMPARE(event.cards().count("A1C2>0"), 0);
}

void TestGerarImp::preparingFarTooManyIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // 2147483600 still fits in an int, so it parses and is then refused as more than the bank
    // holds.
    QTest::newRow("near the largest whole number")
        << "2147483600"
        << "Você informou uma quantidade superior ao existente no banco de cartelas.";
    // 99999999999 is past the int range and is refused as not a valid integer before any
    // comparison.
    QTest::newRow("past the largest whole number") << "99999999999"
                                                   << "'99999999999' não é um número inteiro válido.";
}

// A quantity typed far past the bank, with cards already prepared, is refused as more than
// the bank holds; the prepared cards and the event's total stay as they were.
void TestGerarImp::preparingFarTooManyIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Event event(20);
    event.generate(1, 300);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    // A first preparation of 100 succeeds and empties the field, so the typed text below replaces
    // nothing.
    w.Edit7->setText("100");
    w.Btn_preparar->click();
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("100"));
    recorder.messages.clear();
    QTest::keyClicks(w.Edit7, typed);
    QCOMPARE(w.Edit7->text(), typed);
    QTest::mouseClick(w.Btn_preparar, Qt::LeftButton);
    // Exactly one message, the refusal, with nothing after it.
    QCOMPARE(recorder.texts().size(), 1);
    QVERIFY2(recorder.texts().first().startsWith(message), qPrintable(recorder.texts().first()));
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("100"));
    QCOMPARE(w.Edit7->text(), typed);
    QCOMPARE(event.form1->readScrambledEventField("Total_cart"), QStringLiteral("100"));
    QCOMPARE(event.cards().count("Codigo_cab=1"), 100);
}

// Covers preparing 100 of 300 cards, then re-preparing, a refused re-prepare, a prepare with an
// empty field, and finally zeroing.
void TestGerarImp::prepareRepareAndZero()
{
    Event event(20);
    event.generate(1, 300);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.Edit7->setText("100");
    w.Btn_preparar->click();
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("100"));
    QCOMPARE(w.Label112->text(), QStringLiteral("100"));
    // A successful preparation empties the quantity field.
    QCOMPARE(w.Edit7->text(), QString());
    QCOMPARE(event.form1->readScrambledEventField("Total_cart"), QStringLiteral("100"));
    QCOMPARE(event.cards().count("Codigo_cab=1"), 100);

    // Re-preparing after a preparation: the emptied quantity field is not read.
    recorder.messages.clear();
    // Re-preparing with the field empty raises no message, leaves the re-prepare flag at 0 and
    // keeps the total at 100.
    w.ReprepararTotalJPreparada1Click();
    QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join("|")));
    QCOMPARE(generation::Repreparar, quint8(0));
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("100"));

    // A re-prepare that is refused leaves no re-prepare mode behind.
    w.Lbl_TotalPremio->setText("0");
    // A prize count of 0 makes the re-prepare refuse and send the user to the bingo registration.
    w.ReprepararTotalJPreparada1Click();
    QVERIFY(lastText(recorder).startsWith("Por favor, acesse o cadastro de bingo"));
    // The flag stays 0 after the refusal, so the next prepare below is an ordinary one that asks
    // for a quantity.
    QCOMPARE(generation::Repreparar, quint8(0));
    w.Lbl_TotalPremio->setText("5");
    w.Btn_preparar->click();
    QCOMPARE(lastText(recorder),
             QStringLiteral("Favor, informe uma quantidade de cartelas a ser preparada."));

    // Zeroing, after the question.
    recorder.answers = {true};
    w.Btn_zerar->click();
    QCOMPARE(recorder.messages.last().caption, QStringLiteral("Valtremonia 6.0"));
    // Zeroing clears the labels, sets the status to "Inativo", unmarks every prepared card and
    // stores a zero total in the event.
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("0"));
    QCOMPARE(w.Label112->text(), QStringLiteral("0"));
    QCOMPARE(w.Lbl_Ativo->text(), QStringLiteral("Inativo"));
    QCOMPARE(event.cards().count("Codigo_cab=1"), 0);
    QCOMPARE(event.form1->readScrambledEventField("Total_cart"), QStringLiteral("0"));
}

void TestGerarImp::chanceChooser_data()
{
    // Type index is chance minus one: 0 single, 1 double, 2 triple. A row expects the formats that
    // are then offered, the type index left selected and the start of any message.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<bool>("clearChance2"); // the chance-2 grids were deleted, chance 3 stays
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<int>("chanceAfter");
    QTest::addColumn<QString>("message"); // start of the message, or empty
    // With 6 prizes a single type offers only A4 and A5.
    QTest::newRow("6 prizes, single") << 20 << 6 << 0 << false << QStringList{"A4", "A5"} << 0 << "";
    // With 6 prizes a double type is refused and no format is offered.
    QTest::newRow("6 prizes, double")
        << 20 << 6 << 1 << false << QStringList{} << 1 << "Não está Disponível criar Cartelas Dupla/Tripla";
    // P3 is offered only in the 75x15 row with 3 prizes and a double type.
    QTest::newRow("3 prizes on 75x15") << 15 << 3 << 1 << false << QStringList{"A4", "A5", "P3"} << 1 << "";
    QTest::newRow("3 prizes on 75x24") << 24 << 3 << 2 << false << QStringList{"A4", "A5"} << 2 << "";
    QTest::newRow("5 prizes, triple") << 25 << 5 << 2 << false << QStringList{"A4", "A5"} << 2 << "";
    // Triple with no chance-2 grids left falls back to type 0, offers A4 only, and says more
    // double-chance cards are needed.
    QTest::newRow("triple without chance-2 grids")
        << 20 << 3 << 2 << true << QStringList{"A4"} << 0
        << "Sera necessário criar mais cartelas para uso com Dupla chance";
}

void TestGerarImp::chanceChooser()
{
    QFETCH(int, model);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(bool, clearChance2);
    QFETCH(QStringList, formats);
    QFETCH(int, chanceAfter);
    QFETCH(QString, message);
    Event event(model, prizes);
    // The bank gets 120, 100 and 100 cards for chances 1, 2 and 3 before any row's changes.
    event.generate(1, 120);
    event.generate(2, 100);
    event.generate(3, 100);
    if (clearChance2)
        event.cards().exec(QStringLiteral("UPDATE %1 SET A1C2=NULL").arg(event.cards().sqlName()));
    event.prepare(100);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(chance);
    // After setting the index, the handler is called directly.
    w.CMB_TIPOSelect();
    QStringList offered;
    for (int i = 0; i < w.Cmb_formato->count(); ++i)
        offered << w.Cmb_formato->itemText(i);
    QCOMPARE(offered, formats);
    QCOMPARE(w.CMB_TIPO->currentIndex(), chanceAfter);
    // A message is expected exactly when the row names one.
    QCOMPARE(lastText(recorder).isEmpty(), message.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(lastText(recorder).startsWith(message), qPrintable(lastText(recorder)));
}

void TestGerarImp::formatChooser_data()
{
    // Model 20 throughout; the format index picks A4, A5 or P3 as in the row names, and the row
    // expects the dispositions that are then offered.
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("dispositions");
    QTest::addColumn<QString>("error");
    QTest::newRow("A4") << 5 << 0 << 0 << QStringList{"Vertical", "Horizontal"} << "";
    QTest::newRow("A5") << 5 << 1 << 1 << QStringList{"Vertical", "Horizontal"} << "";
    QTest::newRow("P3, double") << 3 << 1 << 2 << QStringList{"Horizontal"} << "";
    QTest::newRow("P3, triple with 2 prizes") << 2 << 2 << 2 << QStringList{"Horizontal"} << "";
    // P3 with a triple type and 3 prizes is refused, and no disposition is offered.
    QTest::newRow("P3, triple with 3 prizes")
        << 3 << 2 << 2 << QStringList{} << "Não é permitido usar Tripla Chance";
}

void TestGerarImp::formatChooser()
{
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(int, format);
    QFETCH(QStringList, dispositions);
    QFETCH(QString, error);
    Event event(20, prizes);
    event.generate(1, 10);
    event.generate(2, 10);
    event.generate(3, 10);
    event.prepare(10);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(chance);
    // The type handler returns true when it accepts the type.
    QVERIFY(w.CMB_TIPOSelect());
    w.Cmb_formato->setCurrentIndex(format);
    // QComboBox emits activated only on user interaction and not on setCurrentIndex, so the signal
    // is emitted here to reach the format handler.
    emit w.Cmb_formato->activated(format);
    QStringList offered;
    for (int i = 0; i < w.CMB_DISPOSICAO->count(); ++i)
        offered << w.CMB_DISPOSICAO->itemText(i);
    QCOMPARE(offered, dispositions);
    // No disposition is preselected after a format is chosen.
    QCOMPARE(w.CMB_DISPOSICAO->currentIndex(), -1);
    // The chosen format's text is copied into the main window's FormatoAtual.
    QCOMPARE(event.form1->FormatoAtual, w.Cmb_formato->itemText(format));
    QCOMPARE(lastText(recorder).isEmpty(), error.isEmpty());
    if (!error.isEmpty())
        QVERIFY(lastText(recorder).startsWith(error));
}

void TestGerarImp::designerButtonChecks()
{
    Event event(20);
    event.generate(1, 200);
    event.prepare(100);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    // With no disposition chosen, the designer button asks for one first.
    w.BTN_PERSON->click();
    QCOMPARE(lastText(recorder), QStringLiteral("Favor, escolha uma Disposição da Página!"));
    w.CMB_TIPO->setCurrentIndex(0);
    w.CMB_TIPOSelect();
    w.Cmb_formato->setCurrentIndex(0);
    // The format is taken through its close-up handler after the index is set.
    w.Cmb_formatoCloseUp();
    w.CMB_DISPOSICAO->setCurrentIndex(1);
    recorder.messages.clear();
    // Armed immediately before the click, so that its first tick closes the designer that the
    // click opens.
    closeDesignerWhenShown();
    // The click handler returns true when the designer opened; no message was raised on the way.
    QVERIFY(w.BTN_PERSONClick());
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(w.printChoice().disposition, 1);
    // Disposition 1 is the landscape one.
    QVERIFY(w.printChoice().landscape());
    // 98 cards marked against 100 in the event.
    event.cards().exec("UPDATE cartelas SET Codigo_cab=NULL WHERE Cartela>98");
    // Now the designer button reports the gap between the 98 marked cards and the event's 100.
    w.BTN_PERSON->click();
    QVERIFY(lastText(recorder).startsWith("Está havendo uma divergênia no Total de Cartelas preparada entre "
                                          "as do Banco de Dados...[ 98] com o Total "
                                          "Ativo nesse Bingo...[ 100 ]\r\r"));
    // With a prepared total of 0, the button reports that no cards were prepared.
    w.Lbl_totalCart->setText("0");
    w.BTN_PERSON->click();
    QVERIFY(lastText(recorder).startsWith("ATENÇÃO... Você não Preparou Cartelas"));
}

// The window opens on the format "A4": its orientations are offered at once, and once one is
// chosen the designer button asks for neither the orientation nor the format again.
void TestGerarImp::orientationsOfTheFormatShown()
{
    Event event(20);
    event.generate(1, 50);
    event.prepare(20);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    QCOMPARE(w.Cmb_formato->currentText(), QStringLiteral("A4"));
    QStringList offered;
    for (int i = 0; i < w.CMB_DISPOSICAO->count(); ++i)
        offered << w.CMB_DISPOSICAO->itemText(i);
    QCOMPARE(offered, (QStringList{"Vertical", "Horizontal"}));
    QCOMPARE(w.CMB_DISPOSICAO->currentIndex(), -1);
    QCOMPARE(event.form1->FormatoAtual, QStringLiteral("A4"));
    // Down from no selection picks the first item, Vertical, which is disposition 0.
    QTest::keyClick(w.CMB_DISPOSICAO, Qt::Key_Down);
    QCOMPARE(w.CMB_DISPOSICAO->currentText(), QStringLiteral("Vertical"));
    recorder.messages.clear();
    // Armed before the click so that the designer opened by it is closed again.
    closeDesignerWhenShown();
    QTest::mouseClick(w.BTN_PERSON, Qt::LeftButton);
    QVERIFY2(!recorder.texts().contains(QStringLiteral("Favor, escolha uma Disposição da Página!")),
             qPrintable(recorder.texts().join("|")));
    QCOMPARE(w.printChoice().format, QStringLiteral("A4"));
    QCOMPARE(w.printChoice().disposition, 0);
}

// The window opens with the format "A4" and its orientations, but no type of card to print.
// A user who picks an orientation and presses "Personalizador" (by mouse or by the Enter of
// the default button) is asked for the type, with the type chooser focused; no designer
// opens, and once the type is chosen the designer opens on its page.
void TestGerarImp::designerAsksForTheTypeFirst()
{
    Event event(20);
    event.generate(1, 200);
    event.prepare(150);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.activateWindow();
    // Focus and default-button checks need the window active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.CMB_TIPO->currentIndex(), -1);
    QTest::keyClick(w.CMB_DISPOSICAO, Qt::Key_Down);
    QCOMPARE(w.CMB_DISPOSICAO->currentText(), QStringLiteral("Vertical"));
    const QString askType = QStringLiteral("Favor, escolha um Tipo de Cartela a ser Impressa!");
    bool designerOpened = false;
    // Unlike closeDesignerWhenShown, this watcher lives on the stack for the whole test and
    // records whether the designer ever opened, closing it so that its modal loop returns.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&designerOpened] {
        if (designer::Form_pos) {
            designerOpened = true;
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && !qobject_cast<TForm_gerar_imp*>(modal))
                modal->close();
        }
    });
    watch.start();
    QTest::mouseClick(w.BTN_PERSON, Qt::LeftButton);
    // The click raises only the warning asking for the type.
    QCOMPARE(recorder.texts(), QStringList{askType});
    QCOMPARE(recorder.messages.last().caption, m::kValtremonia6);
    QCOMPARE(recorder.messages.last().kind, m::Kind::Warning);
    QVERIFY(!designerOpened);
    // The warning leaves focus on the type chooser.
    QCOMPARE(QApplication::focusWidget(), w.CMB_TIPO);
    // The same from the keyboard: Enter presses the default button.
    recorder.messages.clear();
    w.BTN_PERSON->setFocus();
    // Return on the focused button presses it, so the keyboard path is checked too.
    QTest::keyClick(w.BTN_PERSON, Qt::Key_Return);
    QCOMPARE(recorder.texts(), QStringList{askType});
    QVERIFY(!designerOpened);
    // The chooser still opens and takes the type; then the format and orientation as the
    // type's rules offer them, and the designer opens without a message.
    recorder.messages.clear();
    // Down from no selection picks the first type, "Tradicional".
    QTest::keyClick(w.CMB_TIPO, Qt::Key_Down);
    QCOMPARE(w.CMB_TIPO->currentText(), QStringLiteral("Tradicional"));
    QTest::keyClick(w.Cmb_formato, Qt::Key_Down);
    QCOMPARE(w.Cmb_formato->currentText(), QStringLiteral("A4"));
    QTest::keyClick(w.CMB_DISPOSICAO, Qt::Key_Down);
    QCOMPARE(w.CMB_DISPOSICAO->currentText(), QStringLiteral("Vertical"));
    QTest::mouseClick(w.BTN_PERSON, Qt::LeftButton);
    QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join("|")));
    QVERIFY(designerOpened);
}

void TestGerarImp::savedChoicesForTheMessagingService()
{
    Event event(20, 3);
    event.generate(1, 50);
    event.prepare(40);
    testsupport::MessageRecorder recorder;
    {
        // Without the file and without the messaging flag nothing happens at all.
        TForm_gerar_imp w;
        // No settings file and a messaging flag of 0: the call does nothing.
        w.AbrirPersonalizadorGravado("7;");
        QVERIFY(recorder.messages.isEmpty());
        // Flag set without the file: the user is warned.
        event.form1->EnvioWhatsApp = 1;
        w.AbrirPersonalizadorGravado("7;");
        QVERIFY(lastText(recorder).startsWith("Você está tentando usar o recurso de enviar"));
    }
    // Writes the saved choices to the settings file in the event folder: type 0, format index 2
    // and disposition 0. Each write must report no unconfirmed result.
    platform::IniFile ini(event.folder.file("DadosGerarImp.ini"));
    QVERIFY(!ini.writeInteger("DadosTelaGerarImp", "TIPO", 0).unconfirmed());
    QVERIFY(!ini.writeInteger("DadosTelaGerarImp", "FORMATO", 2).unconfirmed());
    QVERIFY(!ini.writeInteger("DadosTelaGerarImp", "DISPOSICAO", 0).unconfirmed());
    {
        recorder.messages.clear();
        event.form1->EnvioWhatsApp = 1;
        TForm_gerar_imp w;
        closeDesignerWhenShown();
        // Two card numbers, separated and ended by ';'; the list is kept as given.
        w.AbrirPersonalizadorGravado("7;12;");
        // The designer opens with its image panel for the cards, which refuses three cards
        // per sheet: card images are made one card per sheet.
        QCOMPARE(
            recorder.texts(),
            QStringList{"Não está disponível gerar Imagem de Cartela com impressão de 3 Cartelas por folha "
                        "(formato P3)! Escolha o formato A4 ou A5 na geração para gerar imagens."});
        // The totals were loaded before the choosers' rules ran.
        QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("40"));
        QCOMPARE(w.printChoice().format, QStringLiteral("P3"));
        // "P3" has "Horizontal" alone, at index 0: three landscape cards on a portrait sheet.
        QCOMPARE(w.CMB_DISPOSICAO->currentText(), QStringLiteral("Horizontal"));
        QCOMPARE(w.printChoice().disposition, 0);
        QVERIFY(!w.printChoice().landscape());
        QCOMPARE(generation::ListaCartelasWhats, QStringLiteral("7;12;"));
        // Closing the designer ended the messaging mode.
        QCOMPARE(event.form1->EnvioWhatsApp, quint8(0));
    }
    {
        // An error on the way is shown and ends the messaging mode.
        event.cards().exec("UPDATE cartelas SET Codigo_cab=NULL WHERE Cartela>30");
        recorder.messages.clear();
        TForm_gerar_imp w;
        w.AbrirPersonalizadorGravado("7;");
        QVERIFY(lastText(recorder).startsWith("Está havendo uma divergênia"));
        // The error path clears the messaging flag too.
        QCOMPARE(event.form1->EnvioWhatsApp, quint8(0));
    }
}

void TestGerarImp::deletingTheBank()
{
    Event event(25);
    event.generate(1, 80);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    // No answer is queued, so the question gets No and the bank stays at 80.
    w.bt_Excluir->click();
    QCOMPARE(recorder.messages.first().text,
             QStringLiteral("Deseja excluir todas as cartelas existente no banco de dados?"));
    // The delete question defaults to No.
    QVERIFY(!recorder.messages.first().defaultYes);
    QCOMPARE(lastText(recorder), QStringLiteral("Exclusão cancelada"));
    QCOMPARE(event.cards().count(), 80);
    // This time the question gets yes.
    recorder.answers = {true};
    w.bt_Excluir->click();
    QCOMPARE(lastText(recorder), QStringLiteral("Todas as cartelas foram excluídas com sucesso!"));
    QCOMPARE(event.cards().count(), 0);
    // After deletion, the prepared total label shows -1 and the chance counts show 0.
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("-1"));
    QCOMPARE(w.ED_SALDOATUAL->text(), QStringLiteral("0"));
    QCOMPARE(w.LBL_TOTAL_C1->text(), QStringLiteral("0"));
}

void TestGerarImp::clearingChanceGrids()
{
    Event event(10);
    event.generate(1, 60);
    event.generate(2, 50);
    event.generate(3, 40);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    // This menu item opens the clearing panel for triple-chance grids at a fixed position.
    w.MenuItem1Click();
    QVERIFY(w.Panel_zerar->isVisible());
    QCOMPARE(w.Panel_zerar->pos(), QPoint(10, 179));
    QCOMPARE(w.Label26->text(), QStringLiteral("APAGANDO CARTELAS TRIPLA CHANCE"));
    // No answer queued: the confirmation gets No, nothing is cleared and the panel stays open.
    w.Button8->click();
    QCOMPARE(lastText(recorder), QStringLiteral("Processo Cancelado!"));
    QVERIFY(w.Panel_zerar->isVisible());
    QCOMPARE(event.cards().count("A1C3>0"), 40);
    recorder.answers = {true};
    w.Button8->click();
    QVERIFY(lastText(recorder).startsWith("Processo concluído com sucesso."));
    // Only the chance-3 grids go; all 50 chance-2 grids remain.
    QCOMPARE(event.cards().count("A1C3>0"), 0);
    QCOMPARE(event.cards().count("A1C2>0"), 50);
    // The chance-3 count is shown as "000", and the panel closes.
    QCOMPARE(w.LBL_TOTAL_C3->text(), QStringLiteral("000"));
    QVERIFY(!w.Panel_zerar->isVisible());

    // Chance 1 only explains how the bank is deleted.
    w.ApagarTodasasCartelasChancesDupla1Click();
    QCOMPARE(w.Label26->text(), QStringLiteral("APAGANDO CARTELAS BASE (Chance 1)"));
    recorder.answers = {true};
    w.Button8->click();
    QVERIFY(lastText(recorder).startsWith("Para apagar Cartelas Base, Tipo Chance 1"));
    // This message's caption is "Valtremonia 6", unlike the "Valtremonia 6.0" that zeroing uses.
    QCOMPARE(recorder.messages.last().caption, QStringLiteral("Valtremonia 6"));
    QCOMPARE(event.cards().count(), 60);
    QVERIFY(!w.Panel_zerar->isVisible());
}

// After a clearing has filled the panel's gauge, the panel opened again from the chance
// button's menu shows an empty gauge.
void TestGerarImp::chancePanelOpensWithAnEmptyGauge()
{
    Event event(20);
    event.generate(1, 30);
    event.generate(2, 20);
    event.generate(3, 10);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.Act_apagar_chance2->trigger();
    QVERIFY(w.Panel_zerar->isVisible());
    // Before any clearing, the gauge starts at its minimum.
    QCOMPARE(w.Progress_zerar->value(), w.Progress_zerar->minimum());
    recorder.answers = {true};
    QTest::mouseClick(w.Button8, Qt::LeftButton);
    QVERIFY(lastText(recorder).startsWith("Processo concluído com sucesso."));
    // A finished clearing leaves the gauge at its maximum.
    QCOMPARE(w.Progress_zerar->value(), w.Progress_zerar->maximum());
    QVERIFY(!w.Panel_zerar->isVisible());

    // The panel reopened for chance 3 starts from the minimum again, not from the maximum left by
    // the last clearing.
    w.Act_apagar_chance3->trigger();
    QVERIFY(w.Panel_zerar->isVisible());
    QCOMPARE(w.Progress_zerar->value(), w.Progress_zerar->minimum());
}

void TestGerarImp::closing()
{
    {
        // Model 20 with nothing prepared: closing is refused with a message that this model cannot
        // be left inactive.
        Event event(20);
        testsupport::MessageRecorder recorder;
        TForm_gerar_imp w;
        w.show();
        w.reject();
        QVERIFY(w.isVisible());
        QVERIFY(
            lastText(recorder).startsWith("O Modelo de bingo 75x20 é o único que não pode ficar INATIVO"));
    }
    {
        Event event(15);
        event.generate(1, 30);
        event.prepare(12);
        testsupport::MessageRecorder recorder;
        TForm_gerar_imp w;
        w.show();
        // With the model panel open, the first close only hides it and restores the height of 533.
        w.Panel_modelo->show();
        w.reject();
        QVERIFY(w.isVisible());
        QVERIFY(!w.Panel_modelo->isVisible());
        QCOMPARE(w.height(), 533);
        // The second close shuts the window and copies the prepared total, 12, into the main
        // window without a message.
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(event.form1->TotalCartelas, QStringLiteral("12"));
        QVERIFY(recorder.messages.isEmpty());
    }
}

// F5 opens the transfer to the print module only while the standard models are shown.
void TestGerarImp::transferKey()
{
    Event event(20);
    testsupport::MessageRecorder recorder;
    int opened = 0;
    // Replaces the transfer opener with a counter, so F5's effect can be counted.
    designer::TForm_pos::setTransferWindowOpener([&](QWidget*) { ++opened; });
    TForm_gerar_imp w;
    w.show();
    // With the model panel hidden, F5 opens nothing.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(opened, 0);
    w.Panel_modelo->show();
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(opened, 1);
    // Restores the default opener so later tests are unaffected.
    designer::TForm_pos::setTransferWindowOpener({});
}

void TestGerarImp::securityCodesFromTheWindow()
{
    Event event(24);
    // 30000 cards, so the code pass is still going when the single-shot timer fires.
    event.generate(1, 30000);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.showSecurityCodeButtons();
    // No answer is queued, so the start question gets No and the pass is cancelled.
    w.BTN_GerarQRC->click();
    QCOMPARE(lastText(recorder), QStringLiteral("Processo cancelado!"));

    recorder.answers = {true};
    bool stopEnabled = false;
    // During the pass only the stop-code button is enabled; the timer presses it.
    QTimer::singleShot(0, &w, [&] {
        stopEnabled =
            w.btn_pararQrCode->isEnabled() && !w.bt_gerar->isEnabled() && !w.BTN_GerarQRC->isEnabled();
        w.btn_pararQrCode->click();
    });
    w.BTN_GerarQRC->click();
    QVERIFY(stopEnabled);
    QCOMPARE(lastText(recorder), QStringLiteral("Processo Paralizado. Você pode continuar depois!"));
    const int coded = event.cards().count("QRV<>''");
    // The stop leaves some cards coded and others still uncoded.
    QVERIFY(coded > 0 && coded < 30000);
    QCOMPARE(w.Label27->text(), QStringLiteral("Gerando QrCode Nº"));
    QVERIFY(w.bt_gerar->isEnabled());
    // Stopped, the pass can go on: its count and buttons stay.
    for (QWidget* shown :
         std::initializer_list<QWidget*>{w.Label27, w.lbl_faltam, w.BTN_GerarQRC, w.btn_pararQrCode})
        QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));

    recorder.answers = {true};
    // A second start continues the pass and finishes it.
    w.BTN_GerarQRC->click();
    QCOMPARE(lastText(recorder), QStringLiteral("Processo concluído"));
    // Each card's code starts with 'CS/'.
    QCOMPARE(event.cards().count("QRV LIKE 'CS/%'"), 30000);
    // Every card has its code: the window shows no count of a pass under way and offers no
    // pass with nothing left to do.
    for (QWidget* gone :
         std::initializer_list<QWidget*>{w.Label27, w.lbl_faltam, w.BTN_GerarQRC, w.btn_pararQrCode})
        QVERIFY2(!gone->isVisible(), qPrintable(gone->objectName()));
}

// The card table reaches the file-size limit during the security-code pass: the organiser is
// told in Portuguese that the table may grow no more and where room can be found (freeing
// disk space would not help); the codes given before stay, the table is
// sound, and with space freed the same click gives the rest.
void TestGerarImp::securityCodesOnAFullDisk()
{
    Event event(24);
    event.generate(1, 20000);
    const QString path = event.cards().filePath();
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    w.showSecurityCodeButtons();
    recorder.answers = {true};
    {
        // The limit is the table's current size plus 64 KiB, so writes fail soon after the pass
        // starts. The inner scope keeps the lowered limit to the first click only.
        testsupport::ProcessFileSizeLimit full(rlim_t(QFileInfo(path).size() + 64 * 1024));
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        w.BTN_GerarQRC->click();
    }
    const QString said = lastText(recorder);
    // The message's own words: the table's path lies wherever the scratch folder is.
    const QString ownWords = QString(said).remove(QDir::toNativeSeparators(path));
    QVERIFY2(said.contains(QString::fromUtf8("chegou ao tamanho máximo")) &&
                 said.contains("cartelas24.db", Qt::CaseInsensitive) &&
                 said.contains(QString::fromUtf8("unidade que aceite arquivos maiores")) &&
                 !said.contains(QString::fromUtf8("Libere espaço")) && !ownWords.contains("disk"),
             qPrintable(said));
    QVERIFY(w.bt_gerar->isEnabled());
    // The partly coded table still passes the quick integrity check.
    QVERIFY(data::fileQuickCheckOk(path));
    recorder.answers = {true};
    // With the limit gone, the same button codes the remaining cards.
    w.BTN_GerarQRC->click();
    QCOMPARE(lastText(recorder), QStringLiteral("Processo concluído"));
    QCOMPARE(event.cards().count("QRV LIKE 'CS/%'"), 20000);
}

void TestGerarImp::numericFields()
{
    Event event(25);
    TForm_gerar_imp w;
    w.show();
    w.Edit7->clear();
    // The prepare field accepts digits and the minus sign, so "1a-2x" becomes "1-2".
    QTest::keyClicks(w.Edit7, "1a-2x");
    QCOMPARE(w.Edit7->text(), QStringLiteral("1-2"));
    w.Edit2->clear();
    // The add field accepts digits only, so the minus is dropped as well.
    QTest::keyClicks(w.Edit2, "12a-");
    QCOMPARE(w.Edit2->text(), QStringLiteral("12"));
    // A double click on this label toggles OcultarFaltam and, with it, hides or shows the
    // remaining-count label.
    w.Label27DblClick();
    QCOMPARE(generation::OcultarFaltam, quint8(1));
    QVERIFY(!w.lbl_faltam->isVisible());
    w.Label27DblClick();
    QCOMPARE(generation::OcultarFaltam, quint8(0));
}

void TestGerarImp::editingKeysInTheNumericFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("Edit2") << "Edit2";
    QTest::newRow("Edit7") << "Edit7";
}

void TestGerarImp::editingKeysInTheNumericFields()
{
    QFETCH(QString, field);
    Event event(20);
    TForm_gerar_imp w;
    w.show();
    auto* edit = w.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    // Walks through the common edit keys: Home then Delete drops the first digit, and End then
    // Backspace drops the last.
    QTest::keyClicks(edit, "1234");
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("234"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    // Copies "23" and pastes it at the end, giving "2323"; undo restores "23".
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("2323"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    // Cut empties the field; pasting brings the cut "23" back.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    // Letters stay out, typed or pasted.
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    // A paste that contains a letter is rejected whole, so the field keeps "23".
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    if (edit == w.Edit2) {
        // Six digits at most: a card number has six.
        edit->clear();
        QTest::keyClicks(edit, "99999999999");
        QCOMPARE(edit->text(), QStringLiteral("999999"));
    }
}

void TestGerarImp::stopQuestionsWaitWithNothingHeld()
{
    Event event(20);
    event.generate(1, 3000);
    QList<platform::messages::Message> asked;
    QList<bool> tableFree;
    const QString path = event.cards().filePath();
    // The sink records every message and answers yes to every one. For each question it also
    // records whether the card table is free at that moment: no open transaction and no problem
    // writing it.
    platform::messages::setSink([&](const platform::messages::Message& m) {
        asked.append(m);
        if (m.kind != m::Kind::Question)
            return true;
        // Another program could write the card table while the question waits.
        tableFree.append(!event.cards().inTransaction() && data::writeProblem(path) == 0);
        return true;
    });
    // Puts the default sink back when the test ends, even when a check fails.
    const auto restore = qScopeGuard([] { platform::messages::setSink({}); });
    TForm_gerar_imp w;
    w.show();
    w.RadioButton1->setChecked(true);
    w.RadioButton1Click();
    w.Edit2->setText(QStringLiteral("200000"));
    // Presses stop as soon as the run lets events through.
    QTimer::singleShot(0, &w, [&] { w.btn_parar->click(); });
    w.bt_gerar->click();
    QVERIFY(asked.size() >= 2);
    QCOMPARE(asked[0].text, QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"));
    // The stop question is followed by a cancel question, which defaults to No.
    QCOMPARE(asked[1].text, QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?"));
    QCOMPARE(asked[1].caption, m::kValtremonia60);
    QVERIFY(!asked[1].defaultYes);
    // The table must be free during both questions.
    QCOMPARE(tableFree, (QList<bool>{true, true}));
    // 3000 bank cards plus the 200000 requested would give 203000; fewer means the run stopped
    // early.
    QVERIFY(event.cards().count() < 203000);
}

void TestGerarImp::failedDeletionLeavesThePreparedTotal()
{
    Event event(20);
    event.generate(1, 30);
    event.prepare(10);
    // The trigger makes every delete on the card table fail.
    event.cards().exec(
        "CREATE TRIGGER guarda BEFORE DELETE ON cartelas BEGIN SELECT RAISE(ABORT,'negado'); END");
    testsupport::MessageRecorder recorder;
    recorder.answers = {true};
    TForm_gerar_imp w;
    w.show();
    w.bt_Excluir->click();
    // The failed delete leaves the prepared total at 10, all 30 cards in place, and no success
    // message.
    QCOMPARE(w.Lbl_totalCart->text(), QStringLiteral("10"));
    QCOMPARE(event.cards().count(), 30);
    QVERIFY(!lastText(recorder).contains("sucesso"));
}

void TestGerarImp::lockedCardTableIsNamedNotReinstalled()
{
    Event event(15);
    event.generate(1, 10);
    // Another program holds the card table for writing.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(event.cards().filePath());
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QVERIFY(other.open());
    QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
    testsupport::MessageRecorder recorder;
    {
        TForm_gerar_imp w;
        w.show();
        w.RadioButton1->setChecked(true);
        w.RadioButton1Click();
        w.Edit2->setText(QStringLiteral("5"));
        w.bt_gerar->click();
        QVERIFY2(lastText(recorder).contains("está em uso por outro programa"),
                 qPrintable(lastText(recorder)));
        QVERIFY(lastText(recorder).contains("cartelas15.db", Qt::CaseInsensitive));
        // The message names the file and the program holding it, and does not advise reinstalling.
        QVERIFY(!lastText(recorder).contains("reinstale"));
        QVERIFY(!w.isRunning());
    }
    // Releases the lock and clears the handle before removeDatabase, since Qt warns when a
    // connection is removed while still in use.
    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    QCOMPARE(event.cards().count(), 10);
}

// The card table reaches the file-size limit while "GERAR" writes the bank: the organiser is
// told that the table may grow no more (not that the disk is full), never to reinstall nor
// SQLite's words; the cards committed before stay, the table is sound, and with the limit
// lifted the same click goes on.
void TestGerarImp::fullDiskIsNamedNotReinstalled()
{
    Event event(15);
    event.generate(1, 10);
    const QString path = event.cards().filePath();
    testsupport::MessageRecorder recorder;
    {
        TForm_gerar_imp w;
        w.show();
        w.RadioButton1->setChecked(true);
        w.RadioButton1Click();
        w.Edit2->setText(QStringLiteral("20000"));
        {
            // The limit is the file size plus 64 KiB, so only a small part of the 20000 cards can
            // be written before a write fails.
            testsupport::ProcessFileSizeLimit full(rlim_t(QFileInfo(path).size() + 64 * 1024));
            QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
            w.bt_gerar->click();
        }
        const QString said = lastText(recorder);
        QVERIFY2(said.contains(QString::fromUtf8("chegou ao tamanho máximo")) &&
                     said.contains("cartelas15.db", Qt::CaseInsensitive) &&
                     said.contains(QString::fromUtf8("unidade que aceite arquivos maiores")) &&
                     !said.contains(QString::fromUtf8("Libere espaço")),
                 qPrintable(said));
        // The message's own words: the table's path lies wherever the scratch folder is.
        const QString ownWords = QString(said).remove(QDir::toNativeSeparators(path));
        QVERIFY2(!ownWords.contains("reinstale", Qt::CaseInsensitive) && !ownWords.contains("disk"),
                 qPrintable(said));
        QVERIFY(!w.isRunning());
        QVERIFY(w.bt_gerar->isEnabled());
    }
    const int kept = event.cards().count();
    // Every card committed before the failure stays: at least the 10 bank cards and fewer than the
    // 20010 a full run would give.
    QVERIFY2(kept >= 10 && kept < 20010, qPrintable(QString::number(kept)));
    {
        TForm_gerar_imp w;
        w.show();
        w.RadioButton1->setChecked(true);
        w.RadioButton1Click();
        w.Edit2->setText(QStringLiteral("100"));
        // With the limit lifted, a run of 100 succeeds on the same table.
        w.bt_gerar->click();
        QVERIFY2(lastText(recorder).startsWith("Cartelas geradas com Sucesso."),
                 qPrintable(lastText(recorder)));
    }
    QCOMPARE(event.cards().count(), kept + 100);
    QVERIFY(data::fileQuickCheckOk(path));
}

void TestGerarImp::readingTheBankAnswersPARAR()
{
    Event event(10);
    // 40000 chance-1 cards make the bank read for the chance-2 run long enough for the timer to
    // fire during it.
    event.generate(1, 40000);
    testsupport::MessageRecorder recorder;
    recorder.answers = {true, true};
    TForm_gerar_imp w;
    w.show();
    w.RadioButton2->setChecked(true);
    w.RadioButton2Click();
    w.Edit2->setText(QStringLiteral("100"));
    QString shownWhileReading;
    // Records the label shown while the bank is being read, then presses stop.
    QTimer::singleShot(0, &w, [&] {
        shownWhileReading = w.Label27->text();
        w.btn_parar->click();
    });
    w.bt_gerar->click();
    QCOMPARE(shownWhileReading, QStringLiteral("Lendo o banco de cartelas..."));
    QCOMPARE(recorder.messages.value(0).text,
             QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"));
    // Stopping during the read reports zero cards generated.
    QVERIFY(recorder.texts().contains(QStringLiteral("Ainda foram geradas...:0 Cartelas com Sucesso!")));
    // Stopped before its first card.
    QCOMPARE(event.cards().count(QStringLiteral("A1C2>0")), 0);
    // After the stop, the label is back to its remaining-count text.
    QCOMPARE(w.Label27->text(), QStringLiteral("Faltam menos de "));
}

void TestGerarImp::modelLabel_data()
{
    // Each model number maps to the label text the window shows for it.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("label");
    QTest::newRow("75x20") << 20 << "75 X 20";
    QTest::newRow("75x25") << 25 << "75 X 25";
    QTest::newRow("75x24") << 24 << "75 X 24";
    QTest::newRow("75x15") << 15 << "75 X 15";
    QTest::newRow("60x10") << 10 << "60 X 10";
}

void TestGerarImp::modelLabel()
{
    QFETCH(int, model);
    QFETCH(QString, label);
    Event event(model);
    TForm_gerar_imp w;
    // The label is already set by construction, before show().
    QCOMPARE(w.LBL_MOD_BINGO->text(), label);
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every test slot.
QTEST_MAIN(TestGerarImp)
#include "tst_gerar_imp.moc"
