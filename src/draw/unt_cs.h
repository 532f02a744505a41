#pragma once

#include "ui_unt_cs.h"

#include <QDialog>
#include <QTimer>
#include <functional>

namespace draw {

// The winner alert shown over the full-screen display: "JÁ TEMOS GANHADOR" blinking once a
// second. F7 opens the results window (it comes with the recorded rounds).
class TForm_cs : public QDialog, public Ui::TForm_cs
{
    Q_OBJECT
public:
    explicit TForm_cs(QWidget* parent = nullptr);
    QTimer Timer1;
    std::function<void()> openResults;
    void Timer1Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace draw
