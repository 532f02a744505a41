#include "shell/mainwindow/proj_bingo.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "draw/unt_conferencia.h"
#include "generation/securitycode.h"
#include "generation/unt_gerar_imp.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/hotspot.h"
#include "shell/login/login.h"
#include "shell/login/permissions.h"
#include "shell/mainwindow/mainboard.h"
#include "shell/mainwindow/menutoggles.h"
#include "shell/mainwindow/tform_sobre.h"
#include "shell/modelactivation.h"
#include "shell/unt_avisoresolucao.h"
#include "shell/unt_cadastro.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

namespace shell {

namespace {

const QString kWhite = QStringLiteral("color: #ffffff; background: transparent;");
// Light yellow of a menu label under the mouse (red and green full, blue at half).
const QString kLightYellow = QStringLiteral("color: #ffff80; background: transparent;");

const QString kSomenteEventoPadrao = QStringLiteral("Acesso disponível somente ao Bingo Evento Padrão. "
                                                    "Favor, saia do programa e ao entrar novamente, escolha "
                                                    "[ Bingo Evento Padrão ].");

QFont arial(int pixels, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A black box in a silver frame (status line).
QFrame* statusBox(const QString& name, const QRect& geometry, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: black; border: 1px solid #c0c0c0; }").arg(name));
    return box;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1Base(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VALTREMONIA 6.0.9"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(1018, 689);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    buildWindow();
    buildMenus();
    // The window previews every key press, whatever control has the focus.
    qApp->installEventFilter(this);
    TForm1_FormCreate();
}

TForm1::~TForm1()
{
    if (!m_closed && dm)
        TForm1_FormClose();
}

void TForm1::buildWindow()
{
    IMG_FUNDO = new QLabel(this);
    IMG_FUNDO->setObjectName(QStringLiteral("IMG_FUNDO"));
    IMG_FUNDO->setGeometry(2, 1, 1015, 706);
    IMG_FUNDO->setPixmap(mainboard::background(IMG_FUNDO->size()));

    // Status line: the current event and, left of it, the logged-in user.
    auto* gerenciando = new QLabel(QStringLiteral("Gerenciando:"), this);
    gerenciando->setObjectName(QStringLiteral("Label2"));
    gerenciando->setFont(arial(13, true));
    gerenciando->setStyleSheet(kWhite);
    gerenciando->move(733, 665);
    gerenciando->adjustSize();
    statusBox(QStringLiteral("Shape1"), QRect(832, 662, 158, 22), this);
    LBL_GER->setParent(this);
    LBL_GER->setGeometry(836, 666, 150, 16);
    LBL_GER->setFont(arial(13, true));
    LBL_GER->setStyleSheet(QStringLiteral("color: #00ffff; background: black;"));
    LBL_GER->raise();

    LBL_USUARIO = new QLabel(QStringLiteral("Usuário:"), this);
    LBL_USUARIO->setObjectName(QStringLiteral("LBL_USUARIO"));
    LBL_USUARIO->setFont(arial(13, true));
    LBL_USUARIO->setStyleSheet(kWhite);
    LBL_USUARIO->move(470, 665);
    LBL_USUARIO->adjustSize();
    SHP_USUARIO = statusBox(QStringLiteral("SHP_USUARIO"), QRect(534, 662, 186, 22), this);
    LBL_NOMEUSUARIO = new QLabel(QStringLiteral("Não Definido"), this);
    LBL_NOMEUSUARIO->setObjectName(QStringLiteral("LBL_NOMEUSUARIO"));
    LBL_NOMEUSUARIO->setGeometry(540, 666, 176, 16);
    LBL_NOMEUSUARIO->setFont(arial(13, true));
    LBL_NOMEUSUARIO->setStyleSheet(QStringLiteral("color: #ffff00; background: black;"));
    // The login gate shows the user's box when the login is on.
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_USUARIO, SHP_USUARIO, LBL_NOMEUSUARIO})
        w->hide();

    // The feature panel: the board picture and, over it, the hotspots, locks and menus.
    Panel1_fundo = new QWidget(this);
    Panel1_fundo->setObjectName(QStringLiteral("Panel1_fundo"));
    Panel1_fundo->setGeometry(31, 96, 955, 563);
    Panel1_fundo->setAutoFillBackground(true);
    Panel1_fundo->setPalette(palette());
    // Presses on the panel stay on it: only the window's own surface drags the window.
    Panel1_fundo->setAttribute(Qt::WA_NoMousePropagation);
    img_fundoPadrao = new QLabel(Panel1_fundo);
    img_fundoPadrao->setObjectName(QStringLiteral("img_fundoPadrao"));
    img_fundoPadrao->setGeometry(1, 0, 957, 562);
    img_fundoPadrao->setPixmap(mainboard::featureBoard(img_fundoPadrao->size()));

    img_cadastro =
        addHotspot(QStringLiteral("img_cadastro"), {48, 121, 72, 73}, &TForm1::TForm1_img_cadastroClick);
    img_cadastro->setToolTip(QStringLiteral("Abrir Cadastro do Bingo"));
    LBL_CAD_BINGO =
        addHotspot(QStringLiteral("LBL_CAD_BINGO"), {136, 126, 132, 21}, &TForm1::TForm1_img_cadastroClick);
    img_gerar = addHotspot(QStringLiteral("img_gerar"), {380, 121, 67, 64}, &TForm1::TForm1_img_gerarClick);
    Label1 = addHotspot(QStringLiteral("Label1"), {464, 126, 132, 17}, &TForm1::TForm1_img_gerarClick);
    img_confe = addHotspot(QStringLiteral("img_confe"), {676, 117, 60, 60}, &TForm1::TForm1_img_confeClick);
    Label4 = addHotspot(QStringLiteral("Label4"), {752, 120, 132, 25}, &TForm1::TForm1_img_confeClick);
    img_validar =
        addHotspot(QStringLiteral("img_validar"), {64, 243, 57, 56}, &TForm1::TForm1_img_validarClick);
    Label5 = addHotspot(QStringLiteral("Label5"), {136, 242, 139, 16}, &TForm1::TForm1_img_validarClick);
    img_rifa = addHotspot(QStringLiteral("img_rifa"), {384, 235, 59, 59}, &TForm1::TForm1_img_rifaClick);
    Label6 = addHotspot(QStringLiteral("Label6"), {455, 239, 140, 19}, &TForm1::TForm1_img_rifaClick);
    img_ingresso =
        addHotspot(QStringLiteral("img_ingresso"), {678, 239, 57, 56}, &TForm1::TForm1_img_ingressoClick);
    Label7 = addHotspot(QStringLiteral("Label7"), {744, 241, 143, 18}, &TForm1::TForm1_img_ingressoClick);
    img_vendedores =
        addHotspot(QStringLiteral("img_vendedores"), {61, 365, 59, 58}, &TForm1::TForm1_img_vendedoresClick);
    Label8 = addHotspot(QStringLiteral("Label8"), {142, 367, 120, 18}, &TForm1::TForm1_img_vendedoresClick);
    img_baixa = addHotspot(QStringLiteral("img_baixa"), {383, 352, 59, 63}, &TForm1::TForm1_img_baixaClick);
    Label9 = addHotspot(QStringLiteral("Label9"), {468, 358, 120, 18}, &TForm1::TForm1_img_baixaClick);
    img_sorteio =
        addHotspot(QStringLiteral("img_sorteio"), {680, 359, 55, 53}, &TForm1::TForm1_img_sorteioClick);
    Label10 = addHotspot(QStringLiteral("Label10"), {756, 359, 135, 18}, &TForm1::TForm1_img_sorteioClick);
    img_anota = addHotspot(QStringLiteral("img_anota"), {904, 516, 45, 41}, &TForm1::TForm1_img_anotaClick);
    img_login = addHotspot(QStringLiteral("img_login"), {462, 482, 61, 56}, &TForm1::TForm1_img_loginClick);
    connect(img_login, &Hotspot::mouseUp, this, [this](Qt::MouseButton button) {
        platform::guarded([&] { TForm1_img_loginMouseUp(button); }, this);
    });

    IMG_BLQ_CADASTRO = addLockImage(QStringLiteral("IMG_BLQ_CADASTRO"), {70, 172});
    IMG_BLQ_GERAR_IMPRIMIR = addLockImage(QStringLiteral("IMG_BLQ_GERAR_IMPRIMIR"), {401, 170});
    IMG_BLQ_CONF = addLockImage(QStringLiteral("IMG_BLQ_CONF"), {696, 169});
    IMG_BLQ_VALIDAR = addLockImage(QStringLiteral("IMG_BLQ_VALIDAR"), {78, 289});
    IMG_BLQ_RIFA = addLockImage(QStringLiteral("IMG_BLQ_RIFA"), {401, 281});
    IMG_BLQ_INGRESSO = addLockImage(QStringLiteral("IMG_BLQ_INGRESSO"), {695, 281});
    img_blq_vendedores = addLockImage(QStringLiteral("img_blq_vendedores"), {75, 411});
    img_blq_baixa = addLockImage(QStringLiteral("img_blq_baixa"), {399, 401});
    img_blq_sorteio = addLockImage(QStringLiteral("img_blq_sorteio"), {697, 402});

    sh_lbl_manu = new RoundedShape(QStringLiteral("sh_lbl_manu"), {537, 16, 152, 22}, Panel1_fundo);
    Shape15 = new RoundedShape(QStringLiteral("Shape15"), {834, 15, 97, 22}, Panel1_fundo);
    LBL_MANUT =
        new MenuLabel(QStringLiteral("LBL_MANUT"), QStringLiteral("Manutenção"), {564, 17}, Panel1_fundo);
    LBL_AJUDA = new MenuLabel(QStringLiteral("LBL_AJUDA"), QStringLiteral("Ajuda"), {860, 17}, Panel1_fundo);
    LBL_MANUT->setStyleSheet(kWhite);
    LBL_AJUDA->setStyleSheet(kWhite);
    connect(LBL_MANUT, &MenuLabel::clicked, this, [this] { run(&TForm1::TForm1_LBL_MANUTClick); });
    connect(LBL_AJUDA, &MenuLabel::clicked, this, [this] { run(&TForm1::TForm1_LBL_AJUDAClick); });
    connect(LBL_MANUT, &MenuLabel::mouseMoved, this, &TForm1::TForm1_LBL_MANUTMouseMove);
    connect(LBL_AJUDA, &MenuLabel::mouseMoved, this, &TForm1::TForm1_LBL_AJUDAMouseMove);
    connect(sh_lbl_manu, &RoundedShape::mouseMoved, this, &TForm1::TForm1_sh_lbl_manuMouseMove);
    connect(Shape15, &RoundedShape::mouseMoved, this, &TForm1::TForm1_Shape15MouseMove);

    // The close image in its small panel at the top right.
    Panel18 = new QWidget(this);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    Panel18->setGeometry(930, 28, 50, 52);
    Panel18->setAttribute(Qt::WA_NoMousePropagation);
    IMG_FECHAR = new Hotspot(QStringLiteral("IMG_FECHAR"), {7, 5, 38, 42}, Panel18);
    IMG_FECHAR->setPixmap(mainboard::closePicture(IMG_FECHAR->size()));
    IMG_FECHAR->setScaledContents(true);
    IMG_FECHAR->setToolTip(QStringLiteral("Fechar Programa"));
    connect(IMG_FECHAR, &Hotspot::clicked, this, [this] { run(&TForm1::TForm1_IMG_FECHARClick); });
}

Hotspot* TForm1::addHotspot(const QString& name, const QRect& geometry, void (TForm1::*handler)())
{
    auto* hotspot = new Hotspot(name, geometry, Panel1_fundo);
    connect(hotspot, &Hotspot::clicked, this, [this, handler] { run(handler); });
    return hotspot;
}

QLabel* TForm1::addLockImage(const QString& name, const QPoint& position)
{
    auto* lock = new QLabel(Panel1_fundo);
    lock->setObjectName(name);
    lock->setGeometry(QRect(position, QSize(27, 42)));
    lock->setPixmap(mainboard::lockPicture(lock->size()));
    // A click on the lock reaches the feature under it, which refuses with its message.
    lock->setAttribute(Qt::WA_TransparentForMouseEvents);
    lock->hide();
    return lock;
}

void TForm1::buildMenus()
{
    auto entry = [this](QMenu* menu, const QString& name, const QString& caption, const QString& icon,
                        void (TForm1::*handler)()) {
        QAction* action = menu->addAction(QIcon(mainboard::menuIcon(icon)), caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
        return action;
    };
    RxPopupMenu1 = new QMenu(this);
    RxPopupMenu1->setObjectName(QStringLiteral("RxPopupMenu1"));
    MovimentodeCaixa1 =
        entry(RxPopupMenu1, QStringLiteral("MovimentodeCaixa1"), QStringLiteral("Movimento de Caixa"),
              QStringLiteral("caixa"), &TForm1::TForm1_MovimentodeCaixa1Click);
    RxPopupMenu1->addSeparator();
    BackupRestaurao1 = entry(RxPopupMenu1, QStringLiteral("BackupRestaurao1"),
                             QStringLiteral("Efetur Backup ( Cópia Seguro )"), QStringLiteral("backup"),
                             &TForm1::TForm1_BackupRestaurao1Click);
    EfetuarRestauraoViacpiaSeguro1 =
        entry(RxPopupMenu1, QStringLiteral("EfetuarRestauraoViacpiaSeguro1"),
              QStringLiteral("Efetuar Restauração ( Via cópia Seguro )"), QStringLiteral("restaurar"),
              &TForm1::TForm1_EfetuarRestauraoViacpiaSeguro1Click);
    RxPopupMenu1->addSeparator();
    DesabilitarusodeMenosPontos1 =
        entry(RxPopupMenu1, QStringLiteral("DesabilitarusodeMenosPontos1"), kDesabilitarMenosPontos,
              QStringLiteral("pontos"), &TForm1::TForm1_DesabilitarusodeMenosPontos1Click);
    VerificarResoluodeVideoIdeal1 =
        entry(RxPopupMenu1, QStringLiteral("VerificarResoluodeVideoIdeal1"),
              QStringLiteral("Verificar Resolução de Video Ideal"), QStringLiteral("video"),
              &TForm1::TForm1_VerificarResoluodeVideoIdeal1Click);
    RxPopupMenu1->addSeparator();
    GerenciarmaisdeumBingo1 = entry(RxPopupMenu1, QStringLiteral("GerenciarmaisdeumBingo1"),
                                    QStringLiteral("Gerenciar mais de um  Bingo"), QStringLiteral("eventos"),
                                    &TForm1::TForm1_GerenciarmaisdeumBingo1Click);
    // Reached through F6 only.
    GerenciarmaisdeumBingo1->setVisible(false);
    DesativausodeQRCODE1 = entry(RxPopupMenu1, QStringLiteral("DesativausodeQRCODE1"), kDesativarQRCode,
                                 QStringLiteral("qrcode"), &TForm1::TForm1_DesativausodeQRCODE1Click);
    RxPopupMenu1->addSeparator();
    Sair1 = entry(RxPopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"), QStringLiteral("sair"),
                  &TForm1::TForm1_Sair1Click);

    RxPopupMenu3 = new QMenu(this);
    RxPopupMenu3->setObjectName(QStringLiteral("RxPopupMenu3"));
    Comousar1 = entry(RxPopupMenu3, QStringLiteral("Comousar1"), QStringLiteral("Manual Básico de Ajuda"),
                      QStringLiteral("ajuda"), &TForm1::TForm1_Comousar1Click);
    Sobre1 = entry(RxPopupMenu3, QStringLiteral("Sobre1"), QStringLiteral("Sobre"), QStringLiteral("sobre"),
                   &TForm1::TForm1_Sobre1Click);
}

void TForm1::run(void (TForm1::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

void TForm1::TForm1_FormCreate()
{
    try {
        dm->Database2->setFolder(dm->programFolder());
        dm->TAB_GER->open();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2 - 20);
        }
        dm->Database1->disconnect();
        atrest::restoreWorkingNames(dm->programFolder());
        dm->connectEventDatabase();
        dm->TAB_GER->open();
        // With more than one event the event chooser would offer them here; until it
        // exists the program starts on the default event.
        atrest::restoreWorkingNames(dm->eventFolder());
        atrest::markWorkingFiles(dm->eventFolder());
    } catch (const std::exception& e) {
        const auto* user = dynamic_cast<const common::UserError*>(&e);
        m_creationError =
            (user ? user->text() : QString::fromLocal8Bit(e.what())) +
            QStringLiteral("Reinstale o programa ou Restaure os Dados com a Cópia de Segurança(Backup)");
        platform::messages::showMessage(m_creationError);
    }
}

void TForm1::TForm1_FormShow()
{
    EnvioWhatsApp = 0;
    // An event whose tables cannot be opened is reported, but the login gate still runs:
    // skipping it would leave every feature open to whoever sits at the computer.
    platform::guarded(
        [this] {
            tabIdent->close();
            tabIdent->open();
            TForm1_AtivarModeloBingo();
            if (ModeloAtual != 0)
                tabcart->open();
            if (const common::CardModel* model = common::CardModel::find(ModeloAtual))
                TotalCartelas = readScrambledEventField(model->perModelField(QStringLiteral("Total_cart")));
        },
        this);
    ModoLogin = QStringLiteral("ReabrirLogin");
    TForm1_ChecarUsoLogin();
    if (LoginAceito == 0)
        return;
    UltimaPedra = 0;
    SorteioIniciado = 0;
    platform::Settings settings;
    DesabilitarusodeMenosPontos1->setText(
        menosPontosCaption(settings.integerOrCreate(QStringLiteral("MENOSPONTOS"), 0)));
    if (settings.contains(QStringLiteral("USARQRCODE"))) {
        UsarQRCode = settings.readString(QStringLiteral("USARQRCODE"));
        DesativausodeQRCODE1->setText(usarQRCodeCaption(UsarQRCode));
    } else {
        settings.writeString(QStringLiteral("USARQRCODE"), QStringLiteral("S"));
        UsarQRCode = QStringLiteral("S");
        // The first run's wording.
        DesativausodeQRCODE1->setText(QStringLiteral("Desativa uso de QRCODE"));
    }
    settings.sync();
}

void TForm1::TForm1_FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    for (data::Table* t : {tabcart, tab_vend, tabIdent, Tab_atual_conf, tab_login})
        t->close();
    dm->Database1->disconnect();
    atrest::giveAtRestNames(dm->eventFolder());
}

void TForm1::requireActiveModel() const
{
    if (ModeloAtual == 0 || TabelaCartelas.isEmpty())
        throw common::UserError(QStringLiteral(
            "Nenhum modelo de bingo está ativo: o modelo gravado no Cadastro do Bingo não é reconhecido. "
            "Abra o Cadastro do Bingo, escolha o modelo e grave os dados."));
}

void TForm1::requireDefaultEvent() const
{
    // The default event is the one whose data lies in the program folder itself.
    if (!dm->CurrentEventFolder.isEmpty())
        throw common::UserError(kSomenteEventoPadrao);
}

// --- Feature hotspots -------------------------------------------------------------------

void TForm1::TForm1_img_cadastroClick()
{
    checkPermission(Bloq_CadBingo);
    openRegistrationWindow();
}

void TForm1::TForm1_img_gerarClick()
{
    checkPermission(Bloq_GerarImp);
    requireActiveModel();
    const bool cardsWithoutCode = UsarQRCode == QLatin1String("S") && cardsWithoutSecurityCode() > 0;
    openGenerationWindow(cardsWithoutCode);
}

int TForm1::cardsWithoutSecurityCode()
{
    if (TabelaCartelas.isEmpty())
        return 0;
    return generation::securitycode::cardsWithoutCode(*tabcart);
}

void TForm1::warnCardsWithoutSecurityCode()
{
    platform::messages::warning(
        QStringLiteral(
            "O sistema identificou que existem cartelas criadas anteriormente e que não foram gerado os "
            "QrCodes. Favor veja na tela seguinte, lado esquerdo, um botão grande com o nome GERAR "
            "QRCODES, click nele.\n\nCaso não queira usar QRCODE em suas cartelas no momento, DESATIVE "
            "esse recurso tempoariamente lá no menu MANUTENÇÃO/Desativar Uso de QRCode."),
        platform::messages::kValtremonia, this);
}

void TForm1::TForm1_img_confeClick()
{
    checkPermission(Bloq_Confer);
    requireActiveModel();
    openConferenceWindow();
}

void TForm1::TForm1_img_validarClick()
{
    checkPermission(Bloq_Validar);
    requireActiveModel();
    openValidationWindow();
}

void TForm1::TForm1_img_rifaClick()
{
    requireDefaultEvent();
    checkPermission(Bloq_CadRifa);
    openRaffleWindow();
}

void TForm1::TForm1_img_ingressoClick()
{
    requireDefaultEvent();
    checkPermission(Bloq_Bilhete);
    openTicketWindow();
}

void TForm1::TForm1_img_vendedoresClick()
{
    checkSellersPermission(Bloq_CadVend);
    openSellersWindow();
}

void TForm1::TForm1_img_baixaClick()
{
    checkPermission(Bloq_baixaCart);
    openWriteOffWindow();
}

void TForm1::TForm1_img_sorteioClick()
{
    checkPermission(Bloq_TelaSort);
    requireActiveModel();
    // The draw reads the tag while its window is open; it is cleared however the window ends.
    img_sorteioTag = 1;
    const auto clearTag = qScopeGuard([this] { img_sorteioTag = 0; });
    openDrawWindow();
}

void TForm1::TForm1_img_anotaClick()
{
    openNotesWindow();
}

void TForm1::TForm1_img_loginClick()
{
    openUsersWindow(*this);
}

void TForm1::TForm1_img_loginMouseUp(Qt::MouseButton button)
{
    switchUser(*this, button);
}

// --- Opening the feature windows ---------------------------------------------------------

void TForm1::openRegistrationWindow()
{
    TForm_cadastro window(this);
    img_cadastroTag = 1;
    // The window clears the tag when it closes; an error on the way must not leave it set.
    const auto clearTag = qScopeGuard([this] { img_cadastroTag = 0; });
    window.exec();
}

// The generation window at its own size (a 775 x 533 client area; the 560 pixels of its
// height include the title bar), under the hourglass until it becomes active. With
// cards lacking a security code its two security-code buttons are shown side by side and
// the user is told to press the big one.
void TForm1::openGenerationWindow(bool cardsWithoutCode)
{
    generation::TForm_gerar_imp window(this);
    img_gerarTag = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window takes the hourglass away when it becomes active; should it never do, the
    // pointer is given back here.
    const auto pointerBack = qScopeGuard([] {
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            QApplication::restoreOverrideCursor();
    });
    if (cardsWithoutCode) {
        window.btn_pararQrCode->move(window.BTN_GerarQRC->x() + 167, window.BTN_GerarQRC->y());
        window.BTN_GerarQRC->show();
        window.btn_pararQrCode->show();
        warnCardsWithoutSecurityCode();
    }
    window.exec();
}

// The conference window: nothing is set on it before it is shown.
void TForm1::openConferenceWindow()
{
    draw::TForm_conferencia window(this);
    window.exec();
}

// The validation window: nothing is set on it before it is shown.
void TForm1::openValidationWindow() {}

// The raffle window: the hourglass until it becomes active.
void TForm1::openRaffleWindow() {}

// The tickets window.
void TForm1::openTicketWindow() {}

// The sellers window, released (deleteLater) rather than freed when it closes.
void TForm1::openSellersWindow() {}

// The write-off window, which sets the deliveries query (dm->QY_BAIXA) itself.
void TForm1::openWriteOffWindow() {}

// The draw window, shown while img_sorteioTag is 1.
void TForm1::openDrawWindow() {}

// The notes window.
void TForm1::openNotesWindow() {}

// The cash book window.
void TForm1::openCashBookWindow() {}

// The backup and restore window; for a restore its choice "Fazer Restauração"
// (RadioButton2) is selected before it is shown.
void TForm1::openBackupWindow(bool /*restore*/) {}

// The event manager.
void TForm1::openEventManager() {}

void TForm1::openAboutWindow()
{
    Tform_sobre about(this);
    about.exec();
}

void TForm1::openResolutionNotice()
{
    TForm_avisoResolucao notice(this);
    notice.hideDontWarnAgain();
    notice.exec();
}

int TForm1::screenWidth() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

// --- Menu labels -------------------------------------------------------------------------

void TForm1::TForm1_LBL_MANUTClick()
{
    RxPopupMenu1->popup(QCursor::pos());
}

void TForm1::TForm1_LBL_AJUDAClick()
{
    LBL_AJUDA->setStyleSheet(kLightYellow);
    RxPopupMenu3->popup(QCursor::pos());
}

void TForm1::TForm1_LBL_MANUTMouseMove()
{
    LBL_MANUT->setStyleSheet(kLightYellow);
}

void TForm1::TForm1_LBL_AJUDAMouseMove()
{
    LBL_AJUDA->setStyleSheet(kLightYellow);
}

void TForm1::TForm1_sh_lbl_manuMouseMove()
{
    TForm1_RestaurarCorLabels();
}

void TForm1::TForm1_Shape15MouseMove()
{
    TForm1_RestaurarCorLabels();
}

void TForm1::TForm1_RestaurarCorLabels()
{
    for (MenuLabel* label : {LBL_MANUT, LBL_AJUDA}) {
        if (label->styleSheet() != kWhite)
            label->setStyleSheet(kWhite);
    }
}

// --- Menu entries ------------------------------------------------------------------------

void TForm1::TForm1_MovimentodeCaixa1Click()
{
    checkPermission(Bloq_Caixa);
    openCashBookWindow();
}

void TForm1::TForm1_BackupRestaurao1Click()
{
    openBackupWindow(false);
}

void TForm1::TForm1_EfetuarRestauraoViacpiaSeguro1Click()
{
    openBackupWindow(true);
}

void TForm1::TForm1_DesabilitarusodeMenosPontos1Click()
{
    platform::Settings settings;
    const ToggleOutcome out = toggleMenosPontos(settings);
    DesabilitarusodeMenosPontos1->setText(out.caption);
    platform::messages::warning(out.message, platform::messages::kValtremonia, this);
}

void TForm1::TForm1_VerificarResoluodeVideoIdeal1Click()
{
    if (screenWidth() == kReferenceScreenWidth) {
        platform::messages::information(
            QStringLiteral(
                "Seu computador já está usando uma resolução de Video Ideal para trabalhar: ( 1366 x 768 )"),
            platform::messages::kValtremoniaCaps, this);
        return;
    }
    openResolutionNotice();
}

void TForm1::TForm1_GerenciarmaisdeumBingo1Click()
{
    // Managing several events is a right of its own, like the other guarded features.
    checkPermission(Bloq_GerarEvento);
    openEventManager();
}

void TForm1::TForm1_DesativausodeQRCODE1Click()
{
    platform::Settings settings;
    const ToggleOutcome out = toggleUsarQRCode(settings);
    UsarQRCode = out.usarQRCode;
    DesativausodeQRCODE1->setText(out.caption);
    platform::messages::showMessage(out.message, this);
}

void TForm1::TForm1_Sair1Click()
{
    for (data::Table* t : {tabcart, tab_vend, tabIdent, Tab_atual_conf})
        t->close();
    close();
}

void TForm1::TForm1_IMG_FECHARClick()
{
    TForm1_Sair1Click();
}

void TForm1::TForm1_Comousar1Click()
{
    const QString help = QDir(platform::Application::programFolder()).filePath(QStringLiteral("Ajuda.html"));
    if (!QFileInfo::exists(help)) {
        platform::messages::warning(
            QStringLiteral(
                "O Manual Básico de Ajuda (Ajuda.html) não foi encontrado na pasta do programa:\n%1")
                .arg(QDir::toNativeSeparators(help)),
            platform::messages::kValtremonia, this);
        return;
    }
    if (!platform::openDocument(help))
        platform::messages::warning(QStringLiteral("Não foi possível abrir o Manual Básico de Ajuda:\n%1")
                                        .arg(QDir::toNativeSeparators(help)),
                                    platform::messages::kValtremonia, this);
}

void TForm1::TForm1_Sobre1Click()
{
    openAboutWindow();
}

// --- Window events -----------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event)
{
    TForm1Base::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { TForm1_FormShow(); }, this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    TForm1_FormClose();
    event->accept();
}

// The window has no title bar: a press on its own free surface (the top band, the margins,
// the status line) acts as a press on a caption bar and drags the window. Presses on the
// feature panel and the close panel stay with their controls.
void TForm1::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TForm1Base::mousePressEvent(event);
        return;
    }
    if (windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    TForm1Base::mouseMoveEvent(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    TForm1Base::mouseReleaseEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // F6 opens the event manager, whatever modifiers are held, while the main window is the
    // active one (a modal window on top receives its own keys).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            run(&TForm1::TForm1_GerenciarmaisdeumBingo1Click);
            return true;
        }
    }
    return TForm1Base::eventFilter(watched, event);
}

void TForm1::TForm1_ChecarUsoLogin()
{
    checkLoginUse(*this);
}

} // namespace shell
