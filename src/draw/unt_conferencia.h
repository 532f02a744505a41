#pragma once

#include "draw/conferenceround.h"
#include "draw/display/globerules.h"
#include "ui_unt_conferencia.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class QLabel;

namespace draw {

class RankingModel;
class TForm_conf;
class TForm_telacheia;
class TelaCheiaLink;
class TelaExterna;
struct RoundResult;

// The conference window: the ball panel, the score lists, the chance and condition of the
// round, the ball entry and the buttons that start, include and remove. The round itself
// is a ConferenceRound; the window shows it.
//
// The draw window and the full-screen display act on the round through bitbtn15Click,
// BitBtn14Click and BitBtn9Click after writing the ball into Txt_pedra.
class TForm_conferencia : public QDialog, public Ui::TForm_conferencia
{
    Q_OBJECT
public:
    explicit TForm_conferencia(QWidget* parent = nullptr);
    ~TForm_conferencia() override;

    // Ball labels N_1 .. N_75 in ball order (index 0 unused); their colours are the
    // called-ball state of the round.
    std::array<QLabel*, 76> PainelPedras{};
    std::array<QLabel*, 76> img{};
    QLabel* Img_S = nullptr;
    QLabel* Img_O = nullptr;
    QLabel* Img_R = nullptr;
    QLabel* Img_T = nullptr;
    QLabel* img_E = nullptr;

    static const QColor kGray, kLime, kYellow;
    // True when the panel shows ball n as called or as the last called ball.
    bool isCalledOnPanel(int ball) const;

    // Round state of the window.
    quint8 NumerosPorCartela = 0;
    quint8 SoValidadas = 0;
    quint8 GradeEmConferencia = 1;
    QDateTime InicioRodada;
    QElapsedTimer RodadaDecorrida; // the round's running time, measured, not clock-based
    QString RodadaAnterior = QStringLiteral("0");
    quint8 ReativandoRodada = 0;
    quint8 RodadaContinuada = 0;
    quint8 TotalGloboTela = 0;
    display::GlobeMarks PedrasGloboTela; // balls of the round drawn by a virtual globe
    quint8 RodadaReativada = 0;
    quint8 TelaCheiaAberta = 0;
    int MaiorPontuacao = 0;
    int MenorPontuacao = 0;
    int QtdeMaisPontos = 0;
    int QtdeMenosPontos = 0;
    quint8 TotalPremios = 0;
    quint8 MostrarMenosPontos = 0;
    int MaiorQuina = 0;

    // The draw file comes with the draw window; until then this hook is empty and the
    // conference's calls to it do nothing.
    std::function<void(const QString& operation)> EnviarTelaExt;
    // The full-screen display: opened by "TELA CHEIA" and shown again after every change of
    // the round (both set to the display link by the constructor).
    std::function<void()> AbrirTelaCheia;
    std::function<void()> AtualizarTelaCheia;
    // Called with the display before it shows, so that the draw window can connect its
    // signals; the lucky card draw and the results window opened from the display.
    std::function<void(TForm_telacheia*)> PrepararTelaCheia;
    std::function<void()> AbrirGiroDaSorte;
    std::function<void()> AbrirResultados;
    TelaCheiaLink* telaCheia() const { return m_telaCheia; }
    std::function<bool()> DrawWindowTypeOnly; // the draw window's LBL_TIPO_CONF reads "---"
    // The draw window that owns this conference holds drawn balls: the round is its own.
    std::function<bool()> DrawWindowHoldsBalls;
    // The refusals of the start/reset button and of typed balls while the draw window draws
    // the round.
    static QString drawWindowRoundText();
    static QString drawWindowBallsText();
    // True, after telling why over `over` (this window when none), while the draw window
    // that owns this conference holds balls.
    bool refuseWhileDrawWindowDraws(const QString& text, QWidget* over = nullptr);

    ConferenceRound* round() const { return m_round.get(); }

    // The draw's additions: the outside screens and the draw file, the result exports,
    // the round's statistics (F8) and the recorded rounds (F10).
    TelaExterna* telaExterna = nullptr;
    void Image5Click();
    void CalculaEstatistica(TForm_conf* window);
    void IMG_REL_PEDRAClick();
    void exportarResultado(int format); // 0 HTML, 1 text, 2 JSON
    RoundResult resultado() const;
    void abrirRodadasGravadas();
    // The results window, under `heading` (its own heading when empty).
    void abrirResultados(const QString& heading = QString());
    // The draw window's winner notice and gauge follow the round while it is open.
    void atualizarTelaSorteio(bool winner); // the results window (F7 of the display and the winner window)
    RankingModel* maisPontos() const { return m_top; }
    RankingModel* menosPontos() const { return m_lowest; }

    // Operations of the round (also used by the draw window and the full-screen display).
    void bitbtn15Click();
    void IniciarConf();
    void BitBtn14Click();
    void BitBtn9Click();
    void ZerandoPontos();
    void ObterMaiorMenorPontos();
    void MontarPainelPedras();
    // Fills a card-check window with card `cartela` of the current model.
    void exibir_conf(TForm_conf* check, const QString& cartela);

    void Image20Click();
    void Image4Click();
    void IMG_TelaCheiaLocalClick();
    void Label8Click();
    void check_quinaClicked();
    void RDB_C1Click();
    void RDB_C2Click();
    void RDB_C3Click();
    void Timer2Timer();

    QTimer Timer2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupDrawExtras();
    void FormCreate();
    void FormShow();
    void setBall(int ball, const QColor& color);
    int checkedLevel() const;
    int checkedCondition() const;
    void setRoundControls(bool running);
    void refreshLists();
    void winnerTest(bool inclusion);
    void quinaCheck();
    bool refuseWhileBusy();
    QString eventTitle() const;
    void chanceMouseUp();
    // A key typed into the entry of a round brought back from the recorded rounds: the
    // operator chooses to go on with the manual globe (M) or the virtual one (V).
    void escolherModoReativado();
    QString askText(const QString& caption, const QString& prompt);

    std::unique_ptr<ConferenceRound> m_round;
    TelaCheiaLink* m_telaCheia = nullptr;
    RankingModel* m_top = nullptr;
    RankingModel* m_lowest = nullptr;
    bool m_busy = false; // an operation runs (its message boxes and repaints run the event loop)
    bool m_shown = false;
};

// The running window, while one is open (the card checks and the draw window reach it).
extern TForm_conferencia* Form_conferencia;

} // namespace draw
