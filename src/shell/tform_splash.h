#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace shell {

// The splash window shown while the program creates its long-lived windows: a gauge that
// the start-up moves, a blinking "Carregando..." and, under it, what a long step of the
// start-up is doing (the check of the card bank), empty otherwise.
class TForm_splash : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_splash(QWidget* parent = nullptr);

    QProgressBar* Gauge1 = nullptr;
    QLabel* LBL_CARREGANDO = nullptr;
    QLabel* LBL_ETAPA = nullptr;
    QTimer* Timer1 = nullptr;

    // Shows the window and waits until it is on the screen, then paints it there. On a
    // desktop with a window manager the window reaches the screen some time after it is
    // shown, and until then nothing painted on it is seen; the wait is bounded (a window
    // the desktop never puts on screen, on another workspace say, holds nothing up).
    void showOnScreen();
    // Moves the gauge and repaints at once (the start-up runs no event loop between steps),
    // then lets the window system's events through (see letEventsThrough).
    void setProgress(int value);
    // Says what the start-up is doing now (empty: nothing to say) and repaints at once,
    // then lets the window system's events through.
    void setStep(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1Timer();
    // Runs the pending events other than the user's (who has nothing to click yet): the
    // window system's own (the window reaching the screen late, or uncovered, is painted
    // again) and the blinking; and the painting reaches the screen.
    static void letEventsThrough();
};

} // namespace shell
