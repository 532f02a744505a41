/*
 * Tests the users table and the login rules against a CadastroLogin table in a program folder made
 * fresh for each test. init gives every test its own folder, database, table and UsersTable, built
 * with the settings' scrambler key that is also kept in m_key; cleanup destroys them in reverse
 * order. Users enter through the fixture's insertUser with an already hashed password, and
 * storedBytes reads a column straight from the row to check what is really stored. Rules needing
 * no table, such as the gate's action, login attempts and users-window access, are called directly
 * with values from data tables.
 */
#include "common/scrambler.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "platform/inifile.h"
#include "platform/settings.h"
#include "shell/login/loginrules.h"
#include "shell/login/loginswitch.h"
#include "shell/login/passwordhash.h"
#include "shell/login/users.h"
#include "testsupport.h"
#include "userfixture.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace shell;

// The rules of users, passwords, the login switch and the login gate's decisions, on a
// program folder written by the installation tool and without any window.
class TestUsers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void installedTableIsEmptyWithEveryPermission();
    void passwords_data();
    void passwords();
    void storedPasswordIsAHash();
    void damagedStoredPasswordMatchesNothing();
    void saveRefusals_data();
    void saveRefusals();
    void anotherAdministratorAllowsDemotion();
    void emptyBoxesKeepThePassword();
    void untouchedPermissionsAreSavedRefused();
    void apostrophesInNames();
    void deleteRules_data();
    void deleteRules();
    void loginSwitch_data();
    void loginSwitch();
    void switchingOnAndOff();
    void gateActions_data();
    void gateActions();
    void loginAttempts();
    void usersWindowAccess_data();
    void usersWindowAccess();

private:
    qint64 addUser(const QString& nome, const QString& nivel, const QString& senha,
                   const PermissionValues& permissoes = {});
    QByteArray storedBytes(const QString& column, const QString& nome);

    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<data::Database> m_db;
    std::unique_ptr<data::Table> m_table;
    std::unique_ptr<UsersTable> m_users;
    // The scrambler key from settings, shared by the users table and the tests that scramble
    // expected values to compare with raw row bytes.
    quint8 m_key = 0;
};

// Each test gets a new program folder; the database is pointed at it before the table is opened,
// and the users table is built with the settings' scrambler key.
void TestUsers::init()
{
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    m_db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
    m_db->setFolder(m_folder->path());
    m_table = std::make_unique<data::Table>(m_db.get(), QStringLiteral("CadastroLogin.DB"));
    m_key = platform::Settings::scramblerKey();
    m_users = std::make_unique<UsersTable>(*m_table, m_key);
}

// Destroys in the reverse order of init: each object goes before the one it was built on, and the
// folder goes last.
void TestUsers::cleanup()
{
    m_users.reset();
    m_table.reset();
    m_db.reset();
    m_folder.reset();
}

// Stores the user through the fixture, which hashes each distinct password once per run and reuses
// the result; the returned row id is what UserEdit::id, byId and remove take.
qint64 TestUsers::addUser(const QString& nome, const QString& nivel, const QString& senha,
                          const PermissionValues& permissoes)
{
    return testsupport::insertUser(*m_users, nome, nivel, senha, permissoes);
}

QByteArray TestUsers::storedBytes(const QString& column, const QString& nome)
{
    // The column name goes into the SQL text in quotes because a placeholder cannot name a column,
    // while the user's name is a bound value, so apostrophes in it need no escaping.
    QSqlQuery q =
        m_table->exec(QStringLiteral("SELECT \"%1\" FROM CadastroLogin WHERE NomeUsu=?").arg(column), {nome});
    // A missing row gives the marker text <no row>, which fails any comparison with a real stored
    // value.
    return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
}

// A fresh table has no users but already has a column for each permission field; the list must
// hold exactly 12 fields, so changing it fails here until the count is updated.
void TestUsers::installedTableIsEmptyWithEveryPermission()
{
    QCOMPARE(m_users->count(), 0);
    const QSqlRecord columns = m_table->connection().record(QStringLiteral("CadastroLogin"));
    for (const auto& p : permissionFields())
        QVERIFY2(columns.indexOf(p.field) >= 0, qPrintable(p.field));
    QCOMPARE(permissionFields().size(), 12);
}

