#pragma once

#include "ui_unt_cs.h"

#include <QDialog>
#include <QTimer>
#include <functional>

namespace draw {

// The winner alert shown over the full-screen display: "JÁ TEMOS GANHADOR" blinking once a
// second. F7 opens the winners' list in the results window, whoever opened the alert: the
// alert is made with the way to open it (it comes with the recorded rounds), called with the
// list's heading.
class TForm_cs : public QDialog, public Ui::TForm_cs
{
    Q_OBJECT
public:
    using ResultsOpener = std::function<void(const QString& heading)>;
    explicit TForm_cs(ResultsOpener openResults, QWidget* parent = nullptr);
    QTimer Timer1;
    void Timer1Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ResultsOpener m_openResults;
};

} // namespace draw
