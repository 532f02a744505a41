// The main window: its layout, the permission and default-event tests of every feature, the
// entry steps of the windows it opens, the maintenance menu's toggles and settings, F6, the
// help entry and dragging by the free surface.
#include "common/cardtable.h"
#include "common/usererror.h"
#include "eventfixture.h"
#include "platform/settings.h"
#include "readonlyfolder.h"
#include "shell/dm_bingo.h"
#include "shell/hotspot.h"
#include "shell/login/loginswitch.h"
#include "shell/login/permissions.h"
#include "shell/mainwindow/menutoggles.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/tform_sobre.h"
#include "shell/unt_avisoresolucao.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

using namespace shell;

namespace {

// The main window with its feature windows replaced by probes that record what was opened
// and in which state.
class ProbeForm : public TForm1
{
public:
    // Names of the probes that ran, in call order; tests compare the whole list, so a window
    // opened twice or a wrong order fails.
    QStringList opened;
    // Value of img_sorteioTag seen at the moment the draw window opens; -1 means no draw window
    // has opened since the last reset.
    int drawTagSeen = -1;
    // When set, the draw probe throws a UserError after recording, so a test can check what the
    // main window does when the draw window fails.
    bool failInDraw = false;
    // The flag the main window passed when opening generation; generationLooksForCardsWithoutCode
    // compares it with the expected warning.
    bool cardsWithoutCodeSeen = false;
    // The argument of the last openBackupWindow call: true for the restore entry, false for the
    // backup entry.
    bool restoreChosen = false;
    // Screen width reported to the main window through screenWidth(); 1920 by default, set to 1366
    // by resolutionEntry to get the already-ideal message.
    int width = 1920;

protected:
    // Each override records a short name instead of building the real window, so a click's result
    // is just the opened list.
    void openRegistrationWindow() override { opened << "cadastro"; }
    void openGenerationWindow(bool cardsWithoutCode) override
    {
        opened << "gerar";
        cardsWithoutCodeSeen = cardsWithoutCode;
    }
    void openConferenceWindow() override { opened << "conferencia"; }
    void openValidationWindow() override { opened << "validar"; }
    void openRaffleWindow() override { opened << "rifa"; }
    void openTicketWindow() override { opened << "bilhete"; }
    void openSellersWindow() override { opened << "vendedor"; }
    void openWriteOffWindow() override { opened << "baixa"; }
    // Records the name and the tag before any throw, so drawTagSeen shows the tag's value while
    // the window is "open" even when it then fails.
    void openDrawWindow() override
    {
        opened << "sorteio";
        drawTagSeen = img_sorteioTag;
        // The thrown text is what drawTagLastsWhileTheDrawIsOpen expects to find among the
        // recorded messages.
        if (failInDraw)
            throw common::UserError(QStringLiteral("falha no sorteio"));
    }
    void openNotesWindow() override { opened << "anota"; }
    void openCashBookWindow() override { opened << "caixa"; }
    void openBackupWindow(bool restore) override
    {
        opened << "backup";
        restoreChosen = restore;
    }
    void openEventManager() override { opened << "gerencia"; }
    void openResolutionNotice() override { opened << "resolucao"; }
    // Read by the resolution entry instead of the real screen, so its branch can be chosen per
    // test.
    int screenWidth() const override { return width; }
};

// The shared started event, with clicks on the main window's hotspots by name.
struct Fixture : testsupport::StartedEvent<ProbeForm>
{
    // Finds a child of the main window by object name and left-clicks it; a missing name fails the
    // test with that name as the message.
    void click(const char* name)
    {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
};

// Maps a permission name to the address of its global string so data rows can name the permission
// to change; a name not in the table yields a null pointer, so callers pass only these eleven
// names.
QString* permissionGlobal(const QString& name)
{
    // Built once on first call; the pointers stay valid because they point at globals.
    static const QHash<QString, QString*> globals = {
        {"Bloq_CadBingo", &Bloq_CadBingo},       {"Bloq_GerarImp", &Bloq_GerarImp},
        {"Bloq_Confer", &Bloq_Confer},           {"Bloq_Validar", &Bloq_Validar},
        {"Bloq_CadRifa", &Bloq_CadRifa},         {"Bloq_Bilhete", &Bloq_Bilhete},
        {"Bloq_CadVend", &Bloq_CadVend},         {"Bloq_baixaCart", &Bloq_baixaCart},
        {"Bloq_TelaSort", &Bloq_TelaSort},       {"Bloq_Caixa", &Bloq_Caixa},
        {"Bloq_GerarEvento", &Bloq_GerarEvento},
    };
    return globals.value(name);
}

} // namespace

// Each test builds its own Fixture or program folder, so state from one test reaches the next only
// through globals such as the permission strings, which tests set back to "1" at their end.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void hotspotsObeyPermissions_data();
    void hotspotsObeyPermissions();
    void loginOffOpensEveryFeature();
    void missingUsersTableOpensNothing();
    void defaultEventComesBeforePermission();
    void drawTagLastsWhileTheDrawIsOpen();
    void generationLooksForCardsWithoutCode_data();
    void generationLooksForCardsWithoutCode();
    void generationWarnsOfMissingCardTableFirst();
    void unknownModelKeepsCardFeaturesClosed();
    void missingCardTableStillRunsTheLoginGate();
    void eventManagerByF6TestsItsRight_data();
    void eventManagerByF6TestsItsRight();
    void maintenanceEntries();
    void menosPontosToggle();
    void qrCodeToggle_data();
    void qrCodeToggle();
    void toggleThatCannotBeStored_data();
    void toggleThatCannotBeStored();
    void showStepsSetTheCaptions_data();
    void showStepsSetTheCaptions();
    void resolutionEntry();
    void helpDocument();
    void menuLabelsColours();
    void dragByTheFreeSurface();
    void grab();
};

