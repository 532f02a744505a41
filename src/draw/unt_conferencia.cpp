/*
 * Runs the live conference of a round. Typed balls are scored against the card table through
 * ConferenceRound and shown on a 75-ball panel as grey (uncalled), lime (called) or yellow (last
 * called). Two RankingModels list the highest and lowest scoring cards. The start button walks the
 * startSteps checks before IniciarConf starts or resets the round, and inclusion and removal go
 * through m_round before the counts, lists, external screens and winner flash are refreshed.
 * m_busy and the round's own busy flag refuse re-entry, and closing or destroying the window
 * brings the card table up to date and settles the round's files.
 */
#include "draw/unt_conferencia.h"

#include "common/usererror.h"
#include "data/table.h"
#include "draw/rankingmodel.h"
#include "draw/telacheialink.h"
#include "draw/unt_conf.h"
#include "draw/unt_conf_qrcs.h"
#include "draw/unt_cs.h"
#include "draw/unt_mostrarquina.h"
#include "draw/unt_telaexterna.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "platform/textprompt.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTabBar>

// The pictures live in a resource file of this static library, registered by hand.
static void initDrawResources()
{
    Q_INIT_RESOURCE(draw);
}

namespace draw {

namespace m = platform::messages;

// Set by the constructor; the destructor clears it only while it still points at that window.
TForm_conferencia* Form_conferencia = nullptr;

// The colours double as state: isCalledOnPanel reads the ballColor property and counts lime or
// yellow as called.
const QColor TForm_conferencia::kGray(128, 128, 128);
const QColor TForm_conferencia::kLime(0, 255, 0);
const QColor TForm_conferencia::kYellow(255, 255, 0);

namespace {

QString ballStyle(const QColor& color)
{
    return QStringLiteral("color: %1; font: bold 24px \"Arial\"; background: transparent;").arg(color.name());
}

} // namespace

TForm_conferencia::TForm_conferencia(QWidget* parent) : QDialog(parent)
{
    // The resources must be registered before the icons below are loaded from :/draw.
    initDrawResources();
    setupUi(this);
    setFixedSize(size());
    Form_conferencia = this;
    Image20->setIcon(QIcon(QStringLiteral(":/draw/images/checagem.svg")));
    IMG_REL_PEDRA->setIcon(QIcon(QStringLiteral(":/draw/images/relatorio.svg")));
    Image4->setIcon(QIcon(QStringLiteral(":/draw/images/qrcs.svg")));
    Image5->setIcon(QIcon(QStringLiteral(":/draw/images/estatistica.svg")));
    IMG_TelaCheiaLocal->setIcon(QIcon(QStringLiteral(":/draw/images/telacheia.svg")));
    Img_ativar->setIcon(QIcon(QStringLiteral(":/draw/images/ativar.svg")));
    for (QToolButton* b : {Image20, IMG_REL_PEDRA, Image4, Image5, IMG_TelaCheiaLocal, Img_ativar}) {
        // Each icon is 6 pixels smaller than its button in each direction, so a 40x40 button gets
        // a 34x34 icon.
        b->setIconSize(b->size() - QSize(6, 6));
        b->setAutoRaise(true);
    }

    // The ball panel: eight rows of ten cells of 50 x 50, the letters of SORTE after ball 75.
    for (int k = 1; k <= 75; ++k) {
        // Ball k sits at column (k-1)%10 and row (k-1)/10, so ball 75 lands at column 4, row 7,
        // which is x 200, y 350. The disc is inset 2 pixels inside its cell while the number label
        // fills the whole cell.
        const QRect cell(((k - 1) % 10) * 50, ((k - 1) / 10) * 50, 50, 50);
        img[k] = new QLabel(PainelPedrasArea);
        img[k]->setObjectName(QStringLiteral("img%1").arg(k));
        img[k]->setGeometry(cell.adjusted(2, 2, -2, -2));
        img[k]->setStyleSheet(
            QStringLiteral("background-color: qradialgradient(cx:0.35, cy:0.3, radius:0.8, fx:0.35, "
                           "fy:0.3, stop:0 #5a6a7a, stop:1 #1a2430); border-radius: 23px;"));
        auto* label = new QLabel(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), PainelPedrasArea);
        label->setObjectName(QStringLiteral("N_%1").arg(k));
        label->setGeometry(cell);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(ballStyle(kGray));
        // The colour is also kept as a property because the style sheet is not read back; later
        // changes go through setBall to keep both in step.
        label->setProperty("ballColor", kGray);
        PainelPedras[k] = label;
    }
    const QString letters = QStringLiteral("SORTE");
    // Pointers to the member fields let the loop store each new label into its named field.
    QLabel** letterLabels[5] = {&Img_S, &Img_O, &Img_R, &Img_T, &img_E};
    const char* names[5] = {"Img_S", "Img_O", "Img_R", "Img_T", "img_E"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(letters.mid(i, 1), PainelPedrasArea);
        l->setObjectName(QLatin1String(names[i]));
        // From the third letter on, each is placed one pixel further left, which gives lefts 252,
        // 302, 351, 401 and 451, the same values MontarPainelPedras uses for 75 balls.
        l->setGeometry(252 + i * 50 - (i >= 2 ? 1 : 0), 351, 48, 48);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background-color: #b01010; color: white; border-radius: 8px; "
                                        "font: bold 28px \"Arial\";"));
        *letterLabels[i] = l;
    }

    const auto& model = shell::activeCardModel();
    data::Database& db = *shell::dm->Database1;
    // A round that a crash interrupted is brought into the card table before anything reads it.
    platform::guarded([&] { RoundStore::recover(db, model); }, this);
    // refuseWhileBusy and closeEvent use m_round without checking it, so it is created here,
    // before any click can reach them.
    m_round = std::make_unique<ConferenceRound>(db, model);
    auto* cards = shell::Form1->Tab_atual_conf;
    // Both rankings read the same conference card table; the true flag makes DBGrid1's model the
    // lowest-score list.
    m_top = new RankingModel(*cards, false, this);
    m_lowest = new RankingModel(*cards, true, this);
    DBGrid5->setModel(m_top);
    DBGrid1->setModel(m_lowest);
    for (QTableView* grid : {DBGrid5, DBGrid1}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setDefaultSectionSize(20);
        // A double-click opens the card check for the grid's current row, as the check button
        // does.
        connect(grid, &QTableView::doubleClicked, this, [this] { Image20Click(); });
    }

    // Timer2 flashes Label78 while a winner stands; an interval of 0 marks it idle.
    Timer2.setInterval(0);
    connect(&Timer2, &QTimer::timeout, this, &TForm_conferencia::Timer2Timer);
    // Each handler is run inside platform::guarded, with this window passed along.
    auto guardedClick = [this](QAbstractButton* b, void (TForm_conferencia::*fn)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); });
    };
    guardedClick(bitbtn15, &TForm_conferencia::bitbtn15Click);
    // A ball typed here while the draw window draws the round would be scored without being
    // drawn, and one taken out here would stay out of the globe for good; the draw window
    // and the recorded rounds call the operations themselves.
    auto typedBall = [this](QAbstractButton* b, void (TForm_conferencia::*fn)()) {
        // The refusal is checked at click time because the draw window can start drawing after
        // this window is built.
        connect(b, &QAbstractButton::clicked, this, [this, fn] {
            platform::guarded(
                [this, fn] {
                    if (!refuseWhileDrawWindowDraws(drawWindowBallsText()))
                        (this->*fn)();
                },
                this);
        });
    };
    typedBall(BitBtn14, &TForm_conferencia::BitBtn14Click);
    typedBall(BitBtn9, &TForm_conferencia::BitBtn9Click);
    guardedClick(Image20, &TForm_conferencia::Image20Click);
    guardedClick(Image4, &TForm_conferencia::Image4Click);
    guardedClick(IMG_TelaCheiaLocal, &TForm_conferencia::IMG_TelaCheiaLocalClick);
    guardedClick(check_quina, &TForm_conferencia::check_quinaClicked);
    guardedClick(RDB_C1, &TForm_conferencia::RDB_C1Click);
    guardedClick(RDB_C2, &TForm_conferencia::RDB_C2Click);
    guardedClick(RDB_C3, &TForm_conferencia::RDB_C3Click);
    // SoValidadas stores the first condition as 1 and the second as 0, while checkedCondition
    // numbers them 1 and 2.
    connect(RDB_COND1, &QRadioButton::clicked, this, [this] { SoValidadas = 1; });
    connect(RDB_COND2, &QRadioButton::clicked, this, [this] { SoValidadas = 0; });
    connect(Img_ativar, &QToolButton::clicked, this, [this] {
        m::information(
            QStringLiteral("Por questão de Segurança, a mudança desse Recurso é feita na Tela Principal do "
                           "Programa. Feche essa Tela, e na Tela Principal vá ao menu MANUTENÇÃO para "
                           "ativar/Desativar esse Recurso"),
            m::kValtremonia6, this);
    });
    // Each tab shows its own figures: tab 0 the top score and its card count, tab 1 the lowest
    // score and its count.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        Lbl_maiorponto->setText(QString::number(tab == 0 ? MaiorPontuacao : MenorPontuacao));
        LBL_NUM_CART_PONTUADAS->setText(QString::number(tab == 0 ? QtdeMaisPontos : QtdeMenosPontos));
    });
    // The filter handles keys typed in the entry, locks the condition radios once balls are
    // called, defers the chance radios' release and makes the labels and overlay clickable.
    for (QWidget* w :
         {static_cast<QWidget*>(Txt_pedra), static_cast<QWidget*>(RDB_COND1),
          static_cast<QWidget*>(RDB_COND2), static_cast<QWidget*>(Label17),
          static_cast<QWidget*>(Panel_apoio_menospontos), static_cast<QWidget*>(Label14),
          static_cast<QWidget*>(RDB_C1), static_cast<QWidget*>(RDB_C2), static_cast<QWidget*>(RDB_C3)})
        w->installEventFilter(this);
    m_telaCheia = new TelaCheiaLink(*this);
    AbrirTelaCheia = [this] { m_telaCheia->open(); };
    AtualizarTelaCheia = [this] { m_telaCheia->refresh(); };
    setupDrawExtras();
    // The totals are counted once, at construction; FormShow does not count them again.
    FormCreate();
}

