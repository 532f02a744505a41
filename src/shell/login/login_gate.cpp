#include "platform/messages.h"
#include "shell/dm_bingo.h"
#include "shell/login/login.h"
#include "shell/login/loginrules.h"
#include "shell/login/loginswitch.h"
#include "shell/login/unt_cadlogin.h"
#include "shell/login/unt_login.h"
#include "shell/tform1base.h"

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
    if (form.LBL_NOMEUSUARIO)
        form.LBL_NOMEUSUARIO->setText(nome);
}

// Ends the program by closing the main window once the caller's handler has returned (the
// gate may run inside the main window's own show).
void closeMainWindow(TForm1Base& form)
{
    QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
}

} // namespace

void checkLoginUse(TForm1Base& form)
{
    form.tab_login->open();
    UsersTable users(*form.tab_login, form.scramblerKey());
    const LoginSwitch loginSwitch(dm->programFolder());

    bool encerrando = false;
    switch (gateAction(form.ModoLogin, loginSwitch.isOn(), users.count())) {
    case GateAction::LoadOnly:
        break;
    case GateAction::AcceptWithoutLogin:
        form.LoginAceito = 1;
        break;
    case GateAction::AskLogin: {
        TForm_login dialog(form, &form);
        dialog.exec();
        encerrando = dialog.encerraPrograma();
        break;
    }
    case GateAction::NoUsers:
        platform::messages::warning(kMsgSemUsuarios, platform::messages::kValtremonia, &form);
        openUsersWindow(form);
        break;
    }

    if (encerrando) {
        // Nothing stays open while the program closes.
        applyPermissions(form, refuseEveryPermission());
        form.ModoLogin = kModoSoRelerDados;
        closeMainWindow(form);
        return;
    }

    // The switch is read again: the users window may have changed it.
    if (loginSwitch.isOn() && form.LoginAceito == 1) {
        const auto user = users.find(form.NomeUsuario);
        if (!user) {
            // The logged-in user's row is gone (renamed or deleted): every feature stays
            // refused and nobody counts as logged in until a user logs in again.
            applyPermissions(form, refuseEveryPermission());
            form.NomeUsuario.clear();
            form.NivelUsuario.clear();
            showUserName(form, kNaoDefinido, false);
            throw common::UserError(kMsgAcessoBloqueado);
        }
        form.NivelUsuario = user->nivel;
        showUserName(form, user->nome, true);
        applyPermissions(form, user->permissoes);
    } else {
        form.NivelUsuario.clear();
        showUserName(form, kNaoDefinido, false);
        applyPermissions(form, allowEveryPermission());
    }
    form.ModoLogin = kModoSoRelerDados;
}

void openUsersWindow(TForm1Base& form)
{
    const LoginSwitch loginSwitch(dm->programFolder());
    if (const auto refusal = usersWindowRefusal(loginSwitch.isOn(), form.LoginAceito, form.NivelUsuario)) {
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
