#include "shell/login/unt_cadlogin.h"

#include "common/usererror.h"
#include "data/table.h"
#include "platform/messages.h"
#include "shell/dm_bingo.h"
#include "shell/login/loginrules.h"
#include "shell/login/passwordhash.h"
#include "shell/tform1base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace shell {

namespace {

const QString kAtivar = QStringLiteral("Ativar");
const QString kDesativar = QStringLiteral("Desativar");
const QString kNovo = QStringLiteral("Novo");
const QString kCancelar = QStringLiteral("Cancelar");
// The product caption of the two switch notices, spelt as the program always showed it.
const QString kValtemonia = QStringLiteral("Valtemonia");

enum class Arrow { First, Prior, Next, Last };

// Navigator glyphs, drawn here: a triangle, with a bar for first and last.
QIcon arrowIcon(Arrow arrow)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x5F));
    const bool left = arrow == Arrow::First || arrow == Arrow::Prior;
    QPainterPath tri;
    if (left) {
        tri.moveTo(12, 3);
        tri.lineTo(12, 13);
        tri.lineTo(5, 8);
    } else {
        tri.moveTo(4, 3);
        tri.lineTo(4, 13);
        tri.lineTo(11, 8);
    }
    tri.closeSubpath();
    p.drawPath(tri);
    if (arrow == Arrow::First)
        p.drawRect(QRectF(2.5, 3, 2, 10));
    if (arrow == Arrow::Last)
        p.drawRect(QRectF(11.5, 3, 2, 10));
    return QIcon(pm);
}

// The help image: a yellow round sign with a question mark.
QPixmap helpPicture()
{
    QPixmap pm(34, 34);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8A, 0x6D, 0x00), 1.5));
    p.setBrush(QColor(0xFF, 0xD5, 0x3D));
    p.drawEllipse(QRectF(1.5, 1.5, 31, 31));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(0x3A, 0x2A, 0x00));
    p.drawText(QRectF(0, 0, 34, 34), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

QLabel* caption(const QString& text, QWidget* parent, int x, int y, int w = 200)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 18);
    l->setStyleSheet(QStringLiteral("font: bold 9pt 'Liberation Sans'; color: #1F3A5F;"));
    return l;
}

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TForm_CadLogin::TForm_CadLogin(TForm1Base& form, QWidget* parent)
    : QDialog(parent), m_form(form),
      m_table(new data::Table(dm->Database1, QStringLiteral("CadastroLogin.DB"), this)),
      m_switch(dm->programFolder())
{
    setObjectName(QStringLiteral("Form_CadLogin"));
    setWindowTitle(QStringLiteral("VALTREMONIA [ LOGIN/SENHA ]"));
    setFixedSize(685, 521);
    setModal(true);
    buildControls();
    if (parent) {
        const QRect p = parent->frameGeometry();
        move(p.center() - rect().center());
    }
}

TForm_CadLogin::~TForm_CadLogin() = default;

