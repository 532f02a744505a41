#include "common/ansi.h"
#include "common/cardmodel.h"
#include "common/fixedrecord.h"
#include "drivecallrecorder.h"
#include "exchangefiles/exchangefiles.h"
#include "exchangefiles/exportnote.h"
#include "exchangefiles/transfersettings.h"
#include "exchangefiles/validations.h"
#include "generation/bankmark.h"
#include "generation/randomsource.h"
#include "mountedpen.h"
#include "pendrive.h"
#include "phoneboxrows.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/writeoutcome.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "sales/exchange/validatorimport.h"
#include "sales/exchange/validatortransfer.h"
#include "testsupport.h"
#include "validationbankrows.h"
#include "validator/inputbox.h"
#include "validator/storeexport.h"
#include "validator/unt_apoiovalidar.h"
#include "validator/unt_validar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <optional>

using validator::TForm_validar;

// The validator's window as the operator uses it, in a validator folder laid out as the
// main program's transfer writes it: the sellers file and the transfer settings.
class TestValidarWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartCreatesTheStoreAndTheSettings();
    void startWithoutTransferSettingsLeavesTheSettingsAsTheyWere();
    void scannedBarcodeIsValidatedAtOnce();
    void cardFieldDropsOtherCharacters();
    void refusedEntryWritesNothing();
    void refusalIsToldOncePerCardTyped();
    void reexportCarriesThePreviousStoresBank();
    void emptySideWritesNothing_data();
    void emptySideWritesNothing();
    void cardZeroWritesNothing_data();
    void cardZeroWritesNothing();
    void rangeOnAFullDiskStoresNothing();
    void extraFieldsWriteTheSale();
    void phoneIsStoredAsTyped_data();
    void phoneIsStoredAsTyped();
    void phoneTakesWhatIsTyped_data();
    void phoneTakesWhatIsTyped();
    void phoneLongerThanTheBox_data();
    void phoneLongerThanTheBox();
    void phoneWithABlankBetweenDigits_data();
    void phoneWithABlankBetweenDigits();
    void phoneNoBrazilianNumberingHolds_data();
    void phoneNoBrazilianNumberingHolds();
    void phoneRefusedWhileTyped_data();
    void phoneRefusedWhileTyped();
    void saleDateAsTyped_data();
    void saleDateAsTyped();
    void saleDateCalendar_data();
    void saleDateCalendar();
    void f7RemovesTheCardTypedWithZeros();
    void failedExportKeepsTheFlag();
    void exportReachesTheHomeFolderAndAnyFolder_data();
    void exportReachesTheHomeFolderAndAnyFolder();
    void exportOntoADriveNoLongerMountedWritesNothing();
    void exportOntoAPenOfThePanelsLife_data();
    void exportOntoAPenOfThePanelsLife();
    void exportOntoADriveChosenAfterThePanelOpened_data();
    void exportOntoADriveChosenAfterThePanelOpened();
    void exportTheDriveRefusesIsToldWithItsReason_data();
    void exportTheDriveRefusesIsToldWithItsReason();
    void sellerList();
    void f7PromptShowsItsWholeTitle();
    void sellerCodeLeftWithTheMouse_data();
    void sellerCodeLeftWithTheMouse();
    void batchRoundThenZeroing();
    void validationsOfAnotherTransferAreToldAtStart_data();
    void validationsOfAnotherTransferAreToldAtStart();
    void moreCardsPreparedContinueTheValidations();
    void validationsBelongToTheirCardBank_data();
    void validationsBelongToTheirCardBank();
    void batchStateSurvivesAKill();
    void secondValidatorOnTheFolderIsRefused();
    void f7AfterARefusalAsksOnlyForTheCard();
    void calendarInPortuguese_data();
    void calendarInPortuguese();
    void chanceListRowsHoldTheAccent_data();
    void chanceListRowsHoldTheAccent();
    void screenshots();
    void endedBySystem_data();
    void endedBySystem();

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }
    void writeSellers(int count);
    // The window with the extra fields on and card 27 read, the buyer typed and the focus in
    // the phone box, its temporary area code answered `answer` (none when empty).
    void reachPhone(TForm_validar& w, const QString& answer);
    // The seller typed and the card validated as the operator does: its code, then Enter.
    void validateWithSeller(TForm_validar& w);
    QByteArray bytesOf(const QString& name) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::MessageRecorder> m_messages;
    QStringList m_inputs; // answers to input boxes, in order
};

void TestValidarWindow::endedBySystem_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (shutdown)") << int(SIGTERM);
    QTest::newRow("SIGHUP (session closed)") << int(SIGHUP);
}

// The real validator, ended by the system: its window closes as the operator closes it, so
// the program ends normally and its batch state is written.
void TestValidarWindow::endedBySystem()
{
    QFETCH(int, signal);
    {
        QFile config(file(QStringLiteral("configBase.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[BASEFIXA]\r\nTIPOVALID=0\r\n\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=2\r\n"
                     "TOTAL_PROCESSADO=2\r\n");
    }
    const QString program = file(QStringLiteral("ValidadorValt"));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_VALIDATOR"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    // The store is created once the window has shown.
    for (int i = 0; i < 1500 && !QFile::exists(file(QStringLiteral("CartelasValidas.dat"))); ++i)
        QTest::qWait(20);
    QVERIFY(QFile::exists(file(QStringLiteral("CartelasValidas.dat"))));
    // The window up, waiting for the user.
    QVERIFY(testsupport::waitUntilAtRest(process));
    QCOMPARE(process.state(), QProcess::Running);
    QFile::remove(file(QStringLiteral("configBase.ini")));
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Written again by the closing, with the batch as it stood.
    const QString written = common::fromAnsi(bytesOf(QStringLiteral("configBase.ini")));
    QVERIFY2(written.contains(QStringLiteral("LIMITE=2\r\n")), qPrintable(written));
    QVERIFY2(written.contains(QStringLiteral("TOTAL_PROCESSADO=2\r\n")), qPrintable(written));
}

void TestValidarWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setProgramFolder(m_dir->path());
    m_messages = std::make_unique<testsupport::MessageRecorder>();
    m_inputs.clear();
    validator::setInputSink([this](const QString&, const QString&, const QString& value) {
        return m_inputs.isEmpty() ? value : m_inputs.takeFirst();
    });
    // What a transfer writes: the settings, and the mark of the bank they come from.
    exchangefiles::transfer::write(file(exchangefiles::transfer::kFileName), 20, 500);
    (void)exchangefiles::validations::noteTransferredBank(m_dir->path(), QStringLiteral("banco-do-evento"));
    writeSellers(30);
}

void TestValidarWindow::cleanup()
{
    validator::setInputSink({});
    validator::storeexport::setDrivesForTesting(std::nullopt);
    m_messages.reset();
}

void TestValidarWindow::writeSellers(int count)
{
    QFile f(file(QStringLiteral("TabVendedor.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QStringList names = {"ANA", "BRUNO", "CARLA", "DANIEL", "ELISA", "FÁBIO"};
    for (int i = 1; i <= count; ++i) {
        common::TRegVendedorExp s;
        s.Codvend = common::sellerCodeText(i);
        s.Nome = names.at(i % names.size()) + QStringLiteral(" VENDEDOR ") + QString::number(i);
        s.Documento = QStringLiteral("DOC-%1-0001/99").arg(i, 3, 10, QLatin1Char('0'));
        s.Cidade = i % 2 ? QStringLiteral("SÃO PAULO/SP") : QStringLiteral("CAMPINAS/SP");
        f.write(s.encode());
    }
}

QByteArray TestValidarWindow::bytesOf(const QString& name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestValidarWindow::firstStartCreatesTheStoreAndTheSettings()
{
    TForm_validar w;
    w.show();
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(QFileInfo(file(QStringLiteral("CartelasValidas.dat"))).size(), qint64(0));
    QVERIFY(QFile::exists(file(QStringLiteral("CartelasValidas.dat"))));
    // Beside the transfer's note, the validator's defaults and what its validations begin under.
    QCOMPARE(
        common::fromAnsi(bytesOf(QStringLiteral("configBase.ini"))),
        QStringLiteral("[VALIDACOES]\r\nBANCO_TRANSFERIDO=banco-do-evento\r\nMODELO=20\r\nPREPARADAS=500\r\n"
                       "BANCO=banco-do-evento\r\n\r\n[BASEFIXA]\r\nTIPOVALID=-1\r\n\r\n[CONTROLE_LOTE]\r\n"
                       "LIMITE=0\r\nTOTAL_PROCESSADO=0\r\n"));
    QCOMPARE(w.CMB_TIPO->currentIndex(), -1);
    QCOMPARE(w.LBL_StatusLote->text(), QStringLiteral("Indefinido"));
    QCOMPARE(w.RX_TOTALCARTPREPA->text(), QStringLiteral("500"));
    QCOMPARE(w.LBL_NOME_PROG->text(), QStringLiteral("VALTREMONIA 6.0 [ Validador Externo ]"));
    QVERIFY(w.TemTabelaVendedores);
}

void TestValidarWindow::startWithoutTransferSettingsLeavesTheSettingsAsTheyWere()
{
    QFile::remove(file(exchangefiles::transfer::kFileName));
    const QByteArray settings("[BASEFIXA]\r\nTIPOVALID=1\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=50\r\n"
                              "TOTAL_PROCESSADO=50\r\nARQ_GRAV=L07\r\n");
    {
        QFile f(file(QStringLiteral("configBase.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    {
        TForm_validar w;
        w.show();
        QCOMPARE(m_messages->texts(),
                 QStringList{QStringLiteral(
                     "Não foi possível localizar o arquivo de configuração ( configValid.sys ) "
                     "necessário. Favor vá ao Valtremonia e faça nova Transferência do "
                     "Validador Externo")});
        // Every validation is refused for want of a prepared-card count.
        w.CMB_TIPO->setCurrentIndex(0);
        w.ED_CARTELA->setText(QStringLiteral("5"));
        w.Button7Click();
        QCOMPARE(m_messages->texts().last(),
                 QStringLiteral("Favor informar qual o limite de cartelas preparadas para o Evento!"));
        w.close();
    }
    QCOMPARE(bytesOf(QStringLiteral("configBase.ini")), settings);
    QCOMPARE(QFileInfo(file(QStringLiteral("CartelasValidas.dat"))).size(), qint64(0));
}

void TestValidarWindow::scannedBarcodeIsValidatedAtOnce()
{
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(1);
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("000123"));
    QTRY_COMPARE(w.store().recordCount(), qint64(1));
    const auto r = w.store().records().first();
    QCOMPARE(r.Cartela, QStringLiteral("123"));
    QCOMPARE(r.Tipo, QStringLiteral("Ch2"));
    QCOMPARE(r.Data, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(w.ED_CARTELA->text(), QString());
    QCOMPARE(w.LBL_ULTIMA_VALID->text(), QStringLiteral("Última Validada: 000123"));
    QCOMPARE(w.LBL_CartValid->text(), QStringLiteral("[ 000123 ]"));

    // The same card typed without zeros is refused.
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("123"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
    QCOMPARE(w.store().recordCount(), qint64(1));
}

void TestValidarWindow::cardFieldDropsOtherCharacters()
{
    TForm_validar w;
    w.show();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("1a0 -b2x"));
    QCOMPARE(w.ED_CARTELA->text(), QStringLiteral("10-2"));
}

void TestValidarWindow::refusedEntryWritesNothing()
{
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("12-10"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("A sequência [ 12-10 ] termina antes de começar. Informe "
                            "primeiro o menor número e depois o maior. Ex.: 10-12"));
    QCOMPARE(w.store().recordCount(), qint64(0));
    // "Validar" right after the refusal says nothing more.
    const auto shown = m_messages->messages.size();
    w.Button7->click();
    QCOMPARE(m_messages->messages.size(), shown);
    // Changing the text after a refusal and pressing "Validar" checks the entry again.
    w.ED_CARTELA->setText(QStringLiteral("10-12"));
    w.Button7->click();
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Cartela(s) [ 10-12 ] validada(s) e concorrendo ao Prêmio."));
    QCOMPARE(w.store().recordCount(), qint64(3));
}

// A card refused when its box is left is told once: clicking one box after another does not
// tell it again; the card typed anew is checked anew.
void TestValidarWindow::refusalIsToldOncePerCardTyped()
{
    TForm_validar w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(0);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton); // the buyer's boxes open
    const QString refusal = QStringLiteral("A sequência [ 12-10 ] termina antes de começar. Informe "
                                           "primeiro o menor número e depois o maior. Ex.: 10-12");
    const auto told = [&] { return m_messages->texts().count(refusal); };
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("12-10"));
    QTest::mouseClick(w.ed_comprador, Qt::LeftButton);
    QCOMPARE(told(), 1);
    for (QLineEdit* box : {w.ed_endereco, w.ed_cidade, w.ed_comprador}) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
    }
    QCOMPARE(told(), 1);
    QCOMPARE(w.store().recordCount(), qint64(0));
    // Typed anew, the same card is refused anew, once.
    QTest::mouseClick(w.ED_CARTELA, Qt::LeftButton);
    QTest::keyClick(w.ED_CARTELA, Qt::Key_End);
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Backspace);
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("0"));
    QTest::mouseClick(w.ed_cidade, Qt::LeftButton);
    QTest::mouseClick(w.ed_endereco, Qt::LeftButton);
    QCOMPARE(told(), 2);
}

void TestValidarWindow::emptySideWritesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("named");
    QTest::newRow("-3 typed") << "-3" << false << "-3";
    QTest::newRow("- typed") << "-" << false << "-";
    QTest::newRow("3- typed") << "3-" << false << "3-";
    QTest::newRow("' - 5' pasted") << " - 5" << true << "- 5";
}

// An entry with nothing on one side of its "-", typed or pasted, is refused and the store
// stays as it was.
void TestValidarWindow::emptySideWritesNothing()
{
    QFETCH(QString, entry);
    QFETCH(bool, pasted);
    QFETCH(QString, named);
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("7"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.store().recordCount(), qint64(1));
    const QByteArray before = bytesOf(QStringLiteral("CartelasValidas.dat"));
    w.ED_CARTELA->setFocus();
    if (pasted) {
        QGuiApplication::clipboard()->setText(entry);
        QTest::keyClick(w.ED_CARTELA, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.ED_CARTELA->text(), entry);
        QTest::mouseClick(w.Button7, Qt::LeftButton);
    } else {
        QTest::keyClicks(w.ED_CARTELA, entry);
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    }
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Número de cartela inválido: [ %1 ]. Informe só o número da cartela, ou uma "
                            "sequência com o primeiro e o último número separados por hífen. Ex.: 10-40")
                 .arg(named));
    QCOMPARE(w.store().recordCount(), qint64(1));
    QCOMPARE(bytesOf(QStringLiteral("CartelasValidas.dat")), before);
}

