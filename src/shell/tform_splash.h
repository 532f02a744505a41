#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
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
    // Moves the gauge, then lets the window system's events through (see letEventsThrough).
    // The start-up runs no event loop between its steps, so the window paints the gauge
    // itself: at once when it reaches its end, otherwise at most every kRepaintMs (a step
    // not painted yet is painted with the next one, or once events are let through later).
    void setProgress(int value);
    // Says what the start-up is doing now (empty: nothing to say), then lets the window
    // system's events through. A new text is painted at once; the same text with other
    // figures (a share read that grows) at most every kRepaintMs, as the gauge.
    void setStep(const QString& text);

    // Shows the program's main window with this splash on the screen until the main window
    // is painted there, so that the screen is never empty in between: the main window's
    // show steps say what they do on this splash (see startUp), and the splash closes and
    // is deleted once the main window has been painted on the screen, or has closed, or
    // after kHandOverWaitMs (a main window the desktop never puts on screen).
    void handOverTo(QWidget* mainWindow);
    // The splash of the program's start-up while it hands over to the main window; null
    // once it has closed, and in a program that shows none.
    static TForm_splash* startUp();

    // How often the gauge and the step line are painted at most while they only move on.
    static constexpr int kRepaintMs = 80;
    static constexpr int kHandOverWaitMs = 5000;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1Timer();
    // Paints the gauge's value and the step text asked for, when they differ from what is
    // on the screen: at once when `now`, otherwise once kRepaintMs have passed since the
    // last painting (meanwhile a timer waits to paint them).
    void showAsked(bool now);
    void endHandOver();
    // Runs the pending events other than the user's (who has nothing to click yet): the
    // window system's own (the window reaching the screen late, or uncovered, is painted
    // again) and the blinking; and the painting reaches the screen.
    static void letEventsThrough();

    int m_askedValue = 0;
    QString m_askedStep;
    QElapsedTimer m_painted;
    QTimer* m_pending = nullptr;
    QPointer<QWidget> m_mainWindow;
};

} // namespace shell
