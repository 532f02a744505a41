/*
 * Runs the draw window's two state machines and its link to a conference window. A click on Image1
 * starts a turn: Image1Click sets SorteioOcupado and gives Timer_giraGlobo an interval. The globe
 * ticks then start Timer_sairBola, whose ticks draw a ball from Pedras, animate its fall and list
 * it. On the fifth tick endTurn hands the ball to the linked conference, which either keeps it or
 * sees it taken back. SorteioOcupado stays 1 from the click until endTurn, and every other globe
 * action refuses while it is set. The lucky card draw runs apart on Timer3 and LuckySpin Giro: it
 * spins card numbers, looks each up in the current card table and records the result. Closing, by
 * close() or reject(), goes through FormClose.
 */
#include "draw/unt_sorteio.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "draw/unt_conferencia.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "platform/windowframe.h"
#include "shell/tform1base.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScopeGuard>

// Q_INIT_RESOURCE declares a global function, so it has to be called from a function outside any
// namespace; this is why the helper sits above namespace draw.
static void initDrawWindowResources()
{
    Q_INIT_RESOURCE(drawwindow);
}

namespace draw {

namespace m = platform::messages;

// Set by the constructor. The destructor clears it only when it still points at the window being
// destroyed, so a newer window's pointer is not wiped.
TForm_sorteio* Form_sorteio = nullptr;

namespace {

// Caption of LBL_TIPO_CONF that means no conference type has been chosen. Image1Click, the
// conference callbacks and the check after each conference dialog all compare the caption against
// it.
const QString kTypeNone = QStringLiteral("---");

int totalBalls()
{
    // Falls back to 75 when there is no main window or its TotalBolas is 0.
    return shell::Form1 && shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
}

QString twoDigits(int ball)
{
    // Zero-pads to two digits: 7 gives "07" and 75 gives "75". The same text is shown, listed and
    // later matched against list items.
    return QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0'));
}

} // namespace

TForm_sorteio::TForm_sorteio(QWidget* parent) : QDialog(parent)
{
    initDrawWindowResources();
    setupUi(this);
    // Fixes the window at the size the form file gave it.
    setFixedSize(size());
    Form_sorteio = this;
    Image1->setIcon(QIcon(QStringLiteral(":/draw/images/sortear.svg")));
    Image1->setIconSize(QSize(56, 56));
    Image4->setIcon(QIcon(QStringLiteral(":/draw/images/excluir.svg")));
    Image4->setIconSize(QSize(36, 36));
    Img_zerarSorteio->setIcon(QIcon(QStringLiteral(":/draw/images/zerar.svg")));
    Img_zerarSorteio->setIconSize(QSize(32, 32));
    Img_Ver->setIcon(QIcon(QStringLiteral(":/draw/images/ver.svg")));
    IMG_AmplicarTelaSorteio->setIcon(QIcon(QStringLiteral(":/draw/images/ampliar.svg")));
    IMG_AmplicarTelaSorteio->setIconSize(QSize(32, 32));
    Img_Giro->setIcon(QIcon(QStringLiteral(":/draw/images/giro.svg")));
    Panel_ampliar_sort->raise();
    Pedras.setTotalBalls(totalBalls());

    // Each click runs its handler inside platform::guarded, with this window given, instead of the
    // handlers catching anything themselves. Handlers such as Image1Click and Image4Click throw
    // common::UserError and rely on this wrapper.
    auto guardedClick = [this](QAbstractButton* b, void (TForm_sorteio::*fn)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); });
    };
    guardedClick(Image1, &TForm_sorteio::Image1Click);
    guardedClick(Image4, &TForm_sorteio::Image4Click);
    guardedClick(Img_zerarSorteio, &TForm_sorteio::Img_zerarSorteioClick);
    guardedClick(Img_Ver, &TForm_sorteio::Img_VerClick);
    guardedClick(Img_Giro, &TForm_sorteio::Img_GiroClick);
    // Both buttons share the toggle, so either one opens and closes the small lucky-draw panel.
    guardedClick(img_OcultaGiro, &TForm_sorteio::Img_GiroClick);
    guardedClick(BitBtn23, &TForm_sorteio::BitBtn23Click);
    guardedClick(BitBtn1, &TForm_sorteio::BitBtn1Click);
    guardedClick(IMG_AmplicarTelaSorteio, &TForm_sorteio::IMG_AmplicarTelaSorteioClick);
    guardedClick(Image3, &TForm_sorteio::Image3Click);
    // The check boxes act on mouse release, after their own toggle.
    guardedClick(Chk_Conferencia, &TForm_sorteio::Chk_ConferenciaMouseUp);
    guardedClick(Check_amplia, &TForm_sorteio::Check_ampliaMouseUp);
    guardedClick(Chk_Ocultar, &TForm_sorteio::Chk_OcultarMouseUp);
    guardedClick(Check_pagas, &TForm_sorteio::Check_pagasMouseUp);
    guardedClick(Check_telaAmpliada, &TForm_sorteio::Check_telaAmpliadaMouseUp);
    // The timer ticks are wrapped the same way, so the error that Timer3Timer rethrows after a
    // failed card look-up comes out through platform::guarded.
    connect(&Timer_giraGlobo, &StepTimer::timeout, this,
            [this] { platform::guarded([this] { Timer_giraGloboTimer(); }, this); });
    connect(&Timer_sairBola, &StepTimer::timeout, this,
            [this] { platform::guarded([this] { Timer_sairBolaTimer(); }, this); });
    connect(&Timer3, &StepTimer::timeout, this,
            [this] { platform::guarded([this] { Timer3Timer(); }, this); });
    // eventFilter hides the enlarged ball when it is clicked.
    Img_amplia->installEventFilter(this);
    // Every child except the drawn-ball list loses its focus policy, so clicking the image buttons
    // never takes keyboard focus away from the list.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != ListBox1)
            w->setFocusPolicy(Qt::NoFocus);
}

