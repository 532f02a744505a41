/*
 * Qt Test suite that drives the login gate, the login dialog and the users window through their
 * widgets, as a user would, and checks what they leave behind: the permission values, the lock
 * images, the stored users, the marker file and the recorded messages. init builds a fresh program
 * folder, event database, shown main window and message recorder for every test and clears the
 * shared permission globals; cleanup destroys them in reverse order. Windows opened with exec()
 * are driven by whenModal, which must be queued before the call that opens the window.
 * UsersTableDamage breaks the users table file for the read-failure tests, and inkIn, captionSeen
 * and notBlank judge grabbed pictures of the windows.
 */
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/table.h"
#include "drivecallrecorder.h"
#include "platform/settings.h"
#include "platform/writeoutcome.h"
#include "readonlyfolder.h"
#include "shell/dm_bingo.h"
#include "shell/login/login.h"
#include "shell/login/loginrules.h"
#include "shell/login/loginswitch.h"
#include "shell/login/passwordhash.h"
#include "shell/login/permissions.h"
#include "shell/login/unt_cadlogin.h"
#include "shell/login/unt_login.h"
#include "shell/login/users.h"
#include "shell/tform1base.h"
#include "testsupport.h"
#include "userfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

using namespace shell;
using platform::messages::Kind;

namespace {

// A main window with the user box and the lock images that the gate updates, counting how
// often it was closed.
class LoginForm : public TForm1Base
{
public:
    // Creates the user box, the two user labels and the nine lock images as hidden children, so a
    // test that finds one visible knows the gate showed it.
    LoginForm()
    {
        SHP_USUARIO = new QWidget(this);
        LBL_USUARIO = new QLabel(QStringLiteral("Usuário:"), this);
        LBL_NOMEUSUARIO = new QLabel(this);
        // Each entry is the address of a member pointer, so assigning through it fills the member
        // itself; nine images in all.
        for (QLabel** image :
             {&IMG_BLQ_CADASTRO, &IMG_BLQ_GERAR_IMPRIMIR, &IMG_BLQ_CONF, &IMG_BLQ_VALIDAR, &IMG_BLQ_RIFA,
              &IMG_BLQ_INGRESSO, &img_blq_vendedores, &img_blq_baixa, &img_blq_sorteio}) {
            *image = new QLabel(this);
            (*image)->hide();
        }
        for (QWidget* w : std::initializer_list<QWidget*>{SHP_USUARIO, LBL_USUARIO, LBL_NOMEUSUARIO})
            w->hide();
    }
    // Tests read this only after QCoreApplication::processEvents, so any close event still pending
    // has been delivered and counted.
    int closes = 0;

    // Routes the main window's hook to checkLoginUse on this form, so a test starts the gate by
    // setting ModoLogin and calling this.
    void TForm1_ChecarUsoLogin() override { checkLoginUse(*this); }

protected:
    // Counts first, then hands the event to the base class, so the base class's closing behaviour
    // still runs.
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        TForm1Base::closeEvent(event);
    }
};

// Runs `action` on the first modal window of type W once it is up (the gate shows its
// windows with exec()).
template <typename W> void whenModal(std::function<void(W*)> action)
{
    // Heap-allocated and parentless because whenModal returns before the modal window exists; the
    // timer runs inside the window's exec() loop and disposes of itself after firing.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // qobject_cast yields null while no modal window is up or while the active one is of
        // another type, so the timer keeps polling every 10 ms.
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs: the action may click buttons that open further modal
            // loops, and a running timer would fire again inside them and repeat the action.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

// Makes the users table unreadable as organisers meet it: deleted, overwritten with bytes
// that are no table, or held by another program with an exclusive lock (released when
// this goes).
class UsersTableDamage
{
public:
    // The program's handle on the table is closed first, so the next read must open the file again
    // and meets the damage; an unknown `how` leaves m_ok false.
    UsersTableDamage(const QString& how, data::Table& table) : m_path(table.filePath())
    {
        table.database()->closeFile(table.tableName());
        if (how == QLatin1String("missing")) {
            m_ok = QFile::remove(m_path);
        } else if (how == QLatin1String("garbage")) {
            QFile f(m_path);
            // write returns the number of bytes written, so a positive count means the garbage
            // reached the file after truncation.
            m_ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   f.write(QByteArray("isto não é uma tabela ").repeated(200)) > 0;
        } else if (how == QLatin1String("locked")) {
            // Nothing lets the lock go while the test reads the table: the program's answer
            // is the same after a short wait as after a long one.
            m_busyTimeoutMs = data::busyTimeoutMs();
            // The old timeout is kept in m_busyTimeoutMs and restored by the destructor, since the
            // busy timeout is shared by every later test.
            data::setBusyTimeoutMs(50);
            // The path makes the connection name unique per file, and only this case sets it,
            // which is how the destructor knows there is a lock to release.
            m_connection = QStringLiteral("lock#") + m_path;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(m_path);
            // BEGIN EXCLUSIVE on a second connection holds the file until the destructor's
            // ROLLBACK, so every read by the program waits out the 50 ms and fails.
            m_ok = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        }
    }
    ~UsersTableDamage()
    {
        // The missing and garbage cases have nothing to undo; their damage stays in the folder.
        if (m_connection.isEmpty())
            return;
        data::setBusyTimeoutMs(m_busyTimeoutMs);
        {
            // The inner block makes the QSqlDatabase handle go out of scope before removeDatabase,
            // which Qt needs to drop a connection that is no longer in use; false asks for the
            // handle without reopening it.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    bool ok() const { return m_ok; }
    // The file's bytes now (empty when it is missing): a read that failed wrote nothing.
    QByteArray bytes() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists() const { return QFileInfo::exists(m_path); }

private:
    QString m_path;
    QString m_connection;
    int m_busyTimeoutMs = 0;
    bool m_ok = false;
};

// A left click on the login image: true when the users window came up (it is closed at
// once, without its closing checks).
bool usersWindowOpens(TForm1Base& form)
{
    // The watch lives on the stack and polls only while openUsersWindow runs its modal loop; if
    // the window is refused, no TForm_CadLogin ever becomes active and the result stays false.
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (auto* w = qobject_cast<TForm_CadLogin*>(QApplication::activeModalWidget())) {
            shown = true;
            // done(Rejected) ends the exec() directly, bypassing the window's reject and with it
            // the refusal to close during an edit or with no users.
            w->done(QDialog::Rejected);
        }
    });
    watch.start();
    openUsersWindow(form);
    return shown;
}

// findText returns -1 for a name not listed, which leaves nobody picked; the dialog counts
// "Acessar" with nobody picked as a failed try.
void login(TForm_login* dialog, const QString& nome, const QString& senha)
{
    dialog->cmb_login->setCurrentIndex(dialog->cmb_login->findText(nome));
    dialog->mask_senha->setText(senha);
    QTest::mouseClick(dialog->BTN_ACESSAR, Qt::LeftButton);
}

} // namespace

// The login gate, the login dialog and the users window, driven as a user does.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loginOffAllowsEverything();
    void rightPasswordLogsIn();
    void twoWrongThenRight();
    void threeWrongPasswordsEndTheProgram();
    void cancelAtStartEndsTheProgram();
    void cancelOnUserSwitchKeepsTheUser();
    void leftButtonDoesNotSwitch();
    void markerFileAloneAsksForLogin();
    void emptyUsersTableWithLoginOn();
    void permissionLoading_data();
    void permissionLoading();
    void missingUserBlocksEverything();
    void unreadableUsersTable_data();
    void unreadableUsersTable();
    void nobodyAcceptedKeepsEverythingRefused();
    void closingTheDialogIsCancelar_data();
    void closingTheDialogIsCancelar();
    void markupInANameShowsLiterally();
    void operatorCannotOpenUsersWindow();

    void usersWindowOpensWithEmptyPasswordBoxes();
    void emptyBoxesKeepPasswordInWindow();
    void lastAdministratorCannotBeDemoted();
    void lastAdministratorCannotBeDeleted();
    void loggedInUserCannotBeDeleted();
    void apostropheNameFromWindowToLogin();
    void untouchedBoxesOfNewUserRefuse();
    void newUserBoxesFollowTheLevel_data();
    void newUserBoxesFollowTheLevel();
    void greyBoxClearsTheValue();
    void salvarComparesTheBoxes();
    void switchOnRefusals();
    void switchOnAndOff();
    void markerFileShowsDesativar();
    void closingRules();
    void closingWithUnreadableTable_data();
    void closingWithUnreadableTable();
    void blankNameRefusedInWindow();
    void pastedNameIsTakenAsStored_data();
    void pastedNameIsTakenAsStored();
    void switchInReadOnlyFolder_data();
    void switchInReadOnlyFolder();
    void switchOnTellsTheDrivesReason_data();
    void switchOnTellsTheDrivesReason();
    void grabWindows();

private:
    // Inserts through testsupport::insertUser into the table opened with the form's key;
    // permissions allow everything unless given, and the returned id feeds byId and remove.
    qint64 addUser(const QString& nome, const QString& nivel, const QString& senha,
                   const PermissionValues& permissoes = allowEveryPermission());
    // A fresh UsersTable over the form's table on each call, so reads after a window saved see the
    // stored rows.
    UsersTable users() { return UsersTable(*m_form->tab_login, m_form->scramblerKey()); }
    // Turns the login on through LoginSwitch on the program folder, without going through the
    // users window.
    void switchLoginOn() { LoginSwitch(m_folder->path()).switchOn(); }
    QStringList errors() const;
    // Every permission value the gate loaded, in the gate's order.
    QStringList loadedValues() const
    {
        return {Bloq_CadBingo, Bloq_Confer,    Bloq_GerarImp, Bloq_Validar,     Bloq_CadRifa,
                Bloq_Bilhete,  Bloq_baixaCart, Bloq_CadVend,  Bloq_GerarEvento, m_form->Bloq_ImportValid,
                Bloq_Caixa,    Bloq_TelaSort};
    }

    // Created in this order by init and reset in reverse by cleanup, so the form is gone before
    // the data module and the folder it uses.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<Tdm> m_dm;
    std::unique_ptr<LoginForm> m_form;
    std::unique_ptr<testsupport::MessageRecorder> m_messages;
};

