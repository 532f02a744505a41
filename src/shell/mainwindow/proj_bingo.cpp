#include "shell/mainwindow/proj_bingo.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_sorteio.h"
#include "generation/securitycode.h"
#include "generation/unt_gerar_imp.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "raffles/unt_Rifa.h"
#include "raffles/unt_bilhete.h"
#include "sales/sellers/unt_form_baixa.h"
#include "sales/sellers/unt_vendedor.h"
#include "sales/validation/unt_validar.h"
#include "shell/atrest.h"
#include "shell/cashbook/unt_contr_caixa.h"
#include "shell/dm_bingo.h"
#include "shell/events/eventfolders.h"
#include "shell/events/interruptedruns.h"
#include "shell/events/unt_backrest.h"
#include "shell/events/unt_gerencia.h"
#include "shell/hotspot.h"
#include "shell/login/login.h"
#include "shell/login/permissions.h"
#include "shell/mainwindow/menutoggles.h"
#include "shell/modelactivation.h"
#include "shell/notes/unt_anota.h"
#include "shell/tform_sobre.h"
#include "shell/tform_splash.h"
#include "shell/unt_avisoresolucao.h"
#include "shell/unt_cadastro.h"
#include "ui_proj_bingo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

// The pictures live in this library's resources, which a static link does not register by
// itself.
static void registerMainWindowPictures()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace shell {

namespace {

// The start-up's splash while it is on the screen.
QWidget* shownSplash()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TForm_splash*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// Places the splash and the chooser one above the other, as a pair centred on the splash's
// screen, so that the chooser hides no part of the splash. Where the screen is too small
// for both they stay where they are.
void placeClearOfTheSplash(QWidget& splash, QWidget& chooser)
{
    const QScreen* screen = splash.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int gap = 8;
    const int height = splash.frameGeometry().height() + gap + chooser.frameGeometry().height();
    if (height > area.height() || chooser.frameGeometry().width() > area.width())
        return;
    const int top = area.top() + (area.height() - height) / 2;
    splash.move(area.left() + (area.width() - splash.frameGeometry().width()) / 2, top);
    chooser.move(area.left() + (area.width() - chooser.frameGeometry().width()) / 2,
                 top + splash.frameGeometry().height() + gap);
}

const QString kWhite = QStringLiteral("color: #ffffff; background: transparent;");
// Light yellow of a menu label under the mouse (red and green full, blue at half).
const QString kLightYellow = QStringLiteral("color: #ffff80; background: transparent;");

const QString kSomenteEventoPadrao = QStringLiteral("Acesso disponível somente ao Bingo Evento Padrão. "
                                                    "Favor, saia do programa e ao entrar novamente, escolha "
                                                    "[ Bingo Evento Padrão ].");

// The hotspots over the feature board: where each lies (panel coordinates) and which
// handler its click runs. A feature's title hotspot runs its icon's handler.
struct HotspotRow
{
    Hotspot* TForm1::*member;
    const char* name;
    QRect geometry;
    void (TForm1::*handler)();
};

const HotspotRow kHotspots[] = {
    {&TForm1::img_cadastro, "img_cadastro", {48, 121, 72, 73}, &TForm1::TForm1_img_cadastroClick},
    {&TForm1::LBL_CAD_BINGO, "LBL_CAD_BINGO", {136, 126, 132, 21}, &TForm1::TForm1_img_cadastroClick},
    {&TForm1::img_gerar, "img_gerar", {380, 121, 67, 64}, &TForm1::TForm1_img_gerarClick},
    {&TForm1::Label1, "Label1", {464, 126, 132, 17}, &TForm1::TForm1_img_gerarClick},
    {&TForm1::img_confe, "img_confe", {676, 117, 60, 60}, &TForm1::TForm1_img_confeClick},
    {&TForm1::Label4, "Label4", {752, 120, 132, 25}, &TForm1::TForm1_img_confeClick},
    {&TForm1::img_validar, "img_validar", {64, 243, 57, 56}, &TForm1::TForm1_img_validarClick},
    {&TForm1::Label5, "Label5", {136, 242, 139, 16}, &TForm1::TForm1_img_validarClick},
    {&TForm1::img_rifa, "img_rifa", {384, 235, 59, 59}, &TForm1::TForm1_img_rifaClick},
    {&TForm1::Label6, "Label6", {455, 239, 140, 19}, &TForm1::TForm1_img_rifaClick},
    {&TForm1::img_ingresso, "img_ingresso", {678, 239, 57, 56}, &TForm1::TForm1_img_ingressoClick},
    {&TForm1::Label7, "Label7", {744, 241, 143, 18}, &TForm1::TForm1_img_ingressoClick},
    {&TForm1::img_vendedores, "img_vendedores", {61, 365, 59, 58}, &TForm1::TForm1_img_vendedoresClick},
    {&TForm1::Label8, "Label8", {142, 367, 120, 18}, &TForm1::TForm1_img_vendedoresClick},
    {&TForm1::img_baixa, "img_baixa", {383, 352, 59, 63}, &TForm1::TForm1_img_baixaClick},
    {&TForm1::Label9, "Label9", {468, 358, 120, 18}, &TForm1::TForm1_img_baixaClick},
    {&TForm1::img_sorteio, "img_sorteio", {680, 359, 55, 53}, &TForm1::TForm1_img_sorteioClick},
    {&TForm1::Label10, "Label10", {756, 359, 135, 18}, &TForm1::TForm1_img_sorteioClick},
    {&TForm1::img_anota, "img_anota", {904, 516, 45, 41}, &TForm1::TForm1_img_anotaClick},
    {&TForm1::img_login, "img_login", {462, 482, 61, 56}, &TForm1::TForm1_img_loginClick},
};

// The entries of the two menus in order; an empty name is a separator.
struct MenuRow
{
    QAction* TForm1::*member;
    const char* name;
    QString caption;
    const char* icon; // menu_<icon>.png of the window's pictures
    void (TForm1::*handler)();
};

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1Base(parent), ui(std::make_unique<Ui::TForm1>())
{
    registerMainWindowPictures();
    // The base made a stand-in for the event name; the window's own label takes its place.
    delete LBL_GER;
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    takeComponents();
    buildHotspots();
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

// The components of the .ui file under the names the other windows and the login gate use.
void TForm1::takeComponents()
{
    IMG_FUNDO = ui->IMG_FUNDO;
    Panel1_fundo = ui->Panel1_fundo;
    img_fundoPadrao = ui->img_fundoPadrao;
    Panel18 = ui->Panel18;
    IMG_FECHAR = ui->IMG_FECHAR;
    LBL_GER = ui->LBL_GER;
    LBL_USUARIO = ui->LBL_USUARIO;
    SHP_USUARIO = ui->SHP_USUARIO;
    LBL_NOMEUSUARIO = ui->LBL_NOMEUSUARIO;
    LBL_MANUT = ui->LBL_MANUT;
    LBL_AJUDA = ui->LBL_AJUDA;
    sh_lbl_manu = ui->sh_lbl_manu;
    Shape15 = ui->Shape15;
    IMG_BLQ_CADASTRO = ui->IMG_BLQ_CADASTRO;
    IMG_BLQ_GERAR_IMPRIMIR = ui->IMG_BLQ_GERAR_IMPRIMIR;
    IMG_BLQ_CONF = ui->IMG_BLQ_CONF;
    IMG_BLQ_VALIDAR = ui->IMG_BLQ_VALIDAR;
    IMG_BLQ_RIFA = ui->IMG_BLQ_RIFA;
    IMG_BLQ_INGRESSO = ui->IMG_BLQ_INGRESSO;
    img_blq_vendedores = ui->img_blq_vendedores;
    img_blq_baixa = ui->img_blq_baixa;
    img_blq_sorteio = ui->img_blq_sorteio;

    // Presses on the feature panel and the close panel stay with their controls: only the
    // window's own surface drags the window.
    Panel1_fundo->setAttribute(Qt::WA_NoMousePropagation);
    Panel18->setAttribute(Qt::WA_NoMousePropagation);

    connect(LBL_MANUT, &MenuLabel::clicked, this, [this] { run(&TForm1::TForm1_LBL_MANUTClick); });
    connect(LBL_AJUDA, &MenuLabel::clicked, this, [this] { run(&TForm1::TForm1_LBL_AJUDAClick); });
    connect(LBL_MANUT, &MenuLabel::mouseMoved, this, &TForm1::TForm1_LBL_MANUTMouseMove);
    connect(LBL_AJUDA, &MenuLabel::mouseMoved, this, &TForm1::TForm1_LBL_AJUDAMouseMove);
    connect(sh_lbl_manu, &RoundedShape::mouseMoved, this, &TForm1::TForm1_sh_lbl_manuMouseMove);
    connect(Shape15, &RoundedShape::mouseMoved, this, &TForm1::TForm1_Shape15MouseMove);
    connect(IMG_FECHAR, &Hotspot::clicked, this, [this] { run(&TForm1::TForm1_IMG_FECHARClick); });
}

void TForm1::buildHotspots()
{
    for (const HotspotRow& row : kHotspots) {
        auto* hotspot = new Hotspot(QString::fromLatin1(row.name), row.geometry, Panel1_fundo);
        connect(hotspot, &Hotspot::clicked, this, [this, handler = row.handler] { run(handler); });
        this->*row.member = hotspot;
    }
    img_cadastro->setToolTip(QStringLiteral("Abrir Cadastro do Bingo"));
    connect(img_login, &Hotspot::mouseUp, this, [this](Qt::MouseButton button) {
        platform::guarded([&] { TForm1_img_loginMouseUp(button); }, this);
    });
    // The lock images and the menu strip lie over the hotspots, as on the board. A click on
    // a lock reaches the feature under it, which refuses with its message.
    for (QLabel* lock :
         {IMG_BLQ_CADASTRO, IMG_BLQ_GERAR_IMPRIMIR, IMG_BLQ_CONF, IMG_BLQ_VALIDAR, IMG_BLQ_RIFA,
          IMG_BLQ_INGRESSO, img_blq_vendedores, img_blq_baixa, img_blq_sorteio}) {
        lock->setAttribute(Qt::WA_TransparentForMouseEvents);
        lock->raise();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{sh_lbl_manu, Shape15, LBL_MANUT, LBL_AJUDA})
        w->raise();
}

void TForm1::buildMenus()
{
    const MenuRow maintenance[] = {
        {&TForm1::MovimentodeCaixa1, "MovimentodeCaixa1", QStringLiteral("Movimento de Caixa"), "caixa",
         &TForm1::TForm1_MovimentodeCaixa1Click},
        {nullptr, "", {}, "", nullptr},
        {&TForm1::BackupRestaurao1, "BackupRestaurao1", QStringLiteral("Efetur Backup ( Cópia Seguro )"),
         "backup", &TForm1::TForm1_BackupRestaurao1Click},
        {&TForm1::EfetuarRestauraoViacpiaSeguro1, "EfetuarRestauraoViacpiaSeguro1",
         QStringLiteral("Efetuar Restauração ( Via cópia Seguro )"), "restaurar",
         &TForm1::TForm1_EfetuarRestauraoViacpiaSeguro1Click},
        {nullptr, "", {}, "", nullptr},
        {&TForm1::DesabilitarusodeMenosPontos1, "DesabilitarusodeMenosPontos1", kDesabilitarMenosPontos,
         "pontos", &TForm1::TForm1_DesabilitarusodeMenosPontos1Click},
        {&TForm1::VerificarResoluodeVideoIdeal1, "VerificarResoluodeVideoIdeal1",
         QStringLiteral("Verificar Resolução de Video Ideal"), "video",
         &TForm1::TForm1_VerificarResoluodeVideoIdeal1Click},
        {nullptr, "", {}, "", nullptr},
        {&TForm1::GerenciarmaisdeumBingo1, "GerenciarmaisdeumBingo1",
         QStringLiteral("Gerenciar mais de um  Bingo"), "eventos",
         &TForm1::TForm1_GerenciarmaisdeumBingo1Click},
        {&TForm1::DesativausodeQRCODE1, "DesativausodeQRCODE1", kDesativarQRCode, "qrcode",
         &TForm1::TForm1_DesativausodeQRCODE1Click},
        {nullptr, "", {}, "", nullptr},
        {&TForm1::Sair1, "Sair1", QStringLiteral("Sair"), "sair", &TForm1::TForm1_Sair1Click},
    };
    const MenuRow help[] = {
        {&TForm1::Comousar1, "Comousar1", QStringLiteral("Manual Básico de Ajuda"), "ajuda",
         &TForm1::TForm1_Comousar1Click},
        {&TForm1::Sobre1, "Sobre1", QStringLiteral("Sobre"), "sobre", &TForm1::TForm1_Sobre1Click},
    };
    auto fill = [this](QMenu* menu, const auto& rows) {
        for (const MenuRow& row : rows) {
            if (!row.member) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(
                QIcon(QStringLiteral(":/mainwindow/menu_%1.png").arg(QLatin1String(row.icon))), row.caption);
            action->setObjectName(QString::fromLatin1(row.name));
            connect(action, &QAction::triggered, this, [this, handler = row.handler] { run(handler); });
            this->*row.member = action;
        }
    };
    RxPopupMenu1 = new QMenu(this);
    RxPopupMenu1->setObjectName(QStringLiteral("RxPopupMenu1"));
    fill(RxPopupMenu1, maintenance);
    // Reached through F6 only.
    GerenciarmaisdeumBingo1->setVisible(false);
    RxPopupMenu3 = new QMenu(this);
    RxPopupMenu3->setObjectName(QStringLiteral("RxPopupMenu3"));
    fill(RxPopupMenu3, help);
}

void TForm1::run(void (TForm1::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

void TForm1::TForm1_FormCreate()
{
    try {
        // What a run cut short left (a restore half moved in, partial archives, a half
        // created event) is put right before any table is opened or renamed.
        if (const QString said = events::recoverInterruptedRuns(dm->programFolder()); !said.isEmpty())
            platform::messages::warning(said, platform::messages::kValtremonia, this);
        dm->Database2->setFolder(dm->programFolder());
        dm->TAB_GER->open();
        centreOnScreen();
        dm->Database1->disconnect();
        atrest::RenameReport renames = atrest::restoreWorkingNames(dm->programFolder());
        dm->connectEventDatabase();
        dm->TAB_GER->open();
        // With more than one event the chooser offers them; connecting there moves the
        // event database to the chosen event's folder.
        if (dm->TAB_GER->count() > 1)
            openEventChooser();
        if (QFileInfo(dm->eventFolder()) != QFileInfo(dm->programFolder())) {
            reportRenames(renames, dm->programFolder());
            renames = atrest::restoreWorkingNames(dm->eventFolder());
        }
        reportRenames(renames, dm->eventFolder());
        atrest::markWorkingFiles(dm->eventFolder());
    } catch (const std::exception& e) {
        reportCreationFailure(e);
    }
}

void TForm1::TForm1_FormShow()
{
    EnvioWhatsApp = 0;
    // The QR-code setting is read before the login gate, which may stop the show steps:
    // the generation button and the designer rely on it for the whole session.
    platform::Settings settings;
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
    // An event whose tables cannot be opened is reported, but the login gate still runs:
    // skipping it would leave every feature open to whoever sits at the computer.
    platform::guarded([this] { openEventAndModel(); }, this);
    ModoLogin = QStringLiteral("ReabrirLogin");
    TForm1_ChecarUsoLogin();
    if (LoginAceito == 0)
        return;
    UltimaPedra = 0;
    SorteioIniciado = 0;
    DesabilitarusodeMenosPontos1->setText(
        menosPontosCaption(settings.integerOrCreate(QStringLiteral("MENOSPONTOS"), 0)));
    settings.sync();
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
    bool cardsWithoutCode = false;
    if (UsarQRCode == QLatin1String("S")) {
        // The generation window checks the card table when it is made; the lookup of cards
        // without a code reads that table first, so the check runs here before it: a missing
        // table is named by the check's warning before the lookup meets it.
        TForm1_VerificarBancoCartelas();
        cardsWithoutCode = cardsWithoutSecurityCode() > 0;
    }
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
        // The session's end closed the notice, and the main window with it.
        if (platform::terminationRequested())
            return;
    }
    window.exec();
    // The window ends the program after a restore or a recreation: the main window closes
    // only now that the window's loop has returned, as its closing puts at rest the tables
    // the window still works on while its loop runs.
    if (window.endsProgram())
        close();
}

// The conference window: nothing is set on it before it is shown.
void TForm1::openConferenceWindow()
{
    draw::TForm_conferencia window(this);
    window.exec();
}

// The validation window: nothing is set on it before it is shown.
void TForm1::openValidationWindow()
{
    sales::validation::TForm_validar window(this);
    window.exec();
}

// The raffle window: the hourglass until it becomes active.
void TForm1::openRaffleWindow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    raffles::TForm_rifa window(*dm->Database1, dm->programFolder(), this);
    try {
        window.FormShow();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    window.exec();
}

// The tickets window, on the current card table and its prepared cards.
void TForm1::openTicketWindow()
{
    raffles::TForm_bilhete window(*dm->Database1, dm->programFolder(), TabelaCartelas, TotalCartelas, this);
    window.FormShow();
    window.exec();
}

// The sellers window, on the current event's register.
void TForm1::openSellersWindow()
{
    sales::sellers::TForm_vendedor window(*dm->Database1, this);
    window.exec();
}

// The write-off window, which reads the deliveries of the current event itself.
void TForm1::openWriteOffWindow()
{
    sales::sellers::TForm_baixa window(*dm->Database1, this);
    window.exec();
}

// The draw window, shown while img_sorteioTag is 1.
void TForm1::openDrawWindow()
{
    draw::TForm_sorteio window(this);
    window.exec();
}

// The notes window.
void TForm1::openNotesWindow()
{
    TForm_anota window(*dm->Database2, this);
    window.exec();
}

// The cash book window.
void TForm1::openCashBookWindow()
{
    TForm_caixa window(*dm->Database2, this, this);
    window.exec();
}

// The backup and restore window; for a restore its choice "Fazer Restauração"
// (RadioButton2) is selected before it is shown.
void TForm1::openBackupWindow(bool restore)
{
    events::TForm_backRest window(this);
    if (restore)
        window.chooseRestore();
    window.exec();
}

// The event manager.
void TForm1::openEventManager()
{
    events::TForm_Gerencia window(this);
    window.exec();
}

// The start-up's chooser: the event manager cut down to its list and one button. Closing
// it without connecting leaves the program on the default event. The splash stays in view
// beside it, whole, and goes back to the middle of the screen once an event is chosen.
void TForm1::openEventChooser()
{
    events::TForm_Gerencia window(this);
    window.showAsChooser();
    QPointer<QWidget> splash = shownSplash();
    const QPoint splashAt = splash ? splash->pos() : QPoint();
    if (splash)
        placeClearOfTheSplash(*splash, window);
    window.exec();
    if (splash)
        splash->move(splashAt);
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
    openHelpDocument(QStringLiteral("Manual Básico de Ajuda"));
}

void TForm1::TForm1_Sobre1Click()
{
    openAboutWindow();
}

// --- Window events -----------------------------------------------------------------------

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