// The rows show the whole password is compared: letter case, blanks and characters past the eighth
// all count, accented letters verify, and an empty typed password does not match.
void TestUsers::passwords_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "1234"
                           << "1234" << true;
    QTest::newRow("wrong") << "1234"
                           << "1235" << false;
    QTest::newRow("letter case counts") << "Bingo"
                                        << "bingo" << false;
    QTest::newRow("long password, whole") << "quermesse-de-sao-joao"
                                          << "quermesse-de-sao-joao" << true;
    QTest::newRow("long password, first 8 only") << "quermesse-de-sao-joao"
                                                 << "quermess" << false;
    QTest::newRow("spaces are part of it") << " 12 "
                                           << "12" << false;
    QTest::newRow("accented letters") << "coração9"
                                      << "coração9" << true;
    QTest::newRow("empty typed") << "1234"
                                 << "" << false;
}

void TestUsers::passwords()
{
    QFETCH(QString, saved);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const QString stored = PasswordHash::hash(saved);
    // verify takes the stored hash first and the typed text second.
    QCOMPARE(PasswordHash::verify(stored, typed), accepted);
}

// The Senha column must hold an encoded argon2 hash, neither the plain password nor its scrambled
// form.
void TestUsers::storedPasswordIsAHash()
{
    addUser(QStringLiteral("ANA"), kNivelOperador, QStringLiteral("segredo"));
    const QByteArray stored = storedBytes(QStringLiteral("Senha"), QStringLiteral("ANA"));
    QVERIFY(stored.startsWith("$argon2"));
    QVERIFY(!stored.contains("segredo"));
    QVERIFY(!stored.contains(common::scrambleText(QStringLiteral("segredo"), m_key)));
    // The same password never gives the same stored value twice.
    QVERIFY(PasswordHash::hash(QStringLiteral("segredo")) != QString::fromLatin1(stored));
}

// verify must answer false, without throwing, when the stored value is not a hash: empty, the
// plain password, or the scrambled password, even when the typed text equals what was stored.
void TestUsers::damagedStoredPasswordMatchesNothing()
{
    QVERIFY(!PasswordHash::verify(QString(), QString()));
    QVERIFY(!PasswordHash::verify(QStringLiteral("1234"), QStringLiteral("1234")));
    QVERIFY(!PasswordHash::verify(QString::fromLatin1(common::scrambleText(QStringLiteral("1234"), m_key)),
                                  QStringLiteral("1234")));
}

