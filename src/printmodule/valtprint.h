#pragma once

#include "shell/atrest.h"
#include "shell/tform1base.h"

#include <QPoint>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace Ui {
class TForm1;
}

namespace shell {
class Hotspot;
class MenuLabel;
class RoundedShape;
} // namespace shell

namespace printmodule {

// The print module's main window "VALTREMONIA 6.0": a borderless picture menu with the
// event registration, the generation window (models, arts and printing), raffles,
// tickets, the help menu and the close picture. Its creation points both databases at
// the program's own folder (the folder the transfer wrote) and gives the tables their
// working names; its show reads the event and its card model; its closing gives the
// tables their at-rest names again, so that the folder can travel once more. There is no
// login, no list of events and no maintenance menu.
class TForm1 : public shell::TForm1Base
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation, show and close steps (the constructor runs the creation).
    void TForm1_FormCreate();
    void TForm1_FormShow() override;
    void TForm1_FormClose() override { closeTablesAtRest(); }
    // The model activation without the event's title and place texts.
    void TForm1_AtivarModeloBingo() override;

    // Text of the first error of the creation, empty when it succeeded (for tests).

    // Components, from valtprint.ui.
    QLabel* IMG_FUNDO = nullptr;
    shell::Hotspot* IMG_FECHAR = nullptr;
    shell::Hotspot* img_cadastro = nullptr;
    shell::Hotspot* LBL_CAD_BINGO = nullptr;
    shell::Hotspot* img_gerar = nullptr;
    shell::Hotspot* Label9 = nullptr;
    shell::Hotspot* Label1 = nullptr;
    shell::Hotspot* Label2 = nullptr;
    shell::Hotspot* img_rifa = nullptr;
    shell::Hotspot* Label6 = nullptr;
    shell::Hotspot* img_ingresso = nullptr;
    shell::Hotspot* Label7 = nullptr;
    shell::Hotspot* Label8 = nullptr;
    shell::MenuLabel* LBL_MANUT = nullptr;
    shell::MenuLabel* LBL_AJUDA = nullptr;
    shell::RoundedShape* sh_lbl_manu = nullptr;
    shell::RoundedShape* Shape15 = nullptr;

    // Help menu.
    QMenu* RxPopupMenu3 = nullptr;
    QAction* Comousar1 = nullptr;
    QAction* BaixarVideoAulas1 = nullptr;
    QAction* Sobre1 = nullptr;

    // Picture buttons and their caption labels.
    void TForm1_img_cadastroClick();
    void TForm1_img_gerarClick();
    void TForm1_img_rifaClick();
    void TForm1_img_ingressoClick();
    // The "Manutenção" label: the print module has no maintenance menu.
    void TForm1_LBL_MANUTClick();

    // Help label and menu.
    void TForm1_LBL_AJUDAClick();
    void TForm1_LBL_AJUDAMouseMove();
    void TForm1_RestaurarCorAjuda();
    void TForm1_Comousar1Click();
    void TForm1_BaixarVideoAulas1Click();
    void TForm1_Sobre1Click();
    void TForm1_IMG_FECHARClick();

    // The raffle and ticket windows are reached through openers that the program
    // registers; without one the picture tells the user the feature is not there.
    using WindowOpener = std::function<void(QWidget* parent)>;
    static void setRaffleWindowOpener(WindowOpener opener);
    static void setTicketWindowOpener(WindowOpener opener);

    // The setting that holds the address of the video-lesson page.
    static QString videoLessonsSetting() { return QStringLiteral("EnderecoVideoAulas"); }

protected:
    // Opening the feature windows: each creates its window, shows it modally and frees it.
    virtual void openGenerationWindow();

private:
    void takeComponents();
    void buildMenu();
    // Runs a handler as the event loop would: an error is shown and the handler stops.
    void run(void (TForm1::*handler)());

    std::unique_ptr<Ui::TForm1> ui;
};

} // namespace printmodule
