#pragma once

#include "ui_unt_avisoresolucao.h"

#include <QDialog>

namespace shell {

// The screen-resolution notice: a borderless black window framed in red that recommends
// 1366 x 768 and tells how to change the resolution. "Continuar" with "Nâo avisar mais..."
// ticked stores AvisoRes = 0, so the notice is not offered automatically again.
class TForm_avisoResolucao : public QDialog, public Ui::TForm_avisoResolucao
{
    Q_OBJECT
public:
    explicit TForm_avisoResolucao(QWidget* parent = nullptr);

    // Shown on demand from the menu: the choice never to be warned again is not offered.
    void hideDontWarnAgain();

    void Button2Click();
};

} // namespace shell