void TestLogin::init()
{
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    // The event database is connected before the form is built, since the form's users table is
    // opened over it.
    m_dm = std::make_unique<Tdm>();
    m_dm->connectEventDatabase();
    m_form = std::make_unique<LoginForm>();
    // Showing the form makes isVisible on its children reflect what the gate shows or hides.
    m_form->show();
    m_messages = std::make_unique<testsupport::MessageRecorder>();
    // The eleven globals are cleared so a test can tell whether the gate ran at all, as
    // leftButtonDoesNotSwitch does with an empty Bloq_CadBingo.
    for (QString* v :
         {&Bloq_CadBingo, &Bloq_GerarImp, &Bloq_Confer, &Bloq_Validar, &Bloq_CadRifa, &Bloq_Bilhete,
          &Bloq_baixaCart, &Bloq_CadVend, &Bloq_Caixa, &Bloq_TelaSort, &Bloq_GerarEvento})
        v->clear();
}

void TestLogin::cleanup()
{
    m_messages.reset();
    m_form.reset();
    m_dm.reset();
    m_folder.reset();
}

qint64 TestLogin::addUser(const QString& nome, const QString& nivel, const QString& senha,
                          const PermissionValues& permissoes)
{
    UsersTable table = users();
    return testsupport::insertUser(table, nome, nivel, senha, permissoes);
}

QStringList TestLogin::errors() const
{
    QStringList out;
    // Keeps only Error messages; warnings, questions and information boxes are read through
    // m_messages directly.
    for (const auto& m : m_messages->messages) {
        if (m.kind == Kind::Error)
            out << m.text;
    }
    return out;
}

void TestLogin::loginOffAllowsEverything()
{
    // ANA's stored values refuse everything, so an all-"1" result proves the gate never read them
    // while the login is off.
    addUser(QStringLiteral("ANA"), kNivelOperador, QStringLiteral("1"), refuseEveryPermission());
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(m_form->LoginAceito, quint8(1));
    // Whatever mode the gate starts in, it leaves the form in the re-read mode.
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QCOMPARE(m_form->LBL_NOMEUSUARIO->text(), QStringLiteral("Não Definido"));
    QVERIFY(m_form->NivelUsuario.isEmpty());
    QCOMPARE(loadedValues(), QStringList(12, QStringLiteral("1")));
    QVERIFY(!m_form->IMG_BLQ_CADASTRO->isVisible());
    QVERIFY(m_messages->messages.isEmpty());
    QCOMPARE(m_form->closes, 0);
}

void TestLogin::rightPasswordLogsIn()
{
    addUser(QStringLiteral("ANA"), kNivelOperador, QStringLiteral("uma senha bem comprida"));
    addUser(QStringLiteral("BETO"), kNivelAdministrador, QStringLiteral("2"));
    switchLoginOn();
    QStringList listed;
    // Queued before the gate runs; the dialog's item list and its empty selection are recorded
    // from inside its exec() loop.
    whenModal<TForm_login>([&listed](TForm_login* d) {
        for (int i = 0; i < d->cmb_login->count(); ++i)
            listed << d->cmb_login->itemText(i);
        QCOMPARE(d->cmb_login->currentIndex(), -1);
        login(d, QStringLiteral("ANA"), QStringLiteral("uma senha bem comprida"));
    });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    // Users are listed in stored order, ANA then BETO, and nobody is preselected.
    QCOMPARE(listed, QStringList({QStringLiteral("ANA"), QStringLiteral("BETO")}));
    QCOMPARE(m_form->LoginAceito, quint8(1));
    QCOMPARE(m_form->NomeUsuario, QStringLiteral("ANA"));
    QCOMPARE(m_form->NivelUsuario, kNivelOperador);
    QCOMPARE(m_form->LBL_NOMEUSUARIO->text(), QStringLiteral("ANA"));
    QVERIFY(m_form->LBL_NOMEUSUARIO->isVisible());
    QVERIFY(m_form->SHP_USUARIO->isVisible());
    QVERIFY(m_messages->messages.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, 0);
}

void TestLogin::twoWrongThenRight()
{
    addUser(QStringLiteral("ANA"), kNivelOperador, QStringLiteral("1234"));
    switchLoginOn();
    // Starts at -1 so a test where the action never ran fails on the count instead of passing by
    // chance.
    int failures = -1;
    whenModal<TForm_login>([&failures](TForm_login* d) {
        login(d, QStringLiteral("ANA"), QStringLiteral("4321"));
        // A wrong password empties the password box before the next try.
        QVERIFY(d->mask_senha->text().isEmpty());
        d->cmb_login->setCurrentIndex(-1); // "Acessar" with nobody picked is a failed try too
        d->mask_senha->setText(QStringLiteral("1234"));
        QTest::mouseClick(d->BTN_ACESSAR, Qt::LeftButton);
        // Read before the third, successful try: one wrong password plus one try with nobody
        // picked gives 2.
        failures = d->failures();
        login(d, QStringLiteral("ANA"), QStringLiteral("1234"));
    });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(failures, 2);
    QCOMPARE(errors(), QStringList({QStringLiteral("Senha Inválida"), QStringLiteral("Senha Inválida")}));
    QCOMPARE(m_messages->messages.first().caption, QStringLiteral("Valtremonia"));
    QCOMPARE(m_form->LoginAceito, quint8(1));
    QCOMPARE(m_form->NomeUsuario, QStringLiteral("ANA"));
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, 0);
}

void TestLogin::threeWrongPasswordsEndTheProgram()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    switchLoginOn();
    whenModal<TForm_login>([](TForm_login* d) {
        // Three wrong passwords in one dialog: the third failure ends the program instead of
        // giving a fourth try.
        for (const char* typed : {"1", "12", "123"})
            login(d, QStringLiteral("ANA"), QString::fromLatin1(typed));
    });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(errors().size(), 3);
    QCOMPARE(m_form->LoginAceito, quint8(0));
    QVERIFY(m_form->NomeUsuario.isEmpty());
    // Nothing is open while the program closes.
    QCOMPARE(Bloq_CadBingo, QStringLiteral("0"));
    QCoreApplication::processEvents();
    // The program close is counted once, after pending events are processed.
    QCOMPARE(m_form->closes, 1);
}

void TestLogin::cancelAtStartEndsTheProgram()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    switchLoginOn();
    // BitBtn2 is the dialog's "Cancelar" button; cancelling at start-up leaves nobody accepted and
    // closes the main window.
    whenModal<TForm_login>([](TForm_login* d) { QTest::mouseClick(d->BitBtn2, Qt::LeftButton); });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(m_form->LoginAceito, quint8(0));
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, 1);
}