// Each row is one save against the users ADMIN and OPER added by saveRefusals: edited is empty for
// a new user or names the user edited, and the row gives the expected refusal text and the field
// to focus. As the rows show, a name of blanks counts as empty and blanks around a name still
// clash with an existing user.
void TestUsers::saveRefusals_data()
{
    QTest::addColumn<QString>("edited"); // empty: a new user
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("repeticao");
    QTest::addColumn<bool>("primeiro");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("focus");
    const int none = int(UserRefused::Focus::None);
    const int senha = int(UserRefused::Focus::Senha);
    const int repeat = int(UserRefused::Focus::Repeticao);
    const int name = int(UserRefused::Focus::Nome);
    const QString semNome = QStringLiteral("Por favor, Digite o Nome do Usuário!");
    const QString repetido = QStringLiteral("Já existe um usuário cadastrado com esse nome, favor alterar!");
    QTest::newRow("new user without a name") << ""
                                             << ""
                                             << "Administrador"
                                             << "1"
                                             << "1" << false << semNome << name;
    QTest::newRow("name of blanks") << ""
                                    << "   "
                                    << "Administrador"
                                    << "1"
                                    << "1" << false << semNome << name;
    QTest::newRow("name erased from an edited user") << "OPER"
                                                     << ""
                                                     << "Operador"
                                                     << ""
                                                     << "" << false << semNome << name;
    QTest::newRow("blank before another's name") << ""
                                                 << " OPER"
                                                 << "Operador"
                                                 << "1"
                                                 << "1" << false << repetido << name;
    QTest::newRow("blanks after another's name") << ""
                                                 << "OPER  "
                                                 << "Operador"
                                                 << "1"
                                                 << "1" << false << repetido << name;
    QTest::newRow("renamed onto another's name with blanks") << "OPER"
                                                             << " ADMIN "
                                                             << "Operador"
                                                             << ""
                                                             << "" << false << repetido << name;
    QTest::newRow("no level") << ""
                              << "NOVO"
                              << ""
                              << "1"
                              << "1" << false << "Você precisa informar o Nivel do Usuário" << none;
    QTest::newRow("new user without password")
        << ""
        << "NOVO"
        << "Operador"
        << ""
        << "" << false << "Por favor, Digite uma Senha para o Usuário!" << senha;
    QTest::newRow("password of blanks")
        << ""
        << "NOVO"
        << "Operador"
        << "   "
        << "   " << false << "Por favor, Digite uma Senha para o Usuário!" << senha;
    QTest::newRow("repeat differs") << ""
                                    << "NOVO"
                                    << "Operador"
                                    << "123"
                                    << "124" << false << "Senhas diferntes!" << repeat;
    // An empty repeat box counts as different; the next row shows the same for an edited user who
    // types a new password.
    QTest::newRow("repeat not typed") << ""
                                      << "NOVO"
                                      << "Operador"
                                      << "123"
                                      << "" << false << "Senhas diferntes!" << repeat;
    QTest::newRow("edited user, new password not repeated") << "OPER"
                                                            << "OPER"
                                                            << "Operador"
                                                            << "999"
                                                            << "" << false << "Senhas diferntes!" << repeat;
    // primeiroUsuario alone makes the Operador level refused: the table already holds ADMIN and
    // OPER, so the flag, not the row count, decides.
    QTest::newRow("first user as operator")
        << ""
        << "NOVO"
        << "Operador"
        << "1"
        << "1" << true << "O 1º usuário obrigatóriamente tem que ter o Nível de Administrador!" << none;
    QTest::newRow("name taken by another user")
        << ""
        << "OPER"
        << "Operador"
        << "1"
        << "1" << false << "Já existe um usuário cadastrado com esse nome, favor alterar!" << name;
    QTest::newRow("renamed onto another user")
        << "OPER"
        << "ADMIN"
        << "Operador"
        << ""
        << "" << false << "Já existe um usuário cadastrado com esse nome, favor alterar!" << name;
    // Saving ADMIN as Operador is refused because OPER is the only other user and no administrator
    // would remain; anotherAdministratorAllowsDemotion shows the same edit passing with a second
    // administrator.
    QTest::newRow("last administrator demoted")
        << "ADMIN"
        << "ADMIN"
        << "Operador"
        << ""
        << "" << false
        << "Não foi localizado nenhum usuário Cadastrado com Nível de Administrador. Favor mude o Nivel "
           "desse "
           "usuário para Administrador. É obrigatório que ao menos 1 usuário tenha o nìvel de Administrador!"
        << none;
}

void TestUsers::saveRefusals()
{
    QFETCH(QString, edited);
    QFETCH(QString, nome);
    QFETCH(QString, nivel);
    QFETCH(QString, senha);
    QFETCH(QString, repeticao);
    QFETCH(bool, primeiro);
    QFETCH(QString, refusal);
    QFETCH(int, focus);
    // Every row starts from these two users; their ids serve the rows that edit ADMIN or OPER.
    const qint64 admin = addUser(QStringLiteral("ADMIN"), kNivelAdministrador, QStringLiteral("a"));
    const qint64 oper = addUser(QStringLiteral("OPER"), kNivelOperador, QStringLiteral("o"));

    UserEdit edit;
    edit.inserting = edited.isEmpty();
    // Any other edited value, including the empty one of a new user, leaves id 0.
    edit.id = edited == QLatin1String("ADMIN") ? admin : edited == QLatin1String("OPER") ? oper : 0;
    edit.nome = nome;
    edit.nivel = nivel;
    edit.senha = senha;
    edit.repeticao = repeticao;
    edit.primeiroUsuario = primeiro;
    // Taken before the save so the loop below can compare every row by position, the stored hash
    // included.
    const QList<UserRecord> before = m_users->all();
    try {
        // A refusal arrives as a thrown UserRefused carrying the text and the focus; a normal
        // return fails the row.
        saveUser(edit, *m_users);
        QFAIL("the save was not refused");
    } catch (const UserRefused& r) {
        QCOMPARE(r.text(), refusal);
        QCOMPARE(int(r.focus()), focus);
    }
    // Nothing was written.
    const QList<UserRecord> after = m_users->all();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].nome, before[i].nome);
        QCOMPARE(after[i].nivel, before[i].nivel);
        QCOMPARE(after[i].senhaHash, before[i].senhaHash);
    }
}

