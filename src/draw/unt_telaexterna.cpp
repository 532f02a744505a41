/*
 * Lends the external-screen panels of a designed form to a conference window, which owns this
 * object. It handles the two audience-screen modes. The network mode copies the screen program
 * into a share folder named by a computer and a path. The web mode writes a file into the program
 * folder. FormShow restores the saved paths and the organiser from settings and sets the buttons
 * to match the mode flags on the main window. EnviarTelaExt builds the draw file from the
 * conference's round and hands it to m_writer for each active destination. keepRoundData and
 * restoreRoundData store the round number and prize in settings, keyed by the event folder and the
 * recorded round code.
 */
#include "draw/unt_telaexterna.h"

#include "common/cardmodel.h"
#include "common/rtftext.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "draw/screenactivation.h"
#include "draw/unt_conferencia.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/programfolder.h"
#include "platform/settings.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextEdit>

// Kept outside the namespace because Q_INIT_RESOURCE declares a global function.
static void initTelaExternaResources()
{
    Q_INIT_RESOURCE(drawwindow);
}

namespace draw {

namespace m = platform::messages;

TelaExterna::TelaExterna(TForm_conferencia* conferencia) : QObject(conferencia), m_conferencia(conferencia)
{
    initTelaExternaResources();
    // The form is built on m_forms, and the widgets below are then moved onto the conference
    // window.
    setupUi(&m_forms);
    for (QWidget* w : {static_cast<QWidget*>(Panel_telaExterna), static_cast<QWidget*>(Panel_InformarRodada),
                       static_cast<QWidget*>(img_viaRede), static_cast<QWidget*>(img_viaWeb),
                       static_cast<QWidget*>(icon_viaRede), static_cast<QWidget*>(icon_viaWeb),
                       static_cast<QWidget*>(Img_InformRodada)}) {
        // Qt hides a widget when its parent changes, so the visibility and position are read first
        // and set again after the move.
        const bool visible = !w->isHidden();
        const QRect at = w->geometry();
        w->setParent(conferencia);
        w->setGeometry(at);
        w->setVisible(visible);
    }
    // The organiser and the prize are drawn in one-line strips of the audience screens.
    platform::keepEditsOnOneLine(Panel_telaExterna);
    platform::keepEditsOnOneLine(Panel_InformarRodada);
    RICH_Instru->setPlainText(networkInstructions());
    // Where the share is mounted is not asked by drive: the note under the folder names the
    // folder the activation looks in, as the two texts are typed.
    if (shareAccess() == ShareAccess::MountedFolder) {
        Label_unidadeC->hide();
        Label_unidade->setTextFormat(Qt::PlainText);
        // The note is elided in the middle to fit the label, with the full path in the tooltip. It
        // is redone whenever the computer name or the path changes.
        const auto showShare = [this] {
            const QString share = shareFolder(Ed_NomeMicro->text(), Ed_cam_TelaExt->text());
            Label_unidade->setToolTip(share);
            Label_unidade->ensurePolished();
            Label_unidade->setText(Label_unidade->fontMetrics().elidedText(
                QStringLiteral("Procurada neste computador em: ") + share, Qt::ElideMiddle,
                Label_unidade->width()));
        };
        connect(Ed_NomeMicro, &QLineEdit::textChanged, this, showShare);
        connect(Ed_cam_TelaExt, &QLineEdit::textChanged, this, showShare);
        showShare();
    }
    RICH_InstruWeb->setPlainText(QStringLiteral(
        "1. Informe quem faz o evento.\n2. Clique em Ativar: o arquivo sorteadasWeb.json será gravado na "
        "pasta "
        "do programa a cada pedra.\n3. Rode o aplicativo Ventoral.exe e faça as configurações dele antes de "
        "iniciar o sorteio."));
    // Errors from these buttons are shown against the conference window, not this object.
    auto guarded = [this](QAbstractButton* b, auto fn) {
        connect(b, &QAbstractButton::clicked, this,
                [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, m_conferencia); });
    };
    guarded(Btn_AtivaRede, &TelaExterna::Btn_AtivaRedeClick);
    guarded(Btn_DesativaRede, &TelaExterna::Btn_DesativaExternaClick);
    guarded(btn_ativaWeb, &TelaExterna::btn_ativaWebClick);
    guarded(icon_viaWeb, &TelaExterna::btn_ativaWebClick);
    guarded(Btn_DesativaWeb, &TelaExterna::Btn_DesativaWebClick);
    connect(img_viaRede, &QAbstractButton::clicked, this, [this] { abrirPainel(0); });
    connect(icon_viaRede, &QAbstractButton::clicked, this, [this] { abrirPainel(0); });
    connect(img_viaWeb, &QAbstractButton::clicked, this, [this] { abrirPainel(1); });
    connect(Image71, &QAbstractButton::clicked, Panel_telaExterna, &QWidget::hide);
    connect(Img_InformRodada, &QAbstractButton::clicked, this, [this] { Img_InformRodadaClick(); });
    connect(Button1, &QAbstractButton::clicked, Panel_InformarRodada, &QWidget::hide);
    // Data confirmed during a round that already has its row go with it at once.
    connect(Button1, &QAbstractButton::clicked, this, [this] {
        ConferenceRound* round = m_conferencia->round();
        if (round && round->running() && round->store().currentRound() > 0)
            platform::guarded([this, round] { keepRoundData(round->store().currentRound()); }, m_conferencia);
    });
}

