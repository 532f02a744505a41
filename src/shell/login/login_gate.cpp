#include "platform/messages.h"
#include "shell/dm_bingo.h"
#include "shell/login/login.h"
#include "shell/login/loginrules.h"
#include "shell/login/loginswitch.h"
#include "shell/login/unt_cadlogin.h"
#include "shell/login/unt_login.h"
#include "shell/showsteps.h"
#include "shell/tform1base.h"
#include "shell/tform_splash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>

namespace shell {

namespace {

// Where each permission value lives: the main unit's globals, and the import's value on the
// main window itself.
QString* permissionTarget(TForm1Base& form, const QString& field)
{
    static const QMap<QString, QString*> globals = {
        {QStringLiteral("Bloq_CadBingo"), &Bloq_CadBingo},
        {QStringLiteral("Bloq_Confer"), &Bloq_Confer},
        {QStringLiteral("Bloq_GerarImp"), &Bloq_GerarImp},
        {QStringLiteral("Bloq_Validar"), &Bloq_Validar},
        {QStringLiteral("Bloq_CadRifa"), &Bloq_CadRifa},
        {QStringLiteral("Bloq_Bilhete"), &Bloq_Bilhete},
        {QStringLiteral("Bloq_baixaCart"), &Bloq_baixaCart},
        {QStringLiteral("Bloq_CadVend"), &Bloq_CadVend},
        {QStringLiteral("Bloq_GerarEvento"), &Bloq_GerarEvento},
        {QStringLiteral("Bloq_Caixa"), &Bloq_Caixa},
        {QStringLiteral("Bloq_TelaSort"), &Bloq_TelaSort},
    };
    if (field == QLatin1String("Bloq_ImportValid"))
        return &form.Bloq_ImportValid;
    return globals.value(field);
}

// The lock image of a feature on the main window (null where the window has none).
QLabel* marker(TForm1Base& form, const QString& name)
{
    static const QMap<QString, QLabel* TForm1Base::*> images = {
        {QStringLiteral("IMG_BLQ_CADASTRO"), &TForm1Base::IMG_BLQ_CADASTRO},
        {QStringLiteral("IMG_BLQ_GERAR_IMPRIMIR"), &TForm1Base::IMG_BLQ_GERAR_IMPRIMIR},
        {QStringLiteral("IMG_BLQ_CONF"), &TForm1Base::IMG_BLQ_CONF},
        {QStringLiteral("IMG_BLQ_VALIDAR"), &TForm1Base::IMG_BLQ_VALIDAR},
        {QStringLiteral("IMG_BLQ_RIFA"), &TForm1Base::IMG_BLQ_RIFA},
        {QStringLiteral("IMG_BLQ_INGRESSO"), &TForm1Base::IMG_BLQ_INGRESSO},
        {QStringLiteral("img_blq_vendedores"), &TForm1Base::img_blq_vendedores},
        {QStringLiteral("img_blq_baixa"), &TForm1Base::img_blq_baixa},
        {QStringLiteral("img_blq_sorteio"), &TForm1Base::img_blq_sorteio},
    };
    const auto it = images.constFind(name);
    return it == images.cend() ? nullptr : form.*(it.value());
}

// Stores the permission values and shows the lock image of every feature they refuse.
void applyPermissions(TForm1Base& form, const PermissionValues& values)
{
    for (const auto& p : permissionFields()) {
        const QString value = values.value(p.field);
        if (QString* target = permissionTarget(form, p.field))
            *target = value;
        if (QLabel* image = p.marker.isEmpty() ? nullptr : marker(form, p.marker))
            image->setVisible(markerVisible(value));
    }
}

void showUserName(TForm1Base& form, const QString& nome, bool showBox)
{
    if (showBox) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{form.SHP_USUARIO, form.LBL_USUARIO, form.LBL_NOMEUSUARIO}) {
            if (w)
                w->show();
        }
    }
    if (form.LBL_NOMEUSUARIO) {
        // A stored name is shown as typed, never read as markup.
        form.LBL_NOMEUSUARIO->setTextFormat(Qt::PlainText);
        form.LBL_NOMEUSUARIO->setText(nome);
    }
}

// Nobody counts as logged in: the user's box reads "Não Definido" and the values are the
// given ones.
void clearUser(TForm1Base& form, const PermissionValues& values)
{
    form.NomeUsuario.clear();
    form.NivelUsuario.clear();
    showUserName(form, kNaoDefinido, false);
    applyPermissions(form, values);
}

// Ends the program by closing the main window once the caller's handler has returned (the
// gate may run inside the main window's own show).
void closeMainWindow(TForm1Base& form)
{
    QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
}

QString usersPath(TForm1Base& form)
{
    return form.tab_login->filePath();
}

enum class GateEnd { Done, Closing, UserMissing };

