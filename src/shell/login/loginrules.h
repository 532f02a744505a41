#pragma once

#include "shell/login/users.h"

#include <QString>
#include <optional>

namespace shell {

// The decisions of the login gate and of the login dialog, apart from any window.

// What the next gate call does (TForm1.ModoLogin).
inline const QString kModoReabrirLogin = QStringLiteral("ReabrirLogin");
inline const QString kModoTrocaLogin = QStringLiteral("TrocaLogin");
inline const QString kModoSoRelerDados = QStringLiteral("SoRelerDados");

inline const QString kNaoDefinido = QStringLiteral("Não Definido");

inline const QString kMsgSemUsuarios = QStringLiteral(
    "O Sistema Valtremonia estava sendo controlado por Login/Senha e no momento não há usuário Cadastrados. "
    "Favor cadastre um Usuário ou Desative esse Recurso!");
inline const QString kMsgAcessoBloqueado =
    QStringLiteral("Acesso Bloqueado. Houve Alteração no nome do Usuário atual do programa e será necessário "
                   "encerrar o sistema "
                   "ou clicar com o Botão Direito no Botão de LOGIN para fazer uma nova leitura do usuario!");
inline const QString kMsgSenhaInvalida = QStringLiteral("Senha Inválida");
inline const QString kMsgNinguemLogado = QStringLiteral(
    "Acesso Bloqueado. Nenhum usuário entrou no sistema. Para acessar o Cadastro de Usuários, clique com o "
    "Botão Direito no Botão de LOGIN e entre com um usuário de Nível Administrador.");

// The users table could not be read (missing, damaged or held by another program): what
// the user is told, naming the file. The gate adds the offer to end the program.
QString usersFileUnreadable(const QString& path);
QString usersFileUnreadableAtGate(const QString& path);
// Closing the users window on such a table: the edit under way was not saved.
QString usersFileUnreadableOnClose(const QString& path);

// What a gate call does before it loads the values.
enum class GateAction {
    LoadOnly,           // "SoRelerDados": no dialog, the values are read again
    AcceptWithoutLogin, // asking, but the login is off: accepted at once
    AskLogin,           // asking, login on, users exist: the login dialog
    NoUsers,            // asking, login on, no user: the notice and the users window
};
GateAction gateAction(const QString& modo, bool loginOn, int userCount);

// The values of every permission: all "1" (login off or nobody logged in) or all "0"
// (the logged-in user's row is gone: access stays blocked until a user logs in again).
PermissionValues allowEveryPermission();
PermissionValues refuseEveryPermission();

// A lock image shows while its permission refuses a general feature.
bool markerVisible(const QString& value);

// The failed tries of one showing of the login dialog.
class LoginAttempts
{
public:
    explicit LoginAttempts(const QString& modo) : m_modo(modo) {}

    enum class Result { Accepted, TryAgain, EndProgram };

    // One press of "Acessar" for the picked user (none when the name matched no row or no
    // name was picked) and the typed password.
    Result attempt(const std::optional<UserRecord>& user, const QString& typed);
    int failures() const { return m_failures; }
    // "Cancelar" keeps the logged-in user only while switching users.
    bool cancelEndsProgram() const { return m_modo != kModoTrocaLogin; }

    static constexpr int kMaxFailures = 3;

private:
    QString m_modo;
    int m_failures = 0;
};

// Who may open the users window: anybody while the login is off; with the login on,
// administrators, or anybody while the users table is empty (somebody has to create the
// first user). Nobody else while nobody is accepted, nor when the table cannot be read
// (`userCount` empty). Returns the refusal's text, or nothing when allowed.
std::optional<QString> usersWindowRefusal(bool loginOn, quint8 loginAceito, const QString& nivelUsuario,
                                          std::optional<int> userCount, const QString& usersPath);

} // namespace shell