void TForm_CadLogin::buildControls()
{
    LBL_TITULO = new QLabel(QStringLiteral("CADASTRO DE USUÁRIOS"), this);
    LBL_TITULO->setObjectName(QStringLiteral("LBL_TITULO"));
    LBL_TITULO->setGeometry(0, 0, 685, 44);
    LBL_TITULO->setStyleSheet(QStringLiteral(
        "background: #1F3A5F; color: white; font: bold 14pt 'Liberation Sans'; padding-left: 16px;"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(636, 5, 34, 34);
    Image1->setPixmap(helpPicture());
    Image1->setToolTip(QStringLiteral("Leia essa Dica!"));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);

    auto button = [this](const QString& name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, 56, 92, 30);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    btn_novo = button(QStringLiteral("btn_novo"), kNovo, 16);
    btn_salvar = button(QStringLiteral("btn_salvar"), QStringLiteral("Salvar"), 114);
    Btn_excluir = button(QStringLiteral("Btn_excluir"), QStringLiteral("Excluir"), 212);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(537, 56, 132, 30);
    auto navButton = [this](const QString& name, Arrow arrow, int x, const QString& hint) {
        auto* b = new QToolButton(DBNavigator1);
        b->setObjectName(name);
        b->setGeometry(x, 0, 33, 30);
        b->setIcon(arrowIcon(arrow));
        b->setToolTip(hint);
        return b;
    };
    nav_primeiro = navButton(QStringLiteral("nav_primeiro"), Arrow::First, 0, QStringLiteral("Primeiro"));
    nav_anterior = navButton(QStringLiteral("nav_anterior"), Arrow::Prior, 33, QStringLiteral("Anterior"));
    nav_proximo = navButton(QStringLiteral("nav_proximo"), Arrow::Next, 66, QStringLiteral("Próximo"));
    nav_ultimo = navButton(QStringLiteral("nav_ultimo"), Arrow::Last, 99, QStringLiteral("Último"));

    caption(QStringLiteral("NOME DO USUÁRIO"), this, 16, 98);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(16, 116, 330, 26);
    DBEdit1->setMaxLength(UsersTable::kNomeWidth);

    caption(QStringLiteral("NÍVEL:"), this, 362, 98);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(362, 116, 160, 26);
    ComboBox1->addItems({kNivelAdministrador, kNivelOperador});
    ComboBox1->setCurrentIndex(-1);

    caption(QStringLiteral("SENHA"), this, 16, 150);
    auto passwordBox = [this](const QString& name, int x) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(x, 168, 160, 26);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(PasswordHash::kMaxLength);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        return e;
    };
    Mask_senha1 = passwordBox(QStringLiteral("Mask_senha1"), 16);
    Mask_senha2 = passwordBox(QStringLiteral("Mask_senha2"), 186);
    Mask_senha2->setPlaceholderText(QStringLiteral("Repita a senha"));
    Mask_senha2->hide();

    GroupBox1 = new QGroupBox(QStringLiteral("Controle de Permissões"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 206, 653, 202);
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { font: bold 9pt 'Liberation Sans'; color: #1F3A5F; }"
                                            " QCheckBox { font: 9pt 'Liberation Sans'; color: black; }"));
    QCheckBox** members[] = {&chk_cadBingo, &chk_conferencia, &chk_GerImprimir, &chk_Validador,
                             &chk_Rifas,    &chk_Ingresso,    &chk_Sorteio,     &chk_caixa,
                             &chk_Baixa,    &chk_CadVend,     &Chk_eventos,     &chk_Importar};
    const auto& fields = permissionFields();
    for (int i = 0; i < fields.size(); ++i) {
        const PermissionField& f = fields.at(i);
        auto* box = new QCheckBox(f.caption, GroupBox1);
        box->setObjectName(f.checkBox);
        const bool left = i < 7;
        box->setGeometry(left ? 16 : 336, 26 + (left ? i : i - 7) * 24, 306, 22);
        box->setTristate(f.grey);
        *members[i] = box;
        m_boxes.insert(f.field, box);
        connect(box, &QCheckBox::clicked, this, [this, box, grey = f.grey] {
            // A box that shows a blank value grey becomes a two-state box once clicked,
            // unless it is one of the three whose grey state clears the value.
            if (!grey && box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
            beginEdit();
        });
    }

    LBL_NOTA = new QLabel(this);
    LBL_NOTA->setObjectName(QStringLiteral("LBL_NOTA"));
    LBL_NOTA->setGeometry(16, 416, 653, 58);
    LBL_NOTA->setWordWrap(true);
    LBL_NOTA->setStyleSheet(QStringLiteral("background: #FFF6A8; border: 1px solid #C9B640; color: #3A3000;"
                                           " font: 8pt 'Liberation Sans'; padding: 4px 8px;"));
    LBL_NOTA->setText(QStringLiteral("O cadastro de usuários é opcional: serve quando várias pessoas mexem "
                                     "no programa. Obrigatório é somente o "
                                     "Cadastro do Bingo. Senhas só com números são mais fáceis de lembrar. "
                                     "Atenção: uma senha esquecida não tem "
                                     "como ser recuperada, só reinstalando o programa."));

    auto* foot = new QLabel(
        QStringLiteral("Ativar/Desativar o Controle de Acesso ao Sistema via Login/Senha ==>"), this);
    foot->setGeometry(16, 484, 540, 26);
    foot->setStyleSheet(QStringLiteral("font: bold 9pt 'Liberation Sans'; color: #1F3A5F;"));
    BTN_ATIVARLOGIN = new QPushButton(kAtivar, this);
    BTN_ATIVARLOGIN->setObjectName(QStringLiteral("BTN_ATIVARLOGIN"));
    BTN_ATIVARLOGIN->setGeometry(569, 482, 100, 30);
    BTN_ATIVARLOGIN->setAutoDefault(false);

    setTabOrder(DBEdit1, ComboBox1);
    setTabOrder(ComboBox1, Mask_senha1);
    setTabOrder(Mask_senha1, Mask_senha2);
    setTabOrder(Mask_senha2, btn_salvar);

    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, ComboBox1, Mask_senha1, Mask_senha2})
        w->installEventFilter(this);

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
    connect(DBEdit1, &QLineEdit::textEdited, this, &TForm_CadLogin::nameEdited);
    connect(ComboBox1, &QComboBox::activated, this, [this] {
        beginEdit();
        Mask_senha1->setFocus();
    });
    connect(Mask_senha1, &QLineEdit::textEdited, this, [this] { beginEdit(); });
    connect(Mask_senha2, &QLineEdit::textEdited, this, [this] { beginEdit(); });

    AtivarBotao(false);
}

