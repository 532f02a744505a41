// Card model activation: the model table, the place/date line, the card-table check and
// the resolution notice, on the rules and on the main window over an installed folder.
#include "cardmodelrows.h"
#include "common/scrambler.h"
#include "data/fileresolver.h"
#include "eventfixture.h"
#include "platform/settings.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/modelactivation.h"
#include "shell/unt_avisoresolucao.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace shell;

// Two groups of checks. The first calls the rule functions directly (activationFor,
// localDataEvento, resolutionNoticeDue, missingCardTableWarning). The second drives the same rules
// through TForm1 over a freshly installed program folder, with the outcome read from the form's
// fields and from the recorded messages.
class TestModelActivation : public QObject
{
    Q_OBJECT
private slots:
    void modelTable_data();
    void modelTable();
    void unknownModelNamesNothing_data();
    void unknownModelNamesNothing();
    void localDataEvento_data();
    void localDataEvento();
    void resolutionNotice_data();
    void resolutionNotice();
    void cardTableWarning_data();
    void cardTableWarning();

    void activationOnTheMainWindow_data();
    void activationOnTheMainWindow();
    void unknownModelIsReportedAndKeepsTheModel();
    void activationGivesTheWorkingName();
    void checkWarnsForAMissingTable();
    void noticeStoresNeverAgain();
    void noticeOnRequest();
};

void TestModelActivation::modelTable_data()
{
    // The rows are shared with activationOnTheMainWindow_data. Each row gives a model name and the
    // numbers, balls, card table, TabelaCartelas and at-rest file expected for it.
    testsupport::addCardModelRows();
}

void TestModelActivation::modelTable()
{
    QFETCH(QString, modeloB);
    QFETCH(int, numbers);
    QFETCH(int, balls);
    QFETCH(QString, cardTable);
    QFETCH(QString, tabelaCartelas);
    QFETCH(QString, atRest);
    // activationFor returns an optional, so has_value is checked before any field is read through
    // the arrow.
    const auto a = activationFor(modeloB);
    QVERIFY(a.has_value());
    QCOMPARE(int(a->modeloAtual), numbers);
    QCOMPARE(int(a->totalBolas), balls);
    QCOMPARE(a->tableName, cardTable);
    QCOMPARE(a->tabelaCartelas, tabelaCartelas);
    QCOMPARE(a->atRestFile, atRest);
}

void TestModelActivation::unknownModelNamesNothing_data()
{
    // Each of these names must leave activationFor empty; an unknown name resolves to no model at
    // all.
    testsupport::addUnknownModeloBRows();
}

void TestModelActivation::unknownModelNamesNothing()
{
    QFETCH(QString, modeloB);
    QVERIFY(!activationFor(modeloB).has_value());
}

void TestModelActivation::localDataEvento_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QTime>("horario");
    QTest::addColumn<QDate>("realizar");
    QTest::addColumn<QString>("expected");
    // The seconds of HORARIO are dropped, so 20:00:00 prints as 20:00, and the year is cut to two
    // digits: 2025 becomes 25.
    QTest::newRow("evening") << "SALÃO PAROQUIAL" << QTime(20, 0, 0) << QDate(2025, 7, 19)
                             << "Local: SALÃO PAROQUIAL AS 20:00 - 19/07/25";
    QTest::newRow("morning, seconds dropped") << "Rua D'Ávila, 12" << QTime(9, 5, 59) << QDate(2031, 1, 2)
                                              << "Local: Rua D'Ávila, 12 AS 09:05 - 02/01/31";
    // A 60-character place keeps only its first 50 characters before " AS ".
    QTest::newRow("place cut at 50") << QString(60, QLatin1Char('L')) << QTime(14, 30) << QDate(2024, 12, 31)
                                     << "Local: " + QString(50, QLatin1Char('L')) + " AS 14:30 - 31/12/24";
    // A null time still prints as 00:00, while a null date prints nothing after the dash.
    QTest::newRow("blank date and time") << "Centro" << QTime() << QDate() << "Local: Centro AS 00:00 - ";
}

void TestModelActivation::localDataEvento()
{
    QFETCH(QString, local);
    QFETCH(QTime, horario);
    QFETCH(QDate, realizar);
    QFETCH(QString, expected);
    // The system's own short format may be anything; the line always reads dd/mm/yy.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(shell::localDataEvento(local, horario, realizar), expected);
    // Puts the system locale back as the default for the test functions that follow.
    QLocale::setDefault(QLocale::system());
}