void TestValidarWindow::cardZeroWritesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("f7");
    for (const char* entry : {"0", "0-3", "0-0", "00-2"}) {
        QTest::addRow("%s typed", entry) << QString::fromLatin1(entry) << false;
        QTest::addRow("%s to F7", entry) << QString::fromLatin1(entry) << true;
    }
}

// Card 0 on either side of an entry, typed for a sale or given to F7, is refused in the
// same words as in the main program's validation window; the store stays byte for byte.
void TestValidarWindow::cardZeroWritesNothing()
{
    QFETCH(QString, entry);
    QFETCH(bool, f7);
    TForm_validar w;
    w.show();
    // F7 is a key of the window: it reaches it while the window is the active one.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("1-3"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.store().recordCount(), qint64(3));
    const QByteArray before = bytesOf(QStringLiteral("CartelasValidas.dat"));
    if (f7) {
        m_inputs << entry;
        QTest::keyClick(&w, Qt::Key_F7);
    } else {
        w.ED_CARTELA->setFocus();
        QTest::keyClicks(w.ED_CARTELA, entry);
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    }
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Não existe a cartela 0. As cartelas começam no número 1."));
    QCOMPARE(w.store().recordCount(), qint64(3));
    QCOMPARE(bytesOf(QStringLiteral("CartelasValidas.dat")), before);
}

// The disk fills up while a range is validated: the operator is told in Portuguese that no
// card of it was stored and what to do; once space is freed, the next card is stored alone,
// and no card of the refused range turns up in the store (also after the store is read
// again at the next start).
void TestValidarWindow::rangeOnAFullDiskStoresNothing()
{
    {
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("5"));
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        QCOMPARE(w.store().recordCount(), qint64(1));
        const qint64 size = QFileInfo(file(QStringLiteral("CartelasValidas.dat"))).size();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("10-60"));
        {
            testsupport::ProcessFileSizeLimit full(rlim_t(size * 4 + 100));
            QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
            QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        }
        const QString said = m_messages->texts().last();
        QCOMPARE(w.store().recordCount(), qint64(1));
        QCOMPARE(QFileInfo(file(QStringLiteral("CartelasValidas.dat"))).size(), size);
        w.ED_CARTELA->clear();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("7"));
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        QCOMPARE(w.store().recordCount(), qint64(2));
        QVERIFY2(said.startsWith(
                     QStringLiteral("Não foi possível gravar a validação no arquivo CartelasValidas.dat")) &&
                     said.contains(QStringLiteral("Nenhuma cartela dessa validação foi gravada")) &&
                     said.contains(QStringLiteral("espaço livre no disco")),
                 qPrintable(said));
        w.close();
    }
    TForm_validar again;
    again.show();
    QCOMPARE(again.store().recordCount(), qint64(2));
    QStringList cards;
    for (const auto& r : again.store().records())
        cards << r.Cartela;
    QCOMPARE(cards, (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
}

void TestValidarWindow::extraFieldsWriteTheSale()
{
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(2);
    w.RadioButton1->click();
    QVERIFY(w.ed_comprador->isEnabled());
    w.DateEdit1->setDate(QDate(2026, 7, 1));
    w.ed_comprador->insert(QStringLiteral("JOÃO D'ÁVILA"));
    QTest::keyClicks(w.ed_telefone, QStringLiteral("1933334444"));
    w.ed_cidade->insert(QStringLiteral("campinas/sp "));
    w.ed_cidade->insert(QStringLiteral("✓"));
    QCOMPARE(w.ed_cidade->text(), QStringLiteral("CAMPINAS/SP ")); // capitals; the check mark is refused
    w.ed_CodVend->setText(QStringLiteral("7"));
    w.ed_CodVendExit();
    QVERIFY(w.ed_nomVend->text().endsWith(QStringLiteral("VENDEDOR 7")));
    w.ED_CARTELA->setText(QStringLiteral("40"));
    w.Button7Click();
    QCOMPARE(w.store().recordCount(), qint64(1));
    const auto r = w.store().records().first();
    QCOMPARE(r.Data, QStringLiteral("01/07/2026"));
    QCOMPARE(r.Comprador, QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(r.Fone, QStringLiteral("1933334444"));
    QCOMPARE(r.Cidade, QStringLiteral("CAMPINAS/SP "));
    QCOMPARE(r.Vendedor, QStringLiteral("7-") + w.store().records().first().Vendedor.mid(2));
    QVERIFY(r.Vendedor.startsWith(QStringLiteral("7-")));
    QCOMPARE(r.Tipo, QStringLiteral("Ch3"));
    QCOMPARE(w.ed_comprador->text(), QString());
    QCOMPARE(w.ed_CodVend->text(), QString());

    // A seller code is required while its field is on.
    w.ED_CARTELA->setText(QStringLiteral("41"));
    QVERIFY(!platform::guarded([&] { w.Button7Click(); }));
    QVERIFY(
        m_messages->texts().last().startsWith(QStringLiteral("É obrigatório informar o Código do Vendedor")));
    QCOMPARE(w.store().recordCount(), qint64(1));
}

void TestValidarWindow::phoneIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("typed"); // into the phone box
    QTest::addColumn<QString>("fone");  // as stored
    QTest::newRow("window left and back") << "reactivate"
                                          << "988887777"
                                          << "19988887777";
    QTest::newRow("F7's box cancelled") << "box"
                                        << "988887777"
                                        << "19988887777";
    QTest::newRow("click into the empty box") << "click into empty"
                                              << "988887777"
                                              << "19988887777";
    QTest::newRow("click into the box holding the area code") << "click into area code"
                                                              << "988887777"
                                                              << "19988887777";
    QTest::newRow("back into the box by Shift+Tab") << "back by Shift+Tab"
                                                    << "988887777"
                                                    << "19988887777";
    QTest::newRow("typed, then away and back by Shift+Tab") << "typed, back by Shift+Tab"
                                                            << "988887777"
                                                            << "19988887777";
    QTest::newRow("area code rubbed out, window left and back") << "reactivate"
                                                                << "\b\b"
                                                                << "";
    QTest::newRow("area code rubbed out, the box's menu opened and closed") << "menu"
                                                                            << "\b\b"
                                                                            << "";
    // The buyer gave no phone: the area code the window put in is no phone, and none is kept.
    QTest::newRow("only the area code the window put in") << "Tab in"
                                                          << ""
                                                          << "";
}

// A phone typed after "Definir um DDD Temporário" is stored as typed: the window left for
// another and back, a box opened over it and cancelled, the box's menu opened and closed, a
// click into the box or a Shift+Tab back into it before the digits, never puts the area code
// over the number, the digits after the dash, nor the area code back into a box the operator
// emptied.
void TestValidarWindow::phoneIsStoredAsTyped()
{
    QFETCH(QString, step);
    QFETCH(QString, typed);
    QFETCH(QString, fone);
    m_inputs << QStringLiteral("19");
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(2);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
    QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
    QVERIFY(w.Chk_ultimoDDD->isChecked());
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("27"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.DateEdit1);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.ed_comprador);
    QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
    // On to the address, then back past the area code's check box.
    const auto awayAndBackByShiftTab = [&] {
        QTest::keyClick(w.ed_telefone, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), w.ed_endereco);
        QTest::keyClick(w.ed_endereco, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.focusWidget(), w.Chk_ultimoDDD);
        QTest::keyClick(w.Chk_ultimoDDD, Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QCOMPARE(w.focusWidget(), w.ed_telefone);
    };
    // The far end of the box, past its dash. Between the operator's moves the
    // window handles what they left queued, as its event loop does.
    const QPoint end(w.ed_telefone->width() - 8, w.ed_telefone->height() / 2);
    if (step == QLatin1String("click into empty")) {
        QTest::mouseClick(w.ed_telefone, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    } else {
        QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QCOMPARE(w.focusWidget(), w.ed_telefone);
    QCOMPARE(w.ed_telefone->displayText(), QStringLiteral("(19)_____-____"));
    if (step == QLatin1String("click into area code")) {
        QTest::mouseClick(w.ed_telefone, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    } else if (step == QLatin1String("back by Shift+Tab")) {
        awayAndBackByShiftTab();
    }
    QTest::keyClicks(w.ed_telefone, typed);
    if (step == QLatin1String("typed, back by Shift+Tab")) {
        awayAndBackByShiftTab();
    } else if (step == QLatin1String("reactivate")) {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    } else if (step == QLatin1String("menu")) {
        // The box's own menu, as the keyboard's menu key opens it.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, w.ed_telefone->rect().center(),
                                  w.ed_telefone->mapToGlobal(w.ed_telefone->rect().center()));
        QApplication::sendEvent(w.ed_telefone, &menuKey);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QCOMPARE(w.focusWidget(), w.ed_telefone);
    } else if (step == QLatin1String("box")) {
        validator::setInputSink({});
        testsupport::catchBox([&] { QTest::keyClick(w.ed_telefone, Qt::Key_F7); },
                              QStringLiteral("validador_f7_sobre_telefone"));
        QCOMPARE(m_messages->texts().last(), QStringLiteral("Invalidação Cancelada"));
        // The desktop gives the window back its activation once the box is gone.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.focusWidget(), w.ed_telefone);
    }
    // The box as the operator sees it before the validation.
    const QString name = QString::fromUtf8(QTest::currentDataTag())
                             .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("validador_telefone_") + name));
    QCoreApplication::processEvents();
    w.ed_CodVend->setFocus();
    QTest::keyClicks(w.ed_CodVend, QStringLiteral("7"));
    QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Fone, fone);
}

