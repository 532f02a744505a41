/*
 * The users window pages through the users table's rows cached in m_rows and shows one at a time
 * in the name, level, password and permission controls. It saves through saveUser and deletes
 * after checkUserDelete. m_state (Browsing, Editing, Inserting) decides what Novo, Salvar and
 * Excluir do, and m_loading stops the filling of controls from starting an edit. The switch button
 * turns the login control on or off through LoginSwitch and sets the main form's ModoLogin.
 * Closing passes through FormCloseQuery, and handlers refuse by throwing common::UserError inside
 * platform::guarded.
 */
#include "shell/login/unt_cadlogin.h"

#include "common/usererror.h"
#include "data/table.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/termination.h"
#include "shell/dm_bingo.h"
#include "shell/login/loginrules.h"
#include "shell/login/unt_login.h"
#include "shell/tform1base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

namespace shell {

namespace {

// Captions double as state: the switch button's text is compared with kAtivar and kDesativar to
// pick its action and in the close checks, and btn_novo's text tells Novo from Cancelar.
const QString kAtivar = QStringLiteral("Ativar");
const QString kDesativar = QStringLiteral("Desativar");
const QString kNovo = QStringLiteral("Novo");
const QString kCancelar = QStringLiteral("Cancelar");
// The product caption of the two switch notices, spelt as the program always showed it.
const QString kValtemonia = QStringLiteral("Valtemonia");

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The table is given this window as parent, so it lives as long as the dialog.
TForm_CadLogin::TForm_CadLogin(TForm1Base& form, QWidget* parent)
    : QDialog(parent), m_form(form),
      m_table(new data::Table(dm->Database1, QStringLiteral("CadastroLogin.DB"), this)),
      m_switch(dm->programFolder())
{
    loadLoginImages();
    setupUi(this);
    platform::keepEditsOnOneLine(this);
    // The repeat box stays hidden until the two passwords need comparing.
    Mask_senha2->hide();
    connectControls();
    if (parent) {
        const QRect p = parent->frameGeometry();
        move(p.center() - rect().center());
    }
}

TForm_CadLogin::~TForm_CadLogin() = default;

void TForm_CadLogin::connectControls()
{
    // Each permission field's check box is found by name inside GroupBox1 and recorded in m_boxes,
    // which permissionValues later walks to build the saved values.
    for (const PermissionField& f : permissionFields()) {
        auto* box = GroupBox1->findChild<QCheckBox*>(f.checkBox);
        Q_ASSERT(box);
        m_boxes.insert(f.field, box);
        connect(box, &QCheckBox::clicked, this, [this, box, grey = f.grey, field = f.field] {
            // Recording the click keeps showLevelPermissions from overwriting the user's choice
            // for this box.
            m_clickedBoxes.insert(field);
            // A box that shows a blank value grey becomes a two-state box once clicked,
            // unless it is one of the three whose grey state clears the value.
            if (!grey && box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
            beginEdit();
        });
    }

    Image1->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, ComboBox1, Mask_senha1, Mask_senha2})
        w->installEventFilter(this);

    // Wraps a member handler so that it runs inside platform::guarded with this window, which lets
    // handlers refuse by throwing.
    auto run = [this](auto fn) {
        return [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); };
    };
    connect(btn_novo, &QPushButton::clicked, this, run(&TForm_CadLogin::btn_novoClick));
    connect(btn_salvar, &QPushButton::clicked, this, run(&TForm_CadLogin::btn_salvarClick));
    connect(Btn_excluir, &QPushButton::clicked, this, run(&TForm_CadLogin::Btn_excluirClick));
    connect(BTN_ATIVARLOGIN, &QPushButton::clicked, this, run(&TForm_CadLogin::BTN_ATIVARLOGINClick));
    connect(nav_primeiro, &QToolButton::clicked, this, run(&TForm_CadLogin::first));
    connect(nav_anterior, &QToolButton::clicked, this, run(&TForm_CadLogin::prior));
    connect(nav_proximo, &QToolButton::clicked, this, run(&TForm_CadLogin::next));
    connect(nav_ultimo, &QToolButton::clicked, this, run(&TForm_CadLogin::last));
    // textEdited fires only on typing, not on setText, so filling a row or nameEdited's own
    // setText does not start an edit again.
    connect(DBEdit1, &QLineEdit::textEdited, this, &TForm_CadLogin::nameEdited);
    // activated fires only on the user's pick, so showRow's setCurrentIndex starts no edit.
    connect(ComboBox1, &QComboBox::activated, this, [this] {
        beginEdit();
        showLevelPermissions();
        Mask_senha1->setFocus();
    });
    connect(Mask_senha1, &QLineEdit::textEdited, this, [this] { beginEdit(); });
    connect(Mask_senha2, &QLineEdit::textEdited, this, [this] { beginEdit(); });

