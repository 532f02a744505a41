#pragma once

#include "common/usererror.h"

#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <optional>

namespace data {
class Table;
}

namespace shell {

// Users, levels and permission values of the access control, kept in the users table
// "CadastroLogin.DB" of the current event's folder.

inline const QString kNivelAdministrador = QStringLiteral("Administrador");
inline const QString kNivelOperador = QStringLiteral("Operador");

// One guarded feature's permission: its column, the check box of the users window that
// sets it, the lock image of the main window that shows it refused (empty when the feature
// has none) and whether the box has the grey third state that clears the value.
struct PermissionField
{
    QString field;
    QString checkBox;
    QString marker;
    bool grey = false;
};

// The twelve permissions, in the users window's order (left column, then right column).
const QList<PermissionField>& permissionFields();

// Plain permission values by column: "1" allowed, "0" refused, "" never set (blank).
using PermissionValues = QMap<QString, QString>;

// One row of the users table, unscrambled. The password is only ever held as its hash.
struct UserRecord
{
    qint64 id = 0; // AutoCodUsu; 0 for a row not stored yet
    QString nome;
    QString nivel;
    QString senhaHash;
    PermissionValues permissoes;

    bool isAdministrador() const { return nivel == kNivelAdministrador; }
};

// The users table through a table component: every value bound, the level and the
// permission values scrambled with the system's key on the way in and out.
class UsersTable
{
public:
    UsersTable(data::Table& table, quint8 scramblerKey);

    int count();
    // Every user in the table's order.
    QList<UserRecord> all();
    // The first user with exactly this name.
    std::optional<UserRecord> find(const QString& nome);
    std::optional<UserRecord> byId(qint64 id);
    // Users with this name, blanks at either end not counted, leaving out the row `exceptId`.
    int countNamed(const QString& nome, qint64 exceptId = 0);
    // Users whose level is "Administrador", leaving out the row `exceptId`.
    int countAdministrators(qint64 exceptId = 0);

    // Writes a new row and returns its AutoCodUsu.
    qint64 insert(const UserRecord& user);
    // Rewrites the row `user.id`.
    void update(const UserRecord& user);
    void remove(qint64 id);

    static constexpr int kNomeWidth = 40;

private:
    UserRecord read(const QSqlRecord& row) const;
    QVariantList values(const UserRecord& user) const;
    data::Table& m_table;
    quint8 m_key;
};

// What the users window holds when "Salvar" is pressed.
struct UserEdit
{
    bool inserting = false;
    qint64 id = 0; // the row being edited
    QString nome;
    QString nivel;     // "" while no level is chosen
    QString senha;     // the password box
    QString repeticao; // the repeat box
    PermissionValues permissoes;
    bool primeiroUsuario = false; // the window opened on an empty table and made no user yet
};

// A refused save or delete: the text the user sees and the box that must take the focus.
class UserRefused : public common::UserError
{
public:
    enum class Focus { None, Nome, Senha, Repeticao };
    explicit UserRefused(const QString& text, Focus focus = Focus::None)
        : common::UserError(text), m_focus(focus)
    {}
    Focus focus() const { return m_focus; }

private:
    Focus m_focus;
};

// The checks of "Salvar", in order; throws UserRefused with the first that fails.
void checkUserSave(const UserEdit& edit, UsersTable& users);
// Checks, then writes the row: the level and the permission values scrambled, the password
// hashed. An edited user whose two password boxes stay empty keeps the stored password.
// Returns the row's AutoCodUsu.
qint64 saveUser(const UserEdit& edit, UsersTable& users);

// Refuses deleting the last administrator and the user logged in now (`loggedIn`, none
// while the login is off or nobody is logged in).
void checkUserDelete(const UserRecord& user, UsersTable& users, const std::optional<QString>& loggedIn);

} // namespace shell