void TestValidarWindow::phoneTakesWhatIsTyped_data()
{
    testsupport::addPhoneTakesWhatIsTypedRows();
}

// The phone is stored as typed whatever the operator did on the way: an area code answered
// with its trunk 0, brackets or spaces goes in as its two digits (an answer that is none is
// refused in words, and no area code goes in), and a click into the blanks of a half-typed or
// empty phone types on at its first empty place, while a click on a typed digit stays there
// to mend it. A trunk 0 typed or pasted before the area code is left out; End, or leaving the
// box and coming back by the keyboard, types on at the first empty place; a phone left half
// typed is refused in words and nothing is stored.
void TestValidarWindow::phoneTakesWhatIsTyped()
{
    QFETCH(QString, answer);
    QFETCH(QString, before);
    QFETCH(int, click);
    QFETCH(QString, move);
    QFETCH(QString, typed);
    QFETCH(QString, fone);
    QFETCH(QString, told);
    QFETCH(QString, refused);
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(2);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
    if (!answer.isEmpty()) {
        m_inputs << answer;
        QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
        QCOMPARE(w.Chk_ultimoDDD->isChecked(), told.isEmpty());
        if (!told.isEmpty())
            QCOMPARE(m_messages->texts().last(), told);
    }
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("27"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.DateEdit1);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.ed_comprador);
    QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
    if (click == -1 || !before.isEmpty()) {
        QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QTest::keyClicks(w.ed_telefone, before);
    }
    if (click != -1) {
        const QPoint at = click == -2 ? QPoint(w.ed_telefone->width() - 8, w.ed_telefone->height() / 2)
                                      : testsupport::pointOfPosition(w.ed_telefone, click);
        QVERIFY(at.x() >= 0);
        QTest::mouseClick(w.ed_telefone, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QCOMPARE(w.focusWidget(), w.ed_telefone);
    if (move == QLatin1String("End")) {
        QTest::keyClick(w.ed_telefone, Qt::Key_End);
    } else if (move == QLatin1String("away and back")) {
        // On to the address, then back past the area code's check box.
        QTest::keyClick(w.ed_telefone, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), w.ed_endereco);
        QTest::keyClick(w.ed_endereco, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.focusWidget(), w.Chk_ultimoDDD);
        QTest::keyClick(w.Chk_ultimoDDD, Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QCOMPARE(w.focusWidget(), w.ed_telefone);
    }
    if (move == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(w.ed_telefone, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(w.ed_telefone, typed);
    }
    w.ed_CodVend->setFocus();
    QTest::keyClicks(w.ed_CodVend, QStringLiteral("7"));
    QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
    if (!refused.isEmpty()) {
        QCOMPARE(m_messages->texts().value(m_messages->texts().size() - 1), refused);
        QCOMPARE(w.store().recordCount(), qint64(0));
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        return;
    }
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Fone, fone);
}

void TestValidarWindow::reachPhone(TForm_validar& w, const QString& answer)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(2);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
    if (!answer.isEmpty()) {
        m_inputs << answer;
        QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
        QVERIFY(w.Chk_ultimoDDD->isChecked());
    }
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("27"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.ed_comprador);
    QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
    QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(w.focusWidget(), w.ed_telefone);
}

void TestValidarWindow::validateWithSeller(TForm_validar& w)
{
    w.ed_CodVend->setFocus();
    QTest::keyClicks(w.ed_CodVend, QStringLiteral("7"));
    QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
}

void TestValidarWindow::phoneLongerThanTheBox_data()
{
    testsupport::addPhoneLongerThanTheBoxRows();
}

// A phone longer than the box is refused in words as it comes in, and no other phone is
// stored for it; the country code 55 and the trunk zeros before a whole phone are left out,
// and with only the temporary area code in the box a whole phone typed or pasted after it
// takes its place.
void TestValidarWindow::phoneLongerThanTheBox()
{
    QFETCH(QString, answer);
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    QFETCH(QString, fone);
    TForm_validar w;
    reachPhone(w, answer);
    const int before = int(m_messages->texts().size());
    if (road == QLatin1String("Ctrl+V over all")) {
        QTest::keyClicks(w.ed_telefone, QStringLiteral("21333334444"));
        QTest::keyClick(w.ed_telefone, Qt::Key_A, Qt::ControlModifier);
        testsupport::putText(w.ed_telefone, QStringLiteral("Ctrl+V"), text);
    } else {
        testsupport::putText(w.ed_telefone, road, text);
    }
    QCOMPARE(w.ed_telefone->displayText(), shown);
    const QStringList said = m_messages->texts().mid(before);
    if (told.isEmpty())
        QCOMPARE(said, QStringList());
    else
        QVERIFY2(said.size() == 1 && said.first().startsWith(told), qPrintable(said.join(QLatin1Char('|'))));
    validateWithSeller(w);
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Fone, fone);
}

void TestValidarWindow::phoneWithABlankBetweenDigits_data()
{
    testsupport::addPhoneWithABlankBetweenDigitsRows();
}

// A digit rubbed out in the middle of a phone leaves it incomplete: refused in words, the
// focus back in the box and nothing stored. The two shapes a landline is typed in are stored.
void TestValidarWindow::phoneWithABlankBetweenDigits()
{
    QFETCH(QString, typed);
    QFETCH(int, back);
    QFETCH(QString, shown);
    QFETCH(QString, fone);
    TForm_validar w;
    reachPhone(w, QString());
    QTest::keyClicks(w.ed_telefone, typed);
    for (int i = 0; i < back; ++i)
        QTest::keyClick(w.ed_telefone, Qt::Key_Left);
    if (back > 0)
        QTest::keyClick(w.ed_telefone, Qt::Key_Backspace);
    QCOMPARE(w.ed_telefone->displayText(), shown);
    validateWithSeller(w);
    if (fone.isEmpty()) {
        QCOMPARE(m_messages->texts().value(m_messages->texts().size() - 1),
                 QStringLiteral("O Telefone informado [ %1 ] está incompleto. Informe o DDD e o número "
                                "inteiros (10 ou 11 números) ou deixe o Telefone em branco.")
                     .arg(shown));
        QCOMPARE(w.store().recordCount(), qint64(0));
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        return;
    }
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Fone, fone);
}

void TestValidarWindow::phoneNoBrazilianNumberingHolds_data()
{
    testsupport::addPhoneNoBrazilianNumberingHoldsRows();
}

// A phone no Brazilian numbering holds is refused in words, as it comes in or at the
// validation, and never stored as another phone: a "+" before a country code other than 55
// (typed up to the key that shows it: the keys after it would go to the refusal's message), a
// number that is neither a landline of 8 digits beginning with 2 to 5 nor a mobile of 9
// beginning with 9, whatever zeros came before it.
void TestValidarWindow::phoneNoBrazilianNumberingHolds()
{
    QFETCH(QString, answer);
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    QFETCH(QString, refused);
    QFETCH(QString, fone);
    TForm_validar w;
    reachPhone(w, answer);
    const int before = int(m_messages->texts().size());
    testsupport::putText(w.ed_telefone, road, text);
    QCOMPARE(w.ed_telefone->displayText(), shown);
    const QStringList said = m_messages->texts().mid(before);
    if (told.isEmpty())
        QCOMPARE(said, QStringList());
    else
        QVERIFY2(said.size() == 1 && said.first().startsWith(told), qPrintable(said.join(QLatin1Char('|'))));
    validateWithSeller(w);
    if (!refused.isEmpty()) {
        QVERIFY2(m_messages->texts().value(m_messages->texts().size() - 1).startsWith(refused),
                 qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        QCOMPARE(w.store().recordCount(), qint64(0));
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        return;
    }
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Fone, fone);
}

void TestValidarWindow::phoneRefusedWhileTyped_data()
{
    testsupport::addPhoneRefusedWhileTypedRows();
}

// The refusal of a phone from abroad, raised as its country code is typed, is up while the
// rest of the run is typed: no key of the run answers it, none goes into the phone box behind
// it, and once the operator closes it and goes on no phone is stored: the card with none, or
// nothing while the box holds the digit typed before the refused one.
void TestValidarWindow::phoneRefusedWhileTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, told);
    QFETCH(QString, shown);
    TForm_validar w;
    reachPhone(w, QString());
    const QString leftUp = testsupport::typeInOneRun(typed);
    QVERIFY2(leftUp.startsWith(told), qPrintable(leftUp));
    QCOMPARE(w.ed_telefone->displayText(), shown);
    validateWithSeller(w);
    if (shown != QLatin1String("(__)_____-____")) {
        QVERIFY2(
            m_messages->texts().value(m_messages->texts().size() - 1).contains(QStringLiteral("incompleto")),
            qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        QCOMPARE(w.store().recordCount(), qint64(0));
        return;
    }
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Fone, QString());
}