// With CHEFE as a second administrator, ADMIN can be saved as an operator; one administrator is
// then counted.
void TestUsers::anotherAdministratorAllowsDemotion()
{
    const qint64 first = addUser(QStringLiteral("ADMIN"), kNivelAdministrador, QStringLiteral("a"));
    addUser(QStringLiteral("CHEFE"), kNivelAdministrador, QStringLiteral("c"));
    UserEdit edit;
    edit.id = first;
    edit.nome = QStringLiteral("ADMIN");
    edit.nivel = kNivelOperador;
    saveUser(edit, *m_users);
    QCOMPARE(m_users->byId(first)->nivel, kNivelOperador);
    QCOMPARE(m_users->countAdministrators(), 1);
    // The row stores the scrambled level, not the word itself.
    QCOMPARE(storedBytes(QStringLiteral("NivelUsu"), QStringLiteral("ADMIN")),
             common::scrambleText(kNivelOperador, m_key));
}

// Saving an existing user with both password boxes empty leaves the stored hash exactly as it was
// while still writing the other fields, such as a permission; typing the same new password in both
// boxes then replaces the hash and the old password stops matching.
void TestUsers::emptyBoxesKeepThePassword()
{
    const qint64 id = addUser(QStringLiteral("OPER"), kNivelOperador, QStringLiteral("antiga-e-longa"));
    // ADMIN is added so that an administrator exists while OPER is saved.
    addUser(QStringLiteral("ADMIN"), kNivelAdministrador, QStringLiteral("a"));
    // Kept to show the save leaves this very hash in place rather than a new hash of the old
    // password.
    const QString storedBefore = m_users->byId(id)->senhaHash;

    UserEdit edit;
    edit.id = id;
    edit.nome = QStringLiteral("OPER");
    edit.nivel = kNivelOperador;
    edit.permissoes = {{QStringLiteral("Bloq_CadBingo"), QStringLiteral("1")}};
    saveUser(edit, *m_users);
    QCOMPARE(m_users->byId(id)->senhaHash, storedBefore);
    QVERIFY(PasswordHash::verify(m_users->byId(id)->senhaHash, QStringLiteral("antiga-e-longa")));
    QCOMPARE(m_users->byId(id)->permissoes.value(QStringLiteral("Bloq_CadBingo")), QStringLiteral("1"));

    edit.senha = edit.repeticao = QStringLiteral("nova");
    saveUser(edit, *m_users);
    QVERIFY(PasswordHash::verify(m_users->byId(id)->senhaHash, QStringLiteral("nova")));
    QVERIFY(!PasswordHash::verify(m_users->byId(id)->senhaHash, QStringLiteral("antiga-e-longa")));
}

// A first user saved without any permission values gets every permission field stored as the
// scrambled "0", which reads back as "0", the refused value.
void TestUsers::untouchedPermissionsAreSavedRefused()
{
    UserEdit edit;
    edit.inserting = true;
    edit.nome = QStringLiteral("NOVO");
    edit.nivel = kNivelAdministrador;
    edit.senha = edit.repeticao = QStringLiteral("1");
    edit.primeiroUsuario = true;
    saveUser(edit, *m_users);
    for (const auto& p : permissionFields()) {
        QCOMPARE(storedBytes(p.field, QStringLiteral("NOVO")),
                 common::scrambleText(QStringLiteral("0"), m_key));
        QCOMPARE(m_users->find(QStringLiteral("NOVO"))->permissoes.value(p.field), QStringLiteral("0"));
    }
}