void TestLogin::cancelOnUserSwitchKeepsTheUser()
{
    PermissionValues ana = allowEveryPermission();
    ana[QStringLiteral("Bloq_Confer")] = QStringLiteral("0");
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"), ana);
    addUser(QStringLiteral("BETO"), kNivelOperador, QStringLiteral("5678"));
    switchLoginOn();
    // Posing as ANA already logged in, so the re-read mode loads her stored values without a
    // dialog: Bloq_Confer becomes "0".
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("ANA");
    m_form->ModoLogin = kModoSoRelerDados;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(Bloq_Confer, QStringLiteral("0"));

    whenModal<TForm_login>([](TForm_login* d) {
        // Only two wrong tries, as a third would end the program; "Cancelar" then keeps ANA logged
        // in with her values and her lock image.
        login(d, QStringLiteral("BETO"), QStringLiteral("0000"));
        login(d, QStringLiteral("BETO"), QStringLiteral("1111"));
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    // A right click on the login image starts the user switch, which runs the gate with the
    // dialog.
    switchUser(*m_form, Qt::RightButton);
    QCOMPARE(m_form->NomeUsuario, QStringLiteral("ANA"));
    QCOMPARE(m_form->NivelUsuario, kNivelAdministrador);
    QCOMPARE(Bloq_Confer, QStringLiteral("0"));
    QVERIFY(m_form->IMG_BLQ_CONF->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, 0);

    // A successful switch loads the other user's values.
    whenModal<TForm_login>([](TForm_login* d) { login(d, QStringLiteral("BETO"), QStringLiteral("5678")); });
    // Right password on the switch: BETO's values replace ANA's, so Bloq_Confer goes from "0" to
    // "1" and its lock image hides.
    switchUser(*m_form, Qt::RightButton);
    QCOMPARE(m_form->NomeUsuario, QStringLiteral("BETO"));
    QCOMPARE(m_form->NivelUsuario, kNivelOperador);
    QCOMPARE(Bloq_Confer, QStringLiteral("1"));
    QVERIFY(!m_form->IMG_BLQ_CONF->isVisible());
}

void TestLogin::leftButtonDoesNotSwitch()
{
    m_form->ModoLogin = kModoSoRelerDados;
    // A left click is not a switch: the mode is unchanged and the cleared globals stay empty.
    switchUser(*m_form, Qt::LeftButton);
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QVERIFY(Bloq_CadBingo.isEmpty()); // the gate did not run
}

void TestLogin::markerFileAloneAsksForLogin()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    // An empty marker file made by hand, with no LoginSwitch call, is enough to make the gate ask
    // for a login.
    QFile marker(m_folder->file(QStringLiteral("ctrllg.dls")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    bool asked = false;
    whenModal<TForm_login>([&asked](TForm_login* d) {
        asked = true;
        login(d, QStringLiteral("ANA"), QStringLiteral("1234"));
    });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QVERIFY(asked);
    QCOMPARE(m_form->NivelUsuario, kNivelAdministrador);
}

void TestLogin::emptyUsersTableWithLoginOn()
{
    switchLoginOn();
    bool windowShown = false;
    // With the login on and no users, the gate opens the users window as the first-user window,
    // with the switch already showing "Desativar".
    whenModal<TForm_CadLogin>([&windowShown](TForm_CadLogin* w) {
        windowShown = true;
        QVERIFY(w->PrimeiroUsuario);
        QCOMPARE(w->BTN_ATIVARLOGIN->text(), QStringLiteral("Desativar"));
        // The window stays open while the login is on and nobody exists.
        w->reject();
        QVERIFY(w->isVisible());
        // btn_novoClick is called directly; the new user is typed, given level index 0 and a
        // matching password, then saved.
        w->btn_novoClick();
        QTest::keyClicks(w->DBEdit1, QStringLiteral("ANA"));
        w->ComboBox1->setCurrentIndex(0);
        w->Mask_senha1->setText(QStringLiteral("1"));
        w->Mask_senha2->setText(QStringLiteral("1"));
        QTest::mouseClick(w->btn_salvar, Qt::LeftButton);
        // Now that a user exists, the second reject closes the window.
        w->reject();
    });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QVERIFY(windowShown);
    // Expected order: the gate's warning first, then the window's own warning on the refused
    // close, then the creation message.
    const QStringList texts = m_messages->texts();
    QCOMPARE(texts.value(0),
             QStringLiteral("O Sistema Valtremonia estava sendo controlado por Login/Senha e no "
                            "momento não há usuário Cadastrados. Favor cadastre um Usuário ou "
                            "Desative esse Recurso!"));
    QCOMPARE(m_messages->messages.value(0).kind, Kind::Warning);
    QVERIFY(
        texts.contains(QStringLiteral("O Sistema está sendo controlado por Login/Senha e não existe usuário "
                                      "cadastrado. Favor crie ao menos 1 usuário!")));
    QVERIFY(texts.contains(QStringLiteral("Usuário Criado com Sucesso!")));
    // Nobody logged in, and now a user exists: nothing opens until somebody logs in.
    QCOMPARE(m_form->LoginAceito, quint8(0));
    QCOMPARE(Bloq_CadBingo, QStringLiteral("0"));
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, 0);
}

void TestLogin::permissionLoading_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // The lock image column names a member of LoginForm; the last four rows leave it empty.
    QTest::addColumn<QString>("marker"); // empty: the feature has no lock image
    QTest::addColumn<bool>("general");   // "1" or blank allows
    // The two blank rows show the rules apart: "  " passes the general rule but not the sellers'
    // one, while "" passes both.
    QTest::addColumn<bool>("sellers");   // "1" or empty allows
    QTest::newRow("event record allowed") << "Bloq_CadBingo"
                                          << "1"
                                          << "IMG_BLQ_CADASTRO" << true << true;
    QTest::newRow("event record refused") << "Bloq_CadBingo"
                                          << "0"
                                          << "IMG_BLQ_CADASTRO" << false << false;
    QTest::newRow("event record blank") << "Bloq_CadBingo"
                                        << ""
                                        << "IMG_BLQ_CADASTRO" << true << true;
    QTest::newRow("event record two blanks") << "Bloq_CadBingo"
                                             << "  "
                                             << "IMG_BLQ_CADASTRO" << true << false;
    QTest::newRow("generation refused") << "Bloq_GerarImp"
                                        << "0"
                                        << "IMG_BLQ_GERAR_IMPRIMIR" << false << false;
    QTest::newRow("conference refused") << "Bloq_Confer"
                                        << "0"
                                        << "IMG_BLQ_CONF" << false << false;
    QTest::newRow("validation refused") << "Bloq_Validar"
                                        << "0"
                                        << "IMG_BLQ_VALIDAR" << false << false;
    QTest::newRow("raffles refused") << "Bloq_CadRifa"
                                     << "0"
                                     << "IMG_BLQ_RIFA" << false << false;
    QTest::newRow("tickets refused") << "Bloq_Bilhete"
                                     << "0"
                                     << "IMG_BLQ_INGRESSO" << false << false;
    QTest::newRow("draw refused") << "Bloq_TelaSort"
                                  << "0"
                                  << "img_blq_sorteio" << false << false;
    QTest::newRow("write-off refused") << "Bloq_baixaCart"
                                       << "0"
                                       << "img_blq_baixa" << false << false;
    QTest::newRow("sellers two blanks") << "Bloq_CadVend"
                                        << "  "
                                        << "img_blq_vendedores" << true << false;
    QTest::newRow("sellers refused") << "Bloq_CadVend"
                                     << "0"
                                     << "img_blq_vendedores" << false << false;
    QTest::newRow("cash book refused") << "Bloq_Caixa"
                                       << "0"
                                       << "" << false << false;
    QTest::newRow("events refused") << "Bloq_GerarEvento"
                                    << "0"
                                    << "" << false << false;
    QTest::newRow("events allowed") << "Bloq_GerarEvento"
                                    << "1"
                                    << "" << true << true;
    QTest::newRow("import allowed") << "Bloq_ImportValid"
                                    << "1"
                                    << "" << true << true;
    QTest::newRow("import refused") << "Bloq_ImportValid"
                                    << "0"
                                    << "" << false << false;
}

// The logged-in user's stored values reach the main window's permission values and lock
// images, and the feature openers read them by their rules.
void TestLogin::permissionLoading()
{
    // One field gets the row's stored value and the other eleven stay "1"; ANA is then loaded by
    // the re-read mode as if already logged in.
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, marker);
    QFETCH(bool, general);
    QFETCH(bool, sellers);
    PermissionValues values = allowEveryPermission();
    values[field] = stored;
    addUser(QStringLiteral("ANA"), kNivelOperador, QStringLiteral("1"), values);
    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("ANA");
    m_form->ModoLogin = kModoSoRelerDados;
    m_form->TForm1_ChecarUsoLogin();

    const QMap<QString, const QString*> loaded = {{"Bloq_CadBingo", &Bloq_CadBingo},
                                                  {"Bloq_GerarImp", &Bloq_GerarImp},
                                                  {"Bloq_Confer", &Bloq_Confer},
                                                  {"Bloq_Validar", &Bloq_Validar},
                                                  {"Bloq_CadRifa", &Bloq_CadRifa},
                                                  {"Bloq_Bilhete", &Bloq_Bilhete},
                                                  {"Bloq_baixaCart", &Bloq_baixaCart},
                                                  {"Bloq_CadVend", &Bloq_CadVend},
                                                  {"Bloq_Caixa", &Bloq_Caixa},
                                                  {"Bloq_TelaSort", &Bloq_TelaSort},
                                                  {"Bloq_GerarEvento", &Bloq_GerarEvento},
                                                  {"Bloq_ImportValid", &m_form->Bloq_ImportValid}};
    // Each loaded value must equal its stored text verbatim: in "sellers two blanks" Bloq_CadVend
    // holds two spaces, not a trimmed or defaulted value.
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        QCOMPARE(*it.value(), it.key() == field ? stored : QStringLiteral("1"));

    const QString value = *loaded.value(field);
    QCOMPARE(permissionAllows(value), general);
    QCOMPARE(sellersPermissionAllows(value), sellers);
    // checkPermission reports a refusal by throwing common::UserError with the fixed text, so
    // reaching QFAIL means the feature would have opened.
    if (!general) {
        try {
            checkPermission(value);
            QFAIL("the feature opened");
        } catch (const common::UserError& e) {
            QCOMPARE(e.text(),
                     QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!"));
        }
    }
    const QMap<QString, QLabel*> markers = {{"IMG_BLQ_CADASTRO", m_form->IMG_BLQ_CADASTRO},
                                            {"IMG_BLQ_GERAR_IMPRIMIR", m_form->IMG_BLQ_GERAR_IMPRIMIR},
                                            {"IMG_BLQ_CONF", m_form->IMG_BLQ_CONF},
                                            {"IMG_BLQ_VALIDAR", m_form->IMG_BLQ_VALIDAR},
                                            {"IMG_BLQ_RIFA", m_form->IMG_BLQ_RIFA},
                                            {"IMG_BLQ_INGRESSO", m_form->IMG_BLQ_INGRESSO},
                                            {"img_blq_vendedores", m_form->img_blq_vendedores},
                                            {"img_blq_baixa", m_form->img_blq_baixa},
                                            {"img_blq_sorteio", m_form->img_blq_sorteio}};
    // The lock image follows the general rule only: in "sellers two blanks" permissionAllows
    // accepts "  ", so img_blq_vendedores stays hidden and the count is 0; a refused row with an
    // image gives exactly 1.
    int visibleMarkers = 0;
    for (QLabel* image : markers)
        visibleMarkers += image->isVisible() ? 1 : 0;
    if (!marker.isEmpty())
        QCOMPARE(markers.value(marker)->isVisible(), !general);
    QCOMPARE(visibleMarkers, !marker.isEmpty() && !general ? 1 : 0);
}

void TestLogin::missingUserBlocksEverything()
{
    const qint64 id = addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1"));
    addUser(QStringLiteral("BETO"), kNivelAdministrador, QStringLiteral("2"));
    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("ANA");
    m_form->ModoLogin = kModoSoRelerDados;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(Bloq_CadBingo, QStringLiteral("1"));

    // ANA is deleted from the table while she is logged in, so the next re-read cannot find her.
    users().remove(id);
    // Run twice so the blocked state left by the first failure is shown to block again: each call
    // throws, zeroes all twelve values, clears name and level and shows the lock.
    for (int call = 0; call < 2; ++call) {
        m_form->ModoLogin = kModoSoRelerDados;
        try {
            m_form->TForm1_ChecarUsoLogin();
            QFAIL("the missing user was accepted");
        } catch (const common::UserError& e) {
            QCOMPARE(e.text(), kMsgAcessoBloqueado);
        }
        QCOMPARE(loadedValues(), QStringList(12, QStringLiteral("0")));
        QVERIFY(m_form->NomeUsuario.isEmpty());
        QVERIFY(m_form->NivelUsuario.isEmpty());
        QVERIFY(m_form->IMG_BLQ_CADASTRO->isVisible());
    }
    // Nor does the users window open until a user logs in again.
    openUsersWindow(*m_form);
    QCOMPARE(m_messages->texts(), QStringList({kMsgAcessoBloqueado}));
    whenModal<TForm_login>([](TForm_login* d) { login(d, QStringLiteral("BETO"), QStringLiteral("2")); });
    // A right-click login as BETO is the way back: his values load and the level becomes
    // Administrador.
    switchUser(*m_form, Qt::RightButton);
    QCOMPARE(Bloq_CadBingo, QStringLiteral("1"));
    QCOMPARE(m_form->NivelUsuario, kNivelAdministrador);
}

void TestLogin::unreadableUsersTable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("loginOn");
    QTest::addColumn<bool>("loggedIn");   // ANA logged in before (a re-read), or the start-up
    QTest::addColumn<bool>("endProgram"); // the answer to the offer to end the program
    // Three damages times three cases give nine rows; start-up rows answer yes to ending the
    // program and re-read rows answer no.
    for (const char* damage : {"missing", "garbage", "locked"}) {
        QTest::addRow("%s, login on, start-up", damage) << damage << true << false << true;
        QTest::addRow("%s, login on, re-read", damage) << damage << true << true << false;
        QTest::addRow("%s, login off", damage) << damage << false << false << false;
    }
}