void TestValidarWindow::saleDateAsTyped_data()
{
    QTest::addColumn<QString>("road"); // testsupport::putText's ("rubN": typed, then rubOut with N)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("data");    // as stored; empty: nothing stored
    QTest::addColumn<QString>("refused"); // the validation's refusal, or the box's when stored
    const QString invalid =
        QStringLiteral("A Data da Venda informada [ %1 ] não é uma data válida. Informe o "
                       "dia, o mês e o ano. Ex.: 15/12/26 ou 15/12/2026");
    QTest::newRow("15/12/26 typed") << "typed"
                                    << "15/12/26"
                                    << "15/12/2026"
                                    << "";
    QTest::newRow("15/12/2026 typed") << "typed"
                                      << "15/12/2026"
                                      << "15/12/2026"
                                      << "";
    QTest::newRow("15/12/2026 pasted") << "Ctrl+V"
                                       << "15/12/2026"
                                       << "15/12/2026"
                                       << "";
    QTest::newRow("nothing typed")
        << "typed"
        << ""
        << ""
        << "É obrigatório informar a Data quando se utiliza Campos Extras. Se for a "
           "data de hoje, Usar a Data de Hoje Automática";
    QTest::newRow("no such day typed") << "typed"
                                       << "31/02/26"
                                       << "" << invalid.arg(QStringLiteral("31/02/26"));
    QTest::newRow("a key past 15/12/2026 typed")
        << "typed"
        << "15/12/20267"
        << "15/12/2026"
        << "A data informada [ 15/12/20267 ] não cabe no campo. Informe o dia, o mês e o ano, o ano "
           "com 2 ou 4 números, de 2000 a 2099. Ex.: 18/12/26 ou 18/12/2026";
    const QString incomplete =
        QStringLiteral("A Data da Venda informada [ %1 ] está incompleta: falta um número do dia, do mês "
                       "ou do ano. Informe a data inteira. Ex.: 15/12/26 ou 15/12/2026");
    QTest::newRow("the day's first digit rubbed out") << "rub1"
                                                      << "19/12/26"
                                                      << "" << incomplete.arg(QStringLiteral("_9/12/26"));
    QTest::newRow("the month's first digit rubbed out") << "rub3"
                                                        << "19/12/26"
                                                        << "" << incomplete.arg(QStringLiteral("19/_2/26"));
    QTest::newRow("the day's second digit rubbed out") << "rub2"
                                                       << "29/12/26"
                                                       << "" << incomplete.arg(QStringLiteral("2_/12/26"));
    QTest::newRow("the month's second digit rubbed out") << "rub4"
                                                         << "28/11/27"
                                                         << "" << incomplete.arg(QStringLiteral("28/1_/27"));
    QTest::newRow("three digits of the year typed") << "typed"
                                                    << "15/12/202"
                                                    << "" << incomplete.arg(QStringLiteral("15/12/2_"));
    QTest::newRow("the year's first digit rubbed out") << "rub5"
                                                       << "19/12/26"
                                                       << "" << incomplete.arg(QStringLiteral("19/12/_6"));
    QTest::newRow("1/1/2027 typed") << "typed"
                                    << "1/1/2027"
                                    << "01/01/2027"
                                    << "";
}

// "Data da Venda" takes a date typed with a two- or four-digit year, or pasted, and the card
// is stored with it; an empty box or one holding no whole date (a digit rubbed out among
// them) is refused in words and nothing is stored. A key the box refuses leaves it as it was
// just before, and the card is stored with what it shows.
void TestValidarWindow::saleDateAsTyped()
{
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, data);
    QFETCH(QString, refused);
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(2);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    QVERIFY(!w.CheckBox2->isChecked());
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("27"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.DateEdit1);
    testsupport::putText(w.DateEdit1, road, text);
    const QString shown = w.DateEdit1->displayText();
    QTest::keyClick(w.DateEdit1, Qt::Key_Return);
    QCOMPARE(w.focusWidget(), w.ed_comprador);
    QCOMPARE(w.DateEdit1->displayText(), shown);
    QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
    const int before = int(m_messages->texts().size());
    validateWithSeller(w);
    if (data.isEmpty()) {
        QCOMPARE(m_messages->texts().value(m_messages->texts().size() - 1), refused);
        QCOMPARE(w.store().recordCount(), qint64(0));
        QCOMPARE(w.focusWidget(), w.DateEdit1);
        return;
    }
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Data, data);
    if (!refused.isEmpty())
        QVERIFY2(m_messages->texts().mid(0, before).contains(refused),
                 qPrintable(m_messages->texts().join(QLatin1Char('|'))));
}

void TestValidarWindow::saleDateCalendar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty box") << "";
    QTest::newRow("over a date typed") << "15/12/2026";
}

