#pragma once

#include "draw/display/advertising.h"
#include "draw/display/displayround.h"
#include "draw/display/displaysettings.h"
#include "draw/display/globerules.h"
#include "ui_unt_telacheia.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QActionGroup;
class QMenu;

namespace draw {

// The full-screen display for the audience: the board of 75 (or 60) balls with the called
// ones lit, the last ball enlarged for a few seconds, sponsor and statistics panels, the
// prize being played, and the operator strip through which the draw can also be run from
// this screen.
//
// The window opens no table. What it shows comes in as plain values (showRound, the prize
// texts, the program and event folders); what the operator does goes out through the
// signals below, which the owner of the round connects. The external screen program runs
// the same window with the external variant: its own pictures folder and timing default,
// and no ball entry, globe or results.
class TForm_telacheia : public QDialog, public Ui::TForm_telacheia
{
    Q_OBJECT
public:
    explicit TForm_telacheia(const display::DisplayVariant& variant = display::DisplayVariant::local(),
                             QWidget* parent = nullptr);
    ~TForm_telacheia() override;

    const display::DisplayVariant& variant() const { return m_variant; }

    // ---- Set by the owner before the window is shown -------------------------------
    QString ProgramFolder;      // the program folder (default: the running program's)
    QString EventFolder;        // the current event's sub-folder, empty for the default event
    int TotalBolas = 75;        // 75 or 60
    int TotalPremios = 0;       // prize entries offered in the options menu
    QStringList PrizeTexts;     // registered texts of prizes 1..15
    display::PrizeState Prize;  // the prize on screen, kept by the owner across openings
    bool WinnerHeading = false; // a winner was announced: the winner window opens at activation
    // The screen the board is centred on; empty for the window's own screen.
    QSize ScreenSize;

    // ---- The round, shown as it is --------------------------------------------------
    void showRound(const display::DisplayRound& round);
    const display::DisplayRound& round() const { return m_round; }
    // The scoring progress of the round (shown while it runs).
    void setProgress(int value, int maximum);
    void hideProgress();

    // ---- The virtual globe -----------------------------------------------------------
    // Animates the globe for `ball`, drawn by the owner after globeDrawRequested; the ball
    // is included at the end of the animation.
    void animateBall(int ball);
    bool drawing() const;
    // Puts the globe at rest (first frame, no falling ball).
    void ZerarBola();

    // ---- The lucky card draw shown over this window -------------------------------------
    void enterLuckyDrawView();
    void leaveLuckyDrawView();

    // ---- Operations of the display -------------------------------------------------------
    void UsarImagemBola(int kind);
    void AtivarMostrarPremio(const QString& mode);
    void PremioEscolhido(int n);
    void AtivaPopPremio(int n);
    void MostrarImagemPorPedra(const QString& ball);
    // Shows `text` as the enlarged number, its time starting now, with the ball's pictures
    // when advertising is on (the external screen, from the draw file).
    void showEnlargedNumber(const QString& text);

    // Handlers (public so that tests drive them as the user would).
    void btn_incluirClick();
    void btn_excluirClick();
    void btn_iniciarClick();
    void btn_opcoesClick();
    void Check_GloboVirtualClick();
    void Image3Click(); // "Sortear Pedra"
    void Image4Click(); // "Excluir Pedra" of the globe
    void CheckBox1Click();
    void img_fecharTelaClick();
    void corEntry(int index);
    void premioEntry(int prize);
    // Sizes the prize name's font so that the whole name fits its label.
    void fitPrizeName();
    void ocultarPremioEntry();
    void estatisticaEntry(bool show);
    void bordaEntry(bool show);
    void narracaoEntry(bool on);
    void giroDaSorteEntry();
    void Timer1Timer();
    void Timer_giraGloboTimer();
    void Timer_sairBolaTimer();
    void Panel_num_ampliaClick();

    // The board: labels and pictures of balls 1..75 (index 0 unused).
    std::array<QLabel*, 76> PainelPedras{};
    std::array<QLabel*, 76> Img{};
    std::array<QLabel*, 5> CaiBola{};   // 1..4
    std::array<QLabel*, 5> Lbl_pedra{}; // 1..4
    std::array<QLabel*, 5> img_globo{}; // 1..4