TForm_sorteio::~TForm_sorteio()
{
    // However the window ends, the main window is not left see-through behind it.
    setMainWindowTransparent(false);
    // m_conferencia is a QPointer, so after conferenceOff or FormClose has deleted the conference
    // it reads null and this delete does nothing.
    delete m_conferencia.data();
    if (Form_sorteio == this)
        Form_sorteio = nullptr;
}

void TForm_sorteio::abrirGiroDaSorte(QWidget* parent)
{
    // Runs a window of its own, modally, in the enlarged lucky-draw view. While
    // SorteioPelaTelaCheia is 1, FormClose treats leaving the enlarged view as closing the whole
    // window.
    TForm_sorteio window(parent);
    shell::Form1->SorteioPelaTelaCheia = 1;
    // The scope guard puts the flag back to 0 however exec ends, including by an exception.
    const auto clear = qScopeGuard([] { shell::Form1->SorteioPelaTelaCheia = 0; });
    window.IMG_AmplicarTelaSorteioClick();
    window.exec();
}

TForm_conferencia* TForm_sorteio::conferencia() const
{
    // A conference window is handed out only while the box is ticked. It can still be null,
    // because the QPointer clears itself when that window is deleted.
    return Chk_Conferencia->isChecked() ? m_conferencia.data() : nullptr;
}

void TForm_sorteio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The one-time setup runs only on the first show, not each time the window is shown again
    // after being hidden.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_sorteio::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The window has ended (its loop left by a close, a refusal of the session or a done()):
    // the main window it made see-through comes back. A minimised window hides on its own.
    if (!event->spontaneous())
        setMainWindowTransparent(false);
}

void TForm_sorteio::FormShow()
{
    shell::Form1->TForm1_VerificarBancoCartelas();
    const auto& model = shell::activeCardModel();
    // Shows the active card model as balls by numbers: a model of 75 balls and 25 numbers reads
    // "75 x 25".
    LBL_MODELOBINGO->setText(QStringLiteral("%1 x %2").arg(model.balls).arg(model.numbers));
    Bevel_Contorno->setGeometry(rect());
    // The ball total is set again here because the main window's TotalBolas may have changed since
    // the constructor ran.
    Pedras.setTotalBalls(totalBalls());
}

void TForm_sorteio::playSound(const QString& name)
{
    // Sound names are resolved against the program folder, including the "narracao/NN.WAV" names
    // built per ball.
    platform::sound::play(data::resolvePath(platform::Application::programFolder(), name));
}

QString TForm_sorteio::ballText() const
{
    return twoDigits(PedraAtual);
}

void TForm_sorteio::setMainWindowTransparent(bool transparent)
{
    // The main window becomes see-through with opacity 0 and comes back with opacity 1. Without a
    // main window the call does nothing.
    if (shell::Form1)
        shell::Form1->window()->setWindowOpacity(transparent ? 0.0 : 1.0);
}

// --- The globe -------------------------------------------------------------------------

void TForm_sorteio::ZerarBola()
{
    // Resets the fall counter, shows the globe's first frame, hides the four falling-ball frames
    // and puts "00" on their labels. It runs at the start of each turn and after any ball is taken
    // back.
    TicksBola = 0;
    img_globo1->show();
    img_globo2->hide();
    img_globo3->hide();
    img_globo4->hide();
    for (QLabel* l : {CaiBola1, CaiBola2, CaiBola3, CaiBola4})
        l->hide();
    for (QLabel* l : {Lbl_pedra1, Lbl_pedra2, Lbl_pedra3, Lbl_pedra4})
        l->setText(QStringLiteral("00"));
}