// geometry() is relative to the widget's parent, so rows for nested widgets give positions inside
// their panel rather than inside the window.
void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("background") << "IMG_FUNDO" << QRect(2, 1, 1015, 706);
    QTest::newRow("feature panel") << "Panel1_fundo" << QRect(31, 96, 955, 563);
    QTest::newRow("board") << "img_fundoPadrao" << QRect(1, 0, 957, 562);
    QTest::newRow("close panel") << "Panel18" << QRect(930, 28, 50, 52);
    QTest::newRow("close image") << "IMG_FECHAR" << QRect(7, 5, 38, 42);
    QTest::newRow("registration") << "img_cadastro" << QRect(48, 121, 72, 73);
    QTest::newRow("registration title") << "LBL_CAD_BINGO" << QRect(136, 126, 132, 21);
    QTest::newRow("write-off") << "img_baixa" << QRect(383, 352, 59, 63);
    QTest::newRow("draw title") << "Label10" << QRect(756, 359, 135, 18);
    QTest::newRow("notes") << "img_anota" << QRect(904, 516, 45, 41);
    QTest::newRow("login") << "img_login" << QRect(462, 482, 61, 56);
    QTest::newRow("lock registration") << "IMG_BLQ_CADASTRO" << QRect(70, 172, 27, 42);
    QTest::newRow("lock draw") << "img_blq_sorteio" << QRect(697, 402, 27, 42);
    QTest::newRow("menu shape") << "sh_lbl_manu" << QRect(537, 16, 152, 22);
    QTest::newRow("help shape") << "Shape15" << QRect(834, 15, 97, 22);
    QTest::newRow("event name") << "LBL_GER" << QRect(836, 666, 150, 16);
}

// Besides the row's widget, every row also rechecks the window's fixed size and that it has no
// frame.
void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Fixture f;
    auto* widget = f.form.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(f.form.size(), QSize(1018, 689));
    QVERIFY(f.form.windowFlags() & Qt::FramelessWindowHint);
    // The locks wait hidden for the login gate.
    if (name.contains("BLQ", Qt::CaseInsensitive))
        QVERIFY(widget->isHidden());
}

// Builds four rows per tile feature (allowed, clicked by its title, refused, two blanks) plus four
// rows for sellers, whose rules for blank values differ.
void TestMainWindow::hotspotsObeyPermissions_data()
{
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("value");
    // Rows with an empty opened column expect the permission-refused message and no window.
    QTest::addColumn<QString>("opened"); // empty: refused

    const QList<std::tuple<const char*, const char*, const char*, const char*>> features = {
        {"img_cadastro", "LBL_CAD_BINGO", "Bloq_CadBingo", "cadastro"},
        {"img_gerar", "Label1", "Bloq_GerarImp", "gerar"},
        {"img_confe", "Label4", "Bloq_Confer", "conferencia"},
        {"img_validar", "Label5", "Bloq_Validar", "validar"},
        {"img_rifa", "Label6", "Bloq_CadRifa", "rifa"},
        {"img_ingresso", "Label7", "Bloq_Bilhete", "bilhete"},
        {"img_baixa", "Label9", "Bloq_baixaCart", "baixa"},
        {"img_sorteio", "Label10", "Bloq_TelaSort", "sorteio"},
    };
    for (const auto& [icon, title, permission, window] : features) {
        // "1" grants the feature; the row name is built from the icon's object name.
        QTest::addRow("%s allowed", icon) << icon << permission << "1" << window;
        // The title label next to an icon opens the same feature, under the same permission.
        QTest::addRow("%s by its title", title) << title << permission << "1" << window;
        // "0" refuses: no window opens and the refusal message is shown.
        QTest::addRow("%s refused", icon) << icon << permission << "0"
                                          << "";
        // Two blanks count as allowed for these eight features: only "0" refuses them.
        QTest::addRow("%s two blanks", icon) << icon << permission << "  " << window;
    }
    // Sellers are checked separately because blank values behave differently for them than for the
    // eight tile features.
    QTest::newRow("sellers allowed") << "img_vendedores"
                                     << "Bloq_CadVend"
                                     << "1"
                                     << "vendedor";
    // For sellers an empty string counts as allowed.
    QTest::newRow("sellers by its title") << "Label8"
                                          << "Bloq_CadVend"
                                          << ""
                                          << "vendedor";
    // Two blanks refuse sellers, unlike the eight features above, where they open the window.
    QTest::newRow("sellers two blanks") << "img_vendedores"
                                        << "Bloq_CadVend"
                                        << "  "
                                        << "";
    QTest::newRow("sellers refused") << "img_vendedores"
                                     << "Bloq_CadVend"
                                     << "0"
                                     << "";
}

