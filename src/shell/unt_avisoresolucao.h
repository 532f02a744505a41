#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell {

// The screen-resolution notice: a borderless black window framed in red that recommends
// 1366 x 768 and tells how to change the resolution. "Continuar" with "Nâo avisar mais..."
// ticked stores AvisoRes = 0, so the notice is not offered automatically again.
class TForm_avisoResolucao : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_avisoResolucao(QWidget* parent = nullptr);

    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Lbl_avisoRes = nullptr;

    // Shown on demand from the menu: the choice never to be warned again is not offered.
    void hideDontWarnAgain();

    void Button2Click();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The picture of the display settings that the notice shows (drawn, 267 by 127).
QPixmap drawDisplaySettingsPicture();

} // namespace shell