namespace {

// Settings keys for the web round's event folder, recorded round code, round number and prize.
const QString kRoundEvent = QStringLiteral("RodadaWebEvento");
const QString kRoundCode = QStringLiteral("RodadaWebCod");
const QString kRoundNumber = QStringLiteral("RodadaWebNum");
const QString kRoundPrize = QStringLiteral("RodadaWebPremio");

QString roundEventFolder()
{
    // The data module's event folder, or the program folder when there is no data module.
    return shell::dm ? shell::dm->eventFolder() : platform::programFolder();
}

} // namespace

void TelaExterna::keepRoundData(qint64 codGrav)
{
    // Codes of 0 or below mean no recorded round, and nothing is kept.
    if (codGrav <= 0)
        return;
    platform::Settings settings;
    const QString code = QString::number(codGrav);
    // Nothing is written when all four stored values already match.
    if (settings.readString(kRoundEvent) == roundEventFolder() && settings.readString(kRoundCode) == code &&
        settings.readString(kRoundNumber) == Ed_NumRodada->text() &&
        settings.readString(kRoundPrize) == ed_nomeRodada->text())
        return;
    settings.writeString(kRoundEvent, roundEventFolder());
    settings.writeString(kRoundCode, code);
    settings.writeString(kRoundNumber, Ed_NumRodada->text());
    settings.writeString(kRoundPrize, ed_nomeRodada->text());
}

bool TelaExterna::restoreRoundData(qint64 codGrav)
{
    const platform::Settings settings;
    // Restores only for the same event folder and round code: data kept for code 12 comes back
    // only for codGrav 12. The round number defaults to "0", and the return value tells whether
    // anything was restored.
    if (codGrav <= 0 || settings.readString(kRoundEvent) != roundEventFolder() ||
        settings.readString(kRoundCode) != QString::number(codGrav))
        return false;
    Ed_NumRodada->setText(settings.readString(kRoundNumber, QStringLiteral("0")));
    ed_nomeRodada->setText(settings.readString(kRoundPrize));
    return true;
}

TelaExterna::~TelaExterna() = default;