// Sets one permission global, clicks one hotspot and checks that exactly one of the two outcomes
// happened: a single window, or the refusal message with no window.
void TestMainWindow::hotspotsObeyPermissions()
{
    QFETCH(QString, hotspot);
    QFETCH(QString, permission);
    QFETCH(QString, value);
    QFETCH(QString, opened);
    Fixture f;
    // Drops messages recorded while the fixture started, so only the click's messages are
    // compared.
    f.recorder.messages.clear();
    *permissionGlobal(permission) = value;
    f.click(hotspot.toLatin1().constData());
    if (opened.isEmpty()) {
        QVERIFY(f.form.opened.isEmpty());
        // Exactly one message, the refusal text, and its caption is the program title.
        QCOMPARE(f.recorder.texts(), QStringList{kPermissionRefused});
        QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("ValtreMonia 6.0"));
    } else {
        QCOMPARE(f.form.opened, QStringList{opened});
        QVERIFY(f.recorder.messages.isEmpty());
    }
    *permissionGlobal(permission) = QStringLiteral("1");
}

// With the fixture's started event and no permission changed, ten hotspots plus the cash-book
// entry open eleven windows in total, with no message at all.
void TestMainWindow::loginOffOpensEveryFeature()
{
    Fixture f;
    for (const char* name : {"img_cadastro", "img_gerar", "img_confe", "img_validar", "img_rifa",
                             "img_ingresso", "img_vendedores", "img_baixa", "img_sorteio", "img_anota"})
        f.click(name);
    f.form.MovimentodeCaixa1->trigger();
    QCOMPARE(f.form.opened.size(), 11);
    QVERIFY(f.recorder.messages.isEmpty());
}