TForm_conferencia::~TForm_conferencia()
{
    // Freed without its closing (the draw window frees the conference it linked): the last work
    // of its close is done here, each step as the close does it and told as there: the card
    // table brought up to date, then the round's files settled, or the file that could not be
    // named with its cause. A window that closed did both.
    if (m_round && !m_round->settled()) {
        if (m_round->running())
            platform::guardedInDestructor([this] { m_round->bringCardTableUpToDate(); }, this);
        platform::guardedInDestructor([this] { m_round->settle(); }, this);
    }
    // A conference built later may have taken the pointer; in that case it is left alone.
    if (Form_conferencia == this)
        Form_conferencia = nullptr;
}

// Validated cards have Validado = 'Sim' and prepared cards have Codigo_cab 1. The start and the
// security-code check read these labels back as numbers.
void TForm_conferencia::FormCreate()
{
    auto* cards = shell::Form1->Tab_atual_conf;
    LBL_TOTAL_VAL->setText(
        QString::number(cards->count(QStringLiteral("Validado=?"), {QStringLiteral("Sim")})));
    LBL_TOTAL_PREP->setText(QString::number(cards->count(QStringLiteral("Codigo_cab=1"))));
}

void TForm_conferencia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first showing, so hiding and showing the dialog again keeps its
    // state.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_conferencia::FormShow()
{
    // Without a restored round, RodadaAnterior stays 0 and no round number counts as confirmed.
    MontarPainelPedras();
    RodadaAnterior = QStringLiteral("0");
    shell::Form1->TForm1_VerificarBancoCartelas();
    PageControl1->setCurrentIndex(0);
    const auto& model = shell::activeCardModel();
    LBL_MODELOBINGO->setText(QStringLiteral("%1 x %2").arg(model.balls).arg(model.numbers));
    check_quina->setVisible(model.numbers == 25);
    check_quina->setEnabled(model.numbers == 25);
    Shp_quina->setVisible(model.numbers == 25);
    Txt_pedra->setFocus();
    platform::Settings settings;
    // Any non-zero MENOSPONTOS value turns the lowest-score list on. A missing setting is created
    // as 0, which covers the list with Panel_desat_menosPonto and disables DBGrid1.
    MostrarMenosPontos = settings.integerOrCreate(QStringLiteral("MENOSPONTOS"), 0) != 0 ? 1 : 0;
    if (!MostrarMenosPontos) {
        Panel_desat_menosPonto->show();
        Panel_desat_menosPonto->raise();
        DBGrid1->setEnabled(false);
        // The caption lies on the MENOS PONTOS tab itself, so a click there shows the tab.
        QTabBar* tabs = PageControl1->tabBar();
        const QRect tab = tabs->tabRect(1);
        // The tab's rectangle is in tab-bar coordinates, so it is mapped into this window before
        // the overlay is placed on it.
        Panel_apoio_menospontos->setGeometry(QRect(tabs->mapTo(this, tab.topLeft()), tab.size()));
        Panel_apoio_menospontos->setAlignment(Qt::AlignCenter);
        Panel_apoio_menospontos->show();
        Panel_apoio_menospontos->raise();
    }
    // TotalPremios is read only while the event is marked active for this model; otherwise it
    // keeps its current value.
    platform::guarded([&] {
        const QSqlRecord event = shell::Form1->tabIdent->firstRow();
        if (event.value(model.perModelField(QStringLiteral("Situacao"))).toString() ==
            QLatin1String("Bingo Ativo"))
            TotalPremios =
                quint8(shell::Form1->readScrambledEventField(model.perModelField("Total_premio")).toInt());
    });
    // The window opens in the not-running state: INICIAR on the start button, the ball buttons
    // disabled and the options enabled.
    setRoundControls(false);
    refreshLists();
    if (telaExterna) {
        telaExterna->FormShow();
        // The last recorded round's number and prize come back to the round panel, and count
        // as confirmed: a new round that keeps them is asked about.
        platform::guarded(
            [&] {
                const QList<QSqlRecord> rounds = RoundStore::recordedRounds(*shell::dm->Database1);
                if (!rounds.isEmpty() && telaExterna->restoreRoundData(
                                             rounds.last().value(QStringLiteral("COD_GRAV")).toLongLong()))
                    RodadaAnterior = telaExterna->Ed_NumRodada->text();
            },
            this);
    }
}