// Names with apostrophes, and one shaped like an SQL statement, must be stored, found, counted,
// renamed and removed as plain text; the count of two shows the second name was stored as a name.
void TestUsers::apostrophesInNames()
{
    const QString name = QStringLiteral("D'ÁVILA");
    const qint64 id = addUser(name, kNivelAdministrador, QStringLiteral("1"));
    addUser(QStringLiteral("O'BRIEN'); DELETE FROM CadastroLogin; --"), kNivelOperador, QStringLiteral("2"));
    QCOMPARE(m_users->count(), 2);
    QCOMPARE(m_users->find(name)->id, id);
    QCOMPARE(m_users->countNamed(name), 1);
    QCOMPARE(m_users->all().first().nome, name);

    UserEdit duplicate;
    duplicate.inserting = true;
    duplicate.nome = name;
    duplicate.nivel = kNivelOperador;
    duplicate.senha = duplicate.repeticao = QStringLiteral("3");
    // A new user with the same apostrophe name is refused as a duplicate, so the duplicate check
    // matches such names too.
    QVERIFY_THROWS_EXCEPTION(UserRefused, saveUser(duplicate, *m_users));

    UserEdit rename;
    rename.id = id;
    rename.nome = QStringLiteral("SANT'ANNA");
    rename.nivel = kNivelAdministrador;
    saveUser(rename, *m_users);
    // After the rename the old name finds nothing and the new name finds the same row id; removing
    // it leaves only the other user.
    QVERIFY(!m_users->find(name));
    QCOMPARE(m_users->find(QStringLiteral("SANT'ANNA"))->id, id);
    m_users->remove(id);
    QCOMPARE(m_users->count(), 1);
}

// Every row starts from ADMIN and OPER, plus CHEFE when secondAdministrator is set; an empty
// loggedIn means nobody is logged in and an empty refusal means the delete is allowed. The rows
// show an operator can go while ADMIN is the only administrator, and the logged-in user is refused
// even when another administrator remains.
void TestUsers::deleteRules_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("loggedIn"); // empty: nobody logged in
    QTest::addColumn<bool>("secondAdministrator");
    QTest::addColumn<QString>("refusal"); // empty: allowed
    const QString last = QStringLiteral("Esse é o único usuário com Nível de Administrador e não pode ser "
                                        "excluído. É obrigatório que ao menos 1 "
                                        "usuário tenha o nível de Administrador!");
    const QString logged = QStringLiteral(
        "Esse usuário está usando o programa agora e não pode ser excluído. Para excluí-lo, entre com outro "
        "usuário.");
    QTest::newRow("operator") << "OPER"
                              << "" << false << "";
    QTest::newRow("last administrator") << "ADMIN"
                                        << "" << false << last;
    QTest::newRow("one of two administrators") << "ADMIN"
                                               << "" << true << "";
    QTest::newRow("logged-in operator") << "OPER"
                                        << "OPER" << false << logged;
    QTest::newRow("operator, another logged in") << "OPER"
                                                 << "ADMIN" << false << "";
    QTest::newRow("logged-in administrator of two") << "ADMIN"
                                                    << "ADMIN" << true << logged;
}

void TestUsers::deleteRules()
{
    QFETCH(QString, deleted);
    QFETCH(QString, loggedIn);
    QFETCH(bool, secondAdministrator);
    QFETCH(QString, refusal);
    addUser(QStringLiteral("ADMIN"), kNivelAdministrador, QStringLiteral("a"));
    addUser(QStringLiteral("OPER"), kNivelOperador, QStringLiteral("o"));
    if (secondAdministrator)
        addUser(QStringLiteral("CHEFE"), kNivelAdministrador, QStringLiteral("c"));
    // The deleted name is always one of the users just added, so find has a row to dereference.
    const UserRecord user = *m_users->find(deleted);
    const std::optional<QString> logged =
        loggedIn.isEmpty() ? std::nullopt : std::optional<QString>(loggedIn);
    QString text;
    try {
        // text stays empty unless checkUserDelete throws, so an allowed delete compares equal to
        // the empty refusal.
        checkUserDelete(user, *m_users, logged);
    } catch (const UserRefused& r) {
        text = r.text();
    }
    QCOMPARE(text, refusal);
}