void TelaExterna::FormShow()
{
    platform::Settings settings;
    // The computer name is loaded only together with a stored path.
    if (!settings.readString(QStringLiteral("CaminhoTelaExt")).isEmpty()) {
        Ed_cam_TelaExt->setText(settings.readString(QStringLiteral("CaminhoTelaExt")));
        Ed_NomeMicro->setText(settings.readString(QStringLiteral("MicroTelaExt")));
    }
    if (settings.contains(QStringLiteral("NomeOrgEvento")))
        ed_mostrarOrg->setText(settings.readString(QStringLiteral("NomeOrgEvento")));
    // The screen program must be where the activation put it; otherwise the network mode
    // goes off until it is activated again.
    if (shell::Form1->TelaExternaRede == 1 && !Ed_cam_TelaExt->text().isEmpty() &&
        !data::fileExists(shareFolder(Ed_NomeMicro->text(), Ed_cam_TelaExt->text()), screenProgramName())) {
        shell::Form1->TelaExternaRede = 0;
        m::warning(
            QStringLiteral("ATENÇÃO. O Sistema está sendo programado para transmitir dados do Sorteio em [ "
                           "Tela Cheia Externa ], mas não foi possível a comunicação Servidor/Cliente no "
                           "endereço informado. Favor verificar isso clicando no botão >>Tela Cheia "
                           "Externa<< antes de iniciar o Sorteio!"),
            m::kValtremonia, m_conferencia);
    }
    // For each mode, an active mode shows its icon, disables its activate button and enables its
    // deactivate button. The web mode also shows the round-data button.
    const bool rede = shell::Form1->TelaExternaRede == 1;
    const bool web = shell::Form1->TelaExternaWeb == 1;
    icon_viaRede->setVisible(rede);
    Btn_AtivaRede->setEnabled(!rede);
    Btn_DesativaRede->setEnabled(rede);
    icon_viaWeb->setVisible(web);
    Img_InformRodada->setVisible(web);
    btn_ativaWeb->setEnabled(!web);
    Btn_DesativaWeb->setEnabled(web);
}

// The instructions of a page come from a rich-text file beside the program when there is
// one; otherwise the box keeps its built-in text.
static void loadInstructions(QTextEdit* box, const QString& fileName)
{
    const QString folder = platform::programFolder();
    if (!data::fileExists(folder, fileName))
        return;
    QFile file(data::resolvePath(folder, fileName));
    // A file that cannot be opened leaves the box's text as it was, without a message.
    if (file.open(QIODevice::ReadOnly))
        box->setPlainText(common::rtfToPlainText(file.readAll()));
}

void TelaExterna::Img_InformRodadaClick()
{
    Panel_InformarRodada->move(542, 483);
    Panel_InformarRodada->show();
    Panel_InformarRodada->raise();
}

void TelaExterna::abrirPainel(int page)
{
    // The instruction files are read again each time the panel opens.
    loadInstructions(RICH_Instru, QStringLiteral("Inf_tela.rtf"));
    loadInstructions(RICH_InstruWeb, QStringLiteral("Inf_telaW.rtf"));
    Panel_telaExterna->move(3, 158);
    // Page 0 is the network page and page 1 the web page. Only the chosen tab stays visible.
    for (int i = 0; i < PageControl_telaExt->count(); ++i)
        PageControl_telaExt->setTabVisible(i, i == page);
    PageControl_telaExt->setCurrentIndex(page);
    Panel_telaExterna->show();
    Panel_telaExterna->raise();
}