void TestModelActivation::resolutionNotice_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("avisoRes");
    QTest::addColumn<bool>("due");
    // The notice is due only when the width is not 1366 and AvisoRes is exactly 1. 1366 wide gives
    // false even with 1; 0 and 2 give false at any width.
    QTest::newRow("1366 wide, asked for") << 1366 << 1 << false;
    QTest::newRow("1920 wide, first use") << 1920 << 1 << true;
    QTest::newRow("1280 wide") << 1280 << 1 << true;
    QTest::newRow("never again") << 1920 << 0 << false;
    QTest::newRow("any other value") << 1920 << 2 << false;
}

void TestModelActivation::resolutionNotice()
{
    QFETCH(int, width);
    QFETCH(int, avisoRes);
    QFETCH(bool, due);
    QCOMPARE(resolutionNoticeDue(width, avisoRes), due);
}

void TestModelActivation::cardTableWarning_data()
{
    QTest::addColumn<int>("modelo");
    QTest::addColumn<QString>("text");
    const QString head =
        "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo ";
    const QString tail = " falha, Feche o Programa e Reabra Novamente!";
    // The expected texts differ in one word between the 20 row and the 24 and 10 rows. Each row
    // holds the exact text the function must return.
    QTest::newRow("75x20") << 20 << head + "75x20, se o sistema Aprensatar" + tail;
    QTest::newRow("75x24") << 24 << head + "75x24, se o sistema Aprensentar" + tail;
    QTest::newRow("60x10") << 10 << head + "60x10, se o sistema Aprensentar" + tail;
    // A model of 0 gives an empty warning, with no text to show.
    QTest::newRow("no model") << 0 << QString();
}

void TestModelActivation::cardTableWarning()
{
    QFETCH(int, modelo);
    QFETCH(QString, text);
    QCOMPARE(missingCardTableWarning(modelo), text);
}

namespace {

// The data module and the main window over a freshly installed program folder.
using MainFixture = testsupport::Event<TForm1>;

} // namespace

void TestModelActivation::activationOnTheMainWindow_data()
{
    // Same rows as modelTable; the atRest column is present but goes unread in the main-window
    // test.
    modelTable_data();
}

void TestModelActivation::activationOnTheMainWindow()
{
    QFETCH(QString, modeloB);
    QFETCH(int, numbers);
    QFETCH(int, balls);
    QFETCH(QString, cardTable);
    QFETCH(QString, tabelaCartelas);
    MainFixture f;
    // These stored values are what TForm1_AtivarModeloBingo reads. HORARIO 19:30:00 and REALIZAR
    // 2026-06-13 become "19:30 - 13/06/26" in LocalDataEvento.
    f.store("ModeloB", modeloB);
    f.store("TITULO", "BINGO DA FESTA JUNINA");
    f.store("Local", "QUADRA DA ESCOLA");
    f.store("HORARIO", "19:30:00");
    f.store("REALIZAR", "2026-06-13");
    f.form.TForm1_AtivarModeloBingo();
    QCOMPARE(int(f.form.ModeloAtual), numbers);
    QCOMPARE(int(f.form.TotalBolas), balls);
    QCOMPARE(f.form.TabelaCartelas, tabelaCartelas);
    // tabcart and Tab_atual_conf both point at the model's card table after activation. tabcart is
    // renamed, not opened.
    QCOMPARE(f.form.tabcart->tableName(), cardTable);
    QCOMPARE(f.form.Tab_atual_conf->tableName(), cardTable);
    QVERIFY(!f.form.tabcart->isOpen());
    QCOMPARE(f.form.TituloEvento, QStringLiteral("BINGO DA FESTA JUNINA"));
    QCOMPARE(f.form.LocalDataEvento, QStringLiteral("Local: QUADRA DA ESCOLA AS 19:30 - 13/06/26"));
    // A known model raises no message at all.
    QVERIFY(f.recorder.messages.isEmpty());
}

void TestModelActivation::unknownModelIsReportedAndKeepsTheModel()
{
    MainFixture f;
    // Written with a capital X, this name does not resolve to a model. The one message quotes it
    // in double quotes.
    f.store("ModeloB", "75X20");
    f.store("TITULO", "TITULO NOVO");
    f.form.TForm1_AtivarModeloBingo();
    // No model at start-up: nothing in force, the design table kept, the texts still read.
    QCOMPARE(int(f.form.ModeloAtual), 0);
    QCOMPARE(f.form.TabelaCartelas, QString());
    // cartelas.db is the name tabcart has before any model is activated, and it stays so.
    QCOMPARE(f.form.tabcart->tableName(), QStringLiteral("cartelas.db"));
    QCOMPARE(f.form.TituloEvento, QStringLiteral("TITULO NOVO"));
    QCOMPARE(f.recorder.messages.size(), 1);
    QVERIFY(f.recorder.messages.first().text.contains("\"75X20\""));

    // A model already in force stays in force.
    f.store("ModeloB", "75x24");
    // 75x24 is put in force first. The unknown "24" that follows adds a second message but leaves
    // ModeloAtual at 24 and the table cartelas24.DB.
    f.form.TForm1_AtivarModeloBingo();
    f.store("ModeloB", "24");
    f.form.TForm1_AtivarModeloBingo();
    QCOMPARE(int(f.form.ModeloAtual), 24);
    QCOMPARE(f.form.TabelaCartelas, QStringLiteral("cartelas24.DB"));
    QCOMPARE(f.recorder.messages.size(), 2);
    // The card-table check does not look for a table while no model is known.
    f.recorder.messages.clear();
    // ModeloAtual is cleared by hand so the check runs with no model known.
    f.form.ModeloAtual = 0;
    f.form.TForm1_VerificarBancoCartelas();
    QVERIFY(f.recorder.messages.isEmpty());
}

