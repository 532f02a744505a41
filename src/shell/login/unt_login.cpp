/*
 * Runs the login dialog. Each showing refills the user list from the users table. "Acessar", as a
 * button or as Enter in the password box, looks the picked name up and hands it, with the typed
 * password, to the LoginAttempts object. Its verdict accepts the login, clears the password for
 * another try, or ends the program. Every way out goes through reject(), which records whether the
 * program must end, and encerraPrograma() reads that flag together with the form's LoginAceito.
 */
#include "shell/login/unt_login.h"

#include "platform/messages.h"
#include "shell/login/users.h"
#include "shell/tform1base.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

// Resources of a static library are registered by name, outside any namespace.
static void registerLoginImages()
{
    Q_INIT_RESOURCE(login);
}

namespace shell {

void loadLoginImages()
{
    // The comma expression runs the registration and yields true, and the function-local static is
    // initialised only once, so every later call does nothing.
    static const bool loaded = (registerLoginImages(), true);
    Q_UNUSED(loaded);
}

TForm_login::TForm_login(TForm1Base& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_form(form), m_attempts(form.ModoLogin)
{
    // The images are registered before setupUi so the components can load them while they are
    // built.
    loadLoginImages();
    setupUi(this);

    // Enter belongs to the list and the password box, not to a default button.
    cmb_login->installEventFilter(this);
    mask_senha->installEventFilter(this);
    connect(cmb_login, &QComboBox::activated, this, [this] { mask_senha->setFocus(); });
    connect(BTN_ACESSAR, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BTN_ACESSARClick(); }, this); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Centres the dialog on the primary screen's free area. For example, with 1920x1040
        // available at the origin and a 400x300 dialog, the centres are (959,519) and (199,149),
        // so the dialog moves to (760,370).
        move(s.center() - rect().center());
    }
}

void TForm_login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    platform::guarded([this] { FormShow(); }, this);
}

void TForm_login::FormShow()
{
    cmb_login->clear();
    UsersTable users(*m_form.tab_login, m_form.scramblerKey());
    for (const auto& user : users.all())
        cmb_login->addItem(user.nome);
    // No user is preselected, so pressing Acessar on an untouched list passes no user to the
    // attempt.
    cmb_login->setCurrentIndex(-1);
    cmb_login->setFocus();
}

void TForm_login::BTN_ACESSARClick()
{
    const bool picked = cmb_login->currentIndex() >= 0;
    const QString nome = picked ? cmb_login->currentText() : QString();
    std::optional<UserRecord> user;
    if (picked) {
        UsersTable users(*m_form.tab_login, m_form.scramblerKey());
        user = users.find(nome);
    }
    switch (m_attempts.attempt(user, mask_senha->text())) {
    case LoginAttempts::Result::Accepted:
        m_form.LoginAceito = 1;
        m_form.NomeUsuario = nome;
        accept();
        return;
    case LoginAttempts::Result::TryAgain:
        mask_senha->clear();
        mask_senha->setFocus();
        platform::messages::error(kMsgSenhaInvalida, platform::messages::kValtremonia, this);
        return;
    case LoginAttempts::Result::EndProgram:
        // Set before reject(), so reject skips its own branch and encerraPrograma() reports the
        // end.
        m_encerrar = true;
        platform::messages::error(kMsgSenhaInvalida, platform::messages::kValtremonia, this);
        reject();
        return;
    }
}

void TForm_login::BitBtn2Click()
{
    reject();
}

void TForm_login::reject()
{
    // Esc, or any other way of closing the dialog, is "Cancelar": outside a user switch
    // nobody is accepted and the program ends.
    if (!m_encerrar && m_attempts.cancelEndsProgram()) {
        m_form.LoginAceito = 0;
        m_encerrar = true;
    }
    QDialog::reject();
}

bool TForm_login::encerraPrograma() const
{
    return m_encerrar || m_form.LoginAceito == 0;
}

bool TForm_login::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cmb_login)
                focusNextChild();
            else if (watched == mask_senha)
                platform::guarded([this] { BTN_ACESSARClick(); }, this);
            // Enter is consumed in both boxes so no default button gets it; other keys pass on.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