// The login switched on and the users table gone: started as the program starts, the main
// window opens no feature window to whoever sits at the computer.
void TestMainWindow::missingUsersTableOpensNothing()
{
    // Builds folder, recorder, data module and form by hand instead of using Fixture, so the main
    // window starts from the program's own first steps.
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    LoginSwitch(folder.path()).switchOn();
    // Removing the users table after switching the login on leaves the gate with no user to
    // accept.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("CadastroLogin.DB"))));
    // The permission values as they are when the program starts.
    for (const char* name :
         {"Bloq_CadBingo", "Bloq_GerarImp", "Bloq_Confer", "Bloq_Validar", "Bloq_CadRifa", "Bloq_Bilhete",
          "Bloq_CadVend", "Bloq_baixaCart", "Bloq_TelaSort", "Bloq_Caixa", "Bloq_GerarEvento"})
        permissionGlobal(QString::fromLatin1(name))->clear();
    // The data module is created before the form, the order in which the program starts them.
    Tdm module;
    ProbeForm form;
    // Showing the form runs its start steps; with no users table, LoginAceito stays at 0.
    form.show();
    QCOMPARE(form.LoginAceito, quint8(0));
    // The nine tile hotspots and the cash-book entry; none of them may open a window.
    for (const char* name : {"img_cadastro", "img_gerar", "img_confe", "img_validar", "img_rifa",
                             "img_ingresso", "img_vendedores", "img_baixa", "img_sorteio"}) {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    form.MovimentodeCaixa1->trigger();
    QCOMPARE(form.opened, QStringList());
    // Closed here because this form is not owned by a fixture.
    form.close();
}

// A non-default event folder makes raffle and ticket refuse with the default-event message even
// when the permission is "0", so the event check runs before the permission check.
void TestMainWindow::defaultEventComesBeforePermission()
{
    Fixture f;
    dm->CurrentEventFolder = QStringLiteral("BINGO_02");
    Bloq_CadRifa = QStringLiteral("0");
    f.click("img_rifa");
    // Label7 is the ticket title, so the second message comes from a second feature, not a repeat
    // of the first.
    f.click("Label7");
    const QString onlyDefault = QStringLiteral("Acesso disponível somente ao Bingo Evento Padrão. Favor, "
                                               "saia do programa e ao entrar novamente, escolha "
                                               "[ Bingo Evento Padrão ].");
    QCOMPARE(f.recorder.texts(), (QStringList{onlyDefault, onlyDefault}));
    QVERIFY(f.form.opened.isEmpty());
    // The event's own name plays no part: a renamed default event still opens them.
    dm->CurrentEventFolder.clear();
    Bloq_CadRifa = QStringLiteral("1");
    f.form.LBL_GER->setText(QStringLiteral("Bingo da Festa"));
    f.click("img_rifa");
    // img_ingresso is the ticket hotspot; its probe records "bilhete".
    f.click("img_ingresso");
    QCOMPARE(f.form.opened, (QStringList{"rifa", "bilhete"}));
}

// img_sorteioTag is 1 while the draw window is open and back to 0 afterwards, both after a normal
// return and after the window throws.
void TestMainWindow::drawTagLastsWhileTheDrawIsOpen()
{
    Fixture f;
    f.click("img_sorteio");
    QCOMPARE(f.form.drawTagSeen, 1);
    QCOMPARE(f.form.img_sorteioTag, 0);
    f.form.failInDraw = true;
    // Reset so the second check proves the draw window opened again rather than reading the first
    // click's value.
    f.form.drawTagSeen = -1;
    f.click("Label10");
    QCOMPARE(f.form.drawTagSeen, 1);
    QCOMPARE(f.form.img_sorteioTag, 0);
    // The UserError's text is shown to the user as a message rather than escaping the click.
    QCOMPARE(f.recorder.texts(), QStringList{"falha no sorteio"});
}

// Only with codes in use ("S") and at least one card whose QRV is empty is the warning flag
// passed; an empty bank or codes off ("N") never warns.
void TestMainWindow::generationLooksForCardsWithoutCode_data()
{
    QTest::addColumn<QString>("usarQRCode");
    QTest::addColumn<QStringList>("codes"); // QRV of the cards in the bank
    QTest::addColumn<bool>("warned");
    QTest::newRow("codes in use, one card without") << "S" << QStringList{"CS/1", ""} << true;
    QTest::newRow("codes in use, every card has one") << "S" << QStringList{"CS/1", "CS/2"} << false;
    QTest::newRow("codes in use, empty bank") << "S" << QStringList{} << false;
    QTest::newRow("codes off") << "N" << QStringList{"", ""} << false;
}

void TestMainWindow::generationLooksForCardsWithoutCode()
{
    QFETCH(QString, usarQRCode);
    QFETCH(QStringList, codes);
    QFETCH(bool, warned);
    Fixture f;
    f.form.UsarQRCode = usarQRCode;
    // Inserts cards numbered from 1, each with its barcode from codBarra and the row's QRV value.
    for (int i = 0; i < codes.size(); ++i)
        dm->Database1->exec("cartelas.db", "INSERT INTO cartelas (Cartela, Cod_barra, QRV) VALUES (?, ?, ?)",
                            {i + 1, common::cardtable::codBarra(i + 1), codes.at(i)});
    f.click("img_gerar");
    QCOMPARE(f.form.opened, QStringList{"gerar"});
    QCOMPARE(f.form.cardsWithoutCodeSeen, warned);
}

// With the card table gone, the generation tile names it by the card-table warning before
// the lookup of cards without a code meets the missing table; no window opens.
void TestMainWindow::generationWarnsOfMissingCardTableFirst()
{
    // Removes the card table from disk while the form is running, to see which message the
    // generation tile gives first.
    Fixture f;
    f.form.UsarQRCode = QStringLiteral("S");
    const QString path = f.form.tabcart->filePath();
    // The table and the database file are closed first so the file can be removed while the form
    // is still running.
    f.form.tabcart->close();
    dm->Database1->closeFile(QStringLiteral("cartelas.db"));
    QVERIFY(QFile::remove(path));
    // Drops start-up messages so only the click's two messages remain.
    f.recorder.messages.clear();
    f.click("img_gerar");
    QVERIFY(f.form.opened.isEmpty());
    const QStringList texts = f.recorder.texts();
    // Two messages in this order: the card-table warning, then the error from the lookup of cards
    // without a code.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.first(),
             QStringLiteral("ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o "
                            "Modelo de bingo 75x20, se o sistema Aprensatar falha, Feche o Programa "
                            "e Reabra Novamente!"));
    QVERIFY2(texts.last().startsWith(QStringLiteral("Tabela não encontrada")), qPrintable(texts.last()));
}

