#pragma once

#include "shell/atrest.h"
#include "shell/tform1base.h"

#include <QPoint>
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

// The main program's main window: a borderless picture of 1018 by 689 pixels. Its
// creation binds the databases and gives the tables their working names, its first show
// opens the event and runs the login gate, and its closing gives the tables their
// at-rest names again and ends the program.
//
// Over the feature board lie the hotspots of the features: a click tests the logged-in
// user's permission and opens the feature's window modally. Two labels at the top open the
// maintenance and help menus; the close image ends the program; the status line names the
// current event and the logged-in user. The window is moved by dragging its free surface.
class TForm1 : public TForm1Base
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation, show and close steps (the constructor runs the creation).
    void TForm1_FormCreate();
    void TForm1_FormShow() override;
    void TForm1_FormClose() override { closeTablesAtRest(); }

    // The main program's login gate.
    void TForm1_ChecarUsoLogin() override;

    // Text of the first error of the creation, empty when it succeeded (for tests).

    // Pictures and panels.
    QLabel* IMG_FUNDO = nullptr;
    QWidget* Panel1_fundo = nullptr;
    QLabel* img_fundoPadrao = nullptr;
    QWidget* Panel18 = nullptr;
    Hotspot* IMG_FECHAR = nullptr;

    // Feature hotspots: the icon and, where the board shows one, the title.
    Hotspot* img_cadastro = nullptr;
    Hotspot* LBL_CAD_BINGO = nullptr;
    Hotspot* img_gerar = nullptr;
    Hotspot* Label1 = nullptr;
    Hotspot* img_confe = nullptr;
    Hotspot* Label4 = nullptr;
    Hotspot* img_validar = nullptr;
    Hotspot* Label5 = nullptr;
    Hotspot* img_rifa = nullptr;
    Hotspot* Label6 = nullptr;
    Hotspot* img_ingresso = nullptr;
    Hotspot* Label7 = nullptr;
    Hotspot* img_vendedores = nullptr;
    Hotspot* Label8 = nullptr;
    Hotspot* img_baixa = nullptr;
    Hotspot* Label9 = nullptr;
    Hotspot* img_sorteio = nullptr;
    Hotspot* Label10 = nullptr;
    Hotspot* img_anota = nullptr;
    Hotspot* img_login = nullptr;

    // Menu labels and the rounded shapes behind them.
    MenuLabel* LBL_MANUT = nullptr;
    MenuLabel* LBL_AJUDA = nullptr;
    RoundedShape* sh_lbl_manu = nullptr;
    RoundedShape* Shape15 = nullptr;

    // Maintenance menu.
    QMenu* RxPopupMenu1 = nullptr;
    QAction* MovimentodeCaixa1 = nullptr;
    QAction* BackupRestaurao1 = nullptr;
    QAction* EfetuarRestauraoViacpiaSeguro1 = nullptr;
    QAction* DesabilitarusodeMenosPontos1 = nullptr;
    QAction* VerificarResoluodeVideoIdeal1 = nullptr;
    QAction* GerenciarmaisdeumBingo1 = nullptr;
    QAction* DesativausodeQRCODE1 = nullptr;
    QAction* Sair1 = nullptr;
    // Help menu.
    QMenu* RxPopupMenu3 = nullptr;
    QAction* Comousar1 = nullptr;
    QAction* Sobre1 = nullptr;

    // Feature hotspots. Each title hotspot calls its icon's handler.
    void TForm1_img_cadastroClick();
    void TForm1_img_gerarClick();
    void TForm1_img_confeClick();
    void TForm1_img_validarClick();
    void TForm1_img_rifaClick();
    void TForm1_img_ingressoClick();
    void TForm1_img_vendedoresClick();
    void TForm1_img_baixaClick();
    void TForm1_img_sorteioClick();
    void TForm1_img_anotaClick();
    void TForm1_img_loginClick();
    void TForm1_img_loginMouseUp(Qt::MouseButton button);

    // Menu labels and hover colours.
    void TForm1_LBL_MANUTClick();
    void TForm1_LBL_AJUDAClick();
    void TForm1_LBL_MANUTMouseMove();
    void TForm1_LBL_AJUDAMouseMove();
    void TForm1_sh_lbl_manuMouseMove();
    void TForm1_Shape15MouseMove();
    void TForm1_RestaurarCorLabels();

    // Menu entries. The generation window's backup button calls the backup entry too.
    void TForm1_MovimentodeCaixa1Click();
    void TForm1_BackupRestaurao1Click();
    void TForm1_EfetuarRestauraoViacpiaSeguro1Click();
    void TForm1_DesabilitarusodeMenosPontos1Click();
    void TForm1_VerificarResoluodeVideoIdeal1Click();
    void TForm1_GerenciarmaisdeumBingo1Click();
    void TForm1_DesativausodeQRCODE1Click();
    void TForm1_Sair1Click();
    void TForm1_Comousar1Click();
    void TForm1_Sobre1Click();
    void TForm1_IMG_FECHARClick();

    // The number of cards of the current card table that have no security code yet.
    int cardsWithoutSecurityCode();
    // The notice that points the user to the generation window's security-code button.
    void warnCardsWithoutSecurityCode();

protected:
    // Opening the feature windows, after the main window's tests. Each creates its window,
    // shows it modally and frees it when it closes. A window that is not part of the
    // program yet opens nothing.
    virtual void openGenerationWindow(bool cardsWithoutCode);
    virtual void openConferenceWindow();
    virtual void openValidationWindow();
    virtual void openRaffleWindow();
    virtual void openTicketWindow();
    virtual void openSellersWindow();
    virtual void openWriteOffWindow();
    virtual void openDrawWindow();
    virtual void openNotesWindow();
    virtual void openCashBookWindow();
    virtual void openBackupWindow(bool restore);
    virtual void openEventManager();
    virtual void openEventChooser();
    virtual void openResolutionNotice();
    virtual int screenWidth() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeComponents();
    void buildHotspots();
    void buildMenus();
    // Raffles and tickets work on the default event's tables only.
    void requireDefaultEvent() const;
    // Runs a handler as the event loop would: an error is shown and the handler stops.
    void run(void (TForm1::*handler)());

    // The window's fixed parts, from proj_bingo.ui.
    std::unique_ptr<Ui::TForm1> ui;
};

} // namespace shell