void TestModelActivation::activationGivesTheWorkingName()
{
    MainFixture f;
    // The creation gave every card table its working name; put 75x15's back at rest.
    dm->Database1->closeFile("cartelas15.db");
    QVERIFY(data::renameNoOverwrite(f.folder.path(), "cartelas15.db", "bingo15.txt"));
    f.store("ModeloB", "75x15");
    // Activating 75x15 renames bingo15.txt back to cartelas15.db. The check that follows then
    // finds its table and stays silent.
    f.form.TForm1_AtivarModeloBingo();
    QVERIFY(data::fileExists(f.folder.path(), "cartelas15.db"));
    QVERIFY(!data::fileExists(f.folder.path(), "bingo15.txt"));
    f.form.TForm1_VerificarBancoCartelas();
    QVERIFY(f.recorder.messages.isEmpty());
}

void TestModelActivation::checkWarnsForAMissingTable()
{
    MainFixture f;
    f.store("ModeloB", "60x10");
    f.form.TForm1_AtivarModeloBingo();
    // The table is closed and deleted after activation, so the check looks for a file that is
    // gone.
    dm->Database1->closeFile("cartelas10.db");
    QVERIFY(data::removeFile(f.folder.path(), "cartelas10.db"));
    f.form.TForm1_VerificarBancoCartelas();
    QCOMPARE(f.recorder.messages.size(), 1);
    // Besides the text from missingCardTableWarning(10), the message carries the caption
    // "Valtremonia 6".
    QCOMPARE(f.recorder.messages.first().text, missingCardTableWarning(10));
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("Valtremonia 6"));
}

void TestModelActivation::noticeStoresNeverAgain()
{
    // Gives the notice a program folder for its settings to be written to.
    testsupport::ProgramFolder folder;
    {
        TForm_avisoResolucao notice;
        notice.CheckBox1->setChecked(true);
        // The zero timer fires inside exec's event loop. It clicks Button2 while the notice is up,
        // which ends exec.
        QTimer::singleShot(0, notice.Button2, &QPushButton::click);
        notice.exec();
    }
    platform::Settings settings;
    // The default of -1 tells a missing key apart from a stored 0.
    QCOMPARE(settings.readInteger("AvisoRes", -1), 0);
    // Closing without the box ticked changes nothing.
    settings.writeInteger("AvisoRes", 1);
    {
        TForm_avisoResolucao notice;
        QTimer::singleShot(0, notice.Button2, &QPushButton::click);
        notice.exec();
    }
    QCOMPARE(settings.readInteger("AvisoRes", -1), 1);
}

void TestModelActivation::noticeOnRequest()
{
    MainFixture f;
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    // On a 1366-wide screen resolutionNoticeDue is false, the notice never shows, and shown would
    // stay 0.
    QVERIFY2(width != kReferenceScreenWidth, "the test screen must not be 1366 wide");
    int shown = 0;
    // Only acts if a notice is the active modal widget. It then counts it, ticks the box and
    // closes it through Button2.
    auto closeNotice = [&shown] {
        if (auto* notice = qobject_cast<TForm_avisoResolucao*>(QApplication::activeModalWidget())) {
            ++shown;
            QVERIFY(notice->CheckBox1->isVisibleTo(notice));
            notice->CheckBox1->setChecked(true);
            notice->Button2->click();
        }
    };
    // First use: the value is created as 1 and the notice shows; "Nâo avisar mais..." stores 0.
    QTimer::singleShot(0, closeNotice);
    f.form.TForm1_MostrarAvisoResolucao();
    QCOMPARE(shown, 1);
    platform::Settings settings;
    QCOMPARE(settings.readInteger("AvisoRes", -1), 0);
    // Never again.
    QTimer::singleShot(0, closeNotice);
    f.form.TForm1_MostrarAvisoResolucao();
    // Lets the pending timer fire with no notice up. closeNotice then finds nothing, and shown
    // stays at 1.
    QCoreApplication::processEvents();
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TestModelActivation)
#include "tst_modelactivation.moc"