// An unknown model in the identity table is reported once and leaves the installed 75x20 model in
// force.
void TestMainWindow::unknownModelKeepsCardFeaturesClosed()
{
    Fixture f;
    // Writes a model the program does not know into the first row, then reruns the show step so it
    // is read again.
    f.form.tabIdent->updateFirstRow({{"ModeloB", "75X25"}});
    f.recorder.messages.clear();
    f.form.TForm1_FormShow();
    QCOMPARE(f.recorder.messages.size(), 1); // the unknown model is reported
    // The model of the installation (75x20) stayed in force.
    QCOMPARE(int(f.form.ModeloAtual), 20);

    // With no model at all, the features of the card table refuse; the others open.
    f.form.ModeloAtual = 0;
    f.form.TabelaCartelas.clear();
    f.recorder.messages.clear();
    for (const char* name : {"img_gerar", "img_confe", "img_validar", "img_sorteio"})
        f.click(name);
    QCOMPARE(f.recorder.messages.size(), 4);
    QVERIFY(f.form.opened.isEmpty());
    // Registration and sellers do not use the card table, so they still open.
    f.click("img_cadastro");
    f.click("img_vendedores");
    QCOMPARE(f.form.opened, (QStringList{"cadastro", "vendedor"}));
}

// A missing card file at start shows one database error, yet the login gate and the settings steps
// still run afterwards.
void TestMainWindow::missingCardTableStillRunsTheLoginGate()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    // Removing bingo.txt makes opening the card table fail during the show step.
    QVERIFY(QFile::remove(folder.file("bingo.txt")));
    Tdm module;
    ProbeForm form;
    // Set to "0" before the show step, so reading "1" afterwards proves the gate ran and rewrote
    // it.
    Bloq_CadBingo = QStringLiteral("0");
    form.TForm1_FormShow();
    // The database's error is shown, then the gate and the settings run as usual.
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(recorder.messages.first().text.contains("cartelas"));
    QCOMPARE(int(form.LoginAceito), 1);
    QCOMPARE(Bloq_CadBingo, QStringLiteral("1"));
    // The MENOSPONTOS key exists only if the settings step ran after the error.
    QVERIFY(platform::Settings().contains("MENOSPONTOS"));
}

// F6 opens the event manager whatever modifiers are held; an empty permission counts as allowed
// and only "0" refuses.
void TestMainWindow::eventManagerByF6TestsItsRight_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("allowed") << "1" << Qt::KeyboardModifiers() << true;
    QTest::newRow("allowed with shift and ctrl") << "1" << (Qt::ShiftModifier | Qt::ControlModifier) << true;
    QTest::newRow("never set") << "" << Qt::KeyboardModifiers() << true;
    QTest::newRow("refused") << "0" << Qt::KeyboardModifiers() << false;
}

void TestMainWindow::eventManagerByF6TestsItsRight()
{
    QFETCH(QString, value);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);
    Fixture f;
    // The entry is hidden in the menu, yet triggering it still works.
    QVERIFY(!f.form.GerenciarmaisdeumBingo1->isVisible());
    Bloq_GerarEvento = value;
    // The key goes to a child tile, so the main window must see F6 from whatever widget has it.
    QTest::keyClick(f.form.img_cadastro, Qt::Key_F6, modifiers);
    QCOMPARE(f.form.opened, opens ? QStringList{"gerencia"} : QStringList{});
    // Allowed: no message; refused: one refusal message and no window.
    QCOMPARE(f.recorder.texts(), opens ? QStringList{} : QStringList{kPermissionRefused});
    // The hidden entry does the same.
    f.form.GerenciarmaisdeumBingo1->trigger();
    // Allowed gives a second "gerencia"; refused still opens nothing.
    QCOMPARE(f.form.opened.size(), opens ? 2 : 0);
    // Restored because the permission globals outlive this test.
    Bloq_GerarEvento = QStringLiteral("1");
}

// Lists the maintenance menu's captions in order, skipping separators, then checks that backup and
// restore share a window that differs only in its argument.
void TestMainWindow::maintenanceEntries()
{
    Fixture f;
    QStringList captions;
    for (QAction* a : f.form.RxPopupMenu1->actions()) {
        if (!a->isSeparator())
            captions << a->text();
    }
    // Captions are compared exactly as the menu shows them, spelling included.
    QCOMPARE(captions, (QStringList{"Movimento de Caixa", "Efetur Backup ( Cópia Seguro )",
                                    "Efetuar Restauração ( Via cópia Seguro )",
                                    "Habilitar uso de Menos Pontos", "Verificar Resolução de Video Ideal",
                                    "Gerenciar mais de um  Bingo", "Desativa uso de QRCODE", "Sair"}));
    f.form.EfetuarRestauraoViacpiaSeguro1->trigger();
    QVERIFY(f.form.restoreChosen);
    // The backup entry after restore must switch the argument back to false.
    f.form.BackupRestaurao1->trigger();
    QVERIFY(!f.form.restoreChosen);
    // With cash book refused, triggering it adds only the refusal message; the list holds just the
    // two backup windows.
    Bloq_Caixa = QStringLiteral("0");
    f.form.MovimentodeCaixa1->trigger();
    QCOMPARE(f.recorder.texts(), QStringList{kPermissionRefused});
    QCOMPARE(f.form.opened, (QStringList{"backup", "backup"}));
    Bloq_Caixa = QStringLiteral("1");
}