    // The options menu and its entries.
    QMenu* Pop_opcoes = nullptr;
    QMenu* Menu_cores = nullptr;
    QMenu* Menu_premios = nullptr;
    std::array<QAction*, 16> Premio{}; // "Prêmio 01" .. "Prêmio 15"
    QAction* Ocultar_premio = nullptr;
    QAction* Sim_mostrarEst = nullptr;
    QAction* Nao_mostrarEst = nullptr;
    QAction* Sim_mostrarBorda = nullptr;
    QAction* Nao_mostrarBorda = nullptr;
    QAction* Sim_narrar = nullptr;
    QAction* Nao_narrar = nullptr;
    QAction* Giro_sorte = nullptr;

    QString ImagemBolaGrande;
    QString ImagemBolaPequena;

    QTimer Timer1;
    QTimer Timer_giraGlobo;
    QTimer Timer_sairBola;

    // Tests answer the display's text questions and fix its random picture choice.
    using AskTextFn = std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                                           const QString& proposal)>;
    AskTextFn AskText;
    std::function<int(int)> Random;

    // The state of the display that outlives the window for the run of the program.
    struct Memory
    {
        quint8 GloboVirtualTela = 0;
        quint8 NarrarSorteio = 0;
        QString MostrarEstatistica;
        int EstatisticaLeft = 0;
        int EstatisticaTop = 0;
        int TempoNumeroAmpliado = 0;
        int SegundosNumeroAmpliado = 0;
        int TicksPublicidade = 0;
        int IndicePublicidade = 0;
        int UltimaImagemMaior = -1;
        quint8 Arrastando = 0;
        quint8 SorteandoPedra = 0;
        int FrameGlobo = 0;
        int PassoSaidaBola = 0;
        int PedraAtual = 0;
    };
    static Memory& memory();
    static void resetMemory();

signals:
    // A ball to include, as "%.2d"; the owner includes it and shows the round again.
    void includeRequested(const QString& ball);
    // The entry of "Excluir" to remove.
    void removeRequested(const QString& entry);
    // "Iniciar"/"Zerar": the owner runs its start rule (with its checks and questions).
    void startRequested();
    // "Sortear Pedra" passed the display's checks: the owner draws a ball and hands it to
    // animateBall.
    void globeDrawRequested();
    // The globe's "Excluir Pedra" confirmed for a ball 1..TotalBolas.
    void globeRemoveRequested(int ball);
    // "Globo Virtual" switched on or off.
    void globeModeChanged(bool on);
    // "Acessar Tela Giro da Sorte": the owner checks the permission and shows the lucky
    // draw between enterLuckyDrawView and leaveLuckyDrawView.
    void luckyDrawRequested();
    // F7: the results window.
    void resultsRequested();
    // Activation with a winner announced: the winner window.
    void winnerWindowRequested();
    // The window closed (its settings written).
    void displayClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks the operator for a text (through AskText when a test set it); nullopt when cancelled.
    std::optional<QString> askText(const QString& caption, const QString& prompt, const QString& proposal);
    // True while one of the display's text questions waits for an answer.
    bool questionOpen() const { return m_questionsOpen > 0; }
    // The operator strip's frame for the board's size (TotalBolas).
    void applyStripBevel();

private:
    void FormShow();
    void FormActivate();
    void buildBoard();
    void buildMenu();
    void placeBoard(bool withPrize);
    void applyStrip(bool withPrize);
    void applyStatistics();
    void applyBorders(bool show);
    void showEnlarged(const QString& text, const QString& ball);
    void hideEnlarged(bool sponsorsBack);
    void choosePicturesFor(const QString& ball);
    void loadSponsor();
    void includeBall(const QString& typed);
    display::GlobeRoundState globeState() const;
    QString picturesFolder() const;
    QString configPath() const;
    // Writes the display's choices into ConfigT.ini in one replacement of the file (key,
    // value): a refusal throws with the drive's reason; a text in place whose reaching the
    // disk the drive did not confirm is told here, and the display goes on.
    void writeConfig(const QList<std::pair<QString, QString>>& values);
    bool isLit(int ball) const;
    void setBallColour(int ball, quint8 state);

    display::DisplayVariant m_variant;
    display::DisplayRound m_round;
    display::AdvertisingFolders m_folders;
    QStringList m_smaller, m_larger, m_perBall;
    bool m_shown = false;
    int m_questionsOpen = 0;
    bool m_activated = false;
    bool m_closePending = false;
    bool m_statsShown = false;
    QWidget* m_dragged = nullptr;
    QPoint m_dragOffset;
};

extern TForm_telacheia* Form_telacheia;

} // namespace draw