// A users table that cannot be read leaves nothing open while the login is on: every
// feature and the users window refused, nobody logged in, and the organiser is told which
// file failed and may end the program. With the login off the table is not needed.
void TestLogin::unreadableUsersTable()
{
    QFETCH(QString, damage);
    QFETCH(bool, loginOn);
    QFETCH(bool, loggedIn);
    QFETCH(bool, endProgram);
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1"));
    if (loginOn)
        switchLoginOn();
    // In the re-read rows ANA is logged in while the table is still intact, so the damage meets a
    // user already accepted.
    if (loggedIn) {
        m_form->LoginAceito = 1;
        m_form->NomeUsuario = QStringLiteral("ANA");
        m_form->ModoLogin = kModoSoRelerDados;
        m_form->TForm1_ChecarUsoLogin();
        QCOMPARE(Bloq_CadBingo, QStringLiteral("1"));
    }
    const QString path = m_form->tab_login->filePath();
    UsersTableDamage damaged(damage, *m_form->tab_login);
    QVERIFY(damaged.ok());
    const QByteArray before = damaged.bytes();

    // The recorder answers the single question with the row's choice.
    m_messages->answers = {endProgram};
    m_form->ModoLogin = loggedIn ? kModoSoRelerDados : kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();

    const QString expected = loginOn ? QStringLiteral("0") : QStringLiteral("1");
    // With the login on everything is refused, "0", and with it off everything opens, "1", damage
    // or not.
    QCOMPARE(loadedValues(), QStringList(12, expected));
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QCOMPARE(m_form->LBL_NOMEUSUARIO->text(), QStringLiteral("Não Definido"));
    QVERIFY(m_form->NomeUsuario.isEmpty());
    QVERIFY(m_form->NivelUsuario.isEmpty());
    // Unchanged bytes prove the failed read wrote nothing; for "missing" both reads are empty, and
    // the file is not recreated.
    QCOMPARE(damaged.bytes(), before);
    QCOMPARE(damaged.exists(), damage != QLatin1String("missing"));
    if (!loginOn) {
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(m_form->LoginAceito, quint8(1));
        return;
    }

    QCOMPARE(m_form->LoginAceito, quint8(0));
    QVERIFY(m_form->IMG_BLQ_CADASTRO->isVisible());
    QCOMPARE(m_messages->messages.size(), 1);
    const auto& asked = m_messages->messages.first();
    QCOMPARE(asked.kind, Kind::Question);
    // The question names the file by its native path, says it is blocked and offers to end the
    // program; only a yes closes the main window.
    QVERIFY2(asked.text.startsWith(QStringLiteral("Não foi possível ler o arquivo de usuários ") +
                                   QDir::toNativeSeparators(path)),
             qPrintable(asked.text));
    QVERIFY(asked.text.contains(QStringLiteral("bloqueado")));
    QVERIFY(asked.text.endsWith(QStringLiteral("Deseja encerrar o programa?")));
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, endProgram ? 1 : 0);

    // Nor does the users window open.
    QVERIFY(!usersWindowOpens(*m_form));
    QCOMPARE(m_messages->messages.size(), 2);
    QCOMPARE(m_messages->messages.last().kind, Kind::Warning);
    QCOMPARE(m_messages->messages.last().text, usersFileUnreadable(path));
}

// With the login on and users stored, nobody logged in means nothing is open: the users
// window is refused as well, until a user logs in by the right click.
void TestLogin::nobodyAcceptedKeepsEverythingRefused()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1"));
    switchLoginOn();
    // LoginAceito 0 with users stored and the login on: the re-read mode refuses everything,
    // Bloq_ImportValid included.
    m_form->LoginAceito = 0;
    m_form->ModoLogin = kModoSoRelerDados;
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(Bloq_CadBingo, QStringLiteral("0"));
    QCOMPARE(m_form->Bloq_ImportValid, QStringLiteral("0"));
    QVERIFY(!usersWindowOpens(*m_form));
    // The users window's refusal gives exactly one message, kMsgNinguemLogado.
    QCOMPARE(m_messages->texts(), QStringList({kMsgNinguemLogado}));

    whenModal<TForm_login>([](TForm_login* d) { login(d, QStringLiteral("ANA"), QStringLiteral("1")); });
    switchUser(*m_form, Qt::RightButton);
    QCOMPARE(Bloq_CadBingo, QStringLiteral("1"));
    QCOMPARE(m_form->NivelUsuario, kNivelAdministrador);
}

void TestLogin::closingTheDialogIsCancelar_data()
{
    QTest::addColumn<QString>("modo");
    // A name here means a user already logged in with the Administrador level; an empty one means
    // accepted with no name.
    QTest::addColumn<QString>("logado"); // the user logged in before; empty right after switching on
    QTest::addColumn<bool>("escape");    // Esc, or the "Cancelar" button
    QTest::addColumn<bool>("ends");
    QTest::newRow("Esc after switching on") << "ReabrirLogin"
                                            << "" << true << true;
    QTest::newRow("Cancelar after switching on") << "ReabrirLogin"
                                                 << "" << false << true;
    QTest::newRow("Esc at start-up") << "ReabrirLogin"
                                     << "" << true << true;
    QTest::newRow("Esc on a user switch") << "TrocaLogin"
                                          << "ANA" << true << false;
    QTest::newRow("Cancelar on a user switch") << "TrocaLogin"
                                               << "ANA" << false << false;
}

// Closing the login dialog with Esc is "Cancelar": right after the login was switched on
// (the login off had accepted everybody, with no name) it ends the program instead of
// blaming a renamed user; on a user switch it keeps the user.
void TestLogin::closingTheDialogIsCancelar()
{
    QFETCH(QString, modo);
    QFETCH(QString, logado);
    QFETCH(bool, escape);
    QFETCH(bool, ends);
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1"));
    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = logado;
    // The level is set only alongside a name, matching what the login off leaves: accepted, no
    // name, no level.
    m_form->NivelUsuario = logado.isEmpty() ? QString() : kNivelAdministrador;
    whenModal<TForm_login>([escape](TForm_login* d) {
        if (escape)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    m_form->ModoLogin = modo;
    m_form->TForm1_ChecarUsoLogin();
    // No message at all is expected, not even a complaint about the user; on failure the recorded
    // texts are joined with "|" for the report.
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(m_form->LoginAceito, quint8(ends ? 0 : 1));
    QCOMPARE(m_form->NomeUsuario, logado);
    // Ending sets Bloq_CadBingo to "0" and closes once; keeping the user leaves it at "1" and the
    // window open.
    QCOMPARE(Bloq_CadBingo, ends ? QStringLiteral("0") : QStringLiteral("1"));
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, ends ? 1 : 0);
}

// A stored name is text, not markup: the user box of the main window and the message
// boxes show "<b>Zé</b>" as typed.
void TestLogin::markupInANameShowsLiterally()
{
    const QString marked = QStringLiteral("<b>Zé</b>");
    addUser(marked, kNivelAdministrador, QStringLiteral("1"));
    switchLoginOn();
    // A main window whose label was left to guess the format, as a label starts.
    m_form->LBL_NOMEUSUARIO->setTextFormat(Qt::AutoText);
    whenModal<TForm_login>([marked](TForm_login* d) { login(d, marked, QStringLiteral("1")); });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    QLabel* label = m_form->LBL_NOMEUSUARIO;
    QCOMPARE(label->text(), marked);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Shown literally, the tags take room on the screen.
    QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(marked));

    // A message box that names the stored text: the users window refused for a level
    // read from the table.
    m_messages.reset();
    // A level that is not Administrador makes openUsersWindow refuse and quote the level in its
    // message.
    m_form->NivelUsuario = marked;
    Qt::TextFormat shown = Qt::AutoText;
    QString text;
    whenModal<QMessageBox>([&shown, &text](QMessageBox* box) {
        shown = box->textFormat();
        text = box->text();
        box->accept();
    });
    openUsersWindow(*m_form);
    QCOMPARE(shown, Qt::PlainText);
    QVERIFY(text.endsWith(QStringLiteral("Seu Nivel atual: ") + marked));
}