// Each trigger flips MENOSPONTOS between 0 and 1, renames the entry to the action it now offers,
// and shows a warning titled "Valtremonia".
void TestMainWindow::menosPontosToggle()
{
    Fixture f;
    platform::Settings settings;
    // -1 as default tells a missing key apart from a stored 0.
    QCOMPARE(settings.readInteger("MENOSPONTOS", -1), 0);
    f.form.DesabilitarusodeMenosPontos1->trigger();
    QCOMPARE(settings.readInteger("MENOSPONTOS", -1), 1);
    QCOMPARE(f.form.DesabilitarusodeMenosPontos1->text(), QStringLiteral("Desabilitar uso de Menos Pontos"));
    f.form.DesabilitarusodeMenosPontos1->trigger();
    QCOMPARE(settings.readInteger("MENOSPONTOS", -1), 0);
    QCOMPARE(f.form.DesabilitarusodeMenosPontos1->text(), QStringLiteral("Habilitar uso de Menos Pontos"));
    QCOMPARE(f.recorder.texts(),
             (QStringList{"Uso de Menor Ponto Habilitado com Sucesso!", "Uso de Menor Ponto Desabilitado!"}));
    // Both toggle messages share the same caption and warning kind.
    for (const auto& m : f.recorder.messages) {
        QCOMPARE(m.caption, QStringLiteral("Valtremonia"));
        QCOMPARE(m.kind, platform::messages::Kind::Warning);
    }
}

// A stored "S" is turned off by writing "N"; any other value, or no key at all, is turned on by
// writing "S".
void TestMainWindow::qrCodeToggle_data()
{
    // "<missing>" is a marker in the data, not a stored value: the test removes the key instead of
    // writing it.
    QTest::addColumn<QString>("stored"); // "<missing>" when absent
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("on") << "S"
                        << "N"
                        << "Ativar uso de QRCODE"
                        << "Uso de QRCORDE Desativado";
    QTest::newRow("off") << "N"
                         << "S"
                         << "Desativar uso de QRCODE"
                         << "Uso de QRCORDE Ativado";
    QTest::newRow("other text") << "X"
                                << "S"
                                << "Desativar uso de QRCODE"
                                << "Uso de QRCORDE Ativado";
    QTest::newRow("missing") << "<missing>"
                             << "S"
                             << "Desativar uso de QRCODE"
                             << "Uso de QRCORDE Ativado";
}

void TestMainWindow::qrCodeToggle()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    Fixture f;
    {
        platform::Settings settings;
        if (stored == QLatin1String("<missing>"))
            settings.remove("USARQRCODE");
        else
            settings.writeString("USARQRCODE", stored);
    }
    f.form.DesativausodeQRCODE1->trigger();
    platform::Settings settings;
    QCOMPARE(settings.readString("USARQRCODE"), written);
    // The form's own copy follows what was written, so the rest of the session sees the new value.
    QCOMPARE(f.form.UsarQRCode, written);
    QCOMPARE(f.form.DesativausodeQRCODE1->text(), caption);
    QCOMPARE(f.recorder.texts(), QStringList{message});
    // The QR message is plain, unlike the warning used by the fewest-points toggle.
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Plain);
}

// One row per toggle: the entry's object name, the settings key it writes, and the caption it must
// keep when the write fails.
void TestMainWindow::toggleThatCannotBeStored_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption"); // the caption before the click, kept
    QTest::newRow("fewest points") << "DesabilitarusodeMenosPontos1"
                                   << "MENOSPONTOS"
                                   << "Habilitar uso de Menos Pontos";
    QTest::newRow("QR codes") << "DesativausodeQRCODE1"
                              << "USARQRCODE"
                              << "Desativar uso de QRCODE";
}