    AtivarBotao(false);
}

// A new UsersTable over m_table with the main form's scrambler key, made on every call.
UsersTable TForm_CadLogin::users()
{
    return UsersTable(*m_table, m_form.scramblerKey());
}

void TForm_CadLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // the program's own show reloads the table.
    if (!event->spontaneous())
        platform::guarded([this] { FormShow(); }, this);
}

void TForm_CadLogin::FormShow()
{
    m_table->open();
    // Records whether the table was empty at opening; FormCloseQuery uses this to insist on a
    // first user.
    PrimeiroUsuario = m_table->count() == 0;
    BTN_ATIVARLOGIN->setText(m_switch.atNv() == QStringLiteral("Sim") ? kDesativar : kAtivar);
    // The marker file wins over the stored value: when the file exists, the key is rewritten to
    // "Sim" so that both agree and the caption reads Desativar.
    if (m_switch.markerFileExists()) {
        m_switch.writeAtNv(QStringLiteral("Sim"));
        BTN_ATIVARLOGIN->setText(kDesativar);
    }
    // Id 0 picks the first row unless some row has id 0.
    reloadRows(0);
    DBEdit1->setFocus();
}

// Reads every row again and selects the one with selectId, falling back to the first row when none
// matches and to -1 on an empty table; with ids 4, 7 and 9 and selectId 7, index 1 is shown.
void TForm_CadLogin::reloadRows(qint64 selectId)
{
    m_rows = users().all();
    int index = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == selectId)
            index = i;
    }
    showRow(index);
}

void TForm_CadLogin::showRow(int index)
{
    m_index = index;
    // m_loading keeps the controls' signals from calling beginEdit while the row is copied in.
    m_loading = true;
    // Any index outside the rows, -1 included, clears the controls and leaves no current row,
    // which also disables Excluir below.
    if (index < 0 || index >= m_rows.size()) {
        m_index = -1;
        clearFields();
    } else {
        const UserRecord& u = m_rows.at(index);
        DBEdit1->setText(u.nome);
        ComboBox1->setCurrentIndex(ComboBox1->findText(u.nivel)); // -1 for any other level
        Mask_senha1->clear();
        Mask_senha2->clear();
        for (const auto& f : permissionFields())
            setPermissionValue(m_boxes.value(f.field), f.grey, u.permissoes.value(f.field));
    }
    Mask_senha2->hide();
    m_loading = false;
    AtivarBotao(false);
}

void TForm_CadLogin::clearFields()
{
    DBEdit1->clear();
    ComboBox1->setCurrentIndex(-1);
    Mask_senha1->clear();
    Mask_senha2->clear();
    for (const auto& f : permissionFields())
        setPermissionValue(m_boxes.value(f.field), f.grey, QStringLiteral("0"));
}

