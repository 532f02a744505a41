#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace shell {

// The splash window shown while the program creates its long-lived windows: a gauge that
// the start-up moves and a blinking "Carregando...".
class TForm_splash : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_splash(QWidget* parent = nullptr);

    QProgressBar* Gauge1 = nullptr;
    QLabel* LBL_CARREGANDO = nullptr;
    QTimer* Timer1 = nullptr;

    // Moves the gauge and repaints at once (the start-up runs no event loop between steps).
    void setProgress(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1Timer();
};

} // namespace shell