void TForm_sorteio::Image1Click()
{
    // The conference link is locked on every click, before any of the checks below can return.
    Chk_Conferencia->setEnabled(false);
    if (Chk_Conferencia->isChecked() && LBL_TIPO_CONF->text() == kTypeNone) {
        m::warning(QStringLiteral("Você marcou a opção de FAZER CONFERÊNCIA mas não marcou na Tela de "
                                  "Conferência: O TIPO e a CONDIÇÃO da Conferência!"),
                   m::kValtremonia, this);
        return;
    }
    // Once every ball of the model has been drawn, the click ends with a UserError instead of a
    // turn.
    if (Pedras.drawnCount() >= totalBalls())
        throw common::UserError(QStringLiteral("Todas as pedras já foram sorteadas. Sorteio Encerrado"));
    // A second click during a turn is turned away, so the window never runs two turns at once.
    if (SorteioOcupado == 1) {
        m::showMessage(QStringLiteral("Calma!!! Aguarde a pedra aparecer."), this);
        return;
    }
    SorteioOcupado = 1;
    // Whatever ends the turn before the ball timer takes over leaves the window free again.
    auto freeAgain = qScopeGuard([this] { SorteioOcupado = 0; });
    ZerarBola();
    if (shell::Form1->SorteioIniciado == 0) {
        shell::Form1->SorteioIniciado = 1;
        // Only the first ball of a round refills Pedras. Img_zerarSorteioClick sets
        // SorteioIniciado back to 0, and incluirPedraReativada sets it to 1 so that replayed marks
        // are not refilled away.
        Pedras.refill();
    }
    if (Check_amplia->isChecked()) {
        CaiBola4->hide();
        Img_amplia->hide();
        Lbl_pedra_MAIOR->hide();
        Lbl_pedra_MAIOR->setText(QStringLiteral("00"));
    }
    // The first ball of a round with the conference on starts the conference's round through
    // bitbtn15Click before any ball is drawn.
    if (TForm_conferencia* conf = conferencia(); conf && Pedras.drawnCount() == 0) {
        conf->bitbtn15Click();
        // A refused or cancelled start draws no ball: the audience must never see a ball
        // that the conference did not score.
        if (!conf->round() || !conf->round()->running()) {
            // The link is unlocked again only when the round holds no balls at all.
            if (Pedras.drawnCount() == 0 && ListBox1->count() == 0)
                Chk_Conferencia->setEnabled(true);
            return;
        }
    }
    freeAgain.dismiss();
    // From here the globe timer carries the turn, and endTurn clears SorteioOcupado.
    Timer_giraGlobo.setInterval(200);
}

void TForm_sorteio::Timer_giraGloboTimer()
{
    // Frames 2 to 4 are moved onto frame 1's spot on each tick so that they replace it exactly.
    for (QLabel* frame : {img_globo2, img_globo3, img_globo4})
        frame->move(img_globo1->pos());
    ++TicksGlobo;
    // Tick 1 plays the spin sound, ticks 2 to 4 swap the frames, and tick 4 also starts the ball
    // timer at 250. Tick 5 stops this timer, resets its counter and shows frame 1 again.
    switch (TicksGlobo) {
    case 1:
        playSound(QStringLiteral("Bolagira.WAV"));
        break;
    case 2:
        img_globo1->hide();
        img_globo2->show();
        break;
    case 3:
        img_globo2->hide();
        img_globo3->show();
        break;
    case 4:
        img_globo3->hide();
        img_globo4->show();
        Timer_sairBola.setInterval(250);
        break;
    default:
        Timer_giraGlobo.setInterval(0);
        TicksGlobo = 0;
        img_globo4->hide();
        img_globo1->show();
        break;
    }
}

void TForm_sorteio::showBallFrame(int frame)
{
    QLabel* pictures[4] = {CaiBola1, CaiBola2, CaiBola3, CaiBola4};
    QLabel* labels[4] = {Lbl_pedra1, Lbl_pedra2, Lbl_pedra3, Lbl_pedra4};
    for (int i = 0; i < 4; ++i) {
        pictures[i]->setVisible(i == frame - 1);
        labels[i]->setVisible(i == frame - 1);
    }
    // The label is raised above its picture so that the number is drawn on top of the ball.
    labels[frame - 1]->setText(ballText());
    labels[frame - 1]->raise();
}

void TForm_sorteio::Timer_sairBolaTimer()
{
    ++TicksBola;
    // Tick 1 draws the ball, ticks 2 to 4 show the first three fall frames, and any later tick
    // ends the turn.
    switch (TicksBola) {
    case 1:
        playSound(QStringLiteral("Sortear.WAV"));
        // Image1Click already refused a turn once every ball was drawn. This check only keeps
        // draw() from being called past the total.
        if (Pedras.drawnCount() < totalBalls())
            PedraAtual = quint8(Pedras.draw());
        break;
    case 2:
        showBallFrame(1);
        break;
    case 3:
        showBallFrame(2);
        break;
    case 4:
        showBallFrame(3);
        // Items carry two leading spaces, for example ball 7 is listed as "  07". Image4Click
        // removes the spaces and endTurn trims them before reading the number.
        ListBox1->addItem(QStringLiteral("  ") + ballText());
        ListBox1->setCurrentRow(ListBox1->count() - 1);
        if (chk_narrar->isChecked())
            playSound(QStringLiteral("narracao/") + ballText() + QStringLiteral(".WAV"));
        break;
    default:
        endTurn();
        break;
    }
}

