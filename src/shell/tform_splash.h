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

    // Moves the gauge and repaints at once (the start-up runs no event loop between steps).
    void setProgress(int value);
    // Says what the start-up is doing now (empty: nothing to say) and repaints at once.
    void setStep(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1Timer();
};

} // namespace shell