void TestLogin::operatorCannotOpenUsersWindow()
{
    addUser(QStringLiteral("ANA"), kNivelOperador, QStringLiteral("1"));
    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("ANA");
    m_form->NivelUsuario = kNivelOperador;
    openUsersWindow(*m_form);
    // An Operador is refused with one Warning that quotes her current level.
    QCOMPARE(m_messages->messages.size(), 1);
    QCOMPARE(m_messages->messages.first().kind, Kind::Warning);
    QCOMPARE(
        m_messages->messages.first().text,
        QStringLiteral("Somente usuarios com Nivel de ADMNISTRADOR tem permissão de acessar o Cadastro de "
                       "Usuários.\n\nSeu Nivel atual: Operador"));
}

void TestLogin::usersWindowOpensWithEmptyPasswordBoxes()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    // Built straight on the form and shown with show(), not exec(), so the test reads its widgets
    // directly; it opens on the first stored user.
    TForm_CadLogin w(*m_form);
    w.show();
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("ANA"));
    QCOMPARE(w.ComboBox1->currentText(), kNivelAdministrador);
    QVERIFY(w.Mask_senha1->text().isEmpty());
    QVERIFY(w.Mask_senha2->text().isEmpty());
    // The repeat box stays hidden and "Salvar" disabled until something is edited.
    QVERIFY(!w.Mask_senha2->isVisible());
    QVERIFY(!w.btn_salvar->isEnabled());
    QVERIFY(w.Btn_excluir->isEnabled());
    QCOMPARE(w.Mask_senha1->echoMode(), QLineEdit::Password);
}

void TestLogin::emptyBoxesKeepPasswordInWindow()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    const qint64 beto = addUser(QStringLiteral("BETO"), kNivelOperador, QStringLiteral("senha-do-beto"));
    const QString hashBefore = users().byId(beto)->senhaHash;
    TForm_CadLogin w(*m_form);
    w.show();
    // last() moves to BETO, the second of the two stored users.
    w.last();
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("BETO"));
    // Clicking a permission box starts an edit: "Novo" turns into "Cancelar" and the navigator is
    // disabled until the edit ends.
    QTest::mouseClick(w.chk_Rifas, Qt::LeftButton);
    QCOMPARE(w.state(), TForm_CadLogin::State::Editing);
    QCOMPARE(w.btn_novo->text(), QStringLiteral("Cancelar"));
    QVERIFY(!w.DBNavigator1->isEnabled());
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("Dados do Usuário alterados com Sucesso!")}));
    // Both password boxes were left empty, so saving keeps BETO's stored hash and changes only the
    // permission, now "0".
    QCOMPARE(users().byId(beto)->senhaHash, hashBefore);
    QCOMPARE(users().byId(beto)->permissoes.value(QStringLiteral("Bloq_CadRifa")), QStringLiteral("0"));
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QCOMPARE(w.state(), TForm_CadLogin::State::Browsing);
    QCOMPARE(w.btn_novo->text(), QStringLiteral("Novo"));
}

void TestLogin::lastAdministratorCannotBeDemoted()
{
    const qint64 ana = addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    // setCurrentIndex never emits activated, which Qt emits only for user choices, so the test
    // emits it by hand to reach the window's level handler; index 1 is Operador.
    w.ComboBox1->setCurrentIndex(1);
    Q_EMIT w.ComboBox1->activated(1);
    QCOMPARE(w.state(), TForm_CadLogin::State::Editing);
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    QCOMPARE(errors(),
             QStringList({QStringLiteral(
                 "Não foi localizado nenhum usuário Cadastrado com Nível de Administrador. Favor mude o "
                 "Nivel desse usuário para Administrador. É obrigatório que ao menos 1 usuário tenha o "
                 "nìvel de Administrador!")}));
    // Saving is refused with an error because no administrator would remain; the stored level and
    // the Editing state stay as they were.
    QCOMPARE(users().byId(ana)->nivel, kNivelAdministrador);
    QCOMPARE(w.state(), TForm_CadLogin::State::Editing);
}

void TestLogin::lastAdministratorCannotBeDeleted()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    addUser(QStringLiteral("BETO"), kNivelOperador, QStringLiteral("1"));
    TForm_CadLogin w(*m_form);
    w.show();
    // The recorder answers yes to the confirmation question.
    m_messages->answers = {true};
    // The first record is ANA, the only administrator, so the deletion is refused and both users
    // remain.
    QTest::mouseClick(w.Btn_excluir, Qt::LeftButton);
    QCOMPARE(users().count(), 2);
    QCOMPARE(errors().size(), 1);
    QVERIFY(errors().first().contains(QStringLiteral("único usuário com Nível de Administrador")));

    // The operator goes, after the question.
    w.next();
    QTest::mouseClick(w.Btn_excluir, Qt::LeftButton);
    QCOMPARE(users().count(), 1);
    QVERIFY(m_messages->texts().contains(QStringLiteral("Deseja Excluir esse Usuário?")));
    QVERIFY(m_messages->texts().contains(QStringLiteral("Usuário Excluso com Sucesso!")));
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("ANA"));
}

void TestLogin::loggedInUserCannotBeDeleted()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    addUser(QStringLiteral("BETO"), kNivelAdministrador, QStringLiteral("1"));
    // Both users are administrators, so the refusal can only come from ANA being the logged-in
    // user.
    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("ANA");
    m_form->NivelUsuario = kNivelAdministrador;
    TForm_CadLogin w(*m_form);
    w.show();
    m_messages->answers = {true};
    QTest::mouseClick(w.Btn_excluir, Qt::LeftButton);
    QCOMPARE(users().count(), 2);
    QCOMPARE(errors().size(), 1);
    QVERIFY(errors().first().contains(QStringLiteral("está usando o programa agora")));
}

void TestLogin::apostropheNameFromWindowToLogin()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    {
        TForm_CadLogin w(*m_form);
        w.show();
        QTest::mouseClick(w.btn_novo, Qt::LeftButton);
        QCOMPARE(w.btn_novo->text(), QStringLiteral("Cancelar"));
        // Typed lowercase comes out uppercase in the name box, apostrophe and accent kept.
        QTest::keyClicks(w.DBEdit1, QStringLiteral("d'Ávila"));
        QCOMPARE(w.DBEdit1->text(), QStringLiteral("D'ÁVILA"));
        w.ComboBox1->setCurrentIndex(1);
        Q_EMIT w.ComboBox1->activated(1);
        // keyClicks, unlike setText, sends key events to the password box, as a user typing would.
        QTest::keyClicks(w.Mask_senha1, QStringLiteral("senha com mais de oito"));
        w.Mask_senha2->setText(QStringLiteral("senha com mais de oito"));
        QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
        QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("Usuário Criado com Sucesso!")}));
        QCOMPARE(w.DBEdit1->text(), QStringLiteral("D'ÁVILA"));
    }
    switchLoginOn();
    whenModal<TForm_login>([](TForm_login* d) {
        login(d, QStringLiteral("D'ÁVILA"), QStringLiteral("senha com mais de oito"));
    });
    m_form->ModoLogin = kModoReabrirLogin;
    m_form->TForm1_ChecarUsoLogin();
    // The apostrophe name survives the save, the dialog's list and the login, and reaches the user
    // label unchanged.
    QCOMPARE(m_form->NomeUsuario, QStringLiteral("D'ÁVILA"));
    QCOMPARE(m_form->NivelUsuario, kNivelOperador);
    QCOMPARE(m_form->LBL_NOMEUSUARIO->text(), QStringLiteral("D'ÁVILA"));
}

void TestLogin::untouchedBoxesOfNewUserRefuse()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    // A new record starts with every permission box unchecked.
    w.btn_novoClick();
    for (const auto& p : permissionFields())
        QCOMPARE(w.permissionBox(p.field)->checkState(), Qt::Unchecked);
    QTest::keyClicks(w.DBEdit1, QStringLiteral("CAIO"));
    // Index 1 is Operador; the untouched boxes are saved as they stand.
    w.ComboBox1->setCurrentIndex(1);
    w.Mask_senha1->setText(QStringLiteral("9"));
    w.Mask_senha2->setText(QStringLiteral("9"));
    w.btn_salvarClick();

    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("CAIO");
    m_form->ModoLogin = kModoSoRelerDados;
    // Logged in as CAIO by the re-read mode: the boxes left unchecked load as "0", and the
    // Cadastro and sellers lock images show.
    m_form->TForm1_ChecarUsoLogin();
    QCOMPARE(Bloq_CadBingo, QStringLiteral("0"));
    QCOMPARE(Bloq_CadVend, QStringLiteral("0"));
    QVERIFY(!permissionAllows(Bloq_CadBingo));
    QVERIFY(m_form->IMG_BLQ_CADASTRO->isVisible());
    QVERIFY(m_form->img_blq_vendedores->isVisible());
}