void TForm_sorteio::endTurn()
{
    // The window is free again however the hand-over ends.
    const auto freeAgain = qScopeGuard([this] { SorteioOcupado = 0; });
    // Shows the last fall frame, resets the fall counter and puts the new drawn count on screen.
    showBallFrame(4);
    TicksBola = 0;
    LBL_TotalPedChamada->setText(QString::number(Pedras.drawnCount()));
    if (Check_amplia->isChecked()) {
        // The enlarged ball and its number are moved to fixed spots and raised above the globe.
        Img_amplia->move(347, 42);
        Lbl_pedra_MAIOR->move(384, 95);
        Img_amplia->show();
        Lbl_pedra_MAIOR->show();
        Img_amplia->raise();
        Lbl_pedra_MAIOR->raise();
        Lbl_pedra_MAIOR->setText(ballText());
    }
    // The ball timer stops, so the next turn starts from tick 1.
    Timer_sairBola.setInterval(0);
    TForm_conferencia* conf = conferencia();
    if (!conf)
        return;
    const int ball = PedraAtual;
    conf->Txt_pedra->setText(ballText());
    // The conference scores the ball from Txt_pedra. The call runs under platform::guarded, and
    // the isCalledOnPanel check below decides the outcome whatever the handler did.
    platform::guarded([conf] { conf->BitBtn14Click(); }, this);
    // The ball stays drawn only when the conference took it: globe and conference never
    // disagree about the balls of the round.
    if (conf->isCalledOnPanel(ball))
        return;
    Pedras.takeBack(ball);
    // The last list item is removed only when it is this ball. For ball 7, the last item "  07"
    // trims to "07" and matches.
    if (ListBox1->count() > 0 && ListBox1->item(ListBox1->count() - 1)->text().trimmed() == twoDigits(ball))
        delete ListBox1->takeItem(ListBox1->count() - 1);
    // A round left with no balls shows "00" instead of "0".
    LBL_TotalPedChamada->setText(Pedras.drawnCount() ? QString::number(Pedras.drawnCount())
                                                     : QStringLiteral("00"));
    ZerarBola();
}

