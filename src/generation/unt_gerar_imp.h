#pragma once

#include "generation/generationchoice.h"
#include "generation/runcontrol.h"
#include "ui_unt_gerar_imp.h"

#include <QDialog>
#include <QList>
#include <QPointer>

namespace common {
class CardModel;
}

namespace generation {

class RecreationPanel;

// "Gerar e Imprimir Cartelas": the card bank of the current event's model on the left
// (its size and chance counts, generating more cards, deleting the bank or its chance-2
// and chance-3 grids, the security codes), the event's side on the right (the prepared
// cards, preparing and zeroing) and the print choice that the designer and the print
// forms read while the window exists.
//
// The rules live in the plain classes of this folder; the handlers read the controls,
// call them and show what came back. While a generation or security-code run lets the
// event loop work, every control that could act on the card table is disabled except the
// run's stop button, and the window cannot be closed.
class TForm_gerar_imp : public QDialog, public Ui::TForm_gerar_imp
{
    Q_OBJECT
public:
    explicit TForm_gerar_imp(QWidget* parent = nullptr);
    ~TForm_gerar_imp() override;

    // The choosers and totals as a value.
    GenerationChoice printChoice() const;
    // True while a generation or security-code run is under way.
    bool isRunning() const { return m_running; }

    // The controls are the named members of the layout (unt_gerar_imp.ui); the pop-up
    // menus of the chance buttons and of Btn_preparar are made from its actions.
    QMenu* Pop_apagar_chance1;
    QMenu* Pop_apagar_chance2;
    QMenu* Pop_apagar_chance3;
    QMenu* Pop_Repreparar;

    // Window events.
    void FormCreate();
    void FormShow();
    void FormActivate();
    // The close rules; false keeps the window open.
    bool FormClose();
    void FormKeyDown(int key);

    // Choosers and the designer.
    bool CMB_TIPOSelect();
    void Cmb_formatoCloseUp();
    bool BTN_PERSONClick();
    void Label27DblClick();
    void Button9Click();
    void MenuItem5Click();
    void MenuItem6Click();
    // Opens the designer on the last saved choices to render the listed cards ("12;15;")
    // as images for the messaging service.
    void AbrirPersonalizadorGravado(const QString& list);

    // Generation.
    void bt_gerarClick();
    void btn_pararClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void MostrarSaldoDivido();
    RunResult FormatoBingo20(int chance, int start);
    RunResult FormatoBingo25(int chance, int start);
    RunResult FormatoBingo24(int chance, int start);
    RunResult FormatoBingo15(int chance, int start);
    RunResult FormatoBingo10(int chance, int start);

    // Deleting.
    void bt_ExcluirClick();
    void ApagarTodasasCartelasChancesDupla1Click();
    void ApagarTodasasCartelasChancesDupla2Click();
    void MenuItem1Click();
    void Button8Click();
    void ApagarDuplaTripla(int chance);

    // Preparing.
    void AtivarTotalCartelas();
    void Btn_prepararClick();
    void ReprepararTotalJPreparada1Click();
    void Btn_zerarClick();

    // Security codes.
    void BTN_GerarQRCClick();
    void btn_pararQrCodeClick();
    // Shows the security-code buttons, the stop button 167 pixels right of the start button.
    void showSecurityCodeButtons();

    // The windows and panels this window opens that other features provide. Each does
    // nothing until its feature exists.
    void openDesigner(const GenerationChoice& choice);
    void openStandardModels();
    void startStandardPrint();
    void keepOnScreen();
    void openTransferWindow();
    void openRecreationPanel();
    void restoreBankBackup();
    // The recreation panel's rules for closing the window while it is shown; true lets
    // the window close (false too when the backup it asks for has ended the program, and
    // with it the window; true when the session's end closed its notice).
    bool recreationPanelAllowsClose();

    // The recreation panel (its controls, inside Panel_recriar) and its handlers.
    RecreationPanel* recriar = nullptr;
    void BTN_RECRIARClick();
    void ComboBox1Select();
    void BitBtn1Click();
    void Image7Click();
    void btn_backupClick();
    // A recreated bank not yet backed up (never in the print module, which keeps no backup).
    bool backupDue() const;
    void BASEDADOS(const QString& suffix);
    void MostrarDados(const QString& suffix);
    // Moves the preview to another card: 0 first, 1 prior, 2 next, 3 last.
    void DBNavigator1Click(int button);
    // True once a recreation changed the bank while the panel was open.
    bool bankRecreated() const { return m_recreated; }
    // Opens the backup window after a recreation; the panel provides it.
    void openBackupWindow();
    // Ends the program after a restore or a recreation: the window ends at once, and the
    // code that opened it closes the main window once the window's loop has returned.
    void endProgram();
    // True once the window has asked for the program to end.
    bool endsProgram() const { return m_endProgram; }
    void freeStandardReportForms();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    // Whether the folder of the event holds the card table of `model` (20, 25, 24, 15, 10).
    bool cardTablePresent(int model) const;
    class RunScope;
    friend class RunScope;

    const common::CardModel* currentModel() const;
    const common::CardModel& requireModel() const;
    RunResult runGenerator(int modelNumbers, int chance, int start);
    void doPrepare(bool reprepare);
    void openChancePanel(int chance, const QString& heading);
    void refillFormats(int chance, int prizes);
    // Lets the event loop run, at most every few milliseconds of a long run.
    void letEventsThrough(bool force = false);
    // Whether the window is due to show a long run's progress and let its events through:
    // every few milliseconds, or at once with `force`. A run reports every card, and
    // setting the gauges and labels for each of a million cards would cost seconds.
    bool progressDue(bool force);
    QMenu* popupMenu(const char* name, QAction* action, QWidget* owner);

    // What every ending of the window leaves behind: the main window's generation tag and
    // prepared total, and the report forms made on demand freed.
    void leaveTheWindow();
    void buildRecreationPanel();
    void lockRecreation(bool running);
    // The cards the recreation panel offers to recreate: the bank's balance, or the cards a
    // recreation left unfinished was to make where they are more.
    QString recreationOffer() const;

    QList<QWidget*> m_runLocked;
    bool m_recreated = false;
    bool m_leaveAfterRun = false;
    bool m_endProgram = false;
    bool m_previewOpen = false;
    int m_previewCard = 0;
    bool m_running = false;
    // True while the recreation panel's run goes on (m_running too).
    bool m_recreating = false;
    bool m_stopClicked = false;
    bool m_shown = false;
    qint64 m_lastEvents = 0;
};

extern TForm_gerar_imp* Form_gerar_imp;

// Plain variables of the unit, alive as long as the program runs.
extern QString ListaCartelasWhats;
extern quint8 ModeloImpressao;
extern quint8 NumArtCab;
extern quint8 NumArtCapa;
extern quint8 OcultarFaltam;
extern int ChanceGerar;
extern int PararGeracao;
extern quint8 PararQrCode;
extern quint8 Repreparar;

} // namespace generation