void TestLogin::newUserBoxesFollowTheLevel_data()
{
    // With an empty table the window opens on the first user's record, so no "Novo" click is
    // needed.
    QTest::addColumn<bool>("first");         // the users table is empty: the first user is typed
    // One Down selects Administrador and two select Operador, as the test body checks.
    QTest::addColumn<int>("downs");          // presses of Down in the level box
    QTest::addColumn<bool>("clearCadastro"); // "Cadastro" ticked and cleared before the level
    QTest::newRow("first administrator") << true << 1 << false;
    QTest::newRow("administrator, one box cleared") << false << 1 << true;
    QTest::newRow("administrator, then operator") << false << 2 << false;
}

// A new user's boxes show ticked when the level chosen is Administrador and cleared for an
// Operador; a box the user clicked keeps its state. The login of the saved user allows what
// the boxes showed: a first administrator who ticked nothing meets no locked tile.
void TestLogin::newUserBoxesFollowTheLevel()
{
    QFETCH(bool, first);
    QFETCH(int, downs);
    QFETCH(bool, clearCadastro);
    if (!first)
        addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    if (!first)
        QTest::mouseClick(w.btn_novo, Qt::LeftButton);
    QTest::keyClicks(w.DBEdit1, QStringLiteral("caio"));
    // Two clicks tick and then clear Cadastro before any level is chosen, so that box has been
    // touched when the level sets the others.
    if (clearCadastro) {
        QTest::mouseClick(w.chk_cadBingo, Qt::LeftButton);
        QTest::mouseClick(w.chk_cadBingo, Qt::LeftButton);
    }
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    const bool administrator = downs == 1;
    QCOMPARE(w.ComboBox1->currentText(), administrator ? kNivelAdministrador : kNivelOperador);
    for (const auto& p : permissionFields()) {
        // Ticked only for an administrator, and never for the cleared Cadastro: in "administrator,
        // one box cleared" every box but chk_cadBingo is checked.
        const bool ticked = administrator && !(clearCadastro && p.field == QLatin1String("Bloq_CadBingo"));
        QCOMPARE(w.permissionBox(p.field)->checkState(), ticked ? Qt::Checked : Qt::Unchecked);
    }
    QTest::keyClicks(w.Mask_senha1, QStringLiteral("9"));
    // The repeat box starts hidden and is shown by hand so keyClicks can type into it.
    w.Mask_senha2->show();
    QTest::keyClicks(w.Mask_senha2, QStringLiteral("9"));
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Usuário Criado com Sucesso!"));
    const auto saved = users().find(QStringLiteral("CAIO"));
    QVERIFY(saved);
    // A field is stored as "1" exactly where its box was checked.
    for (const auto& p : permissionFields())
        QCOMPARE(saved->permissoes.value(p.field) == QLatin1String("1"),
                 w.permissionBox(p.field)->checkState() == Qt::Checked);

    switchLoginOn();
    m_form->LoginAceito = 1;
    m_form->NomeUsuario = QStringLiteral("CAIO");
    m_form->ModoLogin = kModoSoRelerDados;
    m_form->TForm1_ChecarUsoLogin();
    // The cleared Cadastro alone shows its lock for an administrator; an Operador shows every
    // lock; a first administrator who ticked nothing shows none.
    QCOMPARE(m_form->IMG_BLQ_CADASTRO->isVisible(), !administrator || clearCadastro);
    QCOMPARE(m_form->IMG_BLQ_GERAR_IMPRIMIR->isVisible(), !administrator);
    QCOMPARE(m_form->img_blq_sorteio->isVisible(), !administrator);
}

void TestLogin::greyBoxClearsTheValue()
{
    const qint64 ana = addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    QCheckBox* caixa = w.chk_caixa;
    QCOMPARE(caixa->checkState(), Qt::Checked);
    // Checked -> unchecked -> grey.
    QTest::mouseClick(caixa, Qt::LeftButton);
    QTest::mouseClick(caixa, Qt::LeftButton);
    QCOMPARE(caixa->checkState(), Qt::PartiallyChecked);
    w.btn_salvarClick();
    // Grey saves an empty value, which the general rule treats as allowed, as the "event record
    // blank" row shows.
    QCOMPARE(users().byId(ana)->permissoes.value(QStringLiteral("Bloq_Caixa")), QString());
    // A two-state box never reaches grey.
    QTest::mouseClick(w.chk_cadBingo, Qt::LeftButton);
    QTest::mouseClick(w.chk_cadBingo, Qt::LeftButton);
    QCOMPARE(w.chk_cadBingo->checkState(), Qt::Checked);
}

void TestLogin::salvarComparesTheBoxes()
{
    const qint64 ana = addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    const QString before = users().byId(ana)->senhaHash;
    TForm_CadLogin w(*m_form);
    w.show();
    // Typing into the first password box alone starts the edit.
    QTest::keyClicks(w.Mask_senha1, QStringLiteral("nova"));
    QCOMPARE(w.state(), TForm_CadLogin::State::Editing);
    // Straight to "Salvar" without ever filling the repeat box.
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    // An empty repeat box counts as a different password: an error, the stored hash unchanged, and
    // the repeat box shown.
    QCOMPARE(errors(), QStringList({QStringLiteral("Senhas diferntes!")}));
    QCOMPARE(users().byId(ana)->senhaHash, before);
    QVERIFY(w.Mask_senha2->isVisible());
    QCOMPARE(w.state(), TForm_CadLogin::State::Editing);

    QTest::keyClicks(w.Mask_senha2, QStringLiteral("nova"));
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    // Once both boxes match, the new hash verifies against "nova", the first box empties and the
    // repeat box hides again.
    QVERIFY(PasswordHash::verify(users().byId(ana)->senhaHash, QStringLiteral("nova")));
    QVERIFY(w.Mask_senha1->text().isEmpty());
    QVERIFY(!w.Mask_senha2->isVisible());
}

void TestLogin::switchOnRefusals()
{
    TForm_CadLogin w(*m_form);
    w.show();
    // With no users, "Ativar" is refused with an error.
    QTest::mouseClick(w.BTN_ATIVARLOGIN, Qt::LeftButton);
    QCOMPARE(errors(),
             QStringList({QStringLiteral("Não existe usuários cadastrado para ativar o controle!")}));

    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    // first() moves to ANA, the user added after the window opened, and typing "X" puts the window
    // in an edit.
    w.first();
    QTest::keyClicks(w.DBEdit1, QStringLiteral("X"));
    QTest::mouseClick(w.BTN_ATIVARLOGIN, Qt::LeftButton);
    QCOMPARE(errors().last(),
             QStringLiteral("Favor Salve os Dados em Edição para depois Ativar o Controle!"));
    // An edit under way also refuses "Ativar", and the login stays off.
    QVERIFY(!LoginSwitch(m_folder->path()).isOn());
}

void TestLogin::switchOnAndOff()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    m_form->ModoLogin = kModoSoRelerDados;
    {
        TForm_CadLogin w(*m_form);
        w.show();
        QCOMPARE(w.BTN_ATIVARLOGIN->text(), QStringLiteral("Ativar"));
        // Switching on creates the marker file and puts the form in the mode that asks for a login
        // again.
        QTest::mouseClick(w.BTN_ATIVARLOGIN, Qt::LeftButton);
        QCOMPARE(w.BTN_ATIVARLOGIN->text(), QStringLiteral("Desativar"));
        QCOMPARE(m_messages->messages.last().text,
                 QStringLiteral("A partir de agora, o sistema irá exigir Login/Senha para entrar"));
        QCOMPARE(m_messages->messages.last().caption, QStringLiteral("Valtemonia"));
        QVERIFY(LoginSwitch(m_folder->path()).isOn());
        QVERIFY(QFileInfo::exists(m_folder->file(QStringLiteral("ctrllg.dls"))));
        QCOMPARE(m_form->ModoLogin, kModoReabrirLogin);

        // Switching off deletes the marker file, records "Não" and runs the gate at once.
        QTest::mouseClick(w.BTN_ATIVARLOGIN, Qt::LeftButton);
        QCOMPARE(w.BTN_ATIVARLOGIN->text(), QStringLiteral("Ativar"));
        QVERIFY(!LoginSwitch(m_folder->path()).isOn());
        QCOMPARE(LoginSwitch(m_folder->path()).atNv(), QStringLiteral("Não"));
        QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("ctrllg.dls"))));
        QCOMPARE(
            m_messages->messages.last().text,
            QStringLiteral("Controle de acesso via Login/Senha está desativado, mesmo tendo usuários ou não "
                           "cadastrado, não haverá o controle!"));
        // Switching off ran the gate, which opens everything.
        QCOMPARE(Bloq_CadBingo, QStringLiteral("1"));
    }

    // Switched on from the users window opened by the login image: closing it asks for a
    // login at once, and "Cancelar" there ends the program.
    whenModal<TForm_CadLogin>([](TForm_CadLogin* w) {
        QTest::mouseClick(w->BTN_ATIVARLOGIN, Qt::LeftButton);
        // Queued before reject so the timer is already polling when the login dialog's exec()
        // starts.
        whenModal<TForm_login>([](TForm_login* d) { QTest::mouseClick(d->BitBtn2, Qt::LeftButton); });
        w->reject();
    });
    // Posing as logged in, so openUsersWindow lets the window open.
    m_form->LoginAceito = 1;
    openUsersWindow(*m_form);
    // "Cancelar" on that login leaves nobody accepted and, after events are processed, one close
    // of the main window.
    QCOMPARE(m_form->LoginAceito, quint8(0));
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QCoreApplication::processEvents();
    QCOMPARE(m_form->closes, 1);
}

