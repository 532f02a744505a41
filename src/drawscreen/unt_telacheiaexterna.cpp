#include "drawscreen/unt_telacheiaexterna.h"

#include "data/fileresolver.h"
#include "draw/display/boardlayout.h"
#include "drawscreen/organiser.h"
#include "platform/inifile.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <algorithm>

namespace drawscreen {

namespace {

const QString kSixSpaces = QStringLiteral("      ");

} // namespace

TelaCheiaExterna::TelaCheiaExterna(QWidget* parent)
    : draw::TForm_telacheia(draw::display::DisplayVariant::externalScreen(), parent)
{
    auto* holder = new QWidget;
    Extra.setupUi(holder);
    // The winners panel lies over the board; the strip's own elements go into the strip.
    Extra.Panel_ganhador->setParent(this);
    Extra.Panel_ganhador->hide();
    Extra.StringGrid1->setColumnWidth(0, 125);
    Extra.StringGrid1->setColumnWidth(1, 545);
    Extra.StringGrid1->setTextElideMode(Qt::ElideNone);
    Extra.StringGrid1->horizontalHeader()->setStyleSheet(QString());
    Extra.Image2->setIcon(img_fecharTela->icon());
    if (!Extra.Image2->icon().isNull())
        Extra.Image2->setText(QString());
    for (QWidget* w : {static_cast<QWidget*>(Extra.LBL_NomeOrg), static_cast<QWidget*>(Extra.Panel_faixa),
                       static_cast<QWidget*>(Extra.lbl_opcoes)})
        w->setParent(Panel_apoio1);
    delete holder;
    Extra.Panel_faixa->lower();
    for (QWidget* w : {static_cast<QWidget*>(Extra.LBL_NomeOrg), static_cast<QWidget*>(Extra.Panel_faixa),
                       static_cast<QWidget*>(Extra.lbl_opcoes)})
        w->show();
    // The organiser's name and the winners are shown as typed and as read from the draw file,
    // never as markup; only the options link is one.
    for (QLabel* label : findChildren<QLabel*>())
        if (label != Extra.lbl_opcoes)
            label->setTextFormat(Qt::PlainText);
    CheckBox1->setObjectName(QStringLiteral("CHK_ativarPub"));
    img_fecharTela->setToolTip(QStringLiteral("Fecha Tela Cheia"));

    connect(Extra.Image2, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { Image2Click(); }, this); });
    connect(Extra.lbl_opcoes, &QLabel::linkActivated, this,
            [this] { platform::guarded([this] { lbl_opcoesClick(); }, this); });
    Extra.LBL_NomeOrg->installEventFilter(this);
    Extra.Panel_ganhador->installEventFilter(this);
    Extra.StringGrid1->viewport()->installEventFilter(this);

    // The screen's own entries of the options menu, in their places.
    QMenu* organiser = new QMenu(QStringLiteral("Informar Empresa/Organizador do Evento"), Pop_opcoes);
    Mostrar_nome = organiser->addAction(QStringLiteral("Mostrar Nome"));
    Tamanho_fonte = organiser->addAction(QStringLiteral("Tamanho Fonte"));
    Ocultar_nome = organiser->addAction(QStringLiteral("Ocultar Nome"));
    auto* statisticsMenu = qobject_cast<QMenu*>(Sim_mostrarEst->parent());
    QAction* statisticsEntry = statisticsMenu ? statisticsMenu->menuAction() : nullptr;
    Pop_opcoes->insertMenu(statisticsEntry ? statisticsEntry : Ocultar_premio, organiser);
    Limpar_dados = new QAction(QStringLiteral("Limpar Dados  do Sorteio"), Pop_opcoes);
    Pop_opcoes->insertAction(Ocultar_premio, Limpar_dados);
    connect(Mostrar_nome, &QAction::triggered, this,
            [this] { platform::guarded([this] { mostrarNomeEntry(); }, this); });
    connect(Tamanho_fonte, &QAction::triggered, this,
            [this] { platform::guarded([this] { tamanhoFonteEntry(); }, this); });
    connect(Ocultar_nome, &QAction::triggered, this,
            [this] { platform::guarded([this] { ocultarNomeEntry(); }, this); });
    connect(Limpar_dados, &QAction::triggered, this,
            [this] { platform::guarded([this] { limparDadosEntry(); }, this); });
    // The strip's elements follow the prize layout.
    for (QAction* a : Premio)
        if (a)
            connect(a, &QAction::triggered, this,
                    [this] { placeStripElements(!Fundo_mostrarPremio->isHidden()); });
    connect(Ocultar_premio, &QAction::triggered, this, [this] { placeStripElements(false); });

    Timer2.setInterval(2000);
    connect(&Timer2, &QTimer::timeout, this, [this] { TForm_telacheia_LerJson(); });
    connect(this, &draw::TForm_telacheia::displayClosed, &Timer2, &QTimer::stop);

    placeStripElements(false);
}