// A missing main window or a TotalBolas of 0 counts as 75. With 60 balls, balls 61 to 75 are
// hidden and the letters move 125 pixels left, so S goes from 252 to 127.
void TForm_conferencia::MontarPainelPedras()
{
    const int total = shell::Form1 && shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
    for (int k = 61; k <= 75; ++k) {
        img[k]->setVisible(total != 60);
        PainelPedras[k]->setVisible(total != 60);
    }
    const int lefts75[5] = {252, 302, 351, 401, 451};
    const int lefts60[5] = {127, 177, 226, 276, 326};
    QLabel* letters[5] = {Img_S, Img_O, Img_R, Img_T, img_E};
    // The letters keep their top; positions are those of the window less the panel's left of 1.
    for (int i = 0; i < 5; ++i)
        letters[i]->move(total == 60 ? lefts60[i] : lefts75[i], letters[i]->y());
}

// A ball counts as called when it is lime or yellow. A ball outside 1..75, or one without a label,
// counts as not called.
bool TForm_conferencia::isCalledOnPanel(int ball) const
{
    if (ball < 1 || ball > 75 || !PainelPedras[ball])
        return false;
    const QColor c = PainelPedras[ball]->property("ballColor").value<QColor>();
    return c == kLime || c == kYellow;
}

// Balls outside 1..75 are ignored.
void TForm_conferencia::setBall(int ball, const QColor& color)
{
    if (ball < 1 || ball > 75)
        return;
    PainelPedras[ball]->setStyleSheet(ballStyle(color));
    PainelPedras[ball]->setProperty("ballColor", color);
}

// Returns 1, 2 or 3 for the checked chance and 0 when none is checked; the first checked one wins.
int TForm_conferencia::checkedLevel() const
{
    return RDB_C1->isChecked() ? 1 : RDB_C2->isChecked() ? 2 : RDB_C3->isChecked() ? 3 : 0;
}

int TForm_conferencia::checkedCondition() const
{
    return RDB_COND1->isChecked() ? 1 : RDB_COND2->isChecked() ? 2 : 0;
}

QString TForm_conferencia::eventTitle() const
{
    return shell::Form1 ? shell::Form1->TituloEvento : QString();
}

// The first flag is for work this window started, the second for the round's own work; either one
// refuses.
bool TForm_conferencia::refuseWhileBusy()
{
    if (!m_busy && !m_round->busy())
        return false;
    m::showMessage(ConferenceRound::busyText(), this);
    return true;
}

// When running, the start button reads ZERAR, the ball buttons are enabled, the options are locked
// and the chosen options' labels turn red. LBL_COND2_1 also follows the second condition.
void TForm_conferencia::setRoundControls(bool running)
{
    bitbtn15->setText(running ? QStringLiteral("ZERAR") : QStringLiteral("INICIAR"));
    BitBtn9->setEnabled(running);
    BitBtn14->setEnabled(running);
    for (QRadioButton* r : {RDB_C1, RDB_C2, RDB_C3, RDB_COND1, RDB_COND2})
        r->setEnabled(!running);
    const QString red = QStringLiteral("color: rgb(255,0,0); font: bold 11px \"Arial\";");
    const QString black = QStringLiteral("color: black; font: bold 11px \"Arial\";");
    LBL_CONF1->setStyleSheet(running && RDB_C1->isChecked() ? red : black);
    LBL_CONF2->setStyleSheet(running && RDB_C2->isChecked() ? red : black);
    LBL_CONF3->setStyleSheet(running && RDB_C3->isChecked() ? red : black);
    LBL_COND1->setStyleSheet(running && RDB_COND1->isChecked() ? red : black);
    LBL_COND2->setStyleSheet(running && RDB_COND2->isChecked() ? red : black);
    LBL_COND2_1->setStyleSheet(running && RDB_COND2->isChecked() ? red : black);
}

QString TForm_conferencia::drawWindowRoundText()
{
    return QStringLiteral("Essa Rodada está sendo sorteada na Tela de Sorteio. Para zerar a Conferência, "
                          "clique no botão ZERAR SORTEIO da Tela de Sorteio!");
}

QString TForm_conferencia::drawWindowBallsText()
{
    return QStringLiteral("Essa Rodada está sendo sorteada na Tela de Sorteio. Inclua e exclua as pedras "
                          "pela Tela de Sorteio!");
}

// Refuses only when the main window's draw tag is 1, no round is being reactivated, and the draw
// window's callback exists and reports that it holds balls. The warning is shown over `over` when
// one is given.
bool TForm_conferencia::refuseWhileDrawWindowDraws(const QString& text, QWidget* over)
{
    if (shell::Form1->img_sorteioTag != 1 || ReativandoRodada != 0 || !DrawWindowHoldsBalls ||
        !DrawWindowHoldsBalls())
        return false;
    m::warning(text, m::kValtremonia, over ? over : this);
    return true;
}