// atNv is the value written to the switch's AtNv setting, with "-" leaving it unwritten. The exact
// word Sim turns login on, sim in small letters does not, and the marker file turns it on whatever
// AtNv holds.
void TestUsers::loginSwitch_data()
{
    QTest::addColumn<QString>("atNv"); // "-" : missing
    QTest::addColumn<bool>("markerFile");
    QTest::addColumn<bool>("on");
    QTest::newRow("nothing") << "-" << false << false;
    QTest::newRow("Sim") << "Sim" << false << true;
    QTest::newRow("Não") << "Não" << false << false;
    QTest::newRow("sim in small letters") << "sim" << false << false;
    QTest::newRow("marker file alone") << "-" << true << true;
    QTest::newRow("marker file over Não") << "Não" << true << true;
}

void TestUsers::loginSwitch()
{
    QFETCH(QString, atNv);
    QFETCH(bool, markerFile);
    QFETCH(bool, on);
    LoginSwitch sw(m_folder->path());
    if (atNv != QLatin1String("-"))
        sw.writeAtNv(atNv);
    if (markerFile) {
        // Opening for writing creates an empty file, and its presence is enough to turn login on.
        QFile f(m_folder->file(QStringLiteral("CTRLLG.DLS")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(sw.isOn(), on);
}

// switchOn writes Sim under the login settings key and creates the marker file, looked up here as
// ctrllg.dls, with 00000 in its login-control entry; switchOff removes the file and stores Não,
// and isOn follows both.
void TestUsers::switchingOnAndOff()
{
    LoginSwitch sw(m_folder->path());
    sw.switchOn();
    QVERIFY(sw.isOn());
    QCOMPARE(platform::Settings(platform::Settings::Key::Login).readString(QStringLiteral("AtNv")),
             QStringLiteral("Sim"));
    const QString marker = m_folder->file(QStringLiteral("ctrllg.dls"));
    QVERIFY(QFileInfo::exists(marker));
    QCOMPARE(platform::IniFile(marker).readString(QStringLiteral("VALTREMONIA"),
                                                  QStringLiteral("Controle de impressao-Login")),
             QStringLiteral("00000"));
    // The program key is not touched: the switch lives under the login key.
    QVERIFY(!platform::Settings().contains(QStringLiteral("AtNv")));

    sw.switchOff();
    QVERIFY(!sw.isOn());
    QVERIFY(!QFileInfo::exists(marker));
    QCOMPARE(sw.atNv(), QStringLiteral("Não"));
}

// gateAction takes the mode, whether login is on and the user count. ReabrirLogin and TrocaLogin
// accept without login when it is off and ask for a login when it is on; ReabrirLogin with login
// on and no users gives NoUsers, while SoRelerDados and an empty mode give LoadOnly whatever the
// count.
void TestUsers::gateActions_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<bool>("loginOn");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("action");
    QTest::newRow("start, login off") << "ReabrirLogin" << false << 3 << int(GateAction::AcceptWithoutLogin);
    QTest::newRow("start, login on") << "ReabrirLogin" << true << 3 << int(GateAction::AskLogin);
    QTest::newRow("start, login on, no users") << "ReabrirLogin" << true << 0 << int(GateAction::NoUsers);
    QTest::newRow("switch, login on") << "TrocaLogin" << true << 1 << int(GateAction::AskLogin);
    QTest::newRow("switch, login off") << "TrocaLogin" << false << 1 << int(GateAction::AcceptWithoutLogin);
    QTest::newRow("reread, login on") << "SoRelerDados" << true << 1 << int(GateAction::LoadOnly);
    QTest::newRow("reread, no users") << "SoRelerDados" << true << 0 << int(GateAction::LoadOnly);
    QTest::newRow("no mode yet") << "" << true << 1 << int(GateAction::LoadOnly);
}

void TestUsers::gateActions()
{
    QFETCH(QString, modo);
    QFETCH(bool, loginOn);
    QFETCH(int, users);
    QFETCH(int, action);
    QCOMPARE(int(gateAction(modo, loginOn, users)), action);
}

void TestUsers::loginAttempts()
{
    UserRecord ana;
    ana.nome = QStringLiteral("ANA");
    // An 11-character password, so the eight-character prefix tried below is a wrong password, not
    // a match.
    ana.senhaHash = PasswordHash::hash(QStringLiteral("12345678910"));

    // At the reopen mode two failures are counted before the right password is accepted, and a
    // cancel ends the program.
    LoginAttempts start(kModoReabrirLogin);
    QCOMPARE(start.attempt(ana, QStringLiteral("x")), LoginAttempts::Result::TryAgain);
    // nullopt stands for a user name not found; it fails even with the right password.
    QCOMPARE(start.attempt(std::nullopt, QStringLiteral("12345678910")), LoginAttempts::Result::TryAgain);
    QCOMPARE(start.attempt(ana, QStringLiteral("12345678910")), LoginAttempts::Result::Accepted);
    QCOMPARE(start.failures(), 2);
    QVERIFY(start.cancelEndsProgram());

    // At the switch mode the third failure in a row ends the program, while a cancel does not.
    LoginAttempts wrong(kModoTrocaLogin);
    QCOMPARE(wrong.attempt(ana, QStringLiteral("12345678")), LoginAttempts::Result::TryAgain);
    QCOMPARE(wrong.attempt(ana, QStringLiteral("")), LoginAttempts::Result::TryAgain);
    QCOMPARE(wrong.attempt(ana, QStringLiteral("1")), LoginAttempts::Result::EndProgram);
    QVERIFY(!wrong.cancelEndsProgram());
}

// loginAceito is passed as a quint8 telling whether someone is logged in, and users -1 becomes
// nullopt, a table that could not be read. With login off or an administrator logged in the window
// opens whatever the table; with nobody logged in it opens only while the table is empty, and an
// unreadable table gives the unreadable-file text.
void TestUsers::usersWindowAccess_data()
{
    QTest::addColumn<bool>("loginOn");
    QTest::addColumn<int>("loginAceito");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<int>("users");       // -1: the table cannot be read
    QTest::addColumn<QString>("refusal"); // empty: opens
    const QString operador = QStringLiteral(
        "Somente usuarios com Nivel de ADMNISTRADOR tem permissão de acessar o Cadastro de Usuários.\n\n"
        "Seu Nivel atual: Operador");
    // The expected text is built by the same function from the same path usersWindowAccess passes,
    // so the two paths must stay equal.
    const QString unreadable = usersFileUnreadable(QStringLiteral("/evento/CadastroLogin.DB"));
    QTest::newRow("login off") << false << 1 << "" << 2 << "";
    QTest::newRow("login off, unreadable") << false << 1 << "" << -1 << "";
    QTest::newRow("administrator") << true << 1 << "Administrador" << 2 << "";
    QTest::newRow("administrator, unreadable") << true << 1 << "Administrador" << -1 << "";
    QTest::newRow("operator") << true << 1 << "Operador" << 2 << operador;
    QTest::newRow("nobody logged in, no user yet") << true << 0 << "" << 0 << "";
    QTest::newRow("nobody logged in, users exist") << true << 0 << "" << 2 << kMsgNinguemLogado;
    QTest::newRow("nobody logged in, unreadable") << true << 0 << "" << -1 << unreadable;
    // A logged-in user with no level gets the blocked message rather than the operator one.
    QTest::newRow("blocked") << true << 1 << "" << 2 << kMsgAcessoBloqueado;
}

void TestUsers::usersWindowAccess()
{
    QFETCH(bool, loginOn);
    QFETCH(int, loginAceito);
    QFETCH(QString, nivel);
    QFETCH(int, users);
    QFETCH(QString, refusal);
    const auto count = users < 0 ? std::nullopt : std::optional<int>(users);
    // No refusal comes back as nullopt, read as an empty string to match the empty refusal column.
    QCOMPARE(usersWindowRefusal(loginOn, quint8(loginAceito), nivel, count,
                                QStringLiteral("/evento/CadastroLogin.DB"))
                 .value_or(QString()),
             refusal);
}

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