// The sale date's calendar opens at today's month, its heading in view, when the box is
// empty, and at the date typed otherwise; a day chosen there by the keyboard is the card's
// sale date, in place of the one typed.
void TestValidarWindow::saleDateCalendar()
{
    QFETCH(QString, typed);
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(2);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("27"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.DateEdit1->displayText(), QStringLiteral("__/__/__"));
    const QDate today = QDate::currentDate();
    QDate opened = today;
    if (typed.isEmpty()) {
        const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
        QCOMPARE(testsupport::calendarHeading(w.DateEdit1), portuguese.standaloneMonthName(today.month()) +
                                                                QLatin1Char(' ') +
                                                                QString::number(today.year()));
    } else {
        // Typed key by key, the cursor left at its end.
        QTest::keyClicks(w.DateEdit1, typed);
        opened = QDate::fromString(typed, QStringLiteral("dd/MM/yyyy"));
    }
    // Alt+Down opens it at the box's date; the day before is chosen with the arrow and Enter.
    w.DateEdit1->setFocus();
    QTest::keyClick(w.DateEdit1, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = w.DateEdit1->calendarWidget();
    QVERIFY(calendar && calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), opened);
    QWidget* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Left);
    QTest::keyClick(days, Qt::Key_Return);
    QVERIFY(!calendar->isVisible());
    QCOMPARE(w.DateEdit1->displayText(), opened.addDays(-1).toString(QStringLiteral("dd/MM/yy")));
    QTest::keyClick(w.DateEdit1, Qt::Key_Return);
    QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
    validateWithSeller(w);
    QVERIFY2(w.store().recordCount() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(w.store().records().first().Data, opened.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TestValidarWindow::f7RemovesTheCardTypedWithZeros()
{
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    for (const char* card : {"5", "6", "7"}) {
        w.ED_CARTELA->setText(QLatin1String(card));
        w.Button7Click();
    }
    const QByteArray before = bytesOf(QStringLiteral("CartelasValidas.dat"));
    m_inputs << QStringLiteral("006");
    w.F7();
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Cartela Excluída com Sucesso!"));
    QCOMPARE(bytesOf(QStringLiteral("CartelasValidas.dat")), before.left(249) + before.mid(498));
    m_inputs << QStringLiteral("99");
    w.F7();
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("A Cartela [ 99 ] não consta entre as Validadas. Nenhuma cartela foi Excluída."));
    m_inputs << QString();
    w.F7();
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Invalidação Cancelada"));
    QCOMPARE(w.store().recordCount(), qint64(2));
}

void TestValidarWindow::failedExportKeepsTheFlag()
{
    QTemporaryDir drive;
    validator::storeexport::setDrivesForTesting(QStringList{drive.path()});
    {
        QFile blocker(QDir(drive.path()).filePath(QStringLiteral("BingoExporta")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    TForm_validar w;
    w.show();
    w.img_exportarClick();
    QVERIFY(w.Panel_exportar->isVisible());
    QCOMPARE(w.Panel_exportar->pos(), QPoint(275, 250));
    QCOMPARE(w.Ed_NomeArq->text(), QStringLiteral("CartelasValidas_01"));
    w.ED_CAMINHOGRAV->setCurrentIndex(0);
    QVERIFY(!platform::guarded([&] { w.Button2Click(); }));
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Não foi possível criar a pasta: %1BingoExporta na Unidade que você informou!")
                 .arg(QDir::separator()));
    QVERIFY(!w.batch().exported);
    QVERIFY(w.Panel_exportar->isVisible());

    QFile::remove(QDir(drive.path()).filePath(QStringLiteral("BingoExporta")));
    w.Ed_NomeArq->setText(QStringLiteral("L01"));
    w.Button2Click();
    QVERIFY(w.batch().exported);
    QVERIFY(!w.Panel_exportar->isVisible());
    QVERIFY(QFile::exists(QDir(drive.path()).filePath(QStringLiteral("BingoExporta/L01.dat"))));
    QVERIFY(
        common::fromAnsi(bytesOf(QStringLiteral("configBase.ini"))).contains(QStringLiteral("ARQ_GRAV=L01")));
    w.img_exportarClick();
    QCOMPARE(w.Ed_NomeArq->text(), QStringLiteral("L01"));
}

void TestValidarWindow::exportReachesTheHomeFolderAndAnyFolder_data()
{
    QTest::addColumn<bool>("chooser"); // the folder chosen with "...", else the list's first place
    QTest::newRow("the home folder, first of the list, chosen as the box opens") << false;
    QTest::newRow("a folder chosen with the chooser") << true;
}

// A machine with no pen drive still has places for the night's sales: "Unidade" offers the
// user's home folder first, and "..." reaches any folder; the export writes
// <place>/BingoExporta/<name>.dat there.
void TestValidarWindow::exportReachesTheHomeFolderAndAnyFolder()
{
    QFETCH(bool, chooser);
    testsupport::HomeFolder home;
    QTemporaryDir other;
    QCOMPARE(validator::storeexport::availableDrives().value(0), home.path());
    QStringList asked;
    validator::setFolderSink([&](const QString&, const QString& start) {
        asked << start;
        return other.path();
    });
    const auto noChooser = qScopeGuard([] { validator::setFolderSink({}); });
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setText(QStringLiteral("5"));
    w.Button7Click();
    QTest::mouseClick(w.img_exportar, Qt::LeftButton);
    QVERIFY(w.Panel_exportar->isVisible());
    QCOMPARE(w.ED_CAMINHOGRAV->itemText(0), home.path());
    QString place = home.path();
    if (chooser) {
        QTest::mouseClick(w.BTN_PastaExporta, Qt::LeftButton);
        QCOMPARE(asked, QStringList{home.path()});
        place = other.path();
    }
    QCOMPARE(w.ED_CAMINHOGRAV->currentText(), place);
    w.Ed_NomeArq->clear();
    QTest::keyClicks(w.Ed_NomeArq, QStringLiteral("NOITE_01"));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY2(w.batch().exported, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // The folder named as this system writes folders.
    QVERIFY2(m_messages->texts().last().contains(QStringLiteral("a pasta %1BingoExporta, e veja se o arquivo "
                                                                "NOITE_01.dat está lá!")
                                                     .arg(QDir::separator())),
             qPrintable(m_messages->texts().last()));
    QFile exported(QDir(place).filePath(QStringLiteral("BingoExporta/NOITE_01.dat")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll(), bytesOf(QStringLiteral("CartelasValidas.dat")));
}

// A pen drive mounted at a mount folder that stays when it is unmounted, chosen in "Unidade",
// holds an export; then, chosen again, it is pulled out before "Exportar". The mount folder left
// behind is an empty folder of this computer's disk: nothing is written there (not even the
// export's folder), the one box says the drive is no longer there, the export is not taken as
// made, and the pen put back holds the earlier export as it was.
void TestValidarWindow::exportOntoADriveNoLongerMountedWritesNothing()
{
    testsupport::HomeFolder home;
    QTemporaryDir scratch;
    testsupport::MountedPen pen(QDir(scratch.path()).filePath(QStringLiteral("PEN")));
    QVERIFY(pen.ok());
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setText(QStringLiteral("5"));
    w.Button7Click();
    bool pulled = false;
    const auto exportTo = [&](bool pull) {
        QTest::mouseClick(w.img_exportar, Qt::LeftButton);
        QVERIFY(w.Panel_exportar->isVisible());
        testsupport::chooseDrive(w.ED_CAMINHOGRAV, pen.path());
        w.Ed_NomeArq->clear();
        QTest::keyClicks(w.Ed_NomeArq, QStringLiteral("NOITE_01"));
        if (pull)
            pulled = pen.pull();
        m_messages->messages.clear();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
    };
    exportTo(false);
    QVERIFY2(w.batch().exported, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    const QString exported = QDir(pen.path()).filePath(QStringLiteral("BingoExporta/NOITE_01.dat"));
    const QByteArray earlier = bytesOf(QStringLiteral("CartelasValidas.dat"));
    QFile first(exported);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), earlier);
    first.close();

    w.ED_CARTELA->setText(QStringLiteral("6"));
    w.Button7Click();
    exportTo(true);
    const QStringList mountFolder =
        QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(pulled);

    QVERIFY2(mountFolder.isEmpty(),
             qPrintable(QStringLiteral("the mount folder of the pen pulled out holds: ") +
                        mountFolder.join(QStringLiteral(", "))));
    QVERIFY(pen.putBack());
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY2(m_messages->texts().first().startsWith(
                 QStringLiteral("Não foi possível gravar o arquivo NOITE_01.dat: a unidade %1 não está mais "
                                "conectada a este computador")
                     .arg(QDir::toNativeSeparators(pen.path()))),
             qPrintable(m_messages->texts().first()));
    QVERIFY(w.Panel_exportar->isVisible());
    QFile kept(exported);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
}

void TestValidarWindow::exportOntoAPenOfThePanelsLife_data()
{
    testsupport::addPenRoads();
    QTest::newRow("pulled out once the export is written, before it is told done")
        << QStringLiteral("written");
}

// A pen drive on a mount of its own (a memory file system at a folder of this computer's disk,
// which stays, empty, when the pen is pulled out), along the roads of an export panel open
// while pens come and go: offered as the panel opened, pulled out, then picked in "Unidade"
// and "Confirmar" pressed: refused naming the pen, nothing written in its mount folder, the
// list no longer offering it; chosen, pulled out, another device plugged in at its folder:
// refused until the same pen is picked again, then exported onto; its mount folder
// chosen with "..." before the pen was plugged in: exported onto the pen, and this computer's
// own disk is never told as pulled out; pulled out once the export is written onto it, before
// the export is told done: refused naming the pen, saying nothing of it was left off the drive,
// and not taken as made.
void TestValidarWindow::exportOntoAPenOfThePanelsLife()
{
    QFETCH(QString, road);
    testsupport::HomeFolder home;
    const bool before = road == QLatin1String("before");
    testsupport::PenDrive pen(QStringLiteral("PEN"), before ? home.path() : QString(), !before);
    if (!pen.unavailable().isEmpty())
        QSKIP(qPrintable(QStringLiteral("mounts cannot be made here: ") + pen.unavailable()));
    TForm_validar w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setText(QStringLiteral("5"));
    w.Button7Click();
    QTest::mouseClick(w.img_exportar, Qt::LeftButton);
    QVERIFY(w.Panel_exportar->isVisible());
    w.Ed_NomeArq->clear();
    QTest::keyClicks(w.Ed_NomeArq, QStringLiteral("NOITE_01"));
    const QString exported = QDir(pen.path()).filePath(QStringLiteral("BingoExporta/NOITE_01.dat"));
    const auto lastText = [this] { return m_messages->texts().value(m_messages->texts().size() - 1); };
    const QString refused = QStringLiteral("Não foi possível gravar o arquivo NOITE_01.dat: a unidade %1 não "
                                           "está mais conectada a este computador")
                                .arg(QDir::toNativeSeparators(pen.path()));
    const auto listing = [&pen] {
        return QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const auto confirm = [&] {
        m_messages->messages.clear();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
    };
    if (road == QLatin1String("pulled") || road == QLatin1String("written")) {
        if (road == QLatin1String("pulled"))
            QVERIFY(pen.pull());
        // Picked before the window had a turn to see the pen go.
        testsupport::chooseDrive(w.ED_CAMINHOGRAV, pen.path());
        // Pulled out as soon as the export has its name on the pen.
        std::optional<testsupport::PulledOnceNamed> pulling;
        if (road == QLatin1String("written"))
            pulling.emplace(pen, QStringLiteral("NOITE_01.dat"));
        confirm();
        if (pulling)
            QVERIFY(pulling->pulled);
        QCOMPARE(m_messages->messages.size(), 1);
        QVERIFY2(lastText().startsWith(refused), qPrintable(lastText()));
        if (road == QLatin1String("written"))
            QVERIFY2(
                lastText().contains(QStringLiteral("Nada desta exportação ficou gravado fora da unidade")),
                qPrintable(lastText()));
        QVERIFY(!w.batch().exported);
        QVERIFY(w.Panel_exportar->isVisible());
        QCOMPARE(listing(), QStringList());
        if (road == QLatin1String("pulled")) {
            // Once another place is chosen, the list offers the drives mounted now.
            testsupport::chooseDrive(w.ED_CAMINHOGRAV, home.path());
            QTRY_COMPARE(w.ED_CAMINHOGRAV->findText(pen.path()), -1);
        }
        return;
    }
    if (road == QLatin1String("again")) {
        testsupport::chooseDrive(w.ED_CAMINHOGRAV, pen.path());
        QVERIFY(pen.plugInAnother());
        confirm();
        QVERIFY2(lastText().startsWith(refused) &&
                     lastText().contains(QStringLiteral("escolha de novo a pasta nela")),
                 qPrintable(lastText()));
        QCOMPARE(listing(), QStringList());
        testsupport::pickAgain(w.ED_CAMINHOGRAV);
    } else {
        validator::setFolderSink([&](const QString&, const QString&) { return pen.path(); });
        QTest::mouseClick(w.BTN_PastaExporta, Qt::LeftButton);
        validator::setFolderSink({});
        QCOMPARE(w.ED_CAMINHOGRAV->currentText(), pen.path());
        QVERIFY(pen.plugInAnother());
    }
    confirm();
    QVERIFY2(w.batch().exported, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QVERIFY(QFileInfo(exported).isFile());
    // Written onto the pen: pulled out, it takes the export with it.
    QVERIFY(pen.pull());
    QCOMPARE(listing(), QStringList());
}

void TestValidarWindow::exportOntoADriveChosenAfterThePanelOpened_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("the pen's folder") << false;
    QTest::newRow("a link to the pen's folder") << true;
}

// A pen drive plugged in after the export panel opened (so "Unidade" does not offer it), chosen
// with "..." (its folder, or a link to it), then pulled out before "Exportar": its mount folder
// stays, empty, and nothing is written there; the one box names the drive.
void TestValidarWindow::exportOntoADriveChosenAfterThePanelOpened()
{
    QFETCH(bool, throughALink);
    testsupport::HomeFolder home;
    QTemporaryDir scratch;
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setText(QStringLiteral("5"));
    w.Button7Click();
    QTest::mouseClick(w.img_exportar, Qt::LeftButton);
    QVERIFY(w.Panel_exportar->isVisible());
    testsupport::MountedPen pen(QDir(scratch.path()).filePath(QStringLiteral("PEN")));
    QVERIFY(pen.ok());
    const QString link = QDir(scratch.path()).filePath(QStringLiteral("atalho-do-pen"));
    QVERIFY(QFile::link(pen.path(), link));
    validator::setFolderSink(
        [&](const QString&, const QString&) { return throughALink ? link : pen.path(); });
    const auto noChooser = qScopeGuard([] { validator::setFolderSink({}); });
    QTest::mouseClick(w.BTN_PastaExporta, Qt::LeftButton);
    w.Ed_NomeArq->clear();
    QTest::keyClicks(w.Ed_NomeArq, QStringLiteral("NOITE_01"));
    QVERIFY(pen.pull());
    m_messages->messages.clear();
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    const QStringList mountFolder =
        QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(mountFolder.isEmpty(),
             qPrintable(QStringLiteral("the mount folder of the pen pulled out holds: ") +
                        mountFolder.join(QStringLiteral(", "))));
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY2(m_messages->texts().first().startsWith(
                 QStringLiteral("Não foi possível gravar o arquivo NOITE_01.dat: a unidade %1 não está mais "
                                "conectada a este computador")
                     .arg(QDir::toNativeSeparators(pen.path()))),
             qPrintable(m_messages->texts().first()));
    QVERIFY(!w.batch().exported);
    QVERIFY(w.Panel_exportar->isVisible());
}

void TestValidarWindow::exportTheDriveRefusesIsToldWithItsReason_data()
{
    using Step = testsupport::RefusingDriveCalls::Step;
    QTest::addColumn<int>("step");  // a Step the drive refuses, or -1: the export folder is read-only
    QTest::addColumn<int>("error"); // the system's error number it is refused with
    QTest::addColumn<QString>("told");
    const QString driveError = QStringLiteral(
        "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");
    QTest::newRow("the export's sync refused") << int(Step::TemporarySync) << EIO << driveError;
    QTest::newRow("the export's read-back refused") << int(Step::ReadBackSync) << EIO << driveError;
    QTest::newRow("the pen drive pulled out before the rename")
        << int(Step::Rename) << ENOENT
        << QStringLiteral("a unidade ou a pasta deixou de existir durante a gravação");
    // The superuser's folder is a read-only mount; another user's, one without the permission.
    QTest::newRow("a read-only export folder")
        << -1 << 0
        << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                             : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
    QTest::newRow("the export folder's sync refused") << int(Step::FolderSync) << EIO << QString();
}

// "Exportar" onto a drive that refuses the export: the one box says why in the program's
// words, naming the file, and the export is not taken as made; one in place whose reaching the
// disk the drive did not confirm is made, and the box that says so says that too.
void TestValidarWindow::exportTheDriveRefusesIsToldWithItsReason()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, told);
    QTemporaryDir drive;
    const QString folder = QDir(drive.path()).filePath(QStringLiteral("BingoExporta"));
    QVERIFY(QDir().mkpath(folder));
    validator::storeexport::setDrivesForTesting(QStringList{drive.path()});
    TForm_validar w;
    w.show();
    w.img_exportarClick();
    w.ED_CAMINHOGRAV->setCurrentIndex(0);
    w.Ed_NomeArq->setText(QStringLiteral("L01"));
    m_messages->messages.clear();
    {
        std::optional<testsupport::RefusingDriveCalls> refusing;
        std::optional<testsupport::ReadOnlyFolder> readOnly;
        if (step < 0) {
            readOnly.emplace(folder);
            QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
        } else {
            refusing.emplace(testsupport::RefusingDriveCalls::Step(step), error, folder);
        }
        QTest::mouseClick(w.Button2, Qt::LeftButton);
    }
    QCOMPARE(m_messages->texts().size(), 1);
    const QString said = m_messages->texts().first();
    const QString target = QDir(folder).filePath(QStringLiteral("L01.dat"));
    if (told.isEmpty()) {
        QVERIFY2(said.startsWith(QStringLiteral("Dados gravados com Sucesso.")), qPrintable(said));
        QVERIFY2(said.endsWith(platform::unconfirmedText(target)), qPrintable(said));
        QVERIFY(w.batch().exported);
        return;
    }
    // The note of the bank goes first: the drive refuses it, named, or the records after it.
    const QString note = QDir(folder).filePath(QStringLiteral("L01.ini"));
    QVERIFY2(
        said.contains(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(target))) ||
            said.contains(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(note))),
        qPrintable(said));
    QVERIFY(!QFile::exists(target));
    QVERIFY2(said.contains(told), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("espaço")), qPrintable(said));
    QVERIFY(!w.batch().exported);
    QVERIFY(w.Panel_exportar->isVisible());
}