void TForm_sorteio::Image4Click()
{
    // No ball can be removed during a turn.
    if (SorteioOcupado == 1) {
        m::showMessage(QStringLiteral("Calma!!! Aguarde a pedra aparecer."), this);
        return;
    }
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        throw common::UserError(
            QStringLiteral("Favor, click na lista ao Lado em uma das Pedras que já foi sorteada!"));
    if (!m::question(QStringLiteral("Deseja retirar a pedra [") + item->text() +
                         QStringLiteral(" ] que já foi sorteada?"),
                     m::kValtremonia60, this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    bool ok = false;
    // Reads the number from the listed text by dropping its spaces: "  07" becomes 7.
    const int ball = item->text().remove(QLatin1Char(' ')).toInt(&ok);
    if (!ok || ball < 1 || ball > totalBalls())
        m::error(QStringLiteral("Pedra informada INVÁLIDA!"), m::kValtremonia, this);
    // A listed ball that Pedras does not count as drawn is left alone.
    if (!Pedras.isDrawn(ball)) {
        m::warning(QStringLiteral("Essa pedra não foi sorteada. Verifique!"), m::kValtremonia, this);
        return;
    }
    // The conference lets the ball go first: when it keeps it (it refused), so does the globe.
    if (TForm_conferencia* conf = conferencia()) {
        // The conference is asked to remove the ball first through BitBtn9Click, using the ball
        // number placed in Txt_pedra.
        conf->Txt_pedra->setText(QString::number(ball));
        conf->BitBtn9Click();
        if (conf->isCalledOnPanel(ball))
            return;
    }
    Pedras.takeBack(ball);
    delete ListBox1->takeItem(ListBox1->row(item));
    LBL_TotalPedChamada->setText(QString::number(Pedras.drawnCount()));
    ZerarBola();
}

void TForm_sorteio::Img_zerarSorteioClick()
{
    if (SorteioOcupado == 1) {
        m::showMessage(QStringLiteral("Calma!!! Aguarde a pedra aparecer."), this);
        return;
    }
    // With balls drawn the link is freed only when the round really ends: answered "No", the
    // round and its conference go on, and switching the conference off or on under drawn
    // balls would leave balls the conference never scored.
    if (Pedras.drawnCount() == 0 && ListBox1->count() == 0)
        Chk_Conferencia->setEnabled(true);
    if (!m::question(QStringLiteral("Deseja zerar sorteio para começar uma Nova Rodada?"), m::kValtremonia60,
                     this))
        return;
    // Past the question the link is freed whether or not balls were drawn, and the whole round
    // state is cleared.
    Chk_Conferencia->setEnabled(true);
    PedraAtual = 0;
    SorteioOcupado = 0;
    Pedras.setDrawnCount(0);
    // With SorteioIniciado at 0, the next Image1Click refills Pedras for the new round.
    shell::Form1->SorteioIniciado = 0;
    Lbl_Avisa_ganha->hide();
    ListBox1->clear();
    LBL_TotalPedChamada->setText(QStringLiteral("00"));
    for (QLabel* l : {Lbl_pedra1, Lbl_pedra2, Lbl_pedra3, Lbl_pedra4})
        l->clear();
    CaiBola4->hide();
    Img_amplia->hide();
    Lbl_pedra_MAIOR->hide();
    Lbl_pedra_MAIOR->setText(QStringLiteral("00"));
    // The conference's round is restarted with bitbtn15Click, the same call Image1Click makes
    // before the first ball.
    if (TForm_conferencia* conf = conferencia())
        conf->bitbtn15Click();
}

// --- The conference link ----------------------------------------------------------------

void TForm_sorteio::chanceCaption()
{
    // Copies the caption of the first ticked type among RDB_C1 to RDB_C3 into LBL_TIPO_CONF, or
    // kTypeNone when none is ticked or there is no conference. That label is what the other checks
    // read as the chosen type.
    TForm_conferencia* conf = m_conferencia.data();
    LBL_TIPO_CONF->show();
    if (conf && conf->RDB_C1->isChecked())
        LBL_TIPO_CONF->setText(conf->LBL_CONF1->text());
    else if (conf && conf->RDB_C2->isChecked())
        LBL_TIPO_CONF->setText(conf->LBL_CONF2->text());
    else if (conf && conf->RDB_C3->isChecked())
        LBL_TIPO_CONF->setText(conf->LBL_CONF3->text());
    else
        LBL_TIPO_CONF->setText(kTypeNone);
}

void TForm_sorteio::Chk_ConferenciaMouseUp()
{
    // Unticking the box removes the conference window.
    if (!Chk_Conferencia->isChecked()) {
        conferenceOff();
        return;
    }
    // The conference window is created once and reused while it lives. Its two callbacks let it
    // ask whether this window has no type chosen and whether it holds balls, either drawn or
    // listed.
    if (!m_conferencia) {
        m_conferencia = new TForm_conferencia(this);
        m_conferencia->DrawWindowTypeOnly = [this] { return LBL_TIPO_CONF->text() == kTypeNone; };
        m_conferencia->DrawWindowHoldsBalls = [this] {
            return Pedras.drawnCount() > 0 || ListBox1->count() > 0;
        };
    }
    Shape2->resize(Shape2->width(), 160);
    Shape_Ver->show();
    Img_Ver->show();
    Progresso_pontosSorteio->show();
    LBL_TIPO_CONF->setText(kTypeNone);
    m::showMessage(QStringLiteral("A Tela de Conferência será aberta para que você marque O CONTROLE e a "
                                  "CONDIÇÃO DA CONFERÊNCIA"),
                   this);
    m_conferencia->exec();
    // Tag 1 records that this window opened the conference. FormClose reads the tag to decide
    // whether to delete it.
    Chk_Conferencia->setProperty("Tag", 1);
    chanceCaption();
    if (LBL_TIPO_CONF->text() == kTypeNone) {
        // setChecked does not emit clicked, so conferenceOff does not run. The conference window
        // stays created but conferencia() returns null until the box is ticked again.
        Chk_Conferencia->setChecked(false);
        Shape_Ver->hide();
        Img_Ver->hide();
        m::showMessage(
            QStringLiteral("ATENÇÃO... você deve marcar o tipo de CONTROLE DE CONFERÊNCIA... volte à "
                           "tela clicando no botão VER TELA"),
            this);
    }
}

void TForm_sorteio::conferenceOff()
{
    // Shrinks the panel back from the 160 used while the conference is on to 35.
    Shape2->resize(Shape2->width(), 35);
    LBL_TIPO_CONF->hide();
    Progresso_pontosSorteio->hide();
    Shape_Ver->hide();
    Img_Ver->hide();
    Lbl_Avisa_ganha->hide();
    Chk_Conferencia->setProperty("Tag", 0);
    // Its destructor brings a round it leaves up to date and lets nothing out, not even the
    // session's end closing its box: this handler goes on.
    delete m_conferencia.data();
}

void TForm_sorteio::Img_VerClick()
{
    TForm_conferencia* conf = conferencia();
    if (!conf)
        return;
    // Reopens the linked conference modally, then refreshes the type caption and warns when the
    // type or the condition (RDB_COND1 or RDB_COND2) is still missing.
    conf->exec();
    chanceCaption();
    if (LBL_TIPO_CONF->text() == kTypeNone)
        m::showMessage(
            QStringLiteral("ATENÇÃO... você deve marcar o tipo de CONTROLE DE CONFERÊNCIA... volte à "
                           "tela clicando no botão VER TELA"),
            this);
    if (!conf->RDB_COND1->isChecked() && !conf->RDB_COND2->isChecked())
        m::warning(QStringLiteral("ATENÇÃO... você deve marcar A CONDIÇÃO DE CONFERÊNCIA... volte à tela "
                                  "clicando no botão VER TELA"),
                   m::kValtremonia6Caps, this);
}

void TForm_sorteio::Check_ampliaMouseUp()
{
    // Ticking the box only warns: the enlarged ball appears from endTurn at the next ball.
    // Unticking it hides the ball at once.
    if (Check_amplia->isChecked()) {
        m::warning(
            QStringLiteral("Ao sortear um número, a partir de agora, irá aparecer em fonte bem Apliada... "
                           "faça o Sorteio!"),
            m::kValtremonia6Caps, this);
    } else {
        Img_amplia->hide();
        Lbl_pedra_MAIOR->hide();
    }
}

void TForm_sorteio::Chk_OcultarMouseUp()
{
    // While Chk_Ocultar is ticked, leaving the enlarged view keeps the main window see-through.
    // FormClose and the destructor restore it anyway.
    setMainWindowTransparent(Chk_Ocultar->isChecked());
}

bool TForm_sorteio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Img_amplia && event->type() == QEvent::MouseButtonRelease) {
        // Releasing the mouse on the enlarged ball hides it, and the event still goes on to
        // QDialog.
        Img_amplia->hide();
        Lbl_pedra_MAIOR->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_sorteio::incluirPedraReativada(int ball, int total)
{
    // The round counts as started even for a ball below 1, so Image1Click will not refill Pedras
    // over the replayed marks.
    shell::Form1->SorteioIniciado = 1;
    if (ball < 1)
        return;
    Pedras.mark(ball);
    ListBox1->addItem(QStringLiteral("  ") + twoDigits(ball));
    // The count comes from the caller's total instead of being incremented here.
    Pedras.setDrawnCount(total);
    LBL_TotalPedChamada->setText(QString::number(total));
    // The round came from the conference: the link cannot be switched until the reset.
    Chk_Conferencia->setEnabled(false);
}

// --- Closing ---------------------------------------------------------------------------

bool TForm_sorteio::FormClose()
{
    // Once a close has been accepted, a later close() or reject() passes straight through without
    // repeating the checks.
    if (m_closing)
        return true;
    // The first close with the enlarged view open only leaves that view: it stops the spin, brings
    // back the frame and returns false. When the window was opened by abrirGiroDaSorte, closing
    // goes on to close the window.
    if (Panel_ampliar_sort->isVisible()) {
        Panel_ampliar_sort->hide();
        Timer3.setInterval(0);
        Giro.stop();
        platform::setWindowFramed(this, true);
        Bevel_Contorno->show();
        if (!Chk_Ocultar->isChecked())
            setMainWindowTransparent(false);
        if (shell::Form1->SorteioPelaTelaCheia != 1)
            return false;
    }
    // A turn under way ends first: its ball must reach the conference.
    if (SorteioOcupado == 1) {
        m::showMessage(QStringLiteral("Calma!!! Aguarde a pedra aparecer."), this);
        return false;
    }
    // At the session's end the window closes under its drawn balls: the conference linked to
    // it keeps them in the round's files as it closes.
    if (ListBox1->count() > 0 && !platform::terminationRequested()) {
        m::warning(QStringLiteral("Você está com um Sorteio em Andamento e não poderá Sair. Caso queira Sair "
                                  "Realmente,terá clicar no botão ZERAR SORTEIO."),
                   m::kValtremonia6Caps, this);
        return false;
    }
    // Stops the spin and restores the main window before the close is accepted.
    Timer3.setInterval(0);
    setMainWindowTransparent(false);
    // A conference this window opened (Tag 1) is deleted with it, and the main window's
    // img_sorteioTag is cleared.
    if (Chk_Conferencia->property("Tag").toInt() == 1) {
        delete m_conferencia.data();
        shell::Form1->img_sorteioTag = 0;
    }
    m_closing = true;
    return true;
}

void TForm_sorteio::closeEvent(QCloseEvent* event)
{
    // A refused close ignores the event, so the window stays open.
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm_sorteio::reject()
{
    // QDialog sends Escape to reject(), so that path is checked by FormClose as well.
    if (FormClose())
        QDialog::reject();
}

// --- The lucky card draw ----------------------------------------------------------------

void TForm_sorteio::Img_GiroClick()
{
    // A toggle: closing the panel stops the spin and clears the shown number and result, and
    // opening it puts img_OcultaGiro over the Giro button.
    if (Panel_GiroPequeno->isVisible()) {
        Panel_GiroPequeno->hide();
        img_OcultaGiro->hide();
        Panel_IDLote->hide();
        Timer3.setInterval(0);
        Giro.stop();
        Label65->setText(QStringLiteral("0"));
        Label67->clear();
    } else {
        Panel_GiroPequeno->show();
        img_OcultaGiro->move(Img_Giro->pos());
        img_OcultaGiro->show();
        img_OcultaGiro->raise();
    }
}

bool TForm_sorteio::paidCardsPrepared()
{
    // True when the current card table has at least one prepared paid card. The count can throw,
    // and the check-box handlers catch that.
    return paidPreparedCards(*shell::Form1->Tab_atual_conf) > 0;
}

void TForm_sorteio::BitBtn23Click()
{
    LBL_IDLote->setText(QStringLiteral("-"));
    LBL_IDLote2->setText(QStringLiteral("-"));
    Panel_IDLote->hide();
    const auto& model = shell::activeCardModel();
    // The number of prepared cards is read from the per-model event field "Total_cart".
    const QString count =
        shell::Form1->readScrambledEventField(model.perModelField(QStringLiteral("Total_cart")));
    // Refuses an empty count, "0" or a non-positive value. toInt gives 0 for text that is not a
    // number, so text such as "abc" is refused too.
    if (count.trimmed().isEmpty() || count.trimmed() == QLatin1String("0") || count.trimmed().toInt() <= 0) {
        m::error(noPreparedCardsText(), m::kValtremonia6Caps, this);
        return;
    }
    // Paid-only with no prepared paid card could never stop.
    if (Check_pagas->isChecked() && !paidCardsPrepared()) {
        Check_pagas->setChecked(false);
        Check_telaAmpliada->setChecked(false);
        m::warning(noPaidCardsText(), m::kValtremonia, this);
    }
    // A count of "120" gives Giro.start(120), and Timer3 then ticks at interval 50.
    TotalCartelasGiro = count.trimmed().toInt();
    shell::ContadorGiro = 0;
    Giro.start(TotalCartelasGiro);
    Label67->clear();
    Timer3.setInterval(50);
}

void TForm_sorteio::BitBtn1Click()
{
    // The enlarged view's button clears that view's batch panel and paid text, then starts the
    // same spin as the small panel.
    Panel_IDLote2->hide();
    LBL_PAGO_AMPLI->setText(QStringLiteral("-"));
    BitBtn23Click();
}

void TForm_sorteio::Timer3Timer()
{
    const LuckySpin::Tick t = Giro.tick();
    shell::ContadorGiro = quint8(Giro.counter());
    // A tick that returns number 0 means the spin has ended, and the timer stops.
    if (t.number == 0) {
        Timer3.setInterval(0);
        return;
    }
    const QString text = luckyNumberText(t.number);
    Label65->setText(text);
    // The enlarged view shows the same number whenever it is open.
    if (Panel_ampliar_sort->isVisible())
        LBL_NUM_SORT_AMPLIAR->setText(text);
    // Ticks without a look-up only show the spinning number.
    if (!t.lookUp)
        return;
    LuckyCard card;
    try {
        card = lookUpLuckyCard(*shell::Form1->Tab_atual_conf, t.number);
    } catch (...) {
        // A card that cannot be looked up (a locked or damaged table) ends the spin without
        // a result: left running it would spin on with no look-up to come.
        Timer3.setInterval(0);
        Giro.stop();
        shell::ContadorGiro = 0;
        Label67->clear();
        throw;
    }
    const bool paidOnly = Check_pagas->isChecked();
    // settle reports whether this card ends the spin. Check_pagas is passed in as paidOnly.
    const bool stops = Giro.settle(card.paid(), paidOnly);
    // A paid card always ends the spin and shows "Sim", along with its batch when it has one. An
    // unpaid card that stops shows "Não". An unpaid card that does not stop leaves the spin
    // running.
    if (card.paid()) {
        Label67->setText(QStringLiteral("Sim"));
        Timer3.setInterval(0);
        if (!card.lote.trimmed().isEmpty()) {
            LBL_IDLote->setText(card.lote);
            Panel_IDLote->show();
            if (Panel_ampliar_sort->isVisible()) {
                LBL_IDLote2->setText(card.lote);
                Panel_IDLote2->show();
            }
        }
    } else if (stops) {
        Timer3.setInterval(0);
        Label67->setText(QStringLiteral("Não"));
        Panel_IDLote->hide();
        Panel_IDLote2->hide();
    }
    shell::ContadorGiro = 0;
    if (Panel_ampliar_sort->isVisible())
        LBL_PAGO_AMPLI->setText(Label67->text());
    // Recorded once the result shows everywhere: a results file that cannot be written is
    // told without hiding the result from the audience.
    if (card.paid() || stops)
        GravarSorteda(t.number, card);
}

void TForm_sorteio::GravarSorteda(int number, const LuckyCard& card)
{
    const QString folder = platform::Application::programFolder();
    // The result is recorded with today's date. When the write is not confirmed, the warning names
    // the results file's full path.
    if (recordLuckyResult(folder, QDate::currentDate(), number, card).unconfirmed())
        m::warning(platform::unconfirmedText(data::resolvePath(folder, luckyResultsFileName())),
                   m::kValtremonia, this);
}

void TForm_sorteio::Check_pagasMouseUp()
{
    if (!Check_pagas->isChecked())
        return;
    // A count that cannot be made (the card table held or damaged) leaves the box as it
    // was before the click, and the error is told.
    bool paid = false;
    try {
        paid = paidCardsPrepared();
    } catch (...) {
        Check_pagas->setChecked(false);
        throw;
    }
    // With no paid card prepared, the box cannot stay ticked.
    if (!paid) {
        Check_pagas->setChecked(false);
        m::warning(noPaidCardsText(), m::kValtremonia, this);
    }
}

void TForm_sorteio::Check_telaAmpliadaMouseUp()
{
    bool paid = false;
    try {
        paid = paidCardsPrepared();
    } catch (...) {
        // Both boxes keep saying what the next spin does.
        Check_telaAmpliada->setChecked(Check_pagas->isChecked());
        throw;
    }
    if (paid) {
        // With paid cards prepared, Check_pagas follows the enlarged view's box, so both say the
        // same thing.
        Check_pagas->setChecked(Check_telaAmpliada->isChecked());
    } else {
        Check_pagas->setChecked(false);
        Check_telaAmpliada->setChecked(false);
        m::warning(noPaidCardsText(), m::kValtremonia, this);
    }
}

void TForm_sorteio::IMG_AmplicarTelaSorteioClick()
{
    // The enlarged panel covers the window from its corner.
    Panel_ampliar_sort->move(0, 0);
    Panel_ampliar_sort->show();
    Panel_ampliar_sort->raise();
    // A shown number of 0, or text that is not a number, is displayed as "000000".
    const QString shown = Label65->text().toInt() == 0 ? QStringLiteral("000000") : Label65->text();
    LBL_NUM_SORT_AMPLIAR->setText(shown);
    LBL_PAGO_AMPLI->setText(Label67->text());
    // The enlarged view is frameless and makes the main window see-through. Its paid box copies
    // Check_pagas.
    platform::setWindowFramed(this, false);
    Bevel_Contorno->hide();
    setMainWindowTransparent(true);
    Check_telaAmpliada->setChecked(Check_pagas->isChecked());
}

void TForm_sorteio::Image3Click()
{
    Bevel_Contorno->show();
    if (!Chk_Ocultar->isChecked())
        setMainWindowTransparent(false);
    // close() goes through closeEvent and FormClose, which with the enlarged panel open first
    // leaves that view.
    close();
}

void TForm_sorteio::keyPressEvent(QKeyEvent* event)
{
    const QString file = data::resolvePath(platform::Application::programFolder(), luckyResultsFileName());
    // F10 opens the day's lucky-draw results file when it exists.
    if (event->key() == Qt::Key_F10) {
        // The list is written by the first result of a Giro da Sorte: until then there is
        // nothing to show, and no file to name.
        if (!QFileInfo::exists(file)) {
            m::information(noLuckyResultsText(), m::kValtremonia, this);
            return;
        }
        m::information(QStringLiteral("Exibindo Lista de Cartelas sorteadas pelo Giro da Sorte o Dia!"),
                       m::kValtremonia, this);
        platform::openDocumentOrTell(QFileInfo(file).absoluteFilePath(), this);
        return;
    }
    if (event->key() == Qt::Key_F5) {
        if (!m::question(QStringLiteral("Deseja excluir a Lista de resultados anteriores?"), m::kValtremonia,
                         this)) {
            m::showMessage(QStringLiteral("Processo Cancelado"), this);
            return;
        }
        // Success is judged by the file no longer existing, so a file that was already missing is
        // also reported as deleted.
        QFile::remove(file);
        if (QFileInfo::exists(file))
            m::error(QStringLiteral("Não foi possível excluir a listagem [%1].")
                         .arg(QDir::toNativeSeparators(file)),
                     m::kValtremonia, this);
        else
            m::showMessage(QStringLiteral("Listagem Excluída!"), this);
        return;
    }
    // Every other key, including Escape, goes to QDialog.
    QDialog::keyPressEvent(event);
}

} // namespace draw
