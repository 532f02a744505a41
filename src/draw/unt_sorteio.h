#pragma once

#include "draw/globe.h"
#include "draw/luckydraw.h"
#include "draw/steptimer.h"
#include "ui_unt_sorteio.h"

#include <QDialog>
#include <QPointer>

namespace draw {

class TForm_conferencia;

// The draw window: the virtual globe that draws the balls of a round (with sound,
// narration and the enlarged ball) and hands each one to the conference when it is on,
// and the lucky card draw "Giro da Sorte" in a side panel and in an enlarged view.
//
// The globe's turn and the lucky draw are state machines driven by StepTimers; the ball
// and the card numbers come from the program's one random generator.
class TForm_sorteio : public QDialog, public Ui::TForm_sorteio
{
    Q_OBJECT
public:
    explicit TForm_sorteio(QWidget* parent = nullptr);
    ~TForm_sorteio() override;

    // Opens the window in the enlarged lucky-draw view for the audience (the full-screen
    // display's "Acessar Tela Giro da Sorte"); closing that view ends the window.
    static void abrirGiroDaSorte(QWidget* parent);

    // Round state (PedrasMarcadas, TotalSorteadas) and the turn.
    Globe Pedras;
    quint8 TicksGlobo = 0;
    quint8 TicksBola = 0;
    quint8 PedraAtual = 0;
    quint8 SorteioOcupado = 0;

    StepTimer Timer_giraGlobo;
    StepTimer Timer_sairBola;
    StepTimer Timer3;

    // The lucky draw.
    LuckySpin Giro;
    int TotalCartelasGiro = 0;

    // The conference window this window opened ("Fazer Conferência"), while it is on.
    TForm_conferencia* conferencia() const;

    void Image1Click();
    void Image4Click();
    void Img_zerarSorteioClick();
    void ZerarBola();
    void Timer_giraGloboTimer();
    void Timer_sairBolaTimer();
    void Chk_ConferenciaMouseUp();
    void Img_VerClick();
    void Check_ampliaMouseUp();
    void Chk_OcultarMouseUp();

    void Img_GiroClick();
    void BitBtn23Click();
    void BitBtn1Click();
    void Timer3Timer();
    void Check_pagasMouseUp();
    void Check_telaAmpliadaMouseUp();
    void IMG_AmplicarTelaSorteioClick();
    void Image3Click();
    void GravarSorteda(int number, const LuckyCard& card);

    // A replayed recorded round copies its balls here: marked, listed and counted.
    void incluirPedraReativada(int ball, int total);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool FormClose();
    void conferenceOff();
    void chanceCaption();
    void setMainWindowTransparent(bool transparent);
    void playSound(const QString& name);
    void endTurn();
    void showBallFrame(int frame);
    QString ballText() const;
    bool paidCardsPrepared();

    QPointer<TForm_conferencia> m_conferencia;
    bool m_closing = false;
    bool m_shown = false;
};

// The open draw window, while there is one.
extern TForm_sorteio* Form_sorteio;

} // namespace draw