void TestValidarWindow::sellerList()
{
    validator::SellerFile sellers;
    sellers.load(file(QStringLiteral("TabVendedor.dat")));
    validator::TForm_ApoioValidar list(sellers);
    list.show();
    QCOMPARE(list.GridVendedor->rowCount(), 30);
    QCOMPARE(list.GridVendedor->item(0, 0)->text(), QStringLiteral("001"));
    QCOMPARE(list.GridVendedor->item(29, 3)->text(), QStringLiteral("DOC-030-0001/99"));
    QTest::keyClicks(list.Ed_vendProc, QStringLiteral("car"));
    QCOMPARE(list.GridVendedor->currentRow(), 1); // CARLA VENDEDOR 2
    QTest::keyClick(list.Ed_vendProc, Qt::Key_Return);
    QCOMPARE(list.result(), int(QDialog::Accepted));
    QCOMPARE(list.chosenCode(), QStringLiteral("2"));
    QCOMPARE(list.chosenName(), QStringLiteral("CARLA VENDEDOR 2"));
}

// F7's box shows its whole title: it is wide enough for the title as a window manager draws
// it (in bold, beside the window's icon and its three buttons). Under a window manager the
// screen is kept.
void TestValidarWindow::f7PromptShowsItsWholeTitle()
{
    validator::setInputSink({});
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const auto box =
        testsupport::catchBox([&] { QTest::keyClick(&w, Qt::Key_F7); }, QStringLiteral("validador_f7"));
    QCOMPARE(box.title, QStringLiteral("Retirar validação de cartela"));
    QVERIFY2(box.width >= box.needed, qPrintable(QStringLiteral("%1 < %2").arg(box.width).arg(box.needed)));
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Invalidação Cancelada"));
}

void TestValidarWindow::sellerCodeLeftWithTheMouse_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("leftFor"); // the widget clicked to leave the field
    QTest::addColumn<QString>("name");    // empty: refused
    QTest::newRow("missing, click on Validar") << "99"
                                               << "Button7"
                                               << "";
    QTest::newRow("missing, click on the buyer") << "99"
                                                 << "ed_comprador"
                                                 << "";
    QTest::newRow("in the file, click on the buyer") << "7"
                                                     << "ed_comprador"
                                                     << "BRUNO VENDEDOR 7";
    QTest::newRow("in the file, click on Validar") << "7"
                                                   << "Button7"
                                                   << "BRUNO VENDEDOR 7";
}

// The seller's code left with the mouse: a code the sellers file lacks validates nothing,
// the store untouched, whichever way the field is left; a code of the file shows its name.
void TestValidarWindow::sellerCodeLeftWithTheMouse()
{
    QFETCH(QString, code);
    QFETCH(QString, leftFor);
    QFETCH(QString, name);
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(2);
    QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
    w.DateEdit1->setDate(QDate(2026, 7, 1));
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("27"));
    QTest::mouseClick(w.ed_CodVend, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.ed_CodVend);
    QTest::keyClicks(w.ed_CodVend, code);
    const QByteArray before = bytesOf(QStringLiteral("CartelasValidas.dat"));
    m_messages->messages.clear();
    QTest::mouseClick(w.findChild<QWidget*>(leftFor), Qt::LeftButton);
    if (name.isEmpty()) {
        QVERIFY2(m_messages->texts().contains(QStringLiteral("Não existe o Vendedor informado...")),
                 qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        QCOMPARE(m_messages->texts().last(), QStringLiteral("Não existe o Vendedor informado..."));
        QCOMPARE(w.store().recordCount(), qint64(0));
        QVERIFY(bytesOf(QStringLiteral("CartelasValidas.dat")) == before);
        return;
    }
    QCOMPARE(w.ed_nomVend->text(), name);
    if (leftFor != QLatin1String("Button7"))
        QTest::mouseClick(w.Button7, Qt::LeftButton);
    QCOMPARE(w.store().recordCount(), qint64(1));
    QCOMPARE(w.store().records().first().Vendedor, code + QLatin1Char('-') + name);
}

// Each export carries, in its note, the card bank mark its validations were made for: the
// re-export of the previous store the mark of what it holds, noted when a batch moved it
// there, and the store's export the mark its validations were begun under since.
void TestValidarWindow::reexportCarriesThePreviousStoresBank()
{
    namespace note = exchangefiles::exportnote;
    QTemporaryDir drive;
    validator::storeexport::setDrivesForTesting(QStringList{drive.path()});
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    const auto begunUnder = [this](const char* bank) {
        QVERIFY(!platform::IniFile(file(QStringLiteral("configBase.ini")))
                     .writeString(QStringLiteral("VALIDACOES"), QStringLiteral("BANCO"),
                                  QString::fromLatin1(bank))
                     .unconfirmed());
    };
    begunUnder("banco-semana-1");
    w.ED_CARTELA->setText(QStringLiteral("1"));
    w.Button7Click();
    w.Check_Lote->click();
    w.RxCalc_LIMITEEnter();
    w.RxCalc_LIMITE->setValue(2);
    w.RxCalc_LIMITEExit();
    m_messages->answers << true << true;
    w.BTN_Recomecar->click();
    QCOMPARE(bytesOf(QStringLiteral("CartelasValidasAnterior.dat")).size(), common::TRegCartelaValida::kSize);
    begunUnder("banco-semana-2");
    w.ED_CARTELA->setText(QStringLiteral("2"));
    w.Button7Click();
    QCOMPARE(w.store().recordCount(), qint64(1));
    const auto exportAs = [&](const QString& name) {
        w.Ed_NomeArq->setText(name);
        w.Button2Click();
        return note::read(validator::storeexport::targetPath(drive.path(), name));
    };
    w.Btn_ReExportarClick();
    const note::Found previous = exportAs(QStringLiteral("anterior"));
    QCOMPARE(int(previous.state), int(note::Found::State::Read));
    QCOMPARE(previous.note.bank, QStringLiteral("banco-semana-1"));
    QCOMPARE(previous.note.records, qint64(1));
    w.img_exportarClick();
    const note::Found current = exportAs(QStringLiteral("atual"));
    QCOMPARE(int(current.state), int(note::Found::State::Read));
    QCOMPARE(current.note.bank, QStringLiteral("banco-semana-2"));
}

void TestValidarWindow::batchRoundThenZeroing()
{
    TForm_validar w;
    w.show();
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setText(QStringLiteral("1"));
    w.Button7Click();

    w.Check_Lote->click();                   // reads the saved settings again, the chance type too
    QCOMPARE(w.CMB_TIPO->currentIndex(), 0); // saved with the validation
    w.CMB_TIPO->setCurrentIndex(0);
    QVERIFY(w.Panel_Lotes->isVisible());
    QCOMPARE(w.Panel_Lotes->pos(), QPoint(573, 92));
    w.RxCalc_LIMITEEnter();
    w.RxCalc_LIMITE->setValue(2);
    w.RxCalc_LIMITEExit();
    QCOMPARE(w.LBL_StatusLote->text(), QStringLiteral("Fechado"));
    QCOMPARE(w.BTN_Recomecar->text(), QStringLiteral("Abrir Lote"));

    // A closed batch refuses validations.
    w.ED_CARTELA->setText(QStringLiteral("2"));
    w.Button7Click();
    QVERIFY(m_messages->texts().last().startsWith(
        QStringLiteral("Você está fazendo Validações com controle por LOTE e no momento o STATUS")));
    QCOMPARE(w.store().recordCount(), qint64(1));

    // Opening moves the validations to the previous store.
    const QByteArray before = bytesOf(QStringLiteral("CartelasValidas.dat"));
    m_messages->answers << true << true;
    w.BTN_Recomecar->click();
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Lote Aberto com Sucesso. Pode iniciar as Validações!"));
    QCOMPARE(bytesOf(QStringLiteral("CartelasValidasAnterior.dat")), before);
    QCOMPARE(w.store().recordCount(), qint64(0));
    QCOMPARE(w.LBL_StatusLote->text(), QStringLiteral("Aberto"));

    w.ED_CARTELA->setText(QStringLiteral("1-3"));
    w.Button7Click();
    QVERIFY2(m_messages->texts().last().contains(QStringLiteral("só aceita mais 2 cartela(s)")),
             qPrintable(m_messages->texts().join("|")));
    w.ED_CARTELA->setText(QStringLiteral("1-2"));
    w.Button7Click();
    QCOMPARE(w.LBL_StatusLote->text(), QStringLiteral("Concluído"));
    QCOMPARE(w.LBL_T_Lote_Processado->text(), QStringLiteral("2"));

    // The list shows both stores.
    w.Btn_verClick();
    QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("2"));
    w.PageControl1->setCurrentIndex(1);
    QCOMPARE(w.Lbl_N_Total_ant->text(), QStringLiteral("1"));
    w.close(); // closing with the list open only hides the list
    QVERIFY(w.isVisible());
    QVERIFY(!w.Panel8->isVisible());

    // Zeroing deletes the store and ends the program, keeping the batch counters.
    m_messages->answers << true;
    m_inputs << QStringLiteral("s");
    w.Button6Click();
    QVERIFY(w.zeroed());
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(file(QStringLiteral("CartelasValidas.dat"))));
    const QString settings = common::fromAnsi(bytesOf(QStringLiteral("configBase.ini")));
    QVERIFY2(settings.contains(QStringLiteral("USAR_LOTE=S")) &&
                 settings.contains(QStringLiteral("LIMITE=2")) &&
                 settings.contains(QStringLiteral("TOTAL_PROCESSADO=2")),
             qPrintable(settings));
}