void TestLogin::markerFileShowsDesativar()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    // A marker file made by hand makes the window show "Desativar" and LoginSwitch report "Sim".
    QFile marker(m_folder->file(QStringLiteral("ctrllg.dls")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    TForm_CadLogin w(*m_form);
    w.show();
    QCOMPARE(w.BTN_ATIVARLOGIN->text(), QStringLiteral("Desativar"));
    QCOMPARE(LoginSwitch(m_folder->path()).atNv(), QStringLiteral("Sim"));
}

void TestLogin::closingRules()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    QTest::keyClicks(w.DBEdit1, QStringLiteral("X"));
    // An edit under way makes reject refuse with an error, and the window stays open.
    w.reject();
    QVERIFY(w.isVisible());
    QCOMPARE(errors(), QStringList({QStringLiteral(
                           "Favor Salve ou Cancele dados em Edição antes de Fechar esse cadastro!")}));
    // btn_novo reads "Cancelar" during an edit; pressing it drops the typed "X" and shows ANA
    // again.
    QTest::mouseClick(w.btn_novo, Qt::LeftButton); // "Cancelar"
    QCOMPARE(w.DBEdit1->text(), QStringLiteral("ANA"));
    // With no edit, reject closes the window with a Warning about the switch being off.
    w.reject();
    QVERIFY(!w.isVisible());
    QCOMPARE(m_messages->messages.last().kind, Kind::Warning);
    QVERIFY(m_messages->messages.last().text.endsWith(QStringLiteral("chamado  ATIVAR")));
}

void TestLogin::closingWithUnreadableTable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing") << "missing";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("locked") << "locked";
}

// A users window with an edit under way closes even when the users table can no longer be
// read: the edit is dropped without reading the table, and nothing is written.
void TestLogin::closingWithUnreadableTable()
{
    QFETCH(QString, damage);
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    // The edit starts while the table is intact; only then is the table damaged.
    QTest::keyClicks(w.DBEdit1, QStringLiteral("X"));
    QCOMPARE(w.state(), TForm_CadLogin::State::Editing);
    const QString path = m_form->tab_login->filePath();
    UsersTableDamage damaged(damage, *m_form->tab_login);
    QVERIFY(damaged.ok());
    const QByteArray before = damaged.bytes();

    // Closing drops the edit without reading the table: the window closes, returns to Browsing and
    // gives the single message from usersFileUnreadableOnClose.
    w.reject();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.state(), TForm_CadLogin::State::Browsing);
    QCOMPARE(m_messages->texts(), QStringList({usersFileUnreadableOnClose(path)}));
    // The table's bytes are untouched and a missing file is not recreated.
    QCOMPARE(damaged.bytes(), before);
    QCOMPARE(damaged.exists(), damage != QLatin1String("missing"));
}

void TestLogin::blankNameRefusedInWindow()
{
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    QTest::mouseClick(w.btn_novo, Qt::LeftButton);
    // " ANA " is taken without its spaces and refused as ANA's duplicate.
    QTest::keyClicks(w.DBEdit1, QStringLiteral(" ANA "));
    w.ComboBox1->setCurrentIndex(0);
    w.Mask_senha1->setText(QStringLiteral("1"));
    w.Mask_senha2->setText(QStringLiteral("1"));
    // Focus is moved away before saving so the test sees the refusal put it back on the name box.
    w.Mask_senha1->setFocus();
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    QCOMPARE(errors(),
             QStringList({QStringLiteral("Já existe um usuário cadastrado com esse nome, favor alterar!")}));
    QCOMPARE(w.focusWidget(), w.DBEdit1);

    // A name of spaces only is refused as empty; nothing is stored and the window stays Inserting.
    w.DBEdit1->setText(QStringLiteral("   "));
    w.Mask_senha1->setFocus();
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    QCOMPARE(errors().last(), QStringLiteral("Por favor, Digite o Nome do Usuário!"));
    QCOMPARE(w.focusWidget(), w.DBEdit1);
    QCOMPARE(users().count(), 1);
    QCOMPARE(w.state(), TForm_CadLogin::State::Inserting);
}

void TestLogin::pastedNameIsTakenAsStored_data()
{
    // Exactly 40 characters, the longest name the window keeps.
    const QString forty = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    // 47 characters pasted show as the first 40, which equal the stored name, so the save is
    // refused as a duplicate.
    QTest::newRow("longer than the name keeps")
        << forty + QStringLiteral(" JUNIOR") << forty
        << "Já existe um usuário cadastrado com esse nome, favor alterar!";
    // The newline becomes a space, giving "CAIO PRADO", a new name that is created.
    QTest::newRow("over two lines") << "CAIO\nPRADO"
                                    << "CAIO PRADO"
                                    << "Usuário Criado com Sucesso!";
}

// A pasted name is taken as the table keeps it and the window shows it: one line of at most
// forty characters. So a longer name that begins like a user's own is refused as that
// user's name, instead of being stored cut as a second user of the same name.
void TestLogin::pastedNameIsTakenAsStored()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    addUser(QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA"), kNivelAdministrador,
            QStringLiteral("1234"));
    TForm_CadLogin w(*m_form);
    w.show();
    QTest::mouseClick(w.btn_novo, Qt::LeftButton);
    // The clipboard text goes in by Ctrl+V, as a paste by the user.
    QGuiApplication::clipboard()->setText(pasted);
    w.DBEdit1->setFocus();
    QTest::keyClick(w.DBEdit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.DBEdit1->text(), shown);
    w.ComboBox1->setCurrentIndex(1);
    Q_EMIT w.ComboBox1->activated(1);
    w.Mask_senha1->setText(QStringLiteral("9"));
    w.Mask_senha2->setText(QStringLiteral("9"));
    w.Mask_senha1->setFocus();
    QTest::mouseClick(w.btn_salvar, Qt::LeftButton);
    QCOMPARE(m_messages->texts().last(), message);
    QStringList names;
    for (const auto& user : users().all())
        names << user.nome;
    // One user of the shown name: in the first row the original only, in the second the new one.
    QCOMPARE(names.count(shown), 1);
}

void TestLogin::switchInReadOnlyFolder_data()
{
    QTest::addColumn<bool>("startsOn");
    QTest::newRow("switching off") << true;
    QTest::newRow("switching on") << false;
}

// In a program folder that cannot be written the switch says what failed and keeps the
// state that is true: the marker file decides, and the caption follows it.
void TestLogin::switchInReadOnlyFolder()
{
    QFETCH(bool, startsOn);
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    if (startsOn)
        switchLoginOn();
    m_form->ModoLogin = kModoSoRelerDados;
    TForm_CadLogin w(*m_form);
    w.show();
    const QString caption = startsOn ? QStringLiteral("Desativar") : QStringLiteral("Ativar");
    QCOMPARE(w.BTN_ATIVARLOGIN->text(), caption);
    // Some systems cannot make the folder unwritable; the test is then skipped with the reason.
    testsupport::ReadOnlyFolder readOnly(m_folder->path());
    if (!readOnly.ok())
        QSKIP(qPrintable(readOnly.whyNot()));

    // The click fails in either direction, so the caption, the marker file and the mode stay as
    // they were.
    QTest::mouseClick(w.BTN_ATIVARLOGIN, Qt::LeftButton);
    QCOMPARE(w.BTN_ATIVARLOGIN->text(), caption);
    QCOMPARE(LoginSwitch(m_folder->path()).isOn(), startsOn);
    QCOMPARE(QFileInfo::exists(m_folder->file(QStringLiteral("ctrllg.dls"))), startsOn);
    // atNv reads "Sim" when the login was on and is empty when it was never switched.
    QCOMPARE(LoginSwitch(m_folder->path()).atNv(), startsOn ? QStringLiteral("Sim") : QString());
    QCOMPARE(m_form->ModoLogin, kModoSoRelerDados);
    QCOMPARE(errors().size(), 1);
    // The single error names the marker file and the folder's native path and ends by saying which
    // state remains.
    QVERIFY(errors().first().contains(QStringLiteral("ctrllg.dls")));
    QVERIFY(errors().first().contains(QDir::toNativeSeparators(m_folder->path())));
    QVERIFY(errors().first().endsWith(startsOn ? QStringLiteral("continua ativado.")
                                               : QStringLiteral("não foi ativado.")));
}

void TestLogin::switchOnTellsTheDrivesReason_data()
{
    using Step = testsupport::RefusingDriveCalls::Step;
    // A non-negative value is cast back to RefusingDriveCalls::Step.
    QTest::addColumn<int>("step"); // a Step the drive refuses, or -1: the program folder is read-only
    QTest::addColumn<QString>("told");
    QTest::newRow("the marker's sync refused")
        << int(Step::TemporarySync)
        << QStringLiteral(
               "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");
    // The superuser's folder is a read-only mount; another user's, one without the permission.
    QTest::newRow("a read-only program folder")
        << -1
        << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                             : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
    // An empty reason marks the case where the marker is written but its folder sync is refused,
    // which still switches the login on.
    QTest::newRow("the program folder's sync refused") << int(Step::FolderSync) << QString();
}