// A switch whose value cannot be written (the settings lie in a read-only folder) says so
// and leaves the entry, the main window and the stored value as they were, instead of
// announcing a change that the next start would not find.
void TestMainWindow::toggleThatCannotBeStored()
{
    QFETCH(QString, entry);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    Fixture f;
    {
        platform::Settings settings;
        settings.writeString("USARQRCODE", "S");
        settings.writeInteger("MENOSPONTOS", 0);
        settings.sync();
    }
    // Form state and captions are set to match the stored values, so any change after the failed
    // write can be seen.
    f.form.UsarQRCode = QStringLiteral("S");
    f.form.DesativausodeQRCODE1->setText(QStringLiteral("Desativar uso de QRCODE"));
    f.form.DesabilitarusodeMenosPontos1->setText(QStringLiteral("Habilitar uso de Menos Pontos"));
    // Folder under the test's settings path where the settings file is kept.
    const QString folder = QDir(f.folder.settingsPath()).filePath(QStringLiteral("Software/Control Panel"));
    // Read in one go each time: a file left open would keep the folder from being released.
    const auto fileContents = [path = QDir(folder).filePath(QStringLiteral("REG_QMX6.ini"))] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray stored = fileContents();
    // A non-empty file proves the values above reached this file, so the later comparison checks
    // real content.
    QVERIFY(!stored.isEmpty());
    testsupport::ReadOnlyFolder readOnly(folder);
    // Some systems or users cannot make a folder read-only; the test is skipped there rather than
    // failed.
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    auto* action = f.form.findChild<QAction*>(entry);
    QVERIFY(action);
    action->trigger();
    // One message only, of error kind, naming the failed write.
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    QVERIFY2(
        f.recorder.texts().first().startsWith(QStringLiteral("Não foi possível gravar as configurações em ")),
        qPrintable(f.recorder.texts().first()));
    QCOMPARE(action->text(), caption);
    // Checked for both rows: a failed fewest-points write must not touch the QR value either.
    QCOMPARE(f.form.UsarQRCode, QStringLiteral("S"));
    // Neither the file nor what the rest of the session reads has changed.
    QCOMPARE(fileContents(), stored);
    platform::Settings settings;
    // MENOSPONTOS was written as integer 0 and is read back as the string "0".
    QCOMPARE(settings.readString(value),
             value == QLatin1String("USARQRCODE") ? QStringLiteral("S") : QStringLiteral("0"));
}

// The show step chooses captions from the settings: any non-zero MENOSPONTOS offers disabling, and
// only "S" offers disabling QR codes, so an empty value offers enabling.
void TestMainWindow::showStepsSetTheCaptions_data()
{
    QTest::addColumn<int>("menosPontos");
    QTest::addColumn<QString>("usarQRCode");
    QTest::addColumn<QString>("pontosCaption");
    QTest::addColumn<QString>("qrCaption");
    QTest::newRow("fewest points on, codes on") << 1 << "S" << kDesabilitarMenosPontos << kDesativarQRCode;
    QTest::newRow("off, codes off") << 0 << "N" << kHabilitarMenosPontos << kAtivarQRCode;
    QTest::newRow("any non-zero, empty code value") << 7 << "" << kDesabilitarMenosPontos << kAtivarQRCode;
}

void TestMainWindow::showStepsSetTheCaptions()
{
    QFETCH(int, menosPontos);
    QFETCH(QString, usarQRCode);
    QFETCH(QString, pontosCaption);
    QFETCH(QString, qrCaption);
    Fixture f;
    {
        platform::Settings settings;
        settings.writeInteger("MENOSPONTOS", menosPontos);
        settings.writeString("UsarQRCode", usarQRCode);
    }
    f.form.TForm1_FormShow();
    QCOMPARE(f.form.DesabilitarusodeMenosPontos1->text(), pontosCaption);
    QCOMPARE(f.form.DesativausodeQRCODE1->text(), qrCaption);
    // The show step copies the stored QR value into the form unchanged, even when empty.
    QCOMPARE(f.form.UsarQRCode, usarQRCode);
}

// At width 1366 the entry only reports the current resolution; at 1920, with AvisoRes at 0, it
// opens the resolution notice.
void TestMainWindow::resolutionEntry()
{
    Fixture f;
    f.form.width = 1366;
    f.form.VerificarResoluodeVideoIdeal1->trigger();
    // The message shows the width from screenWidth() with 768 as height.
    QCOMPARE(
        f.recorder.texts(),
        QStringList{
            "Seu computador já está usando uma resolução de Video Ideal para trabalhar: ( 1366 x 768 )"});
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("VALTREMONIA"));
    // The report alone opens no window.
    QVERIFY(f.form.opened.isEmpty());
    f.form.width = 1920;
    {
        platform::Settings settings;
        // AvisoRes is set to 0 before the second trigger, so the notice opens at the wider width.
        settings.writeInteger("AvisoRes", 0);
    }
    f.form.VerificarResoluodeVideoIdeal1->trigger();
    QCOMPARE(f.form.opened, QStringList{"resolucao"});
}

