#include "printmodule/valtprint.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "generation/recreation.h"
#include "generation/unt_gerar_imp.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/dm_bingo.h"
#include "shell/hotspot.h"
#include "shell/modelactivation.h"
#include "shell/tform_sobre.h"
#include "shell/unt_cadastro.h"
#include "ui_valtprint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>
#include <QWindow>

// The pictures live in this library's resources, which a static link does not register by
// itself.
static void registerPrintModulePictures()
{
    Q_INIT_RESOURCE(printmodule);
}

namespace printmodule {

namespace {

const QString kWhite = QStringLiteral("color: #ffffff; background: transparent;");
// Light yellow of the help label under the mouse (red and green full, blue at half).
const QString kLightYellow = QStringLiteral("color: #ffff80; background: transparent;");

TForm1::WindowOpener& raffleOpener()
{
    static TForm1::WindowOpener opener;
    return opener;
}

TForm1::WindowOpener& ticketOpener()
{
    static TForm1::WindowOpener opener;
    return opener;
}

void notAvailable(const QString& feature, QWidget* parent)
{
    platform::messages::showMessage(
        QStringLiteral("%1 não está disponível nesta instalação do Módulo Compacto de Impressão.")
            .arg(feature),
        parent);
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1Base(parent), ui(std::make_unique<Ui::TForm1>())
{
    registerPrintModulePictures();
    // The base made a stand-in for the event name; the window's own label takes its place.
    delete LBL_GER;
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    takeComponents();
    buildMenu();
    TForm1_FormCreate();
}

TForm1::~TForm1()
{
    if (!m_closed && shell::dm)
        TForm1_FormClose();
}

void TForm1::setRaffleWindowOpener(WindowOpener opener)
{
    raffleOpener() = std::move(opener);
}

void TForm1::setTicketWindowOpener(WindowOpener opener)
{
    ticketOpener() = std::move(opener);
}

void TForm1::takeComponents()
{
    IMG_FUNDO = ui->IMG_FUNDO;
    IMG_FECHAR = ui->IMG_FECHAR;
    LBL_GER = ui->LBL_GER;
    img_cadastro = ui->img_cadastro;
    LBL_CAD_BINGO = ui->LBL_CAD_BINGO;
    img_gerar = ui->img_gerar;
    Label9 = ui->Label9;
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    img_rifa = ui->img_rifa;
    Label6 = ui->Label6;
    img_ingresso = ui->img_ingresso;
    Label7 = ui->Label7;
    Label8 = ui->Label8;
    LBL_MANUT = ui->LBL_MANUT;
    LBL_AJUDA = ui->LBL_AJUDA;
    sh_lbl_manu = ui->sh_lbl_manu;
    Shape15 = ui->Shape15;

    // Each picture and its caption labels run the picture's handler.
    const QList<QPair<QList<shell::Hotspot*>, void (TForm1::*)()>> buttons = {
        {{img_cadastro, LBL_CAD_BINGO}, &TForm1::TForm1_img_cadastroClick},
        {{img_gerar, Label9, Label1, Label2}, &TForm1::TForm1_img_gerarClick},
        {{img_rifa, Label6}, &TForm1::TForm1_img_rifaClick},
        {{img_ingresso, Label7, Label8}, &TForm1::TForm1_img_ingressoClick},
        {{IMG_FECHAR}, &TForm1::TForm1_IMG_FECHARClick},
    };
    for (const auto& [hotspots, handler] : buttons) {
        for (shell::Hotspot* h : hotspots)
            connect(h, &shell::Hotspot::clicked, this, [this, handler = handler] { run(handler); });
    }
    connect(LBL_MANUT, &shell::MenuLabel::clicked, this, [this] { run(&TForm1::TForm1_LBL_MANUTClick); });
    connect(LBL_AJUDA, &shell::MenuLabel::clicked, this, [this] { run(&TForm1::TForm1_LBL_AJUDAClick); });
    connect(LBL_AJUDA, &shell::MenuLabel::mouseMoved, this, &TForm1::TForm1_LBL_AJUDAMouseMove);
    connect(sh_lbl_manu, &shell::RoundedShape::mouseMoved, this, &TForm1::TForm1_RestaurarCorAjuda);
    connect(Shape15, &shell::RoundedShape::mouseMoved, this, &TForm1::TForm1_RestaurarCorAjuda);
    for (QWidget* w : std::initializer_list<QWidget*>{sh_lbl_manu, Shape15, LBL_MANUT, LBL_AJUDA})
        w->raise();
}

void TForm1::buildMenu()
{
    RxPopupMenu3 = new QMenu(this);
    RxPopupMenu3->setObjectName(QStringLiteral("RxPopupMenu3"));
    const struct
    {
        QAction* TForm1::*member;
        const char* name;
        QString caption;
        void (TForm1::*handler)();
    } rows[] = {
        {&TForm1::Comousar1, "Comousar1", QStringLiteral("Manual de Ajuda"), &TForm1::TForm1_Comousar1Click},
        {&TForm1::BaixarVideoAulas1, "BaixarVideoAulas1", QStringLiteral("Ajuda com Video Aulas"),
         &TForm1::TForm1_BaixarVideoAulas1Click},
        {&TForm1::Sobre1, "Sobre1", QStringLiteral("Sobre"), &TForm1::TForm1_Sobre1Click},
    };
    for (const auto& row : rows) {
        QAction* action = RxPopupMenu3->addAction(row.caption);
        action->setObjectName(QString::fromLatin1(row.name));
        connect(action, &QAction::triggered, this, [this, handler = row.handler] { run(handler); });
        this->*row.member = action;
    }
}

void TForm1::run(void (TForm1::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

// --- Creation, show and close -------------------------------------------------------------

// Both databases lie on the program's own folder: the folder the transfer wrote is the
// print module's data folder, and no list of events is read, so the event folder is the
// same folder.
void TForm1::TForm1_FormCreate()
{
    try {
        shell::dm->CurrentEventFolder.clear();
        shell::dm->Database2->disconnect();
        shell::dm->Database2->setFolder(shell::dm->programFolder());
        centreOnScreen();
        shell::dm->Database1->disconnect();
        // A recreation of the card bank that did not end whole is told before the bank is
        // used, as the main program tells it.
        if (const QString said = generation::recreation::unfinishedRecreations(shell::dm->programFolder());
            !said.isEmpty())
            platform::messages::warning(said, platform::messages::kValtremonia, this);
        reportRenames(shell::atrest::restoreWorkingNames(shell::dm->programFolder()),
                      shell::dm->programFolder());
        shell::dm->connectEventDatabase();
        shell::atrest::markWorkingFiles(shell::dm->eventFolder());
    } catch (const std::exception& e) {
        reportCreationFailure(e);
    }
}

// The event and its card model; the event's title and place texts are not read, as the
// print module renders no card images.
void TForm1::TForm1_FormShow()
{
    EnvioWhatsApp = 0;
    platform::guarded([this] { openEventAndModel(); }, this);
    shell::UltimaPedra = 0;
    SorteioIniciado = 0;
}

// The model activation of the main program, without the event's title and place texts.
void TForm1::TForm1_AtivarModeloBingo()
{
    const QSqlRecord row = tabIdent->firstRow();
    const QString modeloB = row.isEmpty() ? QString() : row.value(QStringLiteral("ModeloB")).toString();
    if (const auto activation = shell::activationFor(modeloB)) {
        applyModelActivation(*activation);
        return;
    }
    platform::messages::warning(
        QStringLiteral("O modelo de bingo \"%1\" gravado no Cadastro do Bingo não é reconhecido. "
                       "Abra o Cadastro do Bingo, escolha o modelo e grave os dados.")
            .arg(modeloB),
        platform::messages::kValtremonia, this);
}

// --- Picture buttons ------------------------------------------------------------------------

void TForm1::TForm1_img_cadastroClick()
{
    openRegistrationWindow();
}

void TForm1::TForm1_img_gerarClick()
{
    requireActiveModel();
    openGenerationWindow();
}

void TForm1::TForm1_img_rifaClick()
{
    if (!raffleOpener()) {
        notAvailable(QStringLiteral("O cadastro de Rifas"), this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window takes the hourglass away when it becomes active; should it never do, the
    // pointer is given back here.
    const auto pointerBack = qScopeGuard([] {
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            QApplication::restoreOverrideCursor();
    });
    raffleOpener()(this);
}

void TForm1::TForm1_img_ingressoClick()
{
    if (!ticketOpener()) {
        notAvailable(QStringLiteral("O cadastro de Ingressos"), this);
        return;
    }
    ticketOpener()(this);
}

void TForm1::TForm1_LBL_MANUTClick() {}

void TForm1::openGenerationWindow()
{
    generation::TForm_gerar_imp window(this);
    img_gerarTag = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto pointerBack = qScopeGuard([] {
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            QApplication::restoreOverrideCursor();
    });
    window.exec();
    // The window ends the program after a restore or a recreation: the main window closes
    // only now that the window's loop has returned, as its closing puts at rest the tables
    // the window still works on while its loop runs.
    if (window.endsProgram())
        close();
}

// --- Help -----------------------------------------------------------------------------------

void TForm1::TForm1_LBL_AJUDAClick()
{
    LBL_AJUDA->setStyleSheet(kLightYellow);
    RxPopupMenu3->popup(QCursor::pos());
}

void TForm1::TForm1_LBL_AJUDAMouseMove()
{
    LBL_AJUDA->setStyleSheet(kLightYellow);
}

void TForm1::TForm1_RestaurarCorAjuda()
{
    if (LBL_AJUDA->styleSheet() != kWhite)
        LBL_AJUDA->setStyleSheet(kWhite);
}

void TForm1::TForm1_Comousar1Click()
{
    openHelpDocument(QStringLiteral("Manual de Ajuda"));
}

// The page's address is a setting: only a web address is handed to the browser.
void TForm1::TForm1_BaixarVideoAulas1Click()
{
    platform::Settings settings;
    const QString address = settings.stringOrCreate(videoLessonsSetting(), QString()).trimmed();
    settings.sync();
    const QUrl url(address, QUrl::StrictMode);
    const bool web =
        url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!web) {
        platform::messages::warning(
            QStringLiteral("O endereço da página de Vídeo Aulas não está configurado. Informe o endereço "
                           "(começando por https://) na configuração %1 do Módulo Compacto de Impressão.")
                .arg(videoLessonsSetting()),
            platform::messages::kValtremonia, this);
        return;
    }
    if (!QDesktopServices::openUrl(url))
        platform::messages::warning(
            QStringLiteral("Não foi possível abrir a página de Vídeo Aulas:\n%1").arg(url.toString()),
            platform::messages::kValtremonia, this);
}

void TForm1::TForm1_Sobre1Click()
{
    openAboutWindow();
}

// Closes the window's tables and the window, which ends the program.
void TForm1::TForm1_IMG_FECHARClick()
{
    for (data::Table* t : {tabcart, tab_vend, tabIdent, Tab_atual_conf})
        t->close();
    close();
}

// --- Window events ----------------------------------------------------------------------

} // namespace printmodule