void TelaExterna::Btn_AtivaRedeClick()
{
    // An unacceptable folder text stops the activation with its refusal message before anything is
    // copied.
    if (const auto refusal = folderTextRefusal(Ed_cam_TelaExt->text()))
        throw common::UserError(*refusal);
    platform::Settings settings;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString share = shareFolder(Ed_NomeMicro->text(), Ed_cam_TelaExt->text());
    QStringList failures;
    try {
        failures = prepareShare(platform::Application::programFolder(), share);
    } catch (...) {
        // The wait cursor is restored even when the copy throws.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Success only when every folder and every copy is there.
    if (failures.isEmpty() && data::fileExists(share, screenProgramName())) {
        settings.writeString(QStringLiteral("MicroTelaExt"), Ed_NomeMicro->text());
        settings.writeString(QStringLiteral("CaminhoTelaExt"), Ed_cam_TelaExt->text());
        shell::Form1->TelaExternaRede = 1;
        Btn_DesativaRede->setEnabled(true);
        Btn_AtivaRede->setEnabled(false);
        icon_viaRede->show();
        Panel_telaExterna->hide();
        m::information(activationSuccessText(), m::kValtremonia, m_conferencia);
        return;
    }
    // Any failure turns the network mode off and lists the share together with every failure.
    Btn_DesativaRede->setEnabled(false);
    Btn_AtivaRede->setEnabled(true);
    icon_viaRede->hide();
    shell::Form1->TelaExternaRede = 0;
    m::error(activationFailureText(share, failures), m::kValtremonia, m_conferencia);
}

void TelaExterna::Btn_DesativaExternaClick()
{
    shell::Form1->TelaExternaRede = 0;
    Btn_DesativaRede->setEnabled(false);
    Btn_AtivaRede->setEnabled(true);
    icon_viaRede->hide();
    m::information(QStringLiteral("Tela Cheia via Rede Desativada com Sucesso!"), m::kValtremonia,
                   m_conferencia);
    Panel_telaExterna->hide();
}

void TelaExterna::btn_ativaWebClick()
{
    shell::Form1->TelaExternaWeb = 1;
    Img_InformRodada->show();
    // The organiser's name is saved when the web mode is turned on, and FormShow restores it
    // later.
    platform::Settings().writeString(QStringLiteral("NomeOrgEvento"), ed_mostrarOrg->text());
    btn_ativaWeb->setEnabled(false);
    Btn_DesativaWeb->setEnabled(true);
    icon_viaWeb->show();
    m::warning(QStringLiteral("Configuração para uso via Web/Mobile foi ativada. Será necessário rodar o "
                              "aplicativo chamado Ventoral.exe antes de inciar o Sorteio  e fazer as devidas "
                              "Configurações!"),
               m::kValtremonia, m_conferencia);
    Panel_telaExterna->hide();
}

void TelaExterna::Btn_DesativaWebClick()
{
    shell::Form1->TelaExternaWeb = 0;
    Img_InformRodada->hide();
    btn_ativaWeb->setEnabled(true);
    Btn_DesativaWeb->setEnabled(false);
    icon_viaWeb->hide();
    m::information(QStringLiteral("Tela Cheia via Web Desativada com Sucesso!"), m::kValtremonia,
                   m_conferencia);
    Panel_telaExterna->hide();
}

QString TelaExterna::networkFile() const
{
    // Without a path there is no network file, and the result is an empty string.
    if (Ed_cam_TelaExt->text().isEmpty())
        return QString();
    return data::resolvePath(shareFolder(Ed_NomeMicro->text(), Ed_cam_TelaExt->text()),
                             drawfile::networkFileName());
}

void TelaExterna::EnviarTelaExt(const QString& acao)
{
    // The network mode needs a saved path. When neither mode is on, nothing is built.
    const bool rede = shell::Form1->TelaExternaRede == 1 && !Ed_cam_TelaExt->text().isEmpty();
    const bool web = shell::Form1->TelaExternaWeb == 1;
    if (!rede && !web)
        return;
    const auto& model = shell::activeCardModel();
    DrawFileFacts facts;
    facts.numRod = Ed_NumRodada->text();
    facts.premio = ed_nomeRodada->text();
    facts.nomeOrg = ed_mostrarOrg->text();
    facts.acao = acao;
    // Only the web file carries the current ball from the conference's Txt_pedra.
    if (web)
        facts.pedra = m_conferencia->Txt_pedra->text();
    facts.quinaChecked = m_conferencia->check_quina->isChecked();
    facts.maiorQuina = m_conferencia->MaiorQuina;
    // When the conference has no round, the file is built without an engine.
    const ConferenceEngine* engine = m_conferencia->round() ? m_conferencia->round()->engine() : nullptr;
    QByteArray bytes;
    try {
        bytes =
            drawfile::drawFileBytes(conferenceDrawFile(engine, *shell::Form1->Tab_atual_conf, model, facts));
    } catch (const std::exception& e) {
        // The card table could not be read for the names (held by another program,
        // damaged): the ball stands and the round goes on; the file is made again at the
        // next ball.
        const auto* user = dynamic_cast<const common::UserError*>(&e);
        if (const auto message = m_writer.notMade(user ? user->text() : QString::fromUtf8(e.what())))
            m::show(*message, m_conferencia);
        return;
    }
    // The same bytes go to each active destination, and m_writer returns a message only when it
    // has something to tell.
    QStringList paths;
    if (rede)
        paths << networkFile();
    if (web)
        paths << data::resolvePath(platform::Application::programFolder(), drawfile::webFileName());
    if (const auto message = m_writer.write(bytes, paths))
        m::show(*message, m_conferencia);
}

} // namespace draw