void TestValidarWindow::validationsOfAnotherTransferAreToldAtStart_data()
{
    QTest::addColumn<bool>("noted");
    QTest::addColumn<bool>("previous"); // a previous store of the same event beside the store
    QTest::addColumn<QString>("told");
    QTest::newRow("begun under a 75x20 transfer, a previous store beside it")
        << true << true
        << QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat e 1 "
                          "cartela validada em CartelasValidasAnterior.dat, feitas para outra transferência "
                          "(cartelas 75x20, 500 preparadas); a transferência atual é de cartelas 75x15, 600 "
                          "preparadas.\n\nNada disso foi apagado");
    // A store of a validator that noted nothing: which event it holds cannot be told.
    QTest::newRow("begun with nothing noted")
        << false << false
        << QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, e não "
                          "há registro da transferência para a qual elas foram feitas; a transferência "
                          "atual é de cartelas 75x15, 600 preparadas.");
}

// Cards validated for a 75x20 event, then the folder transferred again for a 75x15 event:
// the next start tells the operator, validates no card of the new event into the store of
// the earlier one, and keeps the store until "Zerar Validações" erases it; the start after
// that validates for the new event.
void TestValidarWindow::validationsOfAnotherTransferAreToldAtStart()
{
    QFETCH(bool, noted);
    QFETCH(bool, previous);
    QFETCH(QString, told);
    const auto validate = [](TForm_validar& w, const QString& card) {
        QTest::keyClicks(w.ED_CARTELA, card);
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    };
    {
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        validate(w, QStringLiteral("365"));
        validate(w, QStringLiteral("436"));
        QCOMPARE(w.store().recordCount(), qint64(2));
        w.close();
    }
    if (!noted) {
        QFile config(file(QStringLiteral("configBase.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[BASEFIXA]\r\nTIPOVALID=0\r\n");
    }
    const QByteArray store = bytesOf(QStringLiteral("CartelasValidas.dat"));
    if (previous) {
        QFile earlier(file(QStringLiteral("CartelasValidasAnterior.dat")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(store.left(249));
    }
    exchangefiles::transfer::write(file(exchangefiles::transfer::kFileName), 15, 600);
    m_messages->messages.clear();
    {
        TForm_validar w;
        w.show();
        QVERIFY2(!m_messages->texts().isEmpty() && m_messages->texts().first().startsWith(told),
                 qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        w.CMB_TIPO->setCurrentIndex(0);
        // Refused as the field is left, and again by "Validar".
        m_messages->messages.clear();
        validate(w, QStringLiteral("10"));
        QVERIFY2(m_messages->texts().size() == 1 && m_messages->texts().first().startsWith(told),
                 qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        // Every card is refused, not the one typed: the field is emptied.
        QCOMPARE(w.ED_CARTELA->text(), QString());
        m_messages->messages.clear();
        w.ED_CARTELA->setText(QStringLiteral("20"));
        w.Button7->click();
        QVERIFY2(m_messages->texts().size() == 1 && m_messages->texts().first().startsWith(told),
                 qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        QCOMPARE(bytesOf(QStringLiteral("CartelasValidas.dat")), store);
        // Erased only when asked, the program ending as zeroing ends it. The button is
        // clicked from the card field, which the click leaves.
        w.ED_CARTELA->setFocus();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("30"));
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        m_messages->messages.clear();
        m_messages->answers << true;
        m_inputs << QStringLiteral("S");
        QTest::mouseClick(w.Button6, Qt::LeftButton);
        QVERIFY2(m_messages->messages.size() == 3, qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        QVERIFY2(m_messages->texts().first().contains(
                     QStringLiteral("Serão apagadas as validações feitas para outra transferência: 2 "
                                    "cartelas validadas em CartelasValidas.dat")),
                 qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        QVERIFY(w.zeroed());
        QVERIFY(!QFile::exists(file(QStringLiteral("CartelasValidasAnterior.dat"))));
    }
    m_messages->messages.clear();
    TForm_validar w;
    w.show();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QStringLiteral("|"))));
    w.CMB_TIPO->setCurrentIndex(0);
    validate(w, QStringLiteral("10"));
    QCOMPARE(w.store().recordCount(), qint64(1));
    QCOMPARE(w.store().records().first().Cartela, QStringLiteral("10"));
    QVERIFY(common::fromAnsi(bytesOf(QStringLiteral("configBase.ini")))
                .contains(QStringLiteral("MODELO=15\r\nPREPARADAS=600\r\n")));
}

// The organiser prepares more cards of the same model and transfers the validator again in
// the middle of the sale: the validations go on without a word, under the new count.
void TestValidarWindow::moreCardsPreparedContinueTheValidations()
{
    {
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("365"));
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        QCOMPARE(w.store().recordCount(), qint64(1));
        w.close();
    }
    exchangefiles::transfer::write(file(exchangefiles::transfer::kFileName), 20, 800);
    m_messages->messages.clear();
    TForm_validar w;
    w.show();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QStringLiteral("|"))));
    w.CMB_TIPO->setCurrentIndex(0);
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("700"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QCOMPARE(w.store().recordCount(), qint64(2));
    QCOMPARE(w.store().records().last().Cartela, QStringLiteral("700"));
    QVERIFY(common::fromAnsi(bytesOf(QStringLiteral("configBase.ini")))
                .contains(QStringLiteral("MODELO=20\r\nPREPARADAS=800\r\nBANCO=banco-do-evento\r\n")));
}

void TestValidarWindow::validationsBelongToTheirCardBank_data()
{
    testsupport::addValidationBankRows();
}

// An event's 75x20 bank of 500 prepared cards, the validator transferred by the main
// program's transfer into a pen drive, cards 11 and 22 validated there; the folder then
// transferred again, for the same bingo or for another (another event's bank, this event's
// bank after "Zerar", a restore or a lost mark file), of the same model. Validations of
// another bingo are told at the start, each by what happened to their bank, and no card is
// validated (the next bingo's buyer of card 11 among them), the store kept byte for byte,
// until "Zerar Validações" erases it; the same bingo with as many cards or more goes on
// without a word.
void TestValidarWindow::validationsBelongToTheirCardBank()
{
    QFETCH(bool, unmarked);
    QFETCH(QString, change);
    QFETCH(int, prepared);
    QFETCH(QString, told);
    using sales::exchange::ValidatorTransfer;
    QTemporaryDir main;
    QTemporaryDir pen;
    testsupport::RowBank bank(main.path());
    const common::CardModel& model = bank.model();
    {
        QFile program(main.filePath(ValidatorTransfer::programName()));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
    }
    const auto transfer = [&](int count) {
        ValidatorTransfer::Sources sources;
        sources.programFolder = main.path();
        sources.model = 20;
        sources.preparedCount = count;
        sources.scramblerKey = common::kDefaultScramblerKey;
        return ValidatorTransfer(sources).run(pen.path(), ValidatorTransfer::Kind::ProgramOnly);
    };
    const QDir folder(pen.filePath(ValidatorTransfer::kFolderName));
    const auto bytes = [&folder](const QString& name) {
        QFile f(folder.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto validate = [](TForm_validar& w, const QString& card) {
        QTest::keyClicks(w.ED_CARTELA, card);
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    };
    // The validations exported through the window, as the words say, and taken to the main
    // program's import: what it does with them.
    QFETCH(QString, advice);
    QFETCH(QString, imports);
    QFETCH(QString, importTold);
    QTemporaryDir exportDrive;
    const auto exportAndImport = [&](TForm_validar& w, int records) {
        validator::storeexport::setDrivesForTesting(QStringList{exportDrive.path()});
        const auto drives = qScopeGuard([] { validator::storeexport::setDrivesForTesting(std::nullopt); });
        w.img_exportarClick();
        w.Ed_NomeArq->setText(QStringLiteral("semana1"));
        w.Button2Click();
        const QString dat = validator::storeexport::targetPath(exportDrive.path(), QStringLiteral("semana1"));
        QCOMPARE(exchangefiles::readValidRecordFile(dat).records.size(), records);
        const auto check = sales::exchange::checkBank(dat, main.path(), model);
        using Verdict = sales::exchange::BankCheck::Verdict;
        QCOMPARE(int(check.verdict), int(imports == QLatin1String("importa") ? Verdict::ThisBingo
                                         : imports == QLatin1String("avisa") ? Verdict::Unchecked
                                                                             : Verdict::Refused));
        QVERIFY2(check.text.contains(importTold), qPrintable(check.text));
        if (check.verdict == Verdict::Refused) {
            QVERIFY2(check.text.endsWith(QStringLiteral("Nenhuma cartela foi importada.")),
                     qPrintable(check.text));
            return;
        }
        if (unmarked)
            return; // an earlier version's records, of its own kind
        generation::SeededRandom random(1);
        const auto o = sales::exchange::ValidatorImport(bank.database(), model.cardTableFile())
                           .run(exchangefiles::readValidRecordFile(dat), {}, random);
        QCOMPARE(o.validated, records);
    };
    if (unmarked) {
        // As an earlier version left the folder: its settings, the cards it validated and the
        // settings they were begun under, no bank anywhere.
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        exchangefiles::transfer::write(folder.filePath(exchangefiles::transfer::kFileName), 20, 500);
        QByteArray store;
        for (const char* card : {"11", "22"}) {
            common::TRegCartelaValida r;
            r.Cartela = QString::fromLatin1(card);
            r.Validado = QStringLiteral("S");
            r.Tipo = QStringLiteral("Ch1");
            store += r.encode();
        }
        for (const auto& [name, content] :
             {std::pair{QStringLiteral("CartelasValidas.dat"), store},
              std::pair{
                  QStringLiteral("configBase.ini"),
                  QByteArray("[BASEFIXA]\r\nTIPOVALID=0\r\n\r\n[CONTROLE_LOTE]\r\nLIMITE=0\r\n"
                             "TOTAL_PROCESSADO=0\r\n\r\n[VALIDACOES]\r\nMODELO=20\r\nPREPARADAS=500\r\n")}}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    } else {
        QVERIFY(transfer(bank.prepared()).notices.isEmpty());
        platform::setProgramFolder(folder.path());
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        validate(w, QStringLiteral("11"));
        validate(w, QStringLiteral("22"));
        QCOMPARE(w.store().recordCount(), qint64(2));
        w.close();
    }
    const QByteArray store = bytes(QStringLiteral("CartelasValidas.dat"));
    bank.change(change, prepared);
    m_messages->messages.clear();
    const auto outcome = transfer(bank.prepared());
    QCOMPARE(outcome.notices.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(outcome.notices.first().text.startsWith(told), qPrintable(outcome.notices.first().text));

    platform::setProgramFolder(folder.path());
    {
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        if (told.isEmpty()) {
            QVERIFY2(m_messages->texts().isEmpty(),
                     qPrintable(m_messages->texts().join(QStringLiteral("|"))));
            validate(w, QStringLiteral("33"));
            QCOMPARE(w.store().recordCount(), qint64(3));
            QVERIFY(common::fromAnsi(bytes(QStringLiteral("configBase.ini")))
                        .contains(QStringLiteral("PREPARADAS=%1\r\nBANCO=%2\r\n")
                                      .arg(prepared)
                                      .arg(generation::bankmark::read(main.path(), model))));
            exportAndImport(w, 3);
            return;
        }
        QVERIFY2(m_messages->texts().size() == 1 && m_messages->texts().first().startsWith(told),
                 qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        // The start words the same difference as the transfer, never this event's validations
        // as another event's.
        QCOMPARE(m_messages->texts().first(), outcome.notices.first().text);
        QVERIFY2(testsupport::advises(m_messages->texts().first(), advice),
                 qPrintable(m_messages->texts().first()));
        // The buyer of card 11 of this bingo is refused with it, not as a card validated
        // already, and nothing is written.
        m_messages->messages.clear();
        validate(w, QStringLiteral("11"));
        QVERIFY2(m_messages->texts().size() == 1 && m_messages->texts().first().startsWith(told),
                 qPrintable(m_messages->texts().join(QStringLiteral("|"))));
        QCOMPARE(bytes(QStringLiteral("CartelasValidas.dat")), store);
        exportAndImport(w, 2);
        // "Zerar Validações", once they are exported.
        m_messages->answers << true;
        m_inputs << QStringLiteral("S");
        QTest::mouseClick(w.Button6, Qt::LeftButton);
        QVERIFY(w.zeroed());
    }
    m_messages->messages.clear();
    TForm_validar w;
    w.show();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QStringLiteral("|"))));
    w.CMB_TIPO->setCurrentIndex(0);
    validate(w, QStringLiteral("33"));
    QCOMPARE(w.store().recordCount(), qint64(1));
    QCOMPARE(w.store().records().first().Cartela, QStringLiteral("33"));
}

// The validator killed right after two validations fill a batch of two: the batch comes
// back complete, and a further card is refused, not put into a closed batch.
void TestValidarWindow::batchStateSurvivesAKill()
{
    {
        QFile f(file(QStringLiteral("configBase.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[BASEFIXA]\r\nTIPOVALID=0\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=2\r\n"
                "TOTAL_PROCESSADO=0\r\nARQ_GRAV=L07\r\n");
    }
    QProcess worker;
    worker.start(QStringLiteral(VALT_VALIDATOR_WORKER),
                 {m_dir->path(), QStringLiteral("5"), QStringLiteral("6")});
    QVERIFY(worker.waitForStarted());
    QByteArray said;
    while (!said.contains("READY") && worker.waitForReadyRead(60000))
        said += worker.readAllStandardOutput();
    QVERIFY2(said.contains("READY 2/2"), said.constData());
    ::kill(pid_t(worker.processId()), SIGKILL);
    QVERIFY(worker.waitForFinished());
    QCOMPARE(worker.exitStatus(), QProcess::CrashExit);

    TForm_validar w;
    w.show();
    QVERIFY(w.Check_Lote->isChecked());
    QCOMPARE(w.LBL_StatusLote->text(), QStringLiteral("Concluído"));
    QCOMPARE(w.LBL_T_Lote_Processado->text() + QLatin1Char('/') + w.LBL_T_Lote->text(),
             QStringLiteral("2/2"));
    QCOMPARE(w.CMB_TIPO->currentIndex(), 0);
    QCOMPARE(w.store().recordCount(), qint64(2));
    QTest::keyClicks(w.ED_CARTELA, QStringLiteral("7"));
    QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    QVERIFY(m_messages->texts().last().startsWith(
        QStringLiteral("Você está fazendo Validações com controle por LOTE e no momento o STATUS")));
    QCOMPARE(w.store().recordCount(), qint64(2));
    QVERIFY(
        common::fromAnsi(bytesOf(QStringLiteral("configBase.ini"))).contains(QStringLiteral("ARQ_GRAV=L07")));
}

// A second validator started on the folder while the first is open: it is refused and
// validates nothing, so that a card the two operators type is stored once, by the first.
// Once the first has closed, the folder opens again.
void TestValidarWindow::secondValidatorOnTheFolderIsRefused()
{
    {
        QFile f(file(QStringLiteral("configBase.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[BASEFIXA]\r\nTIPOVALID=0\r\n");
    }
    auto runWorker = [this](const QString& card) {
        QProcess worker;
        worker.start(QStringLiteral(VALT_VALIDATOR_WORKER), {m_dir->path(), card});
        if (!worker.waitForStarted())
            return QByteArray("not started");
        QByteArray said;
        while (!said.contains("READY") && worker.waitForReadyRead(60000))
            said += worker.readAllStandardOutput();
        if (worker.state() == QProcess::Running) {
            ::kill(pid_t(worker.processId()), SIGKILL);
            worker.waitForFinished();
        }
        return said;
    };
    {
        TForm_validar first;
        first.show();
        QCOMPARE(first.CMB_TIPO->currentIndex(), 0);

        const QByteArray said = runWorker(QStringLiteral("5"));
        QCOMPARE(first.store().recordCount(), qint64(0));
        QVERIFY2(said.contains("MESSAGE O Validador já está aberto nesta pasta"), said.constData());

        QTest::keyClicks(first.ED_CARTELA, QStringLiteral("5"));
        QTest::keyClick(first.ED_CARTELA, Qt::Key_Return);
        QCOMPARE(first.store().recordCount(), qint64(1));
        QCOMPARE(QFileInfo(file(QStringLiteral("CartelasValidas.dat"))).size(), qint64(249));
        first.close();
    }
    const QByteArray said = runWorker(QStringLiteral("6"));
    QVERIFY2(!said.contains("já está aberto"), said.constData());
    QVERIFY2(said.contains("VALIDATED 6"), said.constData());
    const auto records = validator::ValidStore::readFile(file(QStringLiteral("CartelasValidas.dat")));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).Cartela, QStringLiteral("5"));
    QCOMPARE(records.at(1).Cartela, QStringLiteral("6"));
}

// F7 pressed while a refused card is still in the card field: the real box opens at once,
// without the refusal again, and removes the card asked for.
void TestValidarWindow::f7AfterARefusalAsksOnlyForTheCard()
{
    validator::setInputSink({});
    TForm_validar w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.CMB_TIPO->setCurrentIndex(0);
    w.ED_CARTELA->setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("5"));
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
    }
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
    const qsizetype refusals = m_messages->texts().count(m_messages->texts().last());
    QCOMPARE(refusals, 1);

    // The box is answered once it has the focus, as the operator sees it.
    qsizetype shownBeforeTheBox = -1;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, &w, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || QApplication::activeWindow() != box)
            return;
        answer.stop();
        shownBeforeTheBox = m_messages->messages.size();
        box->setTextValue(QStringLiteral("5"));
        box->accept();
    });
    answer.start();
    const qsizetype shownBeforeF7 = m_messages->messages.size();
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(shownBeforeTheBox, shownBeforeF7);
    QCOMPARE(m_messages->texts().count(
                 QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada")),
             refusals);
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Cartela Excluída com Sucesso!"));
    QCOMPARE(w.store().recordCount(), qint64(0));
}

// Pictures of the window for a person to look at; written only when a folder is given.
void TestValidarWindow::calendarInPortuguese_data()
{
    QTest::addColumn<QLocale>("machine");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("C") << QLocale::c();
}

// The sale date's calendar names the month in Portuguese on a machine set to any language.
void TestValidarWindow::calendarInPortuguese()
{
    QFETCH(QLocale, machine);
    QLocale::setDefault(machine);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    TForm_validar w;
    w.show();
    w.RadioButton1->click();
    w.DateEdit1->setDate(QDate(2026, 12, 14));
    QCOMPARE(testsupport::calendarHeading(w.DateEdit1), QStringLiteral("dezembro 2026"));
}

void TestValidarWindow::chanceListRowsHoldTheAccent_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

// Each row of the open chance list holds its name whole, the accent of "ÚNICA" too, also in
// the Windows style, whose rows were as tall as the font's line and cut the accent off.
void TestValidarWindow::chanceListRowsHoldTheAccent()
{
    QFETCH(QString, style);
    const QString before = QApplication::style()->name();
    QApplication::setStyle(style);
    const auto restore = qScopeGuard([&before] { QApplication::setStyle(before); });
    TForm_validar w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int letter = QFontMetrics(w.CMB_TIPO->view()->font()).boundingRect(QChar(u'Ú')).height();
    QCOMPARE_GE(testsupport::drawnFirstLetterHeight(w.CMB_TIPO, 0), letter - 1);
}

// The window through sales, its extra fields, batches, lists, export and seller list; with
// VALT_SCREENSHOTS set, each is kept there as a picture to be looked at.
void TestValidarWindow::screenshots()
{
    {
        QFile f(file(QStringLiteral("configBase.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[BASEFIXA]\r\nTIPOVALID=0\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=N\r\nLIMITE=20\r\nTOTAL_"
                "PROCESSADO=0\r\n");
    }
    TForm_validar w;
    w.show();
    for (const char* card : {"1-15", "30", "31"}) {
        w.ED_CARTELA->setText(QLatin1String(card));
        w.Button7Click();
    }
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("1-campos-extras-desligados"), "VALT_SCREENSHOTS"));
    w.RadioButton1->click();
    w.CheckBox2->setChecked(true);
    w.ed_comprador->setText(QStringLiteral("JOÃO D'ÁVILA"));
    w.ed_cidade->setText(QStringLiteral("CAMPINAS/SP"));
    w.ed_CodVend->setText(QStringLiteral("7"));
    w.ed_CodVendExit();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("2-campos-extras-ligados"), "VALT_SCREENSHOTS"));
    m_messages->answers << true;
    w.Check_Lote->click();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("3-painel-lotes"), "VALT_SCREENSHOTS"));
    w.Btn_verClick();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("4-lista-validadas"), "VALT_SCREENSHOTS"));
    w.Image4Click();
    validator::storeexport::setDrivesForTesting(QStringList{QStringLiteral("E:"), QStringLiteral("F:")});
    w.img_exportarClick();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("5-painel-exportar"), "VALT_SCREENSHOTS"));
    validator::SellerFile sellers;
    sellers.load(file(QStringLiteral("TabVendedor.dat")));
    validator::TForm_ApoioValidar list(sellers);
    list.show();
    QTest::keyClicks(list.Ed_vendProc, QStringLiteral("DAN"));
    QVERIFY(testsupport::keepPicture(list, QStringLiteral("6-lista-vendedores"), "VALT_SCREENSHOTS"));
}

QTEST_MAIN(TestValidarWindow)
#include "tst_validar_window.moc"
