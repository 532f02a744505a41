/*
 * Pure decisions for the login gate, the login dialog and the users window: each function takes
 * flags and texts and returns an action, permission values, an attempt result or a refusal text,
 * and none shows a window. gateAction picks what a gate call does, LoginAttempts counts the failed
 * presses of one dialog, and usersWindowRefusal falls back on usersFileUnreadable, whose gate
 * variant appends the offer to end the program.
 */
#include "shell/login/loginrules.h"

#include "shell/login/passwordhash.h"
#include "shell/login/permissions.h"

#include <QDir>

namespace shell {

// Any mode other than the two asking ones, such as kModoSoRelerDados or an empty text, only
// reloads; with login on, a count of 0 or less gives NoUsers.
GateAction gateAction(const QString& modo, bool loginOn, int userCount)
{
    if (modo != kModoReabrirLogin && modo != kModoTrocaLogin)
        return GateAction::LoadOnly;
    if (!loginOn)
        return GateAction::AcceptWithoutLogin;
    return userCount > 0 ? GateAction::AskLogin : GateAction::NoUsers;
}

static PermissionValues everyPermission(const QString& value)
{
    PermissionValues values;
    for (const auto& p : permissionFields())
        values.insert(p.field, value);
    return values;
}

PermissionValues allowEveryPermission()
{
    return everyPermission(QStringLiteral("1"));
}

PermissionValues refuseEveryPermission()
{
    return everyPermission(QStringLiteral("0"));
}

bool markerVisible(const QString& value)
{
    return !permissionAllows(value);
}

// Failures add up over the object's life and nothing here resets them: with kMaxFailures 3, the
// first two misses give TryAgain and the third gives EndProgram. A missing user counts as a miss
// without any hashing.
LoginAttempts::Result LoginAttempts::attempt(const std::optional<UserRecord>& user, const QString& typed)
{
    if (user && PasswordHash::verify(user->senhaHash, typed))
        return Result::Accepted;
    ++m_failures;
    return m_failures >= kMaxFailures ? Result::EndProgram : Result::TryAgain;
}

// The checks run in this order, so a non-administrator level is refused with its own text even
// when the table is unreadable, and the count is consulted only when no level is known.
std::optional<QString> usersWindowRefusal(bool loginOn, quint8 loginAceito, const QString& nivelUsuario,
                                          std::optional<int> userCount, const QString& usersPath)
{
    if (!loginOn || nivelUsuario == kNivelAdministrador)
        return std::nullopt;
    if (!nivelUsuario.isEmpty())
        return QStringLiteral(
                   "Somente usuarios com Nivel de ADMNISTRADOR tem permissão de acessar o Cadastro "
                   "de Usuários.\n\nSeu Nivel atual: ") +
               nivelUsuario;
    if (!userCount)
        return usersFileUnreadable(usersPath);
    if (*userCount == 0)
        return std::nullopt;
    // A login accepted earlier whose user's row has gone leaves no level: the access stays
    // blocked, the users window included, until a user logs in again.
    return loginAceito == 1 ? kMsgAcessoBloqueado : kMsgNinguemLogado;
}

QString usersFileUnreadable(const QString& path)
{
    return QStringLiteral("Não foi possível ler o arquivo de usuários %1.\n\nO acesso aos recursos do "
                          "Valtremonia fica bloqueado até que esse arquivo possa ser lido. Verifique se ele "
                          "existe, se não está aberto em outro programa, ou restaure-o com a Cópia de "
                          "Segurança (Backup).")
        .arg(QDir::toNativeSeparators(path));
}

QString usersFileUnreadableOnClose(const QString& path)
{
    return QStringLiteral("Não foi possível ler o arquivo de usuários %1.\n\nOs dados em edição não foram "
                          "gravados e o Cadastro de Usuários será fechado.")
        .arg(QDir::toNativeSeparators(path));
}

QString usersFileUnreadableAtGate(const QString& path)
{
    return usersFileUnreadable(path) + QStringLiteral("\n\nDeseja encerrar o programa?");
}

} // namespace shell