QString TelaCheiaExterna::setting(const QString& key, const QString& fallback) const
{
    return platform::IniFile(data::resolvePath(ProgramFolder, QStringLiteral("ConfigT.ini")))
        .readString(draw::display::kConfigSection, key, fallback);
}

void TelaCheiaExterna::writeSetting(const QString& key, const QString& value)
{
    // A refusal throws with the drive's reason; a choice in place whose reaching the disk the
    // drive did not confirm is kept, and told.
    const QString path = data::resolvePath(ProgramFolder, QStringLiteral("ConfigT.ini"));
    if (platform::IniFile(path).writeString(draw::display::kConfigSection, key, value).unconfirmed())
        platform::messages::warning(platform::unconfirmedText(path), QStringLiteral("Valtremonia"), this);
}

void TelaCheiaExterna::showEvent(QShowEvent* event)
{
    // The start-up is one work: once the session's end has closed one of its boxes (the
    // display's own show steps tell a missing picture), it neither goes on nor queues the
    // checks that would tell the next ones.
    platform::guarded([this, event] { startUp(event); }, this);
}

void TelaCheiaExterna::startUp(QShowEvent* event)
{
    draw::TForm_telacheia::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The organiser's name as it was left at the last run.
    if (data::fileExists(ProgramFolder, QStringLiteral("ConfigT.ini"))) {
        const QString name = setting(QStringLiteral("Mostrar_org"), QString());
        Extra.LBL_NomeOrg->setText(name);
        if (!name.isEmpty())
            setOrganiserFont(
                storedOrganiserFontSize(setting(QStringLiteral("Mostrar_org_fonte"), QString())));
    }
    fitOrganiserName();
    QTimer::singleShot(0, this, [this] { platform::guarded([this] { startChecks(); }, this); });
}

void TelaCheiaExterna::startChecks()
{
    const QString pictures = data::resolvePath(ProgramFolder, variant().ballPicturesFolder);
    const bool ballPicture = data::fileExists(pictures, QStringLiteral("Bola_telacheia.jpg"));
    // The picture is named where it belongs: in the ball pictures' folder this screen reads,
    // under its own spelling when the folder is there; a folder that is missing whole is
    // named as the folder it is.
    if (!ballPicture && !data::fileExists(ProgramFolder, QStringLiteral("ConfigT.ini"))) {
        const QString text =
            QFileInfo(pictures).isDir()
                ? QStringLiteral("Não foi possivel localizar o arquivo [ %1 ] do sistema de exibição de Tela "
                                 "Externa, sem ele, o sistema não vai rodar correto!")
                      .arg(QDir::toNativeSeparators(
                          QDir(pictures).filePath(QStringLiteral("Bola_telacheia.jpg"))))
                : QStringLiteral(
                      "Não foi possivel localizar a pasta [ %1 ] do sistema de exibição de Tela "
                      "Externa, com as imagens das bolas (como Bola_telacheia.jpg); sem ela, o sistema "
                      "não vai rodar correto!")
                      .arg(QDir::toNativeSeparators(pictures));
        platform::messages::warning(text, QStringLiteral("Valtremonia"), this);
    }
    if (!ImagemBolaGrande.isEmpty() && !data::fileExists(pictures, ImagemBolaGrande))
        platform::messages::warning(
            QStringLiteral(
                "Esse sistema de Conferencia em Tela Cheia Externa deve ser executado somente quando "
                "ativado na TELA DE CONFERÊNCIA do Valtremonia. Não se pode executá-lo aqui nesta "
                "pasta!\n\nFaltando Imagens de Fundo das Bolas"),
            QStringLiteral("Valtremonia"), this);
    if (!data::fileExists(ProgramFolder, drawFileName()))
        platform::messages::warning(
            QStringLiteral(
                "Não foi possível encontrar o arquivo de dados [Sorteadas.json] na pasta de Sorteio "
                "criada nesta máquina. Se a configuração do Servidor com essa Máquina estiver "
                "correta,  inicie o Sorteio no Servidor e caso apareça dados nessa tela, estará tudo "
                "OK!"),
            QStringLiteral("Valtremonia"), this);
    TForm_telacheia_LerJson();
    Timer2.start();
}