UsersTable TForm_CadLogin::users()
{
    return UsersTable(*m_table, m_form.scramblerKey());
}

void TForm_CadLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::guarded([this] { FormShow(); }, this);
}

void TForm_CadLogin::FormShow()
{
    m_table->open();
    PrimeiroUsuario = m_table->count() == 0;
    BTN_ATIVARLOGIN->setText(m_switch.atNv() == QStringLiteral("Sim") ? kDesativar : kAtivar);
    if (m_switch.markerFileExists()) {
        m_switch.writeAtNv(QStringLiteral("Sim"));
        BTN_ATIVARLOGIN->setText(kDesativar);
    }
    reloadRows(0);
    DBEdit1->setFocus();
}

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
    m_loading = true;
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

PermissionValues TForm_CadLogin::permissionValues() const
{
    PermissionValues values;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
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
    if (m_state == State::Inserting || m_index < 0 || m_index >= m_rows.size())
        return std::nullopt;
    return m_rows.at(m_index);
}

void TForm_CadLogin::AtivarBotao(bool on)
{
    btn_salvar->setEnabled(on);
    Btn_excluir->setEnabled(!on && m_index >= 0);
    DBNavigator1->setEnabled(!on);
}

void TForm_CadLogin::beginEdit()
{
    if (m_loading || m_state != State::Browsing)
        return;
    // Typing into an empty table starts a new user, as "Novo" does.
    m_state = m_index < 0 ? State::Inserting : State::Editing;
    btn_novo->setText(kCancelar);
    AtivarBotao(true);
}

void TForm_CadLogin::endEdit()
{
    m_state = State::Browsing;
    btn_novo->setText(kNovo);
    Mask_senha2->hide();
}