// "1" and "0" give a checked or unchecked box that is three-state only for grey boxes, so those
// can still be set grey; any other value, such as the empty text a grey box saves, shows grey.
void TForm_CadLogin::setPermissionValue(QCheckBox* box, bool grey, const QString& value)
{
    if (value == QLatin1String("1")) {
        box->setTristate(grey);
        box->setCheckState(Qt::Checked);
    } else if (value == QLatin1String("0")) {
        box->setTristate(grey);
        box->setCheckState(Qt::Unchecked);
    } else {
        // A value never set shows grey, whatever the box, so that saving keeps it as it is.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

// A new user's boxes follow the level chosen for it: an administrator starts with every
// feature allowed, an operator with every feature refused. The boxes show what is saved.
void TForm_CadLogin::showLevelPermissions()
{
    // Only a new user follows the level, and boxes the user clicked keep their state: if one box
    // is clicked on and then a non-administrator level is chosen, every other box becomes "0" and
    // that one stays checked.
    if (m_state != State::Inserting)
        return;
    const bool administrator = ComboBox1->currentText() == kNivelAdministrador;
    for (const auto& f : permissionFields()) {
        if (!m_clickedBoxes.contains(f.field))
            setPermissionValue(m_boxes.value(f.field), f.grey,
                               administrator ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

PermissionValues TForm_CadLogin::permissionValues() const
{
    PermissionValues values;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        // A grey box saves the empty text, which both permission rules read as allowed.
        switch (it.value()->checkState()) {
        case Qt::Checked:
            values.insert(it.key(), QStringLiteral("1"));
            break;
        case Qt::Unchecked:
            values.insert(it.key(), QStringLiteral("0"));
            break;
        case Qt::PartiallyChecked:
            values.insert(it.key(), QString());
            break;
        }
    }
    return values;
}

std::optional<UserRecord> TForm_CadLogin::currentUser() const
{
    // While inserting, the shown controls hold the user being typed, not a stored row, so there is
    // no current user.
    if (m_state == State::Inserting || m_index < 0 || m_index >= m_rows.size())
        return std::nullopt;
    return m_rows.at(m_index);
}

// An enabled Salvar means an edit is pending, which the switch button and FormCloseQuery test;
// navigation and Excluir work only while nothing is pending, and Excluir also needs a row.
void TForm_CadLogin::AtivarBotao(bool on)
{
    btn_salvar->setEnabled(on);
    Btn_excluir->setEnabled(!on && m_index >= 0);
    DBNavigator1->setEnabled(!on);
}

void TForm_CadLogin::beginEdit()
{
    // Ignored while controls are being filled and once an edit has begun, so the first change
    // fixes Editing or Inserting.
    if (m_loading || m_state != State::Browsing)
        return;
    // Typing into an empty table starts a new user, as "Novo" does.
    m_state = m_index < 0 ? State::Inserting : State::Editing;
    btn_novo->setText(kCancelar);
    AtivarBotao(true);
}

// Resets only the state and the buttons; the caller shows the row again.
void TForm_CadLogin::endEdit()
{
    m_state = State::Browsing;
    m_clickedBoxes.clear();
    btn_novo->setText(kNovo);
    Mask_senha2->hide();
}

// The same button reads Novo while browsing and Cancelar during an edit; Cancelar redraws the
// current row from m_rows, dropping what was typed without reading the table.
void TForm_CadLogin::btn_novoClick()
{
    if (m_state == State::Browsing) {
        m_state = State::Inserting;
        m_clickedBoxes.clear();
        m_loading = true;
        clearFields();
        m_loading = false;
        btn_novo->setText(kCancelar);
        AtivarBotao(true);
        Mask_senha2->hide();
        DBEdit1->setFocus();
        return;
    }
    endEdit();
    showRow(m_index);
}

void TForm_CadLogin::btn_salvarClick()
{
    if (m_state == State::Browsing)
        return;
    UserEdit edit;
    edit.inserting = m_state == State::Inserting;
    // An insert sends id 0; an edit sends the shown row's id.
    edit.id = edit.inserting || m_index < 0 ? 0 : m_rows.at(m_index).id;
    edit.nome = DBEdit1->text();
    // With no level picked, an empty level is sent, not whatever text the combo box holds.
    edit.nivel = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    edit.senha = Mask_senha1->text();
    edit.repeticao = Mask_senha2->text();
    edit.permissoes = permissionValues();
    edit.primeiroUsuario = PrimeiroUsuario;

    UsersTable table = users();
    qint64 id = 0;
    try {
        // saveUser either returns the saved row's id or throws UserRefused naming the control to
        // fix.
        id = saveUser(edit, table);
    } catch (const UserRefused& refused) {
        if (refused.focus() == UserRefused::Focus::Nome) {
            DBEdit1->setFocus();
        } else if (refused.focus() == UserRefused::Focus::Senha) {
            Mask_senha1->setFocus();
        } else if (refused.focus() == UserRefused::Focus::Repeticao) {
            // The repeat box is shown before it takes the focus, since it may still be hidden.
            Mask_senha2->show();
            Mask_senha2->setFocus();
        }
        // Rethrown after the focus moves, so platform::guarded reports the refusal and no state
        // changes.
        throw;
    }
    // An edited user may be the one logged in: the gate reads its values again on closing.
    if (!edit.inserting)
        m_form.ModoLogin = kModoSoRelerDados;
    endEdit();
    // Reloading by id keeps the saved user on screen, whether new or edited.
    reloadRows(id);
    if (edit.inserting) {
        // Once the first user exists, closing no longer insists on one.
        PrimeiroUsuario = false;
        platform::messages::information(QStringLiteral("Usuário Criado com Sucesso!"),
                                        platform::messages::kValtremonia, this);
    } else {
        platform::messages::information(QStringLiteral("Dados do Usuário alterados com Sucesso!"),
                                        platform::messages::kValtremonia, this);
    }
}

void TForm_CadLogin::Btn_excluirClick()
{
    const auto user = currentUser();
    // Does nothing while an edit is pending or when no row is shown.
    if (!user || m_state != State::Browsing)
        return;
    std::optional<QString> loggedIn;
    // The logged-in name is passed only when login is on and someone was accepted; otherwise
    // checkUserDelete receives nothing to compare.
    if (m_switch.isOn() && m_form.LoginAceito == 1)
        loggedIn = m_form.NomeUsuario;
    UsersTable table = users();
    checkUserDelete(*user, table, loggedIn);
    if (!platform::messages::question(QStringLiteral("Deseja Excluir esse Usuário?"),
                                      platform::messages::kValtremonia, this))
        return;
    table.remove(user->id);
    const int index = m_index;
    m_rows = table.all();
    // Keeps the same position, or moves to the new last row when the last one was deleted: with 3
    // rows and index 2 deleted, the index becomes min(2, 1) = 1.
    showRow(m_rows.isEmpty() ? -1 : qMin(index, int(m_rows.size()) - 1));
    platform::messages::information(QStringLiteral("Usuário Excluso com Sucesso!"),
                                    platform::messages::kValtremonia, this);
}

void TForm_CadLogin::BTN_ATIVARLOGINClick()
{
    // Whatever failed, the caption tells the switch's true state afterwards.
    const auto showState =
        qScopeGuard([this] { BTN_ATIVARLOGIN->setText(m_switch.isOn() ? kDesativar : kAtivar); });
    // The caption, not isOn(), picks the direction, so it must match the switch; FormShow and the
    // scope guard keep it matched.
    if (BTN_ATIVARLOGIN->text() == kAtivar) {
        // Activation is refused when no user is stored or an edit is pending.
        if (m_table->count() == 0)
            throw common::UserError(QStringLiteral("Não existe usuários cadastrado para ativar o controle!"));
        if (btn_salvar->isEnabled())
            throw common::UserError(
                QStringLiteral("Favor Salve os Dados em Edição para depois Ativar o Controle!"));
        const platform::WriteOutcome marker = m_switch.switchOn();
        // The next gate call asks for a login, as gateAction reads this mode.
        m_form.ModoLogin = kModoReabrirLogin;
        BTN_ATIVARLOGIN->setText(kDesativar);
        const QString on = QStringLiteral("A partir de agora, o sistema irá exigir Login/Senha para entrar");
        if (marker.unconfirmed())
            platform::messages::warning(on + QStringLiteral("\n\n") +
                                            platform::unconfirmedText(m_switch.markerPath()),
                                        kValtemonia, this);
        else
            platform::messages::information(on, kValtemonia, this);
        return;
    }
    // switchOff throws before any caption change here if the file or the key could not be changed;
    // the guard then shows the true state.
    m_switch.switchOff();
    m_form.TForm1_ChecarUsoLogin();
    BTN_ATIVARLOGIN->setText(kAtivar);
    platform::messages::information(
        QStringLiteral(
            "Controle de acesso via Login/Senha está desativado, mesmo tendo usuários ou não cadastrado, "
            "não haverá o controle!"),
        kValtemonia, this);
}

void TForm_CadLogin::Image1Click()
{
    platform::messages::information(
        QStringLiteral(
            "DICA!\n\n\nNa Tela Principal do programa, caso queira Trocar de Usuário, você não precisa "
            "fechar o programa, basta clicar com o botão DIREITO do mouse no ícone de LOGIN que o "
            "sistema ativará a Tela de Troca de Usuário!"),
        platform::messages::kValtremonia, this);
}

bool TForm_CadLogin::FormCloseQuery()
{
    // At the session's end the window closes as it stands: a user typed and not saved is
    // dropped, as Cancelar drops it, and the advice on the login switch is not given.
    if (platform::terminationRequested()) {
        // At session end an unsaved edit is dropped and Salvar is disabled, so nothing blocks the
        // close.
        endEdit();
        AtivarBotao(false);
        return true;
    }
    std::optional<int> stored;
    try {
        // The count is read first, so an unreadable table lets the window close even while an edit
        // is pending.
        stored = m_table->count();
    } catch (const std::exception&) {
        // The users table cannot be read: nothing typed here can be saved, and closing must
        // not wait for a table that may never be read again. The edit is dropped as it is,
        // without reading the table.
        const bool pending = m_state != State::Browsing;
        endEdit();
        AtivarBotao(false);
        if (pending)
            platform::messages::warning(usersFileUnreadableOnClose(m_table->filePath()),
                                        platform::messages::kValtremonia, this);
        return true;
    }
    // A pending edit refuses the close; reject catches the throw through guarded and keeps the
    // dialog open.
    if (btn_salvar->isEnabled())
        throw common::UserError(
            QStringLiteral("Favor Salve ou Cancele dados em Edição antes de Fechar esse cadastro!"));
    const int rows = *stored;
    // Refuses to close while the table was empty at opening, the switch shows on and still no row
    // exists, so the login is not left on with no user.
    if (PrimeiroUsuario && BTN_ATIVARLOGIN->text() == kDesativar && rows == 0) {
        platform::messages::information(
            QStringLiteral(
                "O Sistema está sendo controlado por Login/Senha e não existe usuário cadastrado. Favor "
                "crie ao menos 1 usuário!"),
            platform::messages::kValtremonia, this);
        return false;
    }
    // Users exist but the login is off: the advice is shown and the window still closes.
    if (!PrimeiroUsuario && rows > 0 && BTN_ATIVARLOGIN->text() == kAtivar) {
        platform::messages::warning(
            QStringLiteral(
                "Você está com Controle de Acesso via Login/Senha Desativado, assim, mesmo com usuários "
                "Cadastrados o sistema não exigirá Login/Senha ao entrar. Se desejar Ativar é só clicar "
                "no botão no final dessa Tela de Cadastro chamado  ATIVAR"),
            platform::messages::kValtremonia, this);
    }
    return true;
}

void TForm_CadLogin::reject()
{
    // Esc and the close button both reach reject; a throw inside FormCloseQuery leaves mayClose
    // false and the window open.
    bool mayClose = false;
    platform::guarded([this, &mayClose] { mayClose = FormCloseQuery(); }, this);
    if (mayClose)
        QDialog::reject();
}

// Each navigation step checks its bounds, so it does nothing at either end or when there is no
// row.
void TForm_CadLogin::first()
{
    if (!m_rows.isEmpty())
        showRow(0);
}

void TForm_CadLogin::prior()
{
    if (m_index > 0)
        showRow(m_index - 1);
}

void TForm_CadLogin::next()
{
    if (m_index >= 0 && m_index + 1 < m_rows.size())
        showRow(m_index + 1);
}

void TForm_CadLogin::last()
{
    if (!m_rows.isEmpty())
        showRow(int(m_rows.size()) - 1);
}

void TForm_CadLogin::nameEdited(const QString& text)
{
    // The letters a to z become capitals as they are typed; accented letters stay as typed.
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    if (upper != text) {
        // setText moves the cursor to the end, so the position is restored afterwards.
        const int cursor = DBEdit1->cursorPosition();
        DBEdit1->setText(upper);
        DBEdit1->setCursorPosition(cursor);
    }
    beginEdit();
}

void TForm_CadLogin::senha1Exit()
{
    // Runs only during an edit and while the window shows, since it is called from a deferred
    // timer.
    if (m_state == State::Browsing || !isVisible())
        return;
    // If a new password is typed in the first box while the repeat box is empty, the texts differ,
    // so the repeat box appears and takes the focus.
    if (Mask_senha1->text() != Mask_senha2->text()) {
        Mask_senha2->show();
        Mask_senha2->setFocus();
    }
}

void TForm_CadLogin::senha2Exit()
{
    if (m_state == State::Browsing || !isVisible() || !Mask_senha2->isVisible())
        return;
    // An empty repeat sends the focus back to the first box without complaint.
    if (Mask_senha2->text().isEmpty()) {
        Mask_senha1->setFocus();
        return;
    }
    // When both boxes are filled and differ, the focus stays in the repeat box and the refusal is
    // thrown to platform::guarded.
    if (!Mask_senha1->text().isEmpty() && Mask_senha2->text() != Mask_senha1->text()) {
        Mask_senha2->setFocus();
        throw common::UserError(QStringLiteral("Senhas diferntes!"));
    }
}

bool TForm_CadLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    // Enter moves on like Tab and is consumed, so it never reaches the dialog's default button;
    // from the repeat box it goes to Salvar.
    if (isEnter(event)) {
        if (watched == Mask_senha2)
            btn_salvar->setFocus();
        else
            focusNextChild();
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == Mask_senha1 || watched == Mask_senha2)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move made by the user inside this window counts as leaving the box: not a
        // message box taking the focus, nor the window being hidden.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason) {
            const bool first = watched == Mask_senha1;
            // Deferred so that the focus change finishes before the check moves the focus or shows
            // a message; the timer is bound to this window.
            QTimer::singleShot(0, this, [this, first] {
                platform::guarded([this, first] { first ? senha1Exit() : senha2Exit(); }, this);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