void TelaCheiaExterna::TForm_telacheia_LerJson()
{
    // The operator reads a box or answers a question: the screen waits, and the next tick
    // after the box closes reads the file. A box opened by a poll keeps the others out.
    if (m_polling || m_clearing || questionOpen() || platform::messages::openBoxes() > 0 ||
        QApplication::activeModalWidget())
        return;
    m_polling = true;
    const auto done = qScopeGuard([this] { m_polling = false; });
    apply(Poll.pollFolder(ProgramFolder));
}

void TelaCheiaExterna::applyBoardSize(int totalBalls)
{
    TotalBolas = totalBalls;
    for (int k = 61; k <= 75; ++k) {
        Img[k]->setVisible(totalBalls != 60);
        PainelPedras[k]->setVisible(totalBalls != 60);
    }
    Panel_apoio1->move(totalBalls == 60 ? 240 : 466, Panel_apoio1->y());
    applyStripBevel();
}

void TelaCheiaExterna::apply(const PollResult& r)
{
    if (!r.read)
        return;
    if (r.totalBalls != TotalBolas)
        applyBoardSize(r.totalBalls);
    draw::display::DisplayRound round;
    round.totalBalls = r.totalBalls;
    round.balls = r.balls;
    showRound(round);
    // The statistics panel as the file says.
    LBL_ChamEst->setText(r.statistics.called);
    LBL_restamEst->setText(r.statistics.remaining);
    LBL_PorUmaP->setText(r.statistics.caption);
    LBL_PorUmaPedra->setText(r.statistics.count);
    List_estatistica->clear();
    List_estatistica->addItems(r.statistics.items);
    // The winners' grid.
    Extra.StringGrid1->setRowCount(int(r.winners.size()));
    for (int i = 0; i < r.winners.size(); ++i) {
        // The card as the file names it, without the blanks that pad it in the list.
        Extra.StringGrid1->setItem(i, 0, new QTableWidgetItem(r.winners[i].first.trimmed()));
        Extra.StringGrid1->setItem(i, 1, new QTableWidgetItem(r.winners[i].second));
    }
    if (r.hideWinners)
        Extra.Panel_ganhador->hide();
    if (r.enlarge)
        TForm_telacheia_MostrarNumAtualAmpliado(*r.enlarge);
    if (r.raiseWinners) {
        Extra.Panel_ganhador->move(322, 437);
        Extra.Panel_ganhador->show();
        Extra.Panel_ganhador->raise();
    }
    // Both the enlarged number and the winners can be seen.
    if (!Extra.Panel_ganhador->isHidden() && !Panel_num_amplia->isHidden())
        Panel_num_amplia->move(Panel_num_amplia->x(), 13);
}

void TelaCheiaExterna::TForm_telacheia_MostrarNumAtualAmpliado(const QString& ball)
{
    Img_pedra_amplia->clear();
    showEnlargedNumber(ball);
}

void TelaCheiaExterna::Image2Click()
{
    Extra.Panel_ganhador->hide();
    Poll.winnersPanelClosed();
}