// The gate with the login on. Every feature is refused when this starts; only a
// successful reading of the users table opens what the logged-in user may use. During the
// start-up, where the main window is not painted yet, the splash is on the screen while the
// table is read (it may be held by another program), and stays behind the gate's dialogs.
GateEnd runLoggedGate(TForm1Base& form, const LoginSwitch& loginSwitch)
{
    if (TForm_splash* splash = showStepsSplash(form))
        splash->setStep(QString());
    // The check waits only a moment for a table another program holds, where every read
    // would wait its full time; the table is then reported at once.
    form.tab_login->database()->requireSound(form.tab_login->tableName());
    form.tab_login->open();
    UsersTable users(*form.tab_login, form.scramblerKey());
    const int userCount = users.count();

    switch (gateAction(form.ModoLogin, true, userCount)) {
    case GateAction::LoadOnly:
    case GateAction::AcceptWithoutLogin:
        break;
    case GateAction::AskLogin: {
        TForm_login dialog(form, &form);
        dialog.exec();
        if (dialog.encerraPrograma())
            return GateEnd::Closing;
        break;
    }
    case GateAction::NoUsers:
        platform::messages::warning(kMsgSemUsuarios, platform::messages::kValtremonia, &form);
        openUsersWindow(form);
        break;
    }

    // The switch is read again: the users window may have changed it.
    if (!loginSwitch.isOn()) {
        clearUser(form, allowEveryPermission());
        return GateEnd::Done;
    }
    if (form.LoginAceito == 1) {
        const auto user = users.find(form.NomeUsuario);
        if (!user)
            return GateEnd::UserMissing;
        form.NivelUsuario = user->nivel;
        showUserName(form, user->nome, true);
        applyPermissions(form, user->permissoes);
        return GateEnd::Done;
    }
    // Nobody accepted. While no user exists there is nobody to keep out and the features
    // stay open until the first user logs in; once users exist, a login is needed.
    clearUser(form, users.count() == 0 ? allowEveryPermission() : refuseEveryPermission());
    return GateEnd::Done;
}

} // namespace

void checkLoginUse(TForm1Base& form)
{
    const LoginSwitch loginSwitch(dm->programFolder());
    if (!loginSwitch.isOn()) {
        // Nothing to ask and nothing to read: the users table is not needed.
        if (gateAction(form.ModoLogin, false, 0) == GateAction::AcceptWithoutLogin)
            form.LoginAceito = 1;
        clearUser(form, allowEveryPermission());
        form.ModoLogin = kModoSoRelerDados;
        return;
    }

    // Fail closed: every feature is refused until the gate has read what the user may use.
    applyPermissions(form, refuseEveryPermission());
    GateEnd end = GateEnd::Done;
    try {
        end = runLoggedGate(form, loginSwitch);
    } catch (const std::exception&) {
        // The users table is missing, damaged or held by another program: nobody can be
        // checked, so nobody is logged in and every feature stays refused. A box of the gate
        // that the session's end closed is no fault of the table: its unwinding goes on to
        // the show steps' guarded(), every feature still refused.
        form.LoginAceito = 0;
        clearUser(form, refuseEveryPermission());
        form.ModoLogin = kModoSoRelerDados;
        if (platform::messages::question(usersFileUnreadableAtGate(usersPath(form)),
                                         platform::messages::kValtremonia, &form, true))
            closeMainWindow(form);
        return;
    }

    switch (end) {
    case GateEnd::Done:
        break;
    case GateEnd::Closing:
        // Nothing stays open while the program closes.
        applyPermissions(form, refuseEveryPermission());
        form.ModoLogin = kModoSoRelerDados;
        closeMainWindow(form);
        return;
    case GateEnd::UserMissing:
        // The logged-in user's row is gone (renamed or deleted): every feature stays
        // refused and nobody counts as logged in until a user logs in again.
        clearUser(form, refuseEveryPermission());
        throw common::UserError(kMsgAcessoBloqueado);
    }
    form.ModoLogin = kModoSoRelerDados;
}

void openUsersWindow(TForm1Base& form)
{
    const LoginSwitch loginSwitch(dm->programFolder());
    const bool loginOn = loginSwitch.isOn();
    std::optional<int> userCount;
    if (loginOn) {
        try {
            userCount = UsersTable(*form.tab_login, form.scramblerKey()).count();
        } catch (const std::exception&) {
            // Unreadable: the rule refuses unless an administrator is logged in.
        }
    }
    if (const auto refusal =
            usersWindowRefusal(loginOn, form.LoginAceito, form.NivelUsuario, userCount, usersPath(form))) {
        platform::messages::warning(*refusal, platform::messages::kValtremonia, &form);
        return;
    }
    // Whatever ends the window, the mode is back at "SoRelerDados" afterwards.
    const auto resetMode = qScopeGuard([&form] { form.ModoLogin = kModoSoRelerDados; });
    TForm_CadLogin window(form, &form);
    form.ModoLogin = kModoSoRelerDados;
    window.exec();
    // The window may have changed the logged-in user's values, or switched the login on
    // ("ReabrirLogin"): the gate reads them again or asks for a login.
    if (form.ModoLogin == kModoSoRelerDados || form.ModoLogin == kModoReabrirLogin)
        form.TForm1_ChecarUsoLogin();
}

void switchUser(TForm1Base& form, Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    form.ModoLogin = kModoTrocaLogin;
    form.TForm1_ChecarUsoLogin();
}

} // namespace shell