// Checks that the help entry names the missing manual in one message.
void TestMainWindow::helpDocument()
{
    Fixture f;
    // The installation ships the manual; without it the entry says so.
    QVERIFY(QFile::exists(f.folder.file("Ajuda.html")));
    QVERIFY(QFile::remove(f.folder.file("Ajuda.html")));
    f.form.Comousar1->trigger();
    QCOMPARE(f.recorder.messages.size(), 1);
    QVERIFY(f.recorder.messages.first().text.contains("Ajuda.html"));
}

// Hovering a menu label highlights it yellow, moving onto its surrounding shape turns it white,
// and clicking the help label highlights it and opens its menu.
void TestMainWindow::menuLabelsColours()
{
    Fixture f;
    // One move event at a local point, sent to several widgets in turn.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.form.LBL_MANUT, &move);
    QVERIFY(f.form.LBL_MANUT->styleSheet().contains("#ffff80"));
    QApplication::sendEvent(f.form.sh_lbl_manu, &move);
    QVERIFY(f.form.LBL_MANUT->styleSheet().contains("#ffffff"));
    f.form.TForm1_LBL_AJUDAClick();
    QVERIFY(f.form.LBL_AJUDA->styleSheet().contains("#ffff80"));
    QVERIFY(f.form.RxPopupMenu3->isVisible());
    // Hidden so the popup does not stay open for the next step.
    f.form.RxPopupMenu3->hide();
    QApplication::sendEvent(f.form.Shape15, &move);
    QVERIFY(f.form.LBL_AJUDA->styleSheet().contains("#ffffff"));
}

// A press on a plain label drags the whole frameless window; a press on the feature board does
// not; hotspots still open their features.
void TestMainWindow::dragByTheFreeSurface()
{
    Fixture f;
    f.form.show();
    // Waits until the window is really on screen, so global coordinates and move() reflect its
    // true position.
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.form.move(100, 100);
    const QPoint start = f.form.pos();
    // Sends the press to the pressed widget itself, with its global point, as a real click would.
    auto press = [&](QWidget* target, const QPoint& at) {
        const QPoint global = target->mapToGlobal(at);
        QMouseEvent e(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    // Move and release go to the main window with the target global point; the window moves by the
    // distance from the press point.
    auto moveTo = [&](const QPoint& global) {
        const QPoint local = f.form.mapFromGlobal(global);
        QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.form, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&f.form, &r);
    };
    // The status line ("Gerenciando:" is a plain label on the window's surface).
    auto* gerenciando = f.form.findChild<QLabel*>("Label2");
    QVERIFY(gerenciando);
    press(gerenciando, QPoint(3, 3));
    // 40 right and 25 down from the press point, so the window must end exactly that far from
    // where it started.
    moveTo(gerenciando->mapToGlobal(QPoint(3, 3)) + QPoint(40, 25));
    QCOMPARE(f.form.pos(), start + QPoint(40, 25));
    // A press on the feature panel stays there.
    press(f.form.img_fundoPadrao, QPoint(300, 500));
    moveTo(f.form.img_fundoPadrao->mapToGlobal(QPoint(300, 500)) + QPoint(50, 50));
    QCOMPARE(f.form.pos(), start + QPoint(40, 25));
    // A hotspot opens its feature.
    f.click("img_anota");
    QCOMPARE(f.form.opened, QStringList{"anota"});
    f.form.hide();
}

// Shows the widgets that are normally hidden so the saved pictures include them, checks the image
// size and one pixel, and saves pictures of the window, two dialogs and the maintenance menu.
void TestMainWindow::grab()
{
    Fixture f;
    f.form.IMG_BLQ_RIFA->show();
    f.form.LBL_USUARIO->show();
    f.form.SHP_USUARIO->show();
    f.form.LBL_NOMEUSUARIO->show();
    // The grab has the window's fixed size even though it was never shown.
    const QImage image = f.form.grab().toImage();
    QCOMPARE(image.size(), QSize(1018, 689));
    // The board is drawn under the hotspots: the registration icon is not plain black.
    const QPoint icon = f.form.img_cadastro->mapTo(&f.form, f.form.img_cadastro->rect().center());
    // A black pixel at the icon's centre would mean the board is not painted under it.
    QVERIFY(image.pixelColor(icon) != QColor(Qt::black));
    QVERIFY(testsupport::keepPicture(image, QStringLiteral("mainwindow")));
    Tform_sobre about(&f.form);
    QVERIFY(testsupport::keepPicture(about, QStringLiteral("sobre")));
    TForm_avisoResolucao notice(&f.form);
    QVERIFY(testsupport::keepPicture(notice, QStringLiteral("avisoresolucao")));
    // Popped up so the menu is laid out before its picture is taken, then hidden again.
    f.form.RxPopupMenu1->popup(QPoint(0, 0));
    QVERIFY(testsupport::keepPicture(*f.form.RxPopupMenu1, QStringLiteral("menu")));
    f.form.RxPopupMenu1->hide();
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