void TelaCheiaExterna::limparDadosEntry()
{
    // The options stay reachable during the clearing's pause: one clearing at a time.
    if (m_clearing)
        return;
    const bool yes = platform::messages::question(
        QStringLiteral(
            "Deseja limpar dados do Sorteio. Faça isso quando encerrar o evento ou antes de receber "
            "dados de uma Nova Rodada de Sorteio!"),
        QStringLiteral("Valtremonia"), this, false);
    if (!yes) {
        platform::messages::showMessage(QStringLiteral("Procedimento Cancelado!"), this);
        return;
    }
    // No poll from the question's answer until the board is clear and the timer runs again.
    m_clearing = true;
    const auto cleared = qScopeGuard([this] {
        m_clearing = false;
        if (m_closeAfterClearing) {
            m_closeAfterClearing = false;
            close();
        }
    });
    Timer2.stop();
    if (ClearPauseMs > 0) {
        QEventLoop pause;
        QTimer::singleShot(ClearPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // A draw file that stays (a read-only folder) would bring the old round back at the next
    // poll: the board is kept and the operator told, instead of a clearing that does not last.
    const QString file = data::resolvePath(ProgramFolder, drawFileName());
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        platform::messages::error(
            QStringLiteral("Não foi possível excluir o arquivo de dados [%1]. Os dados do Sorteio "
                           "continuam na tela. Verifique se a pasta do Sorteio permite gravação e tente "
                           "de novo!")
                .arg(QDir::toNativeSeparators(file)),
            QStringLiteral("Valtremonia"), this);
        Timer2.start();
        return;
    }
    const PollResult board = Poll.clear();
    for (int k = 1; k <= 75; ++k)
        PainelPedras[k]->setProperty("ballState", -1);
    apply(board);
    Extra.Panel_ganhador->hide();
    Timer2.start();
}

void TelaCheiaExterna::closeEvent(QCloseEvent* event)
{
    // The program's window is deleted when it closes: closed during the clearing's pause it
    // waits for the clearing to end, which still works on the board.
    if (m_clearing) {
        m_closeAfterClearing = true;
        event->ignore();
        return;
    }
    draw::TForm_telacheia::closeEvent(event);
}

void TelaCheiaExterna::mostrarNomeEntry()
{
    const auto answer =
        askText(QStringLiteral("Configuração"),
                QStringLiteral("Informe nome da empresa ou Organizador do evento. Deixe em branco "
                               "para Retirar!"),
                Extra.LBL_NomeOrg->text());
    if (!answer)
        return;
    writeSetting(QStringLiteral("Mostrar_org"), *answer);
    Extra.LBL_NomeOrg->setText(*answer);
    fitOrganiserName();
}

void TelaCheiaExterna::tamanhoFonteEntry()
{
    const QString stored = setting(QStringLiteral("Mostrar_org_fonte"), QString());
    const QString proposal = stored.isEmpty() ? QString::number(kOrganiserFontDefault)
                                              : QString::number(storedOrganiserFontSize(stored));
    const auto answer =
        askText(QStringLiteral("Configuração"), QStringLiteral("Informe da Fonte:"), proposal);
    if (!answer)
        return;
    const auto size = organiserFontSize(*answer);
    if (!size) {
        platform::messages::warning(organiserFontRefusal(), QStringLiteral("Valtremonia"), this);
        return;
    }
    writeSetting(QStringLiteral("Mostrar_org_fonte"), QString::number(*size));
    setOrganiserFont(*size);
}

void TelaCheiaExterna::ocultarNomeEntry()
{
    Extra.LBL_NomeOrg->clear();
    writeSetting(QStringLiteral("Mostrar_org"), QString());
    fitOrganiserName();
}

void TelaCheiaExterna::lbl_opcoesClick()
{
    Pop_opcoes->popup(QCursor::pos());
}

void TelaCheiaExterna::setOrganiserFont(int pixels)
{
    m_organiserPixels = pixels;
    fitOrganiserName();
}

int TelaCheiaExterna::organiserShownPixels() const
{
    return m_organiserShownPixels;
}

void TelaCheiaExterna::fitOrganiserName()
{
    // The name is centred on its label, which reaches past the strip in the prize layout:
    // the part of the strip on the narrower side of that centre, twice, is what can be seen.
    const QRect at = Extra.LBL_NomeOrg->geometry();
    const int centre = at.x() + at.width() / 2;
    const int room = 2 * std::min(centre, Panel_apoio1->width() - centre) - 4;
    // A name too long for that room is drawn smaller, down to the smallest usable size.
    int pixels = m_organiserPixels;
    QFont font(QStringLiteral("Arial Black"));
    font.setBold(true);
    for (; pixels > kOrganiserFontMin; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(Extra.LBL_NomeOrg->text()) <= room)
            break;
    }
    m_organiserShownPixels = pixels;
    Extra.LBL_NomeOrg->setStyleSheet(
        QStringLiteral("color: white; font: bold %1px \"Arial Black\"; background: transparent;")
            .arg(pixels));
}

void TelaCheiaExterna::placeStripElements(bool withPrize)
{
    Extra.Panel_faixa->move(1, withPrize ? 56 : 66);
    CheckBox1->move(6, withPrize ? 58 : 68);
    Extra.lbl_opcoes->move(withPrize ? 160 : 184, withPrize ? 62 : 72);
    Label_produto->move(withPrize ? 290 : 336, withPrize ? 62 : 72);
    img_fecharTela->move(withPrize ? 390 : 437, withPrize ? 60 : 70);
    Extra.LBL_NomeOrg->move(withPrize ? -20 : -1, withPrize ? 9 : 14);
    fitOrganiserName();
}

bool TelaCheiaExterna::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Extra.LBL_NomeOrg && event->type() == QEvent::MouseButtonDblClick) {
        platform::guarded([this] { mostrarNomeEntry(); }, this);
        return true;
    }
    if ((watched == Extra.Panel_ganhador || watched == Extra.StringGrid1->viewport()) &&
        event->type() == QEvent::MouseButtonPress) {
        Panel_num_ampliaClick();
        return false;
    }
    return draw::TForm_telacheia::eventFilter(watched, event);
}

} // namespace drawscreen