void TForm_CadLogin::btn_novoClick()
{
    if (m_state == State::Browsing) {
        m_state = State::Inserting;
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
    edit.id = edit.inserting || m_index < 0 ? 0 : m_rows.at(m_index).id;
    edit.nome = DBEdit1->text();
    edit.nivel = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    edit.senha = Mask_senha1->text();
    edit.repeticao = Mask_senha2->text();
    edit.permissoes = permissionValues();
    edit.primeiroUsuario = PrimeiroUsuario;

    UsersTable table = users();
    qint64 id = 0;
    try {
        id = saveUser(edit, table);
    } catch (const UserRefused& refused) {
        if (refused.focus() == UserRefused::Focus::Senha) {
            Mask_senha1->setFocus();
        } else if (refused.focus() == UserRefused::Focus::Repeticao) {
            Mask_senha2->show();
            Mask_senha2->setFocus();
        }
        throw;
    }
    // An edited user may be the one logged in: the gate reads its values again on closing.
    if (!edit.inserting)
        m_form.ModoLogin = kModoSoRelerDados;
    endEdit();
    reloadRows(id);
    if (edit.inserting) {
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
    if (!user || m_state != State::Browsing)
        return;
    std::optional<QString> loggedIn;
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
    showRow(m_rows.isEmpty() ? -1 : qMin(index, int(m_rows.size()) - 1));
    platform::messages::information(QStringLiteral("Usuário Excluso com Sucesso!"),
                                    platform::messages::kValtremonia, this);
}

void TForm_CadLogin::BTN_ATIVARLOGINClick()
{
    if (BTN_ATIVARLOGIN->text() == kAtivar) {
        if (m_table->count() == 0)
            throw common::UserError(QStringLiteral("Não existe usuários cadastrado para ativar o controle!"));
        if (btn_salvar->isEnabled())
            throw common::UserError(
                QStringLiteral("Favor Salve os Dados em Edição para depois Ativar o Controle!"));
        m_switch.switchOn();
        m_form.ModoLogin = kModoReabrirLogin;
        BTN_ATIVARLOGIN->setText(kDesativar);
        platform::messages::information(
            QStringLiteral("A partir de agora, o sistema irá exigir Login/Senha para entrar"), kValtemonia,
            this);
        return;
    }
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
    if (btn_salvar->isEnabled())
        throw common::UserError(
            QStringLiteral("Favor Salve ou Cancele dados em Edição antes de Fechar esse cadastro!"));
    const int rows = m_table->count();
    if (PrimeiroUsuario && BTN_ATIVARLOGIN->text() == kDesativar && rows == 0) {
        platform::messages::information(
            QStringLiteral(
                "O Sistema está sendo controlado por Login/Senha e não existe usuário cadastrado. Favor "
                "crie ao menos 1 usuário!"),
            platform::messages::kValtremonia, this);
        return false;
    }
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
    bool mayClose = false;
    platform::guarded([this, &mayClose] { mayClose = FormCloseQuery(); }, this);
    if (mayClose)
        QDialog::reject();
}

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
        const int cursor = DBEdit1->cursorPosition();
        DBEdit1->setText(upper);
        DBEdit1->setCursorPosition(cursor);
    }
    beginEdit();
}

void TForm_CadLogin::senha1Exit()
{
    if (m_state == State::Browsing || !isVisible())
        return;
    if (Mask_senha1->text() != Mask_senha2->text()) {
        Mask_senha2->show();
        Mask_senha2->setFocus();
    }
}

void TForm_CadLogin::senha2Exit()
{
    if (m_state == State::Browsing || !isVisible() || !Mask_senha2->isVisible())
        return;
    if (Mask_senha2->text().isEmpty()) {
        Mask_senha1->setFocus();
        return;
    }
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
            QTimer::singleShot(0, this, [this, first] {
                platform::guarded([this, first] { first ? senha1Exit() : senha2Exit(); }, this);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_CadLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEE, 0xF1, 0xF5));
    p.setPen(QColor(0xB8, 0xC2, 0xCE));
    p.drawLine(16, 476, width() - 16, 476);
    p.drawLine(16, 94, width() - 16, 94);
}

} // namespace shell