// Collects everything the start checks need into a StartRequest and walks startSteps in order. The
// first refusal or cancel ends the click before the round is touched.
void TForm_conferencia::bitbtn15Click()
{
    if (refuseWhileBusy())
        return;
    // The draw window's balls must all reach one round: zeroing or restarting here, under
    // balls it already drew, would leave them out of the round for good. Its own reset
    // empties its history before it asks for this.
    if (refuseWhileDrawWindowDraws(drawWindowRoundText()))
        return;
    auto* cards = shell::Form1->Tab_atual_conf;
    StartRequest r;
    r.prepared = LBL_TOTAL_PREP->text().toInt();
    r.validated = LBL_TOTAL_VAL->text().toInt();
    r.level = checkedLevel();
    r.condition = checkedCondition();
    // True when an earlier quina answer said stop (Tag 1) and the box is still unticked.
    r.quinaEndedMark = check_quina->property("Tag").toInt() == 1 && !check_quina->isChecked();
    r.drawWindowTypeOnly = shell::Form1->img_sorteioTag == 1 && ReativandoRodada == 0 && DrawWindowTypeOnly &&
                           DrawWindowTypeOnly();
    r.starting = bitbtn15->text() == QLatin1String("INICIAR");
    // A reactivated round is the same round: its number stays without a question.
    r.webRoundUnchanged = shell::Form1->TelaExternaWeb == 1 && telaExterna && ReativandoRodada == 0 &&
                          telaExterna->Ed_NumRodada->text() == RodadaAnterior;
    // The sold double and triple chance counts are needed only under the first condition with a
    // chance chosen; otherwise they keep their defaults.
    if (r.condition == 1 && r.level >= 1) {
        r.soldCh2 = cards->count(QStringLiteral("Valid_tipo=?"), {QStringLiteral("Ch2")});
        r.soldCh3 = cards->count(QStringLiteral("Valid_tipo=?"), {QStringLiteral("Ch3")});
    }
    for (const StartStep& step : startSteps(r)) {
        const auto& msg = step.message;
        switch (step.kind) {
        case StartStep::Kind::Refused:
            if (msg.kind == m::Kind::Plain)
                m::showMessage(msg.text, this);
            else if (msg.kind == m::Kind::Error)
                m::error(msg.text, msg.caption, this);
            else
                m::warning(msg.text, msg.caption, this);
            return;
        case StartStep::Kind::AskQuina:
            if (!m::question(msg.text, msg.caption, this)) {
                m::showMessage(QStringLiteral("Inicio do Sorteio Cancelado!"), this);
                return;
            }
            // A yes clears the mark, so the next start does not ask again.
            check_quina->setProperty("Tag", 0);
            break;
        // The question is shown, but the click ends whatever the answer.
        case StartStep::Kind::DrawWindowOnly:
            m::question(msg.text, msg.caption, this);
            return;
        case StartStep::Kind::AskWebRound:
            if (!m::question(msg.text, msg.caption, this)) {
                m::showMessage(QStringLiteral("Processo cancelado!"), this);
                if (telaExterna)
                    telaExterna->Img_InformRodadaClick();
                return;
            }
            break;
        }
    }
    // winnerTest compares the top score with this count: on a 25-number card, a score of 25 is a
    // winner.
    NumerosPorCartela = quint8(shell::activeCardModel().numbers);
    RodadaContinuada = 0;
    Label7->setText(QStringLiteral("Zerando conferências anteriores"));
    // A start that the drive or the tables refuse leaves by its error: the gauge and its
    // caption go back all the same, so that no half-filled gauge stands for a round.
    const auto gaugeBack = qScopeGuard([this] {
        Progresso_pontos->setValue(0);
        Label7->setText(QStringLiteral("Progresso da Conferência"));
    });
    IniciarConf();
}

// The button's caption picks between resetting a running round (ZERAR) and starting one. The
// question is asked only while the main window's SorteioIniciado is 0.
void TForm_conferencia::IniciarConf()
{
    const bool resetting = bitbtn15->text() == QLatin1String("ZERAR");
    if (shell::Form1->SorteioIniciado == 0) {
        const QString q = resetting ? QStringLiteral("Deseja zerar a conferência atual do Sorteio?")
                                    : QStringLiteral("Deseja iniciar Conferência do Sorteio atual??");
        if (!m::question(q, m::kValtremonia60, this)) {
            m::showMessage(QStringLiteral("Procedimento cancelado!"), this);
            return;
        }
    }
    // External screens get an Ins message before the work and again after it.
    if ((shell::Form1->TelaExternaRede == 1 || shell::Form1->TelaExternaWeb == 1) && EnviarTelaExt)
        EnviarTelaExt(QStringLiteral("Ins"));
    m_busy = true;
    for (QWidget* w :
         {static_cast<QWidget*>(bitbtn15), static_cast<QWidget*>(BitBtn14), static_cast<QWidget*>(BitBtn9)})
        w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restore runs on every exit, including an exception out of the start or the reset. It
    // restores the cursor, clears m_busy and re-enables only the start button; the ball buttons
    // are left to setRoundControls.
    struct Restore
    {
        TForm_conferencia* w;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            w->m_busy = false;
            w->bitbtn15->setEnabled(true);
        }
    } restore{this};

    // The winner flash stops and every ball turns grey before the round changes.
    Timer2.stop();
    Timer2.setInterval(0);
    Label78->show();
    Label78->setText(QStringLiteral("PONTUAÇÃO DAS CARTELAS"));
    shell::PedrasChamadas = 0;
    LBL_TOTALPEDRAS_CHAM->setText(QStringLiteral("0"));
    LBL_NUM_CART_PONTUADAS->setText(QStringLiteral("0"));
    Lbl_maiorponto->setText(QStringLiteral("0"));
    for (int k = 1; k <= 75; ++k)
        setBall(k, kGray);

    // The gauge runs from 0 to 3, and each progress call advances it by one step. processEvents
    // repaints the window without handling user input.
    Progresso_pontos->setRange(0, 3);
    int step = 0;
    auto progress = [this, &step] {
        Progresso_pontos->setValue(++step);
        if (TelaCheiaAberta == 1)
            m_telaCheia->progress(step, Progresso_pontos->maximum());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Quina is checked only when the box is visible (the 25-number model) and ticked, and the
    // chance is single.
    RoundSettings settings{checkedLevel(), checkedCondition() == 1,
                           check_quina->isVisible() && check_quina->isChecked() && checkedLevel() == 1};
    // A reset clears the scores, the timing and the engine, then opens a fresh round in the store
    // without scoring. A start goes through m_round->start and advances the gauge.
    if (resetting) {
        setRoundControls(false);
        ZerandoPontos();
        InicioRodada = QDateTime();
        RodadaDecorrida.invalidate();
        m_round->reset();
        m_round->store().startRound(settings, MostrarMenosPontos == 1);
        refreshLists();
    } else {
        // With 100 or fewer cards a notice is shown, and the start goes on.
        if (shell::Form1->TotalCartelas.toInt() <= 100) {
            m::showMessage(fewCardsNotice(), this);
        }
        m_round->start(settings, MostrarMenosPontos == 1, progress);
        InicioRodada = QDateTime::currentDateTime();
        RodadaDecorrida.start();
        setRoundControls(true);
        refreshLists();
    }
    // A new round starts with every ball back in the virtual globes.
    PedrasGloboTela.clear();
    TotalGloboTela = 0;
    if ((shell::Form1->TelaExternaRede == 1 || shell::Form1->TelaExternaWeb == 1) && EnviarTelaExt)
        platform::guarded([this] { EnviarTelaExt(QStringLiteral("Ins")); }, nullptr);
    // With the display's virtual globe ticked the balls come from its green button.
    const TForm_telacheia* display = TelaCheiaAberta == 1 && m_telaCheia ? m_telaCheia->display() : nullptr;
    m::showMessage(
        display && display->Check_GloboVirtual->isChecked()
            ? QStringLiteral("Pontuação das cartelas zeradas com sucesso. Click no Botãozinho Verde "
                             "do Globo Virtual para Sortear as Bolas!")
            : QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras "
                             "Chamadas"),
        this);
    if (shell::Form1->img_sorteioTag != 1)
        Txt_pedra->setFocus();
    // An UltimaPedra of 0 means there is no last ball, so the next inclusion has none to turn
    // lime.
    shell::UltimaPedra = 0;
    if (AtualizarTelaCheia)
        AtualizarTelaCheia();
}

