#include "shell/login/unt_login.h"

#include "platform/messages.h"
#include "shell/login/passwordhash.h"
#include "shell/login/users.h"
#include "shell/tform1base.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace shell {

namespace {

// The two button glyphs, drawn here: a red cross for "Cancelar", a green tick for "Acessar".
QIcon glyph(bool tick)
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(tick ? QColor(0, 140, 40) : QColor(200, 30, 30), 3.0, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.setPen(pen);
    if (tick) {
        QPainterPath path;
        path.moveTo(3, 9.5);
        path.lineTo(7.5, 14);
        path.lineTo(15, 4);
        p.drawPath(path);
    } else {
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
    }
    return QIcon(pm);
}

QLabel* label(const QString& text, QWidget* parent, const QRect& geometry, const QString& style)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setStyleSheet(style);
    return l;
}

} // namespace

TForm_login::TForm_login(TForm1Base& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_form(form), m_attempts(form.ModoLogin)
{
    setObjectName(QStringLiteral("Form_login"));
    setWindowTitle(QStringLiteral("Controle de Acesso"));
    setFixedSize(325, 212);
    setModal(true);

    LBL_TITULO = label(QStringLiteral("Controle de Acesso"), this, QRect(0, 0, 325, 30),
                       QStringLiteral("background: black; color: white; font: bold 11pt 'Liberation Sans';"
                                      " padding-left: 12px;"));
    LBL_TITULO->setObjectName(QStringLiteral("LBL_TITULO"));

    const QString bold = QStringLiteral("font: bold 10pt 'Liberation Sans'; color: #202020;");
    label(QStringLiteral("Login"), this, QRect(24, 42, 44, 18), bold);
    label(QStringLiteral("( usuário )"), this, QRect(68, 43, 120, 18),
          QStringLiteral("font: 8pt 'Liberation Sans'; color: #505050;"));
    cmb_login = new QComboBox(this);
    cmb_login->setObjectName(QStringLiteral("cmb_login"));
    cmb_login->setGeometry(24, 62, 277, 26);
    cmb_login->setEditable(false);

    label(QStringLiteral("Senha"), this, QRect(24, 98, 60, 18), bold);
    mask_senha = new QLineEdit(this);
    mask_senha->setObjectName(QStringLiteral("mask_senha"));
    mask_senha->setGeometry(24, 118, 277, 26);
    mask_senha->setEchoMode(QLineEdit::Password);
    mask_senha->setMaxLength(PasswordHash::kMaxLength);
    mask_senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    BitBtn2 = new QPushButton(glyph(false), QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(100, 164, 97, 32);
    BTN_ACESSAR = new QPushButton(glyph(true), QStringLiteral("Acessar"), this);
    BTN_ACESSAR->setObjectName(QStringLiteral("BTN_ACESSAR"));
    BTN_ACESSAR->setGeometry(204, 164, 97, 32);
    // Enter belongs to the list and the password box, not to a default button.
    for (QPushButton* b : {BitBtn2, BTN_ACESSAR}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    setTabOrder(cmb_login, mask_senha);
    setTabOrder(mask_senha, BitBtn2);
    setTabOrder(BitBtn2, BTN_ACESSAR);

    cmb_login->installEventFilter(this);
    mask_senha->installEventFilter(this);
    connect(cmb_login, &QComboBox::activated, this, [this] { mask_senha->setFocus(); });
    connect(BTN_ACESSAR, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BTN_ACESSARClick(); }, this); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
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
        m_encerrar = true;
        platform::messages::error(kMsgSenhaInvalida, platform::messages::kValtremonia, this);
        reject();
        return;
    }
}

void TForm_login::BitBtn2Click()
{
    if (m_attempts.cancelEndsProgram()) {
        m_form.LoginAceito = 0;
        m_encerrar = true;
    }
    reject();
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
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_login::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 30, 0, height());
    g.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
    g.setColorAt(1, QColor(0xD8, 0xDC, 0xE2));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0xB0, 0xB4, 0xBA));
    p.drawLine(16, 154, width() - 16, 154);
}

} // namespace shell
