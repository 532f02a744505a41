/*
 * Links the conference window to a modal full-screen display for the length of one open() call.
 * round() copies the conference's panel colours, labels, button captions and ranking into a
 * DisplayRound. open() fills a stack-allocated TForm_telacheia with the event's prizes and that
 * round, wires its request signals to the private slots, and keeps m_display pointing at it only
 * while exec runs. Each slot works through the conference's fields and button handlers, inside
 * platform::guarded, and then calls refresh(). refresh, progress and progressDone do nothing while
 * m_display is null.
 */
#include "draw/telacheialink.h"

#include "common/eventrecord.h"
#include "common/usererror.h"
#include "draw/display/unt_telacheia.h"
#include "draw/drawrandom.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_cs.h"
#include "platform/messages.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QSqlRecord>

namespace draw {

namespace m = platform::messages;

TelaCheiaLink::TelaCheiaLink(TForm_conferencia& conference) : QObject(&conference), m_conference(conference)
{
    // The program's one generator, shared with the draw window's globe and the lucky draw.
    Random = [](int n) { return draw::randomBetween(0, n - 1); };
}

display::DisplayRound TelaCheiaLink::round() const
{
    const TForm_conferencia& c = m_conference;
    display::DisplayRound r;
    // No Form1, or a TotalBolas of 0, falls back to 75 balls.
    r.totalBalls = shell::Form1 && shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
    // All 75 panel stones are read whatever totalBalls is. Yellow marks the last ball, lime a
    // called one, and any other colour a ball not called.
    for (int k = 1; k <= 75; ++k) {
        const QColor colour = c.PainelPedras[k]->property("ballColor").value<QColor>();
        r.balls[k] = colour == TForm_conferencia::kYellow ? display::DisplayRound::Last
                     : colour == TForm_conferencia::kLime ? display::DisplayRound::Called
                                                          : display::DisplayRound::NotCalled;
    }
    r.calledCount = c.LBL_TOTALPEDRAS_CHAM->text().toInt();
    // The start button's caption reads "ZERAR" while a round runs, so the caption tells the state.
    r.running = c.bitbtn15->text() == QLatin1String("ZERAR");
    r.removeEnabled = c.BitBtn9->isEnabled();
    r.globeBalls = c.TotalGloboTela;
    r.reactivated = c.RodadaReativada == 1;
    r.topScore = c.Lbl_maiorponto->text().toInt();
    r.numbersPerCard = c.NumerosPorCartela;
    r.winners = c.Label78->text() == QStringLiteral("JÁ TEMOS GANHADOR...");
    r.topCount = c.LBL_NUM_CART_PONTUADAS->text().toInt();
    // With no round or engine, topCards stays empty. Each top card index is turned into its card
    // number padded to six digits, so 42 becomes "000042".
    if (const auto* e = c.round() ? c.round()->engine() : nullptr) {
        for (int card : e->ranking().topCards)
            r.topCards << QStringLiteral("%1").arg(e->cards().number[std::size_t(card)], 6, 10,
                                                   QLatin1Char('0'));
    }
    return r;
}

void TelaCheiaLink::open()
{
    TForm_conferencia& c = m_conference;
    if (shell::Form1)
        shell::Form1->TForm1_MostrarAvisoResolucao();
    // The window lives on this stack frame, so its signal connections end when open() returns.
    TForm_telacheia window(display::DisplayVariant::local(), &c);
    window.setWindowModality(Qt::ApplicationModal);
    window.EventFolder = shell::dm ? shell::dm->CurrentEventFolder : QString();
    window.TotalBolas = shell::Form1 && shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
    window.TotalPremios = c.TotalPremios;
    // A failure while reading the event row is reported by guarded, and the display still opens
    // with whatever prize texts were read.
    platform::guarded([&] {
        if (shell::Form1 && shell::Form1->tabIdent) {
            const QSqlRecord event = shell::Form1->tabIdent->firstRow();
            for (const QString& field : common::eventrecord::prizeFields())
                window.PrizeTexts << event.value(field).toString();
        }
    });
    if (shell::Form1) {
        window.Prize.shown = shell::Form1->MostrarPremioTela;
        window.Prize.prize = shell::Form1->PremioTela;
        window.Prize.name = shell::Form1->NomePremioTela;
    }
    window.WinnerHeading = c.Label78->text() == QStringLiteral("JÁ TEMOS GANHADOR...");
    window.showRound(round());

    connect(&window, &TForm_telacheia::includeRequested, this, &TelaCheiaLink::include);
    connect(&window, &TForm_telacheia::removeRequested, this, &TelaCheiaLink::remove);
    connect(&window, &TForm_telacheia::startRequested, this, &TelaCheiaLink::start);
    connect(&window, &TForm_telacheia::globeDrawRequested, this, &TelaCheiaLink::globeDraw);
    connect(&window, &TForm_telacheia::globeRemoveRequested, this, &TelaCheiaLink::globeRemove);
    connect(&window, &TForm_telacheia::luckyDrawRequested, this, &TelaCheiaLink::luckyDraw);
    connect(&window, &TForm_telacheia::resultsRequested, this, [&c] {
        if (c.AbrirResultados)
            c.AbrirResultados();
    });
    // The winner alert is modal over the display. A heading chosen in it opens the conference's
    // results.
    connect(&window, &TForm_telacheia::winnerWindowRequested, this, [&window, &c] {
        TForm_cs alert([&c](const QString& heading) { c.abrirResultados(heading); }, &window);
        alert.exec();
    });
    // The conference's hook sees the window after it is filled and wired, before exec shows it.
    if (c.PrepararTelaCheia)
        c.PrepararTelaCheia(&window);

    // Set only around exec, so updates from the conference reach the display only while it is
    // open. QPointer also nulls it if the window is destroyed.
    m_display = &window;
    window.exec();
    m_display = nullptr;
    // Prize settings changed on the display are written back to Form1, with the prize narrowed to
    // quint8.
    if (shell::Form1) {
        shell::Form1->MostrarPremioTela = window.Prize.shown;
        shell::Form1->PremioTela = quint8(window.Prize.prize);
        shell::Form1->NomePremioTela = window.Prize.name;
    }
}

void TelaCheiaLink::refresh()
{
    if (m_display)
        m_display->showRound(round());
}

void TelaCheiaLink::progress(int value, int maximum)
{
    if (m_display)
        m_display->setProgress(value, maximum);
}

void TelaCheiaLink::progressDone()
{
    if (m_display)
        m_display->hideProgress();
}

bool TelaCheiaLink::refuseWhileDrawWindowDraws()
{
    return m_conference.refuseWhileDrawWindowDraws(TForm_conferencia::drawWindowBallsText(), m_display);
}

void TelaCheiaLink::include(const QString& ball)
{
    TForm_conferencia& c = m_conference;
    const int n = ball.toInt();
    // A ball the display's globe drew but the panel has not yet called. It is read before the
    // include, because the include changes the panel.
    const bool fromGlobe = c.PedrasGloboTela.isDrawn(n) && !c.isCalledOnPanel(n);
    // The ball goes through the entry field, as a typed ball would, before the conference's
    // include handler runs.
    c.Txt_pedra->setText(ball);
    // The display takes balls the way the conference's own entry does: while the draw
    // window draws the round, a ball typed here would be scored though its globe never drew
    // it.
    platform::guarded(
        [this, &c] {
            if (!refuseWhileDrawWindowDraws())
                c.BitBtn14Click();
        },
        m_display);
    // A globe ball that the round did not take goes back into the globe.
    if (fromGlobe && !c.isCalledOnPanel(n)) {
        // The globe count is kept equal to TotalGloboTela after every take-back.
        c.PedrasGloboTela.takeBack(n);
        c.TotalGloboTela = quint8(c.PedrasGloboTela.count());
    }
    refresh();
}

void TelaCheiaLink::remove(const QString& entry)
{
    TForm_conferencia& c = m_conference;
    // Refused before the entry field is touched, so a refusal leaves the conference unchanged.
    if (refuseWhileDrawWindowDraws())
        return;
    c.Txt_pedra->setText(entry);
    platform::guarded([&c] { c.BitBtn9Click(); }, m_display);
    refresh();
}

void TelaCheiaLink::start()
{
    TForm_conferencia& c = m_conference;
    platform::guarded([&c] { c.bitbtn15Click(); }, m_display);
    // A fresh start from the display is not a replayed round, so the reactivation flag is cleared
    // once the caption shows the round running.
    if (m_display && c.bitbtn15->text() == QLatin1String("ZERAR"))
        c.RodadaReativada = 0;
    // The progress bar is hidden whether or not the start succeeded.
    progressDone();
    refresh();
}

void TelaCheiaLink::globeDraw()
{
    TForm_conferencia& c = m_conference;
    // The display's own globe would draw balls the draw window's globe still holds.
    if (refuseWhileDrawWindowDraws())
        return;
    const int total = shell::Form1 && shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
    // A result of 0 means no ball was drawn, and then nothing changes.
    const int ball = c.PedrasGloboTela.draw(total, Random);
    if (ball == 0)
        return;
    c.TotalGloboTela = quint8(c.PedrasGloboTela.count());
    refresh();
    // The animation starts after refresh, so the display already shows the new globe count.
    if (m_display)
        m_display->animateBall(ball);
}

void TelaCheiaLink::globeRemove(int ball)
{
    TForm_conferencia& c = m_conference;
    if (refuseWhileDrawWindowDraws())
        return;
    // takeBack fails for a ball the globe never drew, and the warning shows over the display.
    if (!c.PedrasGloboTela.takeBack(ball)) {
        m::warning(QStringLiteral("Essa pedra não foi sorteada. Verifique!"), m::kValtremonia, m_display);
        return;
    }
    c.TotalGloboTela = quint8(c.PedrasGloboTela.count());
    c.Txt_pedra->setText(QString::number(ball));
    platform::guarded([&c] { c.BitBtn9Click(); }, m_display);
    // A removal the round refused leaves the ball drawn.
    if (c.isCalledOnPanel(ball)) {
        // The round kept the ball called, so it is marked as drawn again and the count is
        // restored.
        c.PedrasGloboTela.mark(ball);
        c.TotalGloboTela = quint8(c.PedrasGloboTela.count());
    }
    if (m_display)
        m_display->ZerarBola();
    refresh();
}

void TelaCheiaLink::luckyDraw()
{
    TForm_conferencia& c = m_conference;
    // The lucky draw is allowed only when the permission flag is exactly "1".
    if (shell::Bloq_TelaSort != QLatin1String("1")) {
        m::showException(common::UserError(
                             QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!")),
                         m_display);
        return;
    }
    if (!c.AbrirGiroDaSorte || !m_display)
        return;
    // Form1's flag stays 1 only while the lucky draw runs from this display.
    if (shell::Form1)
        shell::Form1->SorteioPelaTelaCheia = 1;
    m_display->enterLuckyDrawView();
    // Back's destructor clears the flag and leaves the lucky-draw view even when AbrirGiroDaSorte
    // throws. It checks m_display again because the display may have closed meanwhile.
    struct Back
    {
        TelaCheiaLink* link;
        ~Back()
        {
            if (shell::Form1)
                shell::Form1->SorteioPelaTelaCheia = 0;
            if (link->m_display)
                link->m_display->leaveLuckyDrawView();
        }
    } back{this};
    c.AbrirGiroDaSorte();
}

} // namespace draw