void TForm_conferencia::ZerandoPontos()
{
    QtdeMaisPontos = 0;
    QtdeMenosPontos = 0;
    MaiorPontuacao = 0;
    MenorPontuacao = 0;
}

// Includes the typed ball. It checks the entry, the running state, the options and the range, then
// scores the ball through m_round and updates the panel, counts, external screens, quina and
// winner state, in that order.
void TForm_conferencia::BitBtn14Click()
{
    // A refused ball stays in the entry selected whole: the next ball typed replaces it, where
    // the entry's two characters would otherwise keep the old ball and refuse it again.
    bool called = false;
    const auto selectRefused = qScopeGuard([this, &called] {
        if (!called)
            Txt_pedra->selectAll();
    });
    const QString entry = Txt_pedra->text();
    if (entry.isEmpty())
        return;
    if (refuseWhileBusy())
        return;
    // INICIAR on the button means no round is running.
    if (bitbtn15->text() == QLatin1String("INICIAR")) {
        m::warning(QStringLiteral(
                       "Favor, click no botão Iniciar para Começar a Conferência. Não esqueça de Marcar as "
                       "Opções de CONTROLE e de CONDIÇÃO da Conferencia neste Sorteio!"),
                   m::kValtremonia60, this);
        return;
    }
    const auto& model = shell::activeCardModel();
    NumerosPorCartela = quint8(model.numbers);
    if (checkedLevel() == 0) {
        m::showMessage(QStringLiteral("Informe que Tipo de Chance será Conferido neste Sorteio!"), this);
        return;
    }
    if (checkedCondition() == 0) {
        m::warning(QStringLiteral("Informe a CONDIÇÃO DA CONFERÊNCIA neste Sorteio!"), m::kValtremonia6,
                   this);
        return;
    }
    // The round number the operator confirmed with this ball: a later start that still
    // shows it asks whether the web screen's round data were forgotten.
    if (telaExterna && (telaExterna->Ed_NumRodada->text() != QLatin1String("0") ||
                        !telaExterna->ed_nomeRodada->text().isEmpty()))
        RodadaAnterior = telaExterna->Ed_NumRodada->text();
    bool ok = false;
    // A non-numeric entry raises UserError, which ends the method; the scope guard above still
    // selects the entry.
    const int ball = entry.trimmed().toInt(&ok);
    if (!ok)
        throw common::UserError(QStringLiteral("'%1' não é um número válido.").arg(entry));
    // A ball out of range, such as 80 on a 75-ball model, beeps and clears the entry, so the
    // guard's selectAll finds the entry empty.
    if (ball < 1 || ball > model.balls) {
        QApplication::beep();
        m::showMessage(ConferenceRound::outOfRangeText(model.balls), this);
        Txt_pedra->clear();
        return;
    }
    // The panel is checked first; the round checks again and can still report AlreadyCalled.
    if (isCalledOnPanel(ball)) {
        m::showMessage(ConferenceRound::alreadyCalledText(), this);
        return;
    }
    m_busy = true;
    struct Done
    {
        bool& busy;
        ~Done() { busy = false; }
    } done{m_busy};
    // Scored and recorded first: a failure leaves the ball uncalled and shows its error.
    const auto result = m_round->include(ball, eventTitle());
    if (result == ConferenceRound::Result::AlreadyCalled) {
        m::showMessage(ConferenceRound::alreadyCalledText(), this);
        return;
    }
    // Any result other than Done leaves the panel and the counts untouched.
    if (result != ConferenceRound::Result::Done)
        return;
    shell::PedrasChamadas = quint8(m_round->engine()->calledBalls().size());
    LBL_TOTALPEDRAS_CHAM->setText(QString::number(shell::PedrasChamadas));
    // The previous last ball turns lime before the new one turns yellow.
    if (shell::UltimaPedra > 0 && shell::UltimaPedra != ball)
        setBall(shell::UltimaPedra, kLime);
    setBall(ball, kYellow);
    ObterMaiorMenorPontos();
    const bool quinaShown = !m_round->engine()->ranking().quinaCards.empty();
    // Web screens get no message while a round is being reactivated. With quina checking on and
    // quina cards found, quinaCheck sends its own update when it opens its window.
    if ((shell::Form1->TelaExternaRede == 1 ||
         (shell::Form1->TelaExternaWeb == 1 && ReativandoRodada == 0)) &&
        EnviarTelaExt && (!check_quina->isChecked() || !quinaShown))
        EnviarTelaExt(QStringLiteral("Ins"));
    shell::UltimaPedra = quint8(ball);
    // The first ball included after a reactivation clears ReativandoRodada, so later balls reach
    // the web screen again.
    ReativandoRodada = 0;
    called = true;
    if (telaExterna)
        telaExterna->keepRoundData(m_round->store().currentRound());
    Txt_pedra->clear();
    if (AtualizarTelaCheia)
        AtualizarTelaCheia();
    if (quinaShown)
        quinaCheck();
    // Tested last, once the ranking, panel and labels are current.
    winnerTest(true);
}