// "Ativar" where the program folder's drive refuses the marker file: the box says why in the
// program's words, naming the file, and the login stays off; a marker in place whose reaching
// the disk the drive did not confirm turns the login on, and the box that says so tells that too.
void TestLogin::switchOnTellsTheDrivesReason()
{
    QFETCH(int, step);
    QFETCH(QString, told);
    addUser(QStringLiteral("ANA"), kNivelAdministrador, QStringLiteral("1234"));
    m_form->ModoLogin = kModoSoRelerDados;
    TForm_CadLogin w(*m_form);
    w.show();
    // Cleared so only the message from the click is counted.
    m_messages->messages.clear();
    {
        std::optional<testsupport::RefusingDriveCalls> refusing;
        std::optional<testsupport::ReadOnlyFolder> readOnly;
        if (step < 0) {
            readOnly.emplace(m_folder->path());
            QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
        } else {
            // EIO is the errno the refused drive call reports.
            refusing.emplace(testsupport::RefusingDriveCalls::Step(step), EIO, m_folder->path());
        }
        QTest::mouseClick(w.BTN_ATIVARLOGIN, Qt::LeftButton);
    }
    QCOMPARE(m_messages->messages.size(), 1);
    const QString said = m_messages->messages.first().text;
    const QString marker = m_folder->file(QStringLiteral("ctrllg.dls"));
    if (told.isEmpty()) {
        // Success text, a blank line, then the platform's note that the marker's reaching the disk
        // was not confirmed; the login is on and the caption reads "Desativar".
        QCOMPARE(said, QStringLiteral("A partir de agora, o sistema irá exigir Login/Senha para entrar\n\n") +
                           platform::unconfirmedText(marker));
        QVERIFY(LoginSwitch(m_folder->path()).isOn());
        QCOMPARE(w.BTN_ATIVARLOGIN->text(), QStringLiteral("Desativar"));
        return;
    }
    // A failure starts with the native marker path, carries the row's reason and ends by saying
    // the login was not activated, which the switch and caption confirm.
    QVERIFY2(
        said.startsWith(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(marker))),
        qPrintable(said));
    QVERIFY2(said.contains(told), qPrintable(said));
    QVERIFY2(said.endsWith(QStringLiteral("O controle de acesso via Login/Senha não foi ativado.")),
             qPrintable(said));
    QVERIFY(!LoginSwitch(m_folder->path()).isOn());
    QCOMPARE(w.BTN_ATIVARLOGIN->text(), QStringLiteral("Ativar"));
}

namespace {

// How many pixels of `box` in `picture` stand out from the box's commonest colour (its
// background) as ink does.
int inkIn(const QImage& picture, const QRect& box)
{
    // Counts each colour in the box; top to bottom and left to right are inclusive in QRect.
    QHash<QRgb, int> colours;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++colours[picture.pixel(x, y)];
    }
    // A box with no pixels has no colours and no ink.
    if (colours.isEmpty())
        return 0;
    // max_element on a QHash compares the counts, so key() is the commonest colour: the
    // background.
    const QRgb background = std::max_element(colours.cbegin(), colours.cend()).key();
    int ink = 0;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        // Ink is any colour whose grey level differs by more than 32 from the background's: in 100
        // pixels with 80 white, 15 black and 5 of grey 230, white is the background and only the
        // 15 black count, since 255 minus 230 is 25.
        if (qAbs(qGray(it.key()) - qGray(background)) > 32)
            ink += it.value();
    }
    return ink;
}

// What the user sees of the caption `text` on the window `w`, drawn as `picture`: empty when
// a label, button, check box or frame of the window shows it whole (its caption fits its
// box, the box lies on the window) and the picture holds ink there; else what is wrong.
QString captionSeen(QWidget& w, const QImage& picture, const QString& text)
{
    // The first visible child whose label text, button text or group box title equals `text`
    // exactly decides the answer; later matches are not looked at.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(child);
        const auto* button = qobject_cast<QAbstractButton*>(child);
        const auto* frame = qobject_cast<QGroupBox*>(child);
        const QString shown = label    ? label->text()
                              : button ? button->text()
                              : frame  ? frame->title()
                                       : QString();
        if (shown != text || !child->isVisibleTo(&w))
            continue;
        // The child's box in the window's coordinates, matching the picture grabbed of the whole
        // window.
        const QRect box(child->mapTo(&w, QPoint(0, 0)), child->size());
        if (!w.rect().contains(box))
            return text + QStringLiteral(": off the window");
        // A word-wrapped label fits when its height for its width is within its height; a group
        // box when its title is narrower than the box; any other child when its size hint is no
        // wider.
        const bool fits = label && label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                          : frame ? frame->fontMetrics().horizontalAdvance(text) < frame->width()
                                  : child->sizeHint().width() <= child->width();
        if (!fits)
            return text + QStringLiteral(": cut short in its box");
        // At least 20 ink pixels where the caption stands means it was drawn.
        return inkIn(picture, box) >= 20 ? QString() : text + QStringLiteral(": no ink where it stands");
    }
    return text + QStringLiteral(": not on the window");
}

// A picture of a whole window, not blank: many colours, none covering most of it.
QString notBlank(const QImage& picture)
{
    // Counts every colour in the whole picture.
    QHash<QRgb, int> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++colours[picture.pixel(x, y)];
    }
    const int most = colours.isEmpty() ? 0 : *std::max_element(colours.cbegin(), colours.cend());
    // Blank means fewer than 16 colours or one colour on more than 80%: a 325×212 window has 68900
    // pixels, so a colour on more than 55120 of them fails.
    if (colours.size() < 16 || most > picture.width() * picture.height() * 8 / 10)
        return QStringLiteral("%1 colours, the commonest on %2 of %3 pixels")
            .arg(colours.size())
            .arg(most)
            .arg(picture.width() * picture.height());
    return {};
}

} // namespace

// The login and the user windows as the user sees them: each at the size it is made for,
// drawn, with every caption whole on it (with VALT_GRAB_DIR set, kept there as pictures).
void TestLogin::grabWindows()
{
    // Two users, so index 1 in the dialog's list picks the second, D'ÁVILA.
    addUser(QStringLiteral("ANA MARIA"), kNivelAdministrador, QStringLiteral("1234"));
    addUser(QStringLiteral("D'ÁVILA"), kNivelOperador, QStringLiteral("1234"));
    TForm_login d(*m_form);
    d.show();
    // Waits until the window is exposed, so the grab shows it painted.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.cmb_login->setCurrentIndex(1);
    d.mask_senha->setText(QStringLiteral("1234"));
    const QImage login = d.grab().toImage();
    // keepPicture must report success; per the comment above, it keeps the picture only when
    // VALT_GRAB_DIR is set.
    QVERIFY(testsupport::keepPicture(login, QStringLiteral("login")));
    // The dialog is made at a fixed 325×212, and its picture must match that in device-independent
    // pixels.
    QCOMPARE(d.size(), QSize(325, 212));
    QCOMPARE(login.deviceIndependentSize().toSize(), QSize(325, 212));
    QCOMPARE(notBlank(login), QString());
    // The black title band.
    QVERIFY(qGray(login.pixel(4, d.LBL_TITULO->height() / 2)) < 40);
    for (const QString& caption :
         {QStringLiteral("Controle de Acesso"), QStringLiteral("Login"), QStringLiteral("( usuário )"),
          QStringLiteral("Senha"), QStringLiteral("Cancelar"), QStringLiteral("Acessar")})
        QCOMPARE(captionSeen(d, login, caption), QString());
    // The name picked and the password hidden, each drawn in its box.
    QCOMPARE(d.cmb_login->currentText(), QStringLiteral("D'ÁVILA"));
    // Four characters typed show as four masking characters.
    QCOMPARE(d.mask_senha->displayText(), QStringLiteral("****"));
    for (QWidget* box : std::initializer_list<QWidget*>{d.cmb_login, d.mask_senha})
        QVERIFY2(inkIn(login, QRect(box->mapTo(&d, QPoint(0, 0)), box->size()).adjusted(4, 4, -4, -4)) >= 20,
                 qPrintable(box->objectName()));

    TForm_CadLogin w(*m_form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.last();
    w.Mask_senha1->setText(QStringLiteral("abc"));
    // The repeat password box is shown so it is drawn and checked with the rest.
    w.Mask_senha2->show();
    const QImage users = w.grab().toImage();
    QVERIFY(testsupport::keepPicture(users, QStringLiteral("cadlogin")));
    // The users window is made at a fixed 685×521.
    QCOMPARE(w.size(), QSize(685, 521));
    QCOMPARE(users.deviceIndependentSize().toSize(), QSize(685, 521));
    QCOMPARE(w.windowTitle(), QStringLiteral("VALTREMONIA [ LOGIN/SENHA ]"));
    QCOMPARE(notBlank(users), QString());
    QStringList captions{
        QStringLiteral("CADASTRO DE USUÁRIOS"),
        QStringLiteral("Novo"),
        QStringLiteral("Salvar"),
        QStringLiteral("Excluir"),
        QStringLiteral("NOME DO USUÁRIO"),
        QStringLiteral("NÍVEL:"),
        QStringLiteral("SENHA"),
        QStringLiteral("Controle de Permissões"),
        QStringLiteral("Ativar/Desativar o Controle de Acesso ao Sistema via Login/Senha ==>"),
        QStringLiteral("Ativar")};
    // The twelve permission boxes.
    const QList<QCheckBox*> permissions = w.GroupBox1->findChildren<QCheckBox*>();
    QCOMPARE(permissions.size(), 12);
    for (QCheckBox* permission : permissions)
        captions << permission->text();
    for (const QString& caption : captions)
        QCOMPARE(captionSeen(w, users, caption), QString());
}

// Builds the application object and runs every private slot of TestLogin; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