// Removes a called ball. After the checks the round drops it, the panel turns it grey, and the
// ball called before it becomes the yellow last ball, or there is no last ball when none are left.
void TForm_conferencia::BitBtn9Click()
{
    const QString entry = Txt_pedra->text().trimmed();
    if (entry.isEmpty()) {
        m::showMessage(
            QStringLiteral("Favor, informe a Pedra, e em seguida, presione esse Botão de EXCLUIR!"), this);
        return;
    }
    if (refuseWhileBusy())
        return;
    if (shell::Form1->SorteioIniciado == 0 &&
        !m::question(QStringLiteral("Deseja Excluir a pedra informada[ %1 ]?").arg(Txt_pedra->text()),
                     m::kValtremonia60, this)) {
        m::showMessage(QStringLiteral("A Exclusão da pedra foi cancelada!"), this);
        return;
    }
    // The label holds the count of called balls; 0 means there is nothing to remove.
    if (LBL_TOTALPEDRAS_CHAM->text().toInt() <= 0) {
        m::warning(
            QStringLiteral("Não foi possível identificar nenhum Bingo em Andamento e nenhum número sorteado. "
                           "Verifique se realente você iniciou uma Conferência e e tem Pedras que foram "
                           "Chamadas!"),
            m::kValtremonia6, this);
        return;
    }
    const auto& model = shell::activeCardModel();
    NumerosPorCartela = quint8(model.numbers);
    bool ok = false;
    const int ball = entry.toInt(&ok);
    if (!ok)
        throw common::UserError(QStringLiteral("'%1' não é um número válido.").arg(entry));
    // Balls out of range leave without any message here.
    if (ball < 1 || ball > model.balls)
        return;
    if (!isCalledOnPanel(ball)) {
        m::showMessage(ConferenceRound::notCalledText(), this);
        return;
    }
    m_busy = true;
    struct Done
    {
        bool& busy;
        ~Done() { busy = false; }
    } done{m_busy};
    if (m_round->remove(ball) != ConferenceRound::Result::Done)
        return;
    setBall(ball, kGray);
    const auto& order = m_round->engine()->calledBalls();
    shell::PedrasChamadas = quint8(order.size());
    LBL_TOTALPEDRAS_CHAM->setText(QString::number(shell::PedrasChamadas));
    // With 7, 12 and 40 called and 40 removed, 12 turns yellow and becomes UltimaPedra.
    if (!order.isEmpty()) {
        setBall(order.last(), kYellow);
        shell::UltimaPedra = quint8(order.last());
    } else {
        shell::UltimaPedra = 0;
    }
    ObterMaiorMenorPontos();
    if ((shell::Form1->TelaExternaRede == 1 || shell::Form1->TelaExternaWeb == 1) && EnviarTelaExt)
        EnviarTelaExt(QStringLiteral("Exc"));
    if (AtualizarTelaCheia)
        AtualizarTelaCheia();
    Txt_pedra->clear();
    // Passing false stops the flash when no card reaches a full score any more, and never opens
    // the winner alert.
    winnerTest(false);
}

// Copies the ranking into the counters and labels. The lowest-score figures change only while that
// list is on, and the labels show the top figures whatever tab is open.
void TForm_conferencia::ObterMaiorMenorPontos()
{
    const auto* e = m_round->engine();
    if (!e)
        return;
    const Ranking& r = e->ranking();
    MaiorPontuacao = r.top;
    QtdeMaisPontos = int(r.topCards.size());
    if (MostrarMenosPontos) {
        MenorPontuacao = r.lowest;
        QtdeMenosPontos = int(r.lowestCards.size());
    }
    Lbl_maiorponto->setText(QString::number(MaiorPontuacao));
    LBL_NUM_CART_PONTUADAS->setText(QString::number(QtdeMaisPontos));
    refreshLists();
}

// Without a round or an engine, both lists get the empty card list; the lowest list also stays
// empty while it is turned off.
void TForm_conferencia::refreshLists()
{
    const auto* e = m_round ? m_round->engine() : nullptr;
    // Without a round the lists show the cards with a positive score: none after a start.
    static const std::vector<int> none;
    m_top->setCards(e, e ? &e->ranking().topCards : &none);
    m_lowest->setCards(e, e && MostrarMenosPontos ? &e->ranking().lowestCards : &none);
}

// A winner is a top score, read from Lbl_maiorponto, of at least NumerosPorCartela, and the draw
// window is told either way. The winner alert is shown only on an inclusion with the full-screen
// display open, over that display when it exists.
void TForm_conferencia::winnerTest(bool inclusion)
{
    const auto* e = m_round->engine();
    const int top = Lbl_maiorponto->text().toInt();
    atualizarTelaSorteio(e && top >= NumerosPorCartela && NumerosPorCartela > 0);
    if (e && top >= NumerosPorCartela && NumerosPorCartela > 0) {
        // Label78 toggles every 300 ms to make the flash.
        Timer2.setInterval(300);
        Timer2.start();
        Label78->setText(QStringLiteral("JÁ TEMOS GANHADOR..."));
        if (Chk_ganhador->isChecked())
            platform::sound::play(
                QDir(platform::Application::programFolder()).filePath(QStringLiteral("TemGanhador.wav")));
        // CART_GANHA was written with the ball (the round store keeps every winner).
        if (inclusion && TelaCheiaAberta == 1) {
            // Over the full-screen display, where the audience looks.
            QWidget* over = m_telaCheia->display() ? static_cast<QWidget*>(m_telaCheia->display()) : this;
            TForm_cs alert([this](const QString& heading) { abrirResultados(heading); }, over);
            alert.exec();
        }
    } else {
        Timer2.stop();
        Timer2.setInterval(0);
        Label78->show();
        Label78->setText(QStringLiteral("PONTUAÇÃO DAS CARTELAS"));
    }
}

void TForm_conferencia::Timer2Timer()
{
    Label78->setVisible(!Label78->isVisible());
}

// The quina window opens only when the highest quina is at least 5 and there are quina cards.
// MaiorQuina goes back to 0 once the window is made.
void TForm_conferencia::quinaCheck()
{
    auto* e = m_round->engine();
    MaiorQuina = e->ranking().highestQuina;
    if (MaiorQuina < 5 || e->ranking().quinaCards.empty())
        return;
    if ((shell::Form1->TelaExternaRede == 1 || shell::Form1->TelaExternaWeb == 1) && EnviarTelaExt)
        EnviarTelaExt(QStringLiteral("Ins"));
    TForm_mostrarquina window(*shell::Form1->Tab_atual_conf, *e, this);
    MaiorQuina = 0;
    window.exec();
    // Closed unanswered at the session's end: there is no answer to record.
    if (window.tag() == 0)
        return;
    // The answer is made durable before the next ball can be called.
    platform::guarded(
        [&] {
            m_round->answerQuina(window.goOn());
            // A stop answer unticks the box and sets Tag 1, which the next start reads as
            // quinaEndedMark.
            if (!window.goOn()) {
                check_quina->setChecked(false);
                check_quina->setProperty("Tag", 1);
            }
        },
        this);
}

void TForm_conferencia::exibir_conf(TForm_conf* check, const QString& cartela)
{
    check->showCard(cartela, [this](int v) { return isCalledOnPanel(v); });
}

// Opens the card check on the selected row of the visible list, or on row 0 with no selection. The
// grid shown is the one whose score equals the shown top score: the first such grid on the lowest
// tab, the last on the top tab.
void TForm_conferencia::Image20Click()
{
    TForm_conf check(this);
    const int top = Lbl_maiorponto->text().toInt();
    const auto* e = m_round->engine();
    QTableView* grid = PageControl1->currentIndex() == 0 ? DBGrid5 : DBGrid1;
    RankingModel* model = PageControl1->currentIndex() == 0 ? m_top : m_lowest;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    bool filled = false;
    if (e && model->rowCount() > 0) {
        const int card = model->cardAt(row);
        int item = -1;
        const bool lastWins = PageControl1->currentIndex() == 0;
        for (int g = 1; g <= 3; ++g) {
            if (e->score(card, g) == top && (lastWins || item < 0))
                item = g - 1;
        }
        if (item >= 0)
            check.CMB_TIPO->setCurrentIndex(item);
        // A card that cannot be shown leaves the check empty, and the message below asks for a
        // choice.
        try {
            exibir_conf(&check, QString::number(model->cartelaAt(row)));
            filled = true;
        } catch (const std::exception&) {
            filled = false;
        }
    }
    if (!filled && e && model->rowCount() > 0)
        m::showMessage(
            QStringLiteral("Você não escolheu nenhuma cartela da lista. Click em uma delas antes, ou "
                           "pressione F7 pra consultar qualquer uma...\n\n Obs.: Você pode dar um duplo "
                           "click em alguma da lista"),
            this);
    // Through this pointer the check can read the round's elapsed clock while it is open.
    check.roundClock = &RodadaDecorrida;
    check.exec();
}

void TForm_conferencia::Image4Click()
{
    // The prepared count comes from the label that FormCreate filled.
    TForm_Conf_QrCodCS window(LBL_TOTAL_PREP->text().toInt(), this);
    window.exec();
}

void TForm_conferencia::IMG_TelaCheiaLocalClick()
{
    if (checkedLevel() == 0) {
        m::showMessage(
            QStringLiteral(
                "Informe que Tipo de Chance em CONTROLE DE CONFERÊNCIA que será usado neste Sorteio!"),
            this);
        return;
    }
    if (checkedCondition() == 0) {
        m::showMessage(QStringLiteral("Marque a CONDIÇÃO DA CONFERÊNCIA que será usado neste Sorteio!"),
                       this);
        return;
    }
    // TelaCheiaAberta reads 1 only until AbrirTelaCheia returns.
    if (AbrirTelaCheia) {
        TelaCheiaAberta = 1;
        AbrirTelaCheia();
        TelaCheiaAberta = 0;
    }
}

void TForm_conferencia::Label8Click()
{
    m::information(
        QStringLiteral(
            "Caso você tenha vendido cartelas misturadas, umas com Dupla ou Tripla Chances, outras "
            "só em chance única, será obrigatório Validar as Cartelas antes e fazer a Conferência "
            "marcando a opção: Somente Cartelas Validadas.\n\nObs.: Você poderá fazer e vender "
            "Cartelas com chances Misturadas e sem Validar...Desde que não seja feito o "
            "Acompanhamento computadorizado, quer dizer, sem a Conferência pelo Computador.\n\n"
            "DICA: Sempre faça um backup em um Pen-drive ou outro meio, antes de iniciar o "
            "sorteio do 1. prêmio de seu evento!"),
        m::kValtremonia6, this);
}

// Ticking quina under double or triple chance is undone with a warning; the information is shown
// only when the tick stands.
void TForm_conferencia::check_quinaClicked()
{
    if (check_quina->isChecked() && (RDB_C2->isChecked() || RDB_C3->isChecked())) {
        m::warning(QStringLiteral(
                       "Não é permitido a Conferência de QUINA em Cartelas com Dupla/Tripla chance, apenas "
                       "em Modelo Tradicional ( Chance Única ). O Sistema irá Desmarcar a Chegagem."),
                   m::kValtremonia6, this);
        check_quina->setChecked(false);
    }
    Txt_pedra->setFocus();
    if (check_quina->isChecked())
        m::information(
            QStringLiteral("Use esse Recurso, caso queira Pagar Prêmio para quem fechar primeiro, 5 números "
                           "nas Posições [ Vertical, Horizontal ou Cruzado]."),
            m::kValtremonia6, this);
}

// Single chance re-enables the quina box that RDB_C2Click disabled, on the model that shows the
// box.
void TForm_conferencia::RDB_C1Click()
{
    if (!check_quina->isEnabled() && check_quina->isVisible())
        check_quina->setEnabled(true);
    Txt_pedra->setFocus();
}

// Only a ticked quina box is disabled; an unticked one stays enabled under double or triple
// chance.
void TForm_conferencia::RDB_C2Click()
{
    Txt_pedra->setFocus();
    if (check_quina->isChecked()) {
        check_quina->setChecked(false);
        check_quina->setEnabled(false);
        m::warning(QStringLiteral(
                       "Não é permitido a Conferência de QUINA em Cartelas com Dupla/Tripla chance, apenas "
                       "em Modelo Traciional ( Chance Única )"),
                   m::kValtremonia6, this);
    }
}

void TForm_conferencia::RDB_C3Click()
{
    RDB_C2Click();
}

// Runs after a chance radio is released. When the draw window is in use (tag 1) and a condition is
// chosen, this window closes.
void TForm_conferencia::chanceMouseUp()
{
    if (shell::Form1->img_sorteioTag != 1)
        return;
    if (checkedCondition() == 0) {
        m::warning(QStringLiteral("Favor, marque TAMBÉM a CONDIÇÃO DE CONFERÊNIA..."), m::kValtremonia6,
                   this);
        return;
    }
    close();
}

// Returning true swallows the event; every case not handled falls through to QDialog's filter.
bool TForm_conferencia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_pedra && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that type a character are the entry's; the others (F8, F10, the arrows)
        // go on to the field and the window as anywhere else.
        if (key->text().isEmpty() || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Copy))
            return false;
        // Balls taken from the virtual globe forbid typing. After a reactivated round, the
        // operator picks the mode first.
        if (TotalGloboTela > 0 && RodadaReativada == 0) {
            m::showException(
                common::UserError(QStringLiteral("Você está utilizando o sorteio via GLOBO. Não é "
                                                 "permitido digitar pedras manualmente. Vá a Tela Cheia "
                                                 "e ZERE o Sorteio!")),
                this);
            return true;
        }
        if (TotalGloboTela > 0 && RodadaReativada == 1) {
            platform::guarded([this] { escolherModoReativado(); }, this);
            return true;
        }
        // Enter includes the ball unless the draw window holds the round; in that case the entry
        // is selected for retyping.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::guarded(
                [this] {
                    if (!refuseWhileDrawWindowDraws(drawWindowBallsText()))
                        BitBtn14Click();
                    else
                        Txt_pedra->selectAll();
                },
                this);
            return true;
        }
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Delete ||
            key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
            return false;
        const QString t = key->text();
        // Any other key passes only as a single ASCII digit: '7' goes through, while a letter or a
        // digit from another script is swallowed.
        return !(t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128);
    }
    // Once any ball is called, presses on the condition radios are refused outright.
    if ((watched == RDB_COND1 || watched == RDB_COND2) && event->type() == QEvent::MouseButtonPress &&
        LBL_TOTALPEDRAS_CHAM->text().toInt() > 0) {
        m::error(QStringLiteral(
                     "Não é permitido mudar a Condição da Conferêcia quando já existe uma Conferência em "
                     "Andamento. Se preciso for, pare essa Conferência atual, clicando em ZERAR."),
                 m::kValtremonia6, this);
        return true;
    }
    if ((watched == RDB_C1 || watched == RDB_C2 || watched == RDB_C3) &&
        event->type() == QEvent::MouseButtonRelease) {
        // Deferred so that chanceMouseUp sees the radio already checked by this release.
        QTimer::singleShot(0, this, [this] { chanceMouseUp(); });
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label17)
            Label8Click();
        else if (watched == Panel_apoio_menospontos)
            PageControl1->setCurrentIndex(1);
        else if (watched == Label14)
            platform::guarded([this] { IMG_TelaCheiaLocalClick(); }, this);
    }
    return QDialog::eventFilter(watched, event);
}

// M clears the globe state so typing is allowed again, and V opens the full-screen display for the
// virtual globe. Any other answer, or none, raises UserError.
void TForm_conferencia::escolherModoReativado()
{
    const QString answer =
        askText(QStringLiteral("Definilção de Tipo de Sorteio"),
                QStringLiteral("Você veio de um Sorteio Recuperado via F10. Favor, informe "
                               "como deseja continuar sua conferência:\n\nDigite: M - Para "
                               "sorteio tradicional, via Globo Manual\nDigite: V - Para "
                               "Sorteio Eletrônico via Globo Virtual"))
            .toUpper();
    if (answer.isEmpty())
        throw common::UserError(QStringLiteral("Você precisa definir um do Modos de Sorteio!"));
    if (answer != QLatin1String("M") && answer != QLatin1String("V"))
        throw common::UserError(QStringLiteral("Digite Letra M ou V na escolha informada!"));
    if (answer == QLatin1String("V")) {
        m::showMessage(QStringLiteral("Por Favor ative o Sorteio via Globo Virtual na Tela que Vai Abrir!"),
                       this);
        IMG_TelaCheiaLocalClick();
        return;
    }
    TotalGloboTela = 0;
    RodadaReativada = 0;
    m::showMessage(
        QStringLiteral("Processo de Sorteio via Globo Manual aceito. Redigite o número desejado que "
                       "saiu no Globo Manual!"),
        this);
}

QString TForm_conferencia::askText(const QString& caption, const QString& prompt)
{
    // Cancelling gives the empty answer, which is refused like an empty entry.
    return platform::askText(this, caption, prompt, QString()).value_or(QString());
}

// F8 and F10 work anywhere in the window; Escape is swallowed.
void TForm_conferencia::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F8) {
        platform::guarded([this] { Image5Click(); }, this);
        return;
    }
    if (event->key() == Qt::Key_F10) {
        platform::guarded([this] { abrirRodadasGravadas(); }, this);
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // the window closes through its close button, with the running-round question
    QDialog::keyPressEvent(event);
}

void TForm_conferencia::closeEvent(QCloseEvent* event)
{
    if (m_busy || m_round->busy()) {
        m::showMessage(ConferenceRound::busyText(), this);
        event->ignore();
        return;
    }
    // The session is ending: the program closes whatever the answer, so the round is paused
    // without the question, its balls recorded as after a Yes.
    const bool ending = platform::terminationRequested();
    // Asks only when the main window's draw tag is 0 and balls were called or a score is shown.
    if (!ending && shell::Form1->img_sorteioTag == 0 &&
        (LBL_TOTALPEDRAS_CHAM->text() != QLatin1String("0") || Lbl_maiorponto->text().toInt() > 0)) {
        m::error(QStringLiteral(
                     "ATENÇÃO...\n\nVocê está com um sorteio em andamento, e não será permitido fechar o "
                     "programa. Antes, terá que PARAR o sorteio..."),
                 m::kValtremonia6, this);
        if (!m::question(QStringLiteral("Deseja Realmente paralisar essa conferência e Sair?"),
                         m::kValtremonia6, this)) {
            event->ignore();
            return;
        }
    }
    // The card table's scores and marks are brought up to date before anything else reads them;
    // on a large bank that takes seconds, under the wait cursor.
    if (m_round->running() &&
        !platform::guarded(
            [this] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
                m_round->bringCardTableUpToDate();
            },
            this) &&
        !ending) {
        // A failed update keeps the window open, unless the session is ending; then the close goes
        // on.
        event->ignore();
        return;
    }
    // The round's files go back to plain files now, while the tables are open: at the
    // session's end the main window's closing, which puts them at rest, comes next.
    platform::guarded([this] { m_round->settle(); }, this);
    Timer2.stop();
    QDialog::closeEvent(event);
}

} // namespace draw
