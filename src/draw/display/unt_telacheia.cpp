/*
 * The full-screen ball board used by both the local display and the external screen. It never
 * changes the round itself: buttons, keys and the globe emit requests, and the owner answers
 * through showRound, which the code expects before each emit returns, since it reads m_round and
 * the ball labels right after. State that outlives one window sits in the static Memory, while the
 * prize and settings come from Prize and ConfigT.ini. showEvent runs FormShow once and
 * FormActivate on the next event-loop turn. A one-second timer drives the enlarged-number
 * countdown and the sponsors, and two faster ones animate the globe until the drawn ball is
 * included.
 */
#include "draw/display/unt_telacheia.h"

#include "common/rtftext.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "draw/display/boardlayout.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/sound.h"
#include "platform/textprompt.h"
#include "platform/writeoutcome.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>

// The pictures live in a resource file of this static library, registered by hand.
static void initDisplayResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this call sits in a file-scope helper
    // that the constructor calls.
    Q_INIT_RESOURCE(display);
}

namespace draw {

namespace m = platform::messages;
using namespace display;

// Points at the window constructed last; the destructor clears it only while it still points at
// that window.
TForm_telacheia* Form_telacheia = nullptr;

namespace {

// Label colours of a ball, chosen in setBallColour: gray for not called, lime for called, yellow
// for the last one called.
const QColor kGray(128, 128, 128);
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);

QString ballLabelStyle(const QColor& c)
{
    // The whole style sheet is replaced on each change, so the size and font live here together
    // with the colour.
    return QStringLiteral("color: %1; font: bold 51px \"Arial\"; background: transparent;").arg(c.name());
}

QString twoDigits(int n)
{
    // Example: 7 gives "07". The same form names the labels, the ball sent to the round and the
    // narration file narracao/07.WAV.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TForm_telacheia::Memory& TForm_telacheia::memory()
{
    // One instance for the whole process, created on first use. It carries the globe mode,
    // narration, statistics place and draw flags from one opening of the window to the next, until
    // resetMemory.
    static Memory state;
    return state;
}

void TForm_telacheia::resetMemory()
{
    // Assigning a fresh Memory puts every field back to its default in place, so references that
    // callers hold stay valid.
    memory() = Memory();
}

TForm_telacheia::TForm_telacheia(const DisplayVariant& variant, QWidget* parent)
    : QDialog(parent), m_variant(variant)
{
    initDisplayResources();
    setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    Form_telacheia = this;
    ProgramFolder = platform::programFolder();
    // QRandomGenerator::bounded(n) returns 0..n-1 and needs n above zero; the callers only ask
    // when at least one choice is left.
    Random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };

    // Slot 0 stays null so that frame and step numbers 1..4 index these arrays directly.
    img_globo = {nullptr, img_globo1, img_globo2, img_globo3, img_globo4};
    CaiBola = {nullptr, CaiBola1, caiBola2, CaiBola3, CaiBola4};
    Lbl_pedra = {nullptr, Lbl_pedra1, Lbl_pedra2, Lbl_pedra3, Lbl_pedra4};
    for (int i = 1; i <= 4; ++i) {
        img_globo[i]->setPixmap(
            QIcon(QStringLiteral(":/display/images/globo%1.svg").arg(i)).pixmap(216, 269));
        CaiBola[i]->setPixmap(
            QIcon(QStringLiteral(":/display/images/caibola.svg")).pixmap(CaiBola[i]->size()));
    }
    Img_pedra_amplia->setPixmap(QIcon(QStringLiteral(":/display/images/pedra_amplia.svg")).pixmap(203, 203));
    img_digPedra->setPixmap(QIcon(QStringLiteral(":/display/images/digpedra.svg")).pixmap(455, 36));
    Img_porUmaPedra->setPixmap(QIcon(QStringLiteral(":/display/images/porumapedra.svg")).pixmap(204, 37));
    img_fecharTela->setIcon(QIcon(QStringLiteral(":/display/images/fechar.svg")));
    img_fecharTela->setIconSize(QSize(16, 16));
    Fundo_mostrarPremio->setPixmap(QPixmap(QStringLiteral(":/display/images/fundo_premio.jpg")));

    // buildBoard runs before the plain-text loop below, so the 150 labels it creates are found by
    // findChildren as well.
    buildBoard();
    buildMenu();
    // Every text on this screen is shown as it was typed or read: a prize or a name holding
    // "<b>", "&" or "<" shows those characters, never markup.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);

    // Only the intervals are set here. FormShow starts Timer1, animateBall starts the globe timer,
    // and the globe timer starts the ball timer.
    Timer1.setInterval(1000);
    Timer_giraGlobo.setInterval(200);
    Timer_sairBola.setInterval(250);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&Timer_giraGlobo, &QTimer::timeout, this, [this] { Timer_giraGloboTimer(); });
    connect(&Timer_sairBola, &QTimer::timeout, this, [this] { Timer_sairBolaTimer(); });

    // Handlers refuse by throwing common::UserError. Each click runs wrapped in platform::guarded
    // with this window, as the menu entries below do.
    auto guardedClick = [this](QAbstractButton* b, void (TForm_telacheia::*fn)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); });
    };
    guardedClick(btn_incluir, &TForm_telacheia::btn_incluirClick);
    guardedClick(btn_excluir, &TForm_telacheia::btn_excluirClick);
    guardedClick(btn_iniciar, &TForm_telacheia::btn_iniciarClick);
    guardedClick(btn_opcoes, &TForm_telacheia::btn_opcoesClick);
    guardedClick(Check_GloboVirtual, &TForm_telacheia::Check_GloboVirtualClick);
    guardedClick(Image3, &TForm_telacheia::Image3Click);
    guardedClick(Image4, &TForm_telacheia::Image4Click);
    guardedClick(CheckBox1, &TForm_telacheia::CheckBox1Click);
    guardedClick(img_fecharTela, &TForm_telacheia::img_fecharTelaClick);
    connect(Button6, &QPushButton::clicked, Panel_ajuda, &QWidget::hide);

    // The window sees Esc and F7 before the control that has the focus.
    if (!m_variant.external) {
        // Only the local display gets these; the external screen has no F7, and keyPressEvent
        // keeps Esc from closing it.
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(esc, &QShortcut::activated, this, [this] { close(); });
        auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
        connect(f7, &QShortcut::activated, this, [this] { emit resultsRequested(); });
    }

    // eventFilter uses these to keep Txt_pedra to digits, drag the sponsor and statistics panels,
    // click the enlarged number away and open help.
    for (QWidget* w : {static_cast<QWidget*>(Txt_pedra), static_cast<QWidget*>(LBL_Patroc_1),
                       static_cast<QWidget*>(LBL_Patroc_2), static_cast<QWidget*>(Img_porUmaPedra),
                       static_cast<QWidget*>(LBL_PorUmaP), static_cast<QWidget*>(Panel_num_amplia),
                       static_cast<QWidget*>(Img_pedra_amplia), static_cast<QWidget*>(IMG_PUBLIC_AMPLIA),
                       static_cast<QWidget*>(LBL_NUM_AMPLIA), static_cast<QWidget*>(Label8)})
        w->installEventFilter(this);
    Label8->setCursor(Qt::PointingHandCursor);

    if (m_variant.external) {
        // The external screen takes no ball and runs no globe: its strip keeps the
        // advertising switch, the product name and the close picture.
        for (QWidget* w : {static_cast<QWidget*>(Panel_apoio2), static_cast<QWidget*>(Check_GloboVirtual),
                           static_cast<QWidget*>(Progresso_pontos2), static_cast<QWidget*>(Label_F7),
                           static_cast<QWidget*>(Label8)})
            w->hide();
        // With the entry row hidden, the strip keeps its full 90-pixel height at a width of 459.
        Panel_apoio1->resize(459, 90);
        LBL_Patroc_1->setToolTip(QString());
        LBL_Patroc_2->setToolTip(QString());
    }
}

TForm_telacheia::~TForm_telacheia()
{
    // A draw never stays under way once its window is gone.
    memory().SorteandoPedra = 0;
    // The drag flag sits in Memory as well. A later window's drawing(), closeEvent and eventFilter
    // read these flags, so a 1 left behind would hold that window up.
    memory().Arrastando = 0;
    if (Form_telacheia == this)
        Form_telacheia = nullptr;
}

void TForm_telacheia::buildBoard()
{
    // Each ball k gets a picture Img[k] and a number label PainelPedras[k] on Panel_tela. The
    // label's ballState property is what setBallColour and isLit read back.
    for (int k = 1; k <= 75; ++k) {
        const BallPlace place = ballPlace(k, false);
        auto* picture = new QLabel(Panel_tela);
        picture->setObjectName(k == 1 ? QStringLiteral("Img1") : QStringLiteral("img%1").arg(k));
        picture->setScaledContents(true);
        picture->setGeometry(place.picture);
        picture->setStyleSheet(QStringLiteral("background: transparent;"));
        Img[k] = picture;
        auto* label = new QLabel(twoDigits(k), Panel_tela);
        label->setObjectName(QStringLiteral("N_%1").arg(k));
        label->setGeometry(place.label);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(ballLabelStyle(kGray));
        label->setProperty("ballState", int(DisplayRound::NotCalled));
        // Mouse events pass through the number label to the widgets beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        PainelPedras[k] = label;
    }
    // The new labels are created after the designer's widgets and stack above them, so these two
    // are raised back on top.
    Panel_num_amplia->raise();
    Panel_apoio1->raise();
}

void TForm_telacheia::buildMenu()
{
    Pop_opcoes = new QMenu(this);
    Pop_opcoes->setObjectName(QStringLiteral("Pop_opcoes"));
    QAction* title = Pop_opcoes->addAction(QStringLiteral("    >> OPÇÕES DE TELA <<"));
    title->setEnabled(false);

    Menu_cores = Pop_opcoes->addMenu(QStringLiteral("Trocar Cor Fundo Bolas"));
    // Entry i passes i to corEntry, the same index into ballSets.
    for (int i = 0; i < ballSets().size(); ++i)
        connect(Menu_cores->addAction(ballSets().at(i).caption), &QAction::triggered, this,
                [this, i] { platform::guarded([this, i] { corEntry(i); }, this); });

    Menu_premios = Pop_opcoes->addMenu(QStringLiteral("Mostrar Premio em Andamento"));
    for (int n = 1; n <= 15; ++n) {
        Premio[n] = Menu_premios->addAction(QStringLiteral("Prêmio %1").arg(twoDigits(n)));
        // Hidden until AtivaPopPremio shows the first n prizes.
        Premio[n]->setVisible(false);
        connect(Premio[n], &QAction::triggered, this,
                [this, n] { platform::guarded([this, n] { premioEntry(n); }, this); });
    }

    // Each yes/no pair sits in an exclusive action group, so checking one unchecks the other.
    auto yesNo = [this](const QString& caption, const QString& no, QAction*& yes, QAction*& noAction) {
        QMenu* sub = Pop_opcoes->addMenu(caption);
        auto* group = new QActionGroup(sub);
        yes = sub->addAction(QStringLiteral("Sim"));
        noAction = sub->addAction(no);
        for (QAction* a : {yes, noAction}) {
            a->setCheckable(true);
            group->addAction(a);
        }
    };
    yesNo(QStringLiteral("Mostrar Estatistica Básica da rodada"), QStringLiteral("Não"), Sim_mostrarEst,
          Nao_mostrarEst);
    Nao_mostrarEst->setChecked(true);
    yesNo(QStringLiteral("Mostrar Bordas da Tela"),
          m_variant.external ? QStringLiteral("Não") : QStringLiteral("Nâo"), Sim_mostrarBorda,
          Nao_mostrarBorda);
    Sim_mostrarBorda->setChecked(true);
    // On the external screen the narration pair and Giro_sorte are never created, so code that
    // touches them stays behind the same test, as FormShow does.
    if (!m_variant.external) {
        yesNo(QStringLiteral("Ativar Narração do Sorteio"), QStringLiteral("Não"), Sim_narrar, Nao_narrar);
        Nao_narrar->setChecked(true);
        Giro_sorte = Pop_opcoes->addAction(QStringLiteral("Acessar Tela Giro da Sorte"));
        connect(Giro_sorte, &QAction::triggered, this,
                [this] { platform::guarded([this] { giroDaSorteEntry(); }, this); });
        connect(Sim_narrar, &QAction::triggered, this,
                [this] { platform::guarded([this] { narracaoEntry(true); }, this); });
        connect(Nao_narrar, &QAction::triggered, this,
                [this] { platform::guarded([this] { narracaoEntry(false); }, this); });
    }
    Ocultar_premio = Pop_opcoes->addAction(QStringLiteral("Ocultar Premiação da Tela"));
    // Shown only while a prize is on screen, by premioEntry.
    Ocultar_premio->setVisible(false);
    connect(Ocultar_premio, &QAction::triggered, this,
            [this] { platform::guarded([this] { ocultarPremioEntry(); }, this); });
    connect(Sim_mostrarEst, &QAction::triggered, this,
            [this] { platform::guarded([this] { estatisticaEntry(true); }, this); });
    connect(Nao_mostrarEst, &QAction::triggered, this,
            [this] { platform::guarded([this] { estatisticaEntry(false); }, this); });
    connect(Sim_mostrarBorda, &QAction::triggered, this,
            [this] { platform::guarded([this] { bordaEntry(true); }, this); });
    connect(Nao_mostrarBorda, &QAction::triggered, this,
            [this] { platform::guarded([this] { bordaEntry(false); }, this); });
}

QString TForm_telacheia::picturesFolder() const
{
    return data::resolvePath(ProgramFolder, m_variant.ballPicturesFolder);
}

QString TForm_telacheia::configPath() const
{
    return data::resolvePath(ProgramFolder, QStringLiteral("ConfigT.ini"));
}

void TForm_telacheia::writeConfig(const QList<std::pair<QString, QString>>& values)
{
    QList<platform::IniFile::Value> lines;
    // All keys go to [CONFIG] in one write. A write that cannot be confirmed only warns, so the
    // caller carries on with what it already applied on screen.
    for (const auto& [key, value] : values)
        lines.append({kConfigSection, key, value});
    if (platform::IniFile(configPath()).writeStrings(lines).unconfirmed())
        m::warning(platform::unconfirmedText(configPath()), m::kValtremonia, this);
}

std::optional<QString> TForm_telacheia::askText(const QString& caption, const QString& prompt,
                                                const QString& proposal)
{
    // m_questionsOpen counts open prompts, and the scope guard lowers it again even when the
    // prompt throws. AskText, when set, replaces the platform prompt; callers read an empty answer
    // with value_or.
    ++m_questionsOpen;
    const auto answered = qScopeGuard([this] { --m_questionsOpen; });
    if (AskText)
        return AskText(caption, prompt, proposal);
    return platform::askText(this, caption, prompt, proposal);
}

// ---- Show and activation --------------------------------------------------------------

void TForm_telacheia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again, and FormShow must run only once
    // per window.
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { FormShow(); }, this);
    // Deferred to the event loop so the window is on screen first; m_activated keeps it to one
    // run.
    QTimer::singleShot(0, this, [this] {
        if (!m_activated) {
            m_activated = true;
            FormActivate();
        }
    });
}

void TForm_telacheia::FormShow()
{
    Memory& mem = memory();
    // 2. Prize labels and the first globe frame in their places.
    LBL_NUMPREMIO->move(64, 39);
    LBL_PREMIO->move(117, 22);
    img_globo1->move(1, 1);

    // 3. Settings.
    const DisplaySettings s =
        readDisplaySettings(configPath(), picturesFolder(), mem.EstatisticaLeft, mem.EstatisticaTop);
    ImagemBolaGrande = s.bigPicture;
    ImagemBolaPequena = s.smallPicture;
    mem.MostrarEstatistica = s.showStatistics;
    // The place kept in memory was the default for the file's keys, so memory now holds the file's
    // place, or the kept one when the keys are absent.
    mem.EstatisticaLeft = s.statisticsLeft;
    mem.EstatisticaTop = s.statisticsTop;

    // Narration is switched on from the file only in a globe round, and that also writes NARRAR
    // back. The narration menu then shows what memory holds.
    if (!m_variant.external) {
        // 4. Narration follows the settings while the globe runs the round.
        if (s.narrate == QLatin1String("S") && mem.GloboVirtualTela == 1)
            narracaoEntry(true);
        (mem.NarrarSorteio == 1 ? Sim_narrar : Nao_narrar)->setChecked(true);
        // 5. The globe of a globe round.
        if (mem.GloboVirtualTela == 1) {
            // A round that runs with the globe shows the globe again at each opening.
            Panel_Globo->show();
            Check_GloboVirtual->setChecked(true);
        }
    }
    // 6. Borders.
    if (s.showBorders == QLatin1String("N"))
        bordaEntry(false);

    // 7, 8. Prize entries and the prize kept on screen.
    AtivaPopPremio(m_variant.external ? 15 : TotalPremios);
    // The entries offered are all 15 on the external screen and TotalPremios locally. The normal
    // layout is set first, and a prize still shown from an earlier opening then switches to the
    // prize layout through premioEntry.
    placeBoard(false);
    applyStrip(false);
    // Both branches are guarded because a missing ball picture throws, and the rest of the setup
    // must still run.
    if (!m_variant.external && Prize.shown == QLatin1String("S") && Prize.prize > 0)
        platform::guarded([this] { PremioEscolhido(Prize.prize); }, this);
    else
        platform::guarded([this] { UsarImagemBola(1); }, this);

    // 9. Statistics.
    Panel_listaEstatistica->move(mem.EstatisticaLeft, mem.EstatisticaTop);
    // The panel has already moved to the kept place, so a hidden panel shown later by
    // leaveLuckyDrawView appears there.
    if (mem.MostrarEstatistica == QLatin1String("S")) {
        Panel_listaEstatistica->show();
        Panel_listaEstatistica->raise();
        Sim_mostrarEst->setChecked(true);
    }
    applyStatistics();

    // 10. Help.
    if (!m_variant.external) {
        QFile help(data::resolvePath(ProgramFolder, QStringLiteral("Public/ajuda.rtf")));
        // A missing help file leaves the editor untouched.
        if (help.open(QIODevice::ReadOnly))
            RichEdit1->setPlainText(common::rtfToPlainText(help.readAll()));
    }

    // 11. Enlarged number timing.
    mem.IndicePublicidade = 0;
    // The sponsors start again from the first picture at each opening. The external screen ignores
    // the event folder, as FormActivate does for the advertising folders.
    const QString publicFolder =
        m_variant.external || EventFolder.isEmpty()
            ? QDir(ProgramFolder).filePath(QStringLiteral("Public"))
            : QDir(QDir(ProgramFolder).filePath(EventFolder)).filePath(QStringLiteral("Public"));
    // The timing file sits in the same Public folder the advertising pictures come from.
    mem.TempoNumeroAmpliado =
        readEnlargedSeconds(data::resolvePath(publicFolder, QStringLiteral("img_tmp.ini")), m_variant);

    // 12. The board in the middle of the screen.
    const QSize screenSize = ScreenSize.isValid() ? ScreenSize
                             : screen()           ? screen()->geometry().size()
                                                  : size();
    // Example: a 1920 x 1080 screen puts the 931 x 740 board at (494, 170). Before this,
    // showRound(m_round) passes m_round to itself, so ballsChanged is false and the entry is kept.
    Panel_tela->move(boardOrigin(screenSize));

    // 13, 14. The running round.
    showRound(m_round);
    // One caption throughout: the one the conference writes here when a round starts or ends.
    btn_iniciar->setText(m_round.running ? QStringLiteral("Zerar") : QStringLiteral("Iniciar"));

    // 15. The 60-ball board.
    for (int k = 61; k <= 75; ++k) {
        // Balls 61..75 are hidden on the 60-ball board; AtivarMostrarPremio repeats this after
        // each layout change.
        Img[k]->setVisible(TotalBolas != 60);
        PainelPedras[k]->setVisible(TotalBolas != 60);
    }
    // The final strip uses the prize layout only when a prize is kept and its background actually
    // shows.
    applyStrip(Prize.shown == QLatin1String("S") && Prize.prize > 0 && !Fundo_mostrarPremio->isHidden());
    // Timer1 runs from here on. MostrarImagemPorPedra and closeEvent stop it, and only FormShow
    // starts it.
    Timer1.start();
}

void TForm_telacheia::FormActivate()
{
    // The picture lists are taken once per window, so pictures added later show only in a new
    // window.
    m_folders = AdvertisingFolders::of(ProgramFolder, m_variant.external ? QString() : EventFolder);
    m_smaller = listPictures(m_folders.smaller);
    m_larger = listPictures(m_folders.larger);
    m_perBall = listPictures(m_folders.perBall);
    setWindowState(windowState() | Qt::WindowMaximized);
    // WinnerHeading, set by the owner, asks for the winner window once this one is up.
    if (WinnerHeading)
        emit winnerWindowRequested();
}

// ---- The round ---------------------------------------------------------------------------

bool TForm_telacheia::isLit(int ball) const
{
    if (ball < 1 || ball > 75)
        return false;
    // Reads the label state set by the last showRound, so includeBall can tell after its emit
    // whether the round took the ball.
    return PainelPedras[ball]->property("ballState").toInt() != DisplayRound::NotCalled;
}

void TForm_telacheia::setBallColour(int ball, quint8 state)
{
    QLabel* l = PainelPedras[ball];
    // An unchanged state skips setting the style sheet again on each showRound for all 75 labels.
    if (l->property("ballState").toInt() == state)
        return;
    l->setProperty("ballState", int(state));
    l->setStyleSheet(ballLabelStyle(state == DisplayRound::Last     ? kYellow
                                    : state == DisplayRound::Called ? kLime
                                                                    : kGray));
}

void TForm_telacheia::showRound(const DisplayRound& round)
{
    // Compared before m_round is replaced. The entry is cleared only when the calls changed, so a
    // refused ball stays typed for includeBall to select.
    const bool ballsChanged = round.calledCount != m_round.calledCount || round.balls != m_round.balls;
    m_round = round;
    // Balls beyond TotalBolas are painted as not called whatever the round holds, for example
    // 61..75 on the 60-ball board.
    for (int k = 1; k <= 75; ++k)
        setBallColour(k, k <= TotalBolas ? round.balls[k] : quint8(DisplayRound::NotCalled));
    btn_iniciar->setText(round.running ? QStringLiteral("Zerar") : QStringLiteral("Iniciar"));
    btn_excluir->setEnabled(round.removeEnabled);
    btn_incluir->setEnabled(round.running || round.calledCount > 0);
    if (ballsChanged)
        Txt_pedra->clear();
    applyStatistics();
}

void TForm_telacheia::applyStatistics()
{
    // The texts come from statisticsOf, and the list is rebuilt whole each time.
    const StatisticsView v = statisticsOf(m_round);
    LBL_ChamEst->setText(v.called);
    LBL_restamEst->setText(v.remaining);
    LBL_PorUmaP->setText(v.caption);
    LBL_PorUmaPedra->setText(v.count);
    List_estatistica->clear();
    List_estatistica->addItems(v.items);
}

void TForm_telacheia::setProgress(int value, int maximum)
{
    // The range is set first: QProgressBar ignores a value outside its current range, so a value
    // above the old maximum would otherwise be lost.
    Progresso_pontos2->setRange(0, maximum);
    Progresso_pontos2->setValue(value);
    Progresso_pontos2->show();
}

void TForm_telacheia::hideProgress()
{
    Progresso_pontos2->hide();
}

// ---- Layouts -------------------------------------------------------------------------------

void TForm_telacheia::placeBoard(bool withPrize)
{
    // Only the geometry changes; the pictures and colours stay.
    for (int k = 1; k <= 75; ++k) {
        const BallPlace p = ballPlace(k, withPrize);
        Img[k]->setGeometry(p.picture);
        PainelPedras[k]->setGeometry(p.label);
    }
}

void TForm_telacheia::applyStripBevel()
{
    // The strip of the 60-ball board, moved to the left, is set in with a lowered bevel.
    const QString bevel = TotalBolas == 60 ? QStringLiteral("border: 2px inset #5a5a5a;")
                                           : QStringLiteral("border: 1px solid #5a5a5a;");
    Panel_apoio1->setStyleSheet(
        QStringLiteral("QFrame#Panel_apoio1 { background-color: #101010; %1 }").arg(bevel));
}

void TForm_telacheia::applyStrip(bool withPrize)
{
    applyStripBevel();
    // The external frame takes only its place and height from the layout: left 240 on the 60-ball
    // board, else 466.
    if (m_variant.external) {
        // The external screen's strip holds its own elements; only its frame moves here.
        Panel_apoio1->setGeometry(TotalBolas == 60 ? 240 : 466, withPrize ? 654 : 644, Panel_apoio1->width(),
                                  withPrize ? 80 : 90);
        return;
    }
    // The strip's place, row and button positions come from stripLayout's tables for this layout
    // and board size.
    const StripLayout s = stripLayout(withPrize, TotalBolas);
    // The width is the prize entry's and the hiding's to set.
    Panel_apoio1->setGeometry(s.strip.x(), s.strip.y(), Panel_apoio1->width(), s.strip.height());
    Panel_apoio2->move(Panel_apoio2->x(), s.entryRowTop);
    img_digPedra->setGeometry(0, s.rowPictureTop, s.rowPictureWidth, img_digPedra->height());
    btn_incluir->move(s.includeLeft, btn_incluir->y());
    btn_excluir->move(s.removeLeft, btn_excluir->y());
    btn_iniciar->move(s.startLeft, btn_iniciar->y());
    btn_opcoes->move(s.optionsLeft, btn_opcoes->y());
    Label_produto->move(s.productLeft, Label_produto->y());
    Label_F7->move(s.resultsHint);
    img_fecharTela->move(s.closeLeft, img_fecharTela->y());
    Progresso_pontos2->setGeometry(s.gauge);
}

void TForm_telacheia::AtivarMostrarPremio(const QString& mode)
{
    // Any mode other than S shows the normal layout.
    const bool withPrize = mode == QLatin1String("S");
    Fundo_mostrarPremio->setVisible(withPrize);
    LBL_NUMPREMIO->setVisible(withPrize);
    LBL_PREMIO->setVisible(withPrize);
    // Lowered so the prize background stays behind the board and the strip.
    Fundo_mostrarPremio->lower();
    applyStrip(withPrize);
    placeBoard(withPrize);
    for (int k = 61; k <= 75; ++k) {
        Img[k]->setVisible(TotalBolas != 60);
        PainelPedras[k]->setVisible(TotalBolas != 60);
    }
    // The external screen changes its ball pictures only through the prize and colour
    // entries.
    if (!m_variant.external)
        UsarImagemBola(withPrize ? 2 : 1);
}

void TForm_telacheia::UsarImagemBola(int kind)
{
    // Kind 1 is the big picture of the normal grid; any other kind is the small one, which the
    // prize grid uses.
    const QString name = kind == 1 ? ImagemBolaGrande : ImagemBolaPequena;
    const QString path = data::resolvePath(picturesFolder(), name);
    QPixmap picture;
    // With no picture named (none was found at the start) the path is the folder itself:
    // it is told as the folder it is.
    if (name.isEmpty())
        throw common::UserError(
            QStringLiteral("Não foi possível abrir as imagens das bolas: nenhuma foi encontrada na pasta %1.")
                .arg(QDir::toNativeSeparators(picturesFolder())));
    if (!picture.load(path))
        throw common::UserError(
            QStringLiteral("Não foi possível abrir o arquivo %1.").arg(QDir::toNativeSeparators(path)));
    // One pixmap serves all 75 pictures, and setScaledContents stretches it to each one.
    for (int k = 1; k <= 75; ++k)
        Img[k]->setPixmap(picture);
}

void TForm_telacheia::AtivaPopPremio(int n)
{
    // Example: n 3 shows Prêmio 01..03, n 0 hides them all, and 15 or more shows them all.
    for (int k = 1; k <= 15; ++k)
        Premio[k]->setVisible(k <= n);
}

void TForm_telacheia::PremioEscolhido(int n)
{
    // Numbers outside the 15 entries are ignored.
    if (n < 1 || n > 15)
        return;
    premioEntry(n);
}

void TForm_telacheia::premioEntry(int nn)
{
    QString name;
    if (m_variant.external) {
        // The external screen asks at every choice and keeps nothing.
        name = askText(m::kValtremonia6, QStringLiteral("Digite o Nome da Premiação..."),
                       QStringLiteral("Valtremonia"))
                   .value_or(QStringLiteral("Valtremonia"));
        // On the external screen a cancelled prompt also gives "Valtremonia", and the small
        // pictures follow at once.
        UsarImagemBola(2);
        // These widths belong to the prize layout. applyStrip keeps the width it finds, so the
        // width is set here.
        Panel_apoio1->resize(409, Panel_apoio1->height());
    } else {
        // Choosing another prize forgets the typed name, so the operator is asked again; the same
        // prize with a kept name is not asked again.
        if (Prize.prize != nn)
            Prize.name.clear();
        Panel_apoio1->resize(417, Panel_apoio1->height());
        // PrizeTexts holds the registered names from prize 1 on, and a prize past its end has
        // none. Example: 3 texts and prize 5 give an empty name.
        const QString registered = nn <= PrizeTexts.size() ? PrizeTexts.at(nn - 1) : QString();
        if (Prize.name.isEmpty()) {
            const auto typed =
                askText(m::kValtremonia6,
                        QStringLiteral("Digite o Nome da Premiação, ou deixe vazio para usar o do "
                                       "Cadastro de Prêmio.."),
                        QString());
            // An empty or cancelled answer takes the registered name.
            name = typed && !typed->isEmpty() ? *typed : registered;
        } else {
            // With a kept name, the registered text is what is shown and stored in its place.
            name = registered;
        }
        Prize.name = name;
        Prize.prize = nn;
    }
    LBL_NUMPREMIO->setText(QString::number(nn));
    LBL_PREMIO->setText(name);
    // Fitted after the text is set, since the fit measures the label's own text.
    fitPrizeName();
    Ocultar_premio->setVisible(true);
    // The external screen keeps no Prize, so reopening it never brings a prize back.
    if (!m_variant.external)
        Prize.shown = QStringLiteral("S");
    AtivarMostrarPremio(QStringLiteral("S"));
}

void TForm_telacheia::fitPrizeName()
{
    // The name is centred on one line of its label: a name too long for it is drawn smaller,
    // down to a size still read across the room, so that neither end is cut.
    constexpr int kLargest = 48;
    constexpr int kSmallest = 12;
    const int room = LBL_PREMIO->width() - 16; // clear of the rounded frame drawn around it
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    int pixels = kLargest;
    // Tries 48 down to 13 pixels and keeps the first size that fits. If none fits, the loop ends
    // at 12 without measuring, so a very long name still gets 12.
    for (; pixels > kSmallest; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(LBL_PREMIO->text()) <= room)
            break;
    }
    LBL_PREMIO->setStyleSheet(
        QStringLiteral("color: black; font: bold %1px \"Arial\"; background: transparent;").arg(pixels));
}

void TForm_telacheia::ocultarPremioEntry()
{
    Ocultar_premio->setVisible(false);
    // Clears the config keys of a shown prize, on the external screen as well, even though that
    // screen keeps no Prize.
    writeConfig(
        {{QStringLiteral("MOSTRAR_P"), QStringLiteral("N")}, {QStringLiteral("PREMIO_EXIBIR"), QString()}});
    if (!m_variant.external) {
        Prize.shown = QStringLiteral("N");
        Prize.name.clear();
        Prize.prize = 0;
    }
    // The strip width without the prize: 461 locally and 459 on the external screen, as in the
    // constructor.
    Panel_apoio1->resize(m_variant.external ? 459 : 461, 90);
    AtivarMostrarPremio(QStringLiteral("N"));
}

void TForm_telacheia::corEntry(int index)
{
    // chooseBallSet checks that both pictures exist in the pictures folder before anything is
    // written.
    const BallSetChoice choice = chooseBallSet(index, picturesFolder());
    if (choice.accepted) {
        writeConfig({{QStringLiteral("IMAGEM_BOLA_F"), choice.set.big},
                     {QStringLiteral("IMAGEM_BOLA_FP"), choice.set.small}});
        ImagemBolaGrande = choice.set.big;
        ImagemBolaPequena = choice.set.small;
    } else {
        // A refused set is reported and changes nothing. Either way the pictures are applied again
        // from the set now in use.
        m::show(choice.refusal, this);
    }
    // The external screen always shows the small pictures after a colour change.
    if (m_variant.external)
        UsarImagemBola(2);
    else
        UsarImagemBola(Prize.shown == QLatin1String("S") && Prize.prize > 0 ? 2 : 1);
}

void TForm_telacheia::estatisticaEntry(bool show)
{
    Memory& mem = memory();
    if (show) {
        // Showing always moves the panel to 1149, 328 and writes that place. Hiding writes only
        // the flag and leaves the place keys as they were.
        writeConfig({{QStringLiteral("MOSTRAR_ESTATIS"), QStringLiteral("S")},
                     {QStringLiteral("M_EST_LEFT"), QStringLiteral("1149")},
                     {QStringLiteral("M_EST_TOP"), QStringLiteral("328")}});
        mem.MostrarEstatistica = QStringLiteral("S");
        Panel_listaEstatistica->move(1149, 328);
        Panel_listaEstatistica->show();
        Panel_listaEstatistica->raise();
        Sim_mostrarEst->setChecked(true);
        applyStatistics();
        m::information(
            QStringLiteral("Painel para Exibir estátisca ativo. Você pode mover o painel para qualquer "
                           "posição, clicando na barra AZUL e arrastando!"),
            m::kValtremonia, this);
    } else {
        writeConfig({{QStringLiteral("MOSTRAR_ESTATIS"), QStringLiteral("N")}});
        Panel_listaEstatistica->hide();
        Nao_mostrarEst->setChecked(true);
        mem.MostrarEstatistica = QStringLiteral("N");
    }
}

void TForm_telacheia::applyBorders(bool show)
{
    Panel_tela->setFrameShape(show ? QFrame::Panel : QFrame::NoFrame);
    Panel_tela->setFrameShadow(QFrame::Raised);
    Panel_tela->setLineWidth(show ? 2 : 0);
}

void TForm_telacheia::bordaEntry(bool show)
{
    applyBorders(show);
    writeConfig({{QStringLiteral("MOSTRAR_B_PAINEL"), show ? QStringLiteral("S") : QStringLiteral("N")}});
    (show ? Sim_mostrarBorda : Nao_mostrarBorda)->setChecked(true);
}

void TForm_telacheia::narracaoEntry(bool on)
{
    writeConfig({{QStringLiteral("NARRAR"), on ? QStringLiteral("S") : QStringLiteral("N")}});
    // Memory holds the flag that includeBall and the ball timer read before playing narration.
    memory().NarrarSorteio = on ? 1 : 0;
    (on ? Sim_narrar : Nao_narrar)->setChecked(true);
    // Switching off is announced; switching on is silent.
    if (!on)
        m::information(QStringLiteral("Sistema de Narração do Sorteio via Bingo foi DESATIVADA!"),
                       m::kValtremonia, this);
}

void TForm_telacheia::giroDaSorteEntry()
{
    emit luckyDrawRequested();
}

void TForm_telacheia::enterLuckyDrawView()
{
    // Hides the board, statistics and globe and turns the background white; leaveLuckyDrawView
    // undoes this.
    Panel_tela->hide();
    Panel_listaEstatistica->hide();
    Panel_Globo->hide();
    setStyleSheet(QStringLiteral("QDialog#TForm_telacheia { background-color: white; }"));
}

void TForm_telacheia::leaveLuckyDrawView()
{
    // Panels come back as memory says, not as they were before the view was entered.
    if (memory().MostrarEstatistica == QLatin1String("S"))
        Panel_listaEstatistica->show();
    if (memory().GloboVirtualTela == 1)
        Panel_Globo->show();
    setStyleSheet(QStringLiteral("QDialog#TForm_telacheia { background-color: black; }"));
    Panel_tela->show();
}

// ---- Operator strip ------------------------------------------------------------------------

GlobeRoundState TForm_telacheia::globeState() const
{
    // A snapshot of the window and the round for the globe rules; none of it is kept.
    GlobeRoundState s;
    s.globeMode = memory().GloboVirtualTela == 1;
    s.globeBalls = m_round.globeBalls;
    s.calledBalls = m_round.calledCount;
    s.reactivated = m_round.reactivated;
    s.totalBalls = TotalBolas;
    // Any caption other than Iniciar, in any case, counts as started.
    s.started = btn_iniciar->text().compare(QLatin1String("Iniciar"), Qt::CaseInsensitive) != 0;
    s.drawing = memory().SorteandoPedra == 1;
    return s;
}

void TForm_telacheia::btn_incluirClick()
{
    includeBall(Txt_pedra->text());
}

void TForm_telacheia::includeBall(const QString& typed)
{
    Memory& mem = memory();
    // A refused ball stays in the entry selected whole, so that the next ball typed replaces it;
    // a ball the round took empties the entry.
    const auto selectRefused = qScopeGuard([this] {
        if (!Txt_pedra->text().isEmpty())
            Txt_pedra->selectAll();
    });
    // The gauge shows while the ball is checked and is hidden again on every exit below.
    Progresso_pontos2->show();
    // Whitespace alone counts as empty.
    if (typed.trimmed().isEmpty()) {
        Progresso_pontos2->hide();
        m::showMessage(QStringLiteral("Informe uma Pedra..."), this);
        Txt_pedra->setFocus();
        return;
    }
    // The enlarged-number countdown restarts at every non-empty attempt, even one that is refused
    // below.
    mem.SegundosNumeroAmpliado = 0;
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // Example: with 60 balls, "61" or "7a" is refused with the range 1..60.
    if (!ok || n < 1 || n > TotalBolas) {
        Progresso_pontos2->hide();
        m::error(QStringLiteral("Pedra inválida, fora da grade(1..%1)!").arg(TotalBolas),
                 m::kValtremonia6Caps, this);
        return;
    }
    const QString b = twoDigits(n);
    // A ball already lit in the last round shown is refused before any request is made.
    if (isLit(n)) {
        Progresso_pontos2->hide();
        m::showMessage(QStringLiteral("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"),
                       this);
        return;
    }
    // The large picture is cleared so the last ball's picture does not stay with this one.
    IMG_PUBLIC_AMPLIA->clear();
    Txt_pedra->setFocus();
    Progresso_pontos2->hide();
    // The number shows as typed, and the two-digit form picks the per-ball picture.
    showEnlarged(typed, b);
    // Narration plays only while no globe ball was drawn in the round. It does not play for
    // PedraAtual, the ball the globe is bringing in, whose sound the ball timer plays at step 4.
    if (mem.NarrarSorteio == 1 && m_round.globeBalls == 0 && mem.PedraAtual != n) {
        const QString wav = data::resolvePath(ProgramFolder, QStringLiteral("narracao/%1.WAV").arg(b));
        if (QFileInfo::exists(wav))
            platform::sound::play(wav);
    }
    // The owner is expected to answer with showRound before this returns. A taken ball is then lit
    // and its entry cleared, which the test below reads.
    emit includeRequested(b);
    // A ball the round did not take (refused, or its write failed) is not left enlarged.
    if (!isLit(n))
        hideEnlarged(CheckBox1->isChecked());
}

void TForm_telacheia::btn_excluirClick()
{
    if (Check_GloboVirtual->isChecked())
        throw common::UserError(removeWithGlobeText());
    // A blank entry asks for the ball to remove.
    if (Txt_pedra->text().trimmed().isEmpty()) {
        m::error(QStringLiteral("Favor informar a Pera a Excluir"), m::kValtremonia, this);
        return;
    }
    // The text goes out as typed, and the owner checks it.
    emit removeRequested(Txt_pedra->text());
}

void TForm_telacheia::btn_iniciarClick()
{
    // The state before the request, compared once the owner has answered.
    const bool wasRunning = m_round.running;
    const int calledBefore = m_round.calledCount;
    // It goes on only when running flipped, or when a running round's call count changed. Example:
    // false then true is a start; true with 10 calls, then true with 0 calls, counts as zeroed.
    emit startRequested();
    // The owner started or zeroed the round and showed it again; a refusal changes nothing.
    if (m_round.running == wasRunning && !(wasRunning && calledBefore != m_round.calledCount))
        return;
    // A globe round that is not reactivated puts the globe back to its first picture.
    if (Check_GloboVirtual->isChecked() && !m_round.reactivated)
        ZerarBola();
    else
        Txt_pedra->setFocus();
    btn_incluir->setEnabled(true);
}

void TForm_telacheia::btn_opcoesClick()
{
    Pop_opcoes->popup(QCursor::pos());
}

void TForm_telacheia::img_fecharTelaClick()
{
    close();
}

void TForm_telacheia::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        Panel_public->show();
        Panel_public2->show();
        Panel_public->raise();
        Panel_public2->raise();
        Txt_pedra->setFocus();
        // Shows the sponsor at the current index at once, rather than at the next rotation tick.
        loadSponsor();
    } else {
        Panel_public->hide();
        Panel_public2->hide();
    }
}

void TForm_telacheia::loadSponsor()
{
    // An index outside the list, as with no sponsor pictures, shows nothing new.
    const int i = memory().IndicePublicidade;
    if (i < 0 || i >= m_smaller.size())
        return;
    QPixmap picture;
    // A sponsor picture that cannot be read is passed over without a word.
    if (!picture.load(m_smaller.at(i)))
        return;
    // Both sponsor panels show the same picture.
    IMG_PUBLIC1->setPixmap(picture);
    IMG_PUBLIC1_1->setPixmap(picture);
}

// ---- Enlarged number and advertising ----------------------------------------------------------

void TForm_telacheia::showEnlarged(const QString& text, const QString& ball)
{
    LBL_NUM_AMPLIA->setText(text);
    Panel_num_amplia->setGeometry(enlargedPanel(CheckBox1->isChecked()));
    Panel_num_amplia->show();
    Panel_num_amplia->raise();
    // The sponsors hide while the number shows; hideEnlarged brings them back.
    Panel_public->hide();
    Panel_public2->hide();
    if (CheckBox1->isChecked())
        choosePicturesFor(ball);
}

void TForm_telacheia::showEnlargedNumber(const QString& text)
{
    // For the owner: the countdown restarts, and the text also serves as the ball for the per-ball
    // search.
    memory().SegundosNumeroAmpliado = 0;
    showEnlarged(text, text);
}

void TForm_telacheia::hideEnlarged(bool sponsorsBack)
{
    Panel_num_amplia->hide();
    memory().SegundosNumeroAmpliado = 0;
    // The sponsors return only when asked and the advertising box is ticked; includeBall passes
    // the box's own state.
    if (sponsorsBack && CheckBox1->isChecked()) {
        Panel_public->show();
        Panel_public2->show();
    }
}

void TForm_telacheia::Panel_num_ampliaClick()
{
    hideEnlarged(true);
}

void TForm_telacheia::choosePicturesFor(const QString& ball)
{
    Memory& mem = memory();
    // Large pictures are drawn only when the per-ball folder lists no picture; otherwise the
    // per-ball search alone decides.
    if (!m_larger.isEmpty() && m_perBall.isEmpty()) {
        // The last pick is kept in Memory so the next draw avoids it. Example: with 3 pictures and
        // last pick 1, random(2) gives 0 for 0 and 1 for 2.
        mem.UltimaImagemMaior = drawLargerPicture(int(m_larger.size()), mem.UltimaImagemMaior, Random);
        QPixmap picture;
        // A picture that fails to load leaves the previous one shown.
        if (mem.UltimaImagemMaior >= 0 && picture.load(m_larger.at(mem.UltimaImagemMaior)))
            IMG_PUBLIC_AMPLIA->setPixmap(
                picture.scaled(IMG_PUBLIC_AMPLIA->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (!m_perBall.isEmpty())
        MostrarImagemPorPedra(ball);
}

void TForm_telacheia::MostrarImagemPorPedra(const QString& ball)
{
    const PerBallSearch search = searchPerBallPicture(m_perBall, ball);
    if (!search.badNames.isEmpty()) {
        // Only FormShow starts Timer1, so after a bad name the enlarged number stays until clicked
        // and the sponsors stop turning in this window. The warning names only the first bad name
        // and appears only on the external screen.
        Timer1.stop();
        if (m_variant.external)
            m::warning(
                QStringLiteral("Falha na Leitura de uma arquivo de imagem com esse nome:") +
                    QDir::toNativeSeparators(search.badNames.first()) +
                    QStringLiteral(". Lembre-se: Todos os arquivos que forem colocados dentro da subpasta "
                                   "\\public\\Imagem_por_num deverão sempre iniciar com um número de uma "
                                   "pedra + sinal de igual, caso contrário, dá falha a Leitura pelo "
                                   "programa"),
                m::kValtremonia, this);
    }
    // With no file for this ball, IMG_PUBLIC_AMPLIA keeps what it holds, which includeBall cleared
    // before.
    if (search.match.isEmpty())
        return;
    QPixmap picture;
    // A matched file that cannot be read also stops Timer1.
    if (!picture.load(search.match)) {
        Timer1.stop();
        return;
    }
    IMG_PUBLIC_AMPLIA->setPixmap(
        picture.scaled(IMG_PUBLIC_AMPLIA->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TForm_telacheia::Timer1Timer()
{
    Memory& mem = memory();
    // Counts seconds since the last reset. Example: TempoNumeroAmpliado 8 and a reset by
    // includeBall hide the number at the eighth tick.
    ++mem.SegundosNumeroAmpliado;
    if (!Panel_num_amplia->isHidden() && mem.SegundosNumeroAmpliado >= mem.TempoNumeroAmpliado)
        hideEnlarged(true);
    // TicksPublicidade runs 0..11 even with advertising off. Ticks 0 and 6 turn the sponsors,
    // which makes one turn every six seconds.
    if ((mem.TicksPublicidade == 0 || mem.TicksPublicidade == 6) && CheckBox1->isChecked() &&
        !m_smaller.isEmpty()) {
        // While the number shows, the sponsor stays, except that the last one wraps to the first.
        mem.IndicePublicidade =
            nextSponsorIndex(mem.IndicePublicidade, int(m_smaller.size()), !Panel_num_amplia->isHidden());
        loadSponsor();
    }
    mem.TicksPublicidade = (mem.TicksPublicidade + 1) % 12;
}

// ---- Virtual globe ---------------------------------------------------------------------------

void TForm_telacheia::Check_GloboVirtualClick()
{
    Memory& mem = memory();
    // The box has already toggled when clicked, so this is the new state; a refusal puts it back
    // before throwing.
    const bool ticking = Check_GloboVirtual->isChecked();
    const m::Message refusal = globeSwitch(ticking, globeState());
    if (!refusal.isEmpty()) {
        Check_GloboVirtual->setChecked(!ticking);
        throw common::UserError(refusal.text);
    }
    if (ticking) {
        Panel_Globo->show();
        Panel_Globo->raise();
        mem.GloboVirtualTela = 1;
        m::show(globeOnNotice(), this);
    } else {
        Panel_Globo->hide();
        mem.GloboVirtualTela = 0;
    }
    emit globeModeChanged(ticking);
}

void TForm_telacheia::Image3Click()
{
    const m::Message refusal = globeDrawRefusal(globeState());
    if (!refusal.isEmpty()) {
        // Only a draw under way comes as a Plain message and is shown softly; every other refusal
        // is thrown as an error.
        if (refusal.kind == m::Kind::Plain) {
            m::showMessage(refusal.text, this);
            return;
        }
        throw common::UserError(refusal.text);
    }
    emit globeDrawRequested();
}

bool TForm_telacheia::drawing() const
{
    return memory().SorteandoPedra == 1;
}

void TForm_telacheia::animateBall(int ball)
{
    Memory& mem = memory();
    // A ball outside the board is ignored and starts no animation.
    if (ball < 1 || ball > TotalBolas)
        return;
    mem.PedraAtual = ball;
    // Set before the timers start. It holds closeEvent and Image4Click off until the ball timer
    // clears it.
    mem.SorteandoPedra = 1;
    // Puts the globe back to its first picture and hides the falling ball before the spin.
    ZerarBola();
    mem.FrameGlobo = 0;
    Timer_giraGlobo.start();
}

void TForm_telacheia::ZerarBola()
{
    // Step 0 makes the next ball timer start at step 1, and each label goes back to a hidden 00.
    memory().PassoSaidaBola = 0;
    img_globo1->show();
    for (int i = 2; i <= 4; ++i)
        img_globo[i]->hide();
    for (int i = 1; i <= 4; ++i) {
        CaiBola[i]->hide();
        Lbl_pedra[i]->hide();
        Lbl_pedra[i]->setText(QStringLiteral("00"));
    }
}

void TForm_telacheia::Timer_giraGloboTimer()
{
    Memory& mem = memory();
    // Frames 2..4 follow the first frame's place on each tick, so moving img_globo1 moves them
    // all.
    for (int i = 2; i <= 4; ++i)
        img_globo[i]->move(img_globo1->pos());
    ++mem.FrameGlobo;
    // At 200 ms ticks: tick 1 plays the spin sound, ticks 2..4 show frames 2..4, tick 4 also
    // starts the ball timer, and tick 5 stops and shows frame 1 again.
    switch (mem.FrameGlobo) {
    case 1:
        platform::sound::play(data::resolvePath(ProgramFolder, QStringLiteral("Bolagira.WAV")));
        break;
    case 2:
    case 3:
    case 4:
        for (int i = 1; i <= 4; ++i)
            img_globo[i]->setVisible(i == mem.FrameGlobo);
        if (mem.FrameGlobo == 4)
            Timer_sairBola.start();
        break;
    default:
        Timer_giraGlobo.stop();
        mem.FrameGlobo = 0;
        for (int i = 1; i <= 4; ++i)
            img_globo[i]->setVisible(i == 1);
        break;
    }
}

void TForm_telacheia::Timer_sairBolaTimer()
{
    Memory& mem = memory();
    ++mem.PassoSaidaBola;
    const QString shown = twoDigits(mem.PedraAtual);
    const int step = mem.PassoSaidaBola;
    // At 250 ms steps: step 1 plays the draw sound, steps 2..5 show falling pictures 1..4 with the
    // number, and step 5 also finishes the draw.
    if (step == 1) {
        platform::sound::play(data::resolvePath(ProgramFolder, QStringLiteral("Sortear.WAV")));
        return;
    }
    if (step >= 2 && step <= 5) {
        const int picture = step - 1;
        for (int i = 1; i <= 4; ++i) {
            CaiBola[i]->setVisible(i == picture);
            Lbl_pedra[i]->setVisible(i == picture);
        }
        Lbl_pedra[picture]->setText(shown);
        Lbl_pedra[picture]->raise();
        // Narration plays at step 4, the third falling picture.
        if (step == 4 && mem.NarrarSorteio == 1)
            platform::sound::play(
                data::resolvePath(ProgramFolder, QStringLiteral("narracao/%1.WAV").arg(shown)));
    }
    if (step < 5)
        return;
    // Stopped before including, so the include runs once.
    mem.PassoSaidaBola = 0;
    Timer_sairBola.stop();
    // The draw is over before the ball goes to the round, whatever the round answers.
    mem.SorteandoPedra = 0;
    // The ball goes through includeBall as if typed. The globe box blocks only keys, so it does
    // not stop this.
    Txt_pedra->setText(shown);
    platform::guarded([this] { includeBall(Txt_pedra->text()); }, this);
    // Cleared only after the include, whose narration test compares against it.
    mem.PedraAtual = 0;
    // A close asked for during the draw happens now.
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void TForm_telacheia::Image4Click()
{
    if (drawing()) {
        m::showMessage(QStringLiteral("Calma!!! Aguarde a pedra aparecer."), this);
        return;
    }
    // A declined question is reported, and nothing is sent.
    if (!m::question(QStringLiteral("Deseja retirar uma pedra que já foi sorteada?"), m::kValtremonia60,
                     this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    // Proposes -1. A cancelled prompt also gives -1, which parseGlobeRemoval ends silently.
    const QString answer = askText(QStringLiteral("Exclusão de Pedra"),
                                   QStringLiteral("Informe a Pedra que deseja Excluir"), QStringLiteral("-1"))
                               .value_or(QStringLiteral("-1"));
    // An answer that is not a number or lies outside 1..TotalBolas gets the refusal; only a valid
    // ball is sent to the owner.
    const GlobeRemoval removal = parseGlobeRemoval(answer, TotalBolas);
    if (removal.silent)
        return;
    if (!removal.refusal.isEmpty()) {
        m::show(removal.refusal, this);
        return;
    }
    emit globeRemoveRequested(removal.ball);
}

// ---- Keys, mouse and closing --------------------------------------------------------------------

void TForm_telacheia::keyPressEvent(QKeyEvent* event)
{
    // Returning here keeps QDialog's own Esc handling, which would reject the dialog, from running
    // on the external screen.
    if (event->key() == Qt::Key_Escape && m_variant.external)
        return; // the external screen closes through its close picture only
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm_telacheia::eventFilter(QObject* watched, QEvent* event)
{
    Memory& mem = memory();
    if (watched == Txt_pedra && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // These keys go on to their shortcuts and to the entry's own handling, even with the globe
        // ticked.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F7 ||
            key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy))
            return false;
        if (Check_GloboVirtual->isChecked()) {
            m::showException(common::UserError(typingWithGlobeText()), this);
            return true;
        }
        // Enter includes the typed ball only while include is enabled, and the key is consumed
        // either way.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (btn_incluir->isEnabled())
                platform::guarded([this] { btn_incluirClick(); }, this);
            return true;
        }
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab)
            return false;
        const QString t = key->text();
        // Only a single ASCII digit reaches the entry; arrows, paste and digits from other scripts
        // are dropped.
        return !(t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Pressing a sponsor label starts dragging its panel, and the press is still passed on.
        if (watched == LBL_Patroc_1 || watched == LBL_Patroc_2) {
            m_dragged = watched == LBL_Patroc_1 ? Panel_public : Panel_public2;
            m_dragOffset = QPoint(100, 35);
            mem.Arrastando = 1;
        } else if (watched == Img_porUmaPedra || watched == LBL_PorUmaP) {
            m_dragged = Panel_listaEstatistica;
            // The statistics title picture drags by the variant's offset, the caption by 100, 35.
            m_dragOffset = watched == Img_porUmaPedra ? m_variant.statsPictureDrag : QPoint(100, 35);
            mem.Arrastando = 1;
        } else if (watched == Panel_num_amplia || watched == Img_pedra_amplia ||
                   watched == IMG_PUBLIC_AMPLIA) {
            // Pressing the panel, its ball picture or the large picture hides the number, brings
            // the sponsors back and consumes the press.
            Panel_num_ampliaClick();
            return true;
        } else if (watched == LBL_NUM_AMPLIA) {
            // A press on the number itself hides the panel without bringing the sponsors back.
            Panel_num_amplia->hide();
            return true;
        } else if (watched == Label8) {
            // Label8 opens help, and Button6 closes it.
            Panel_ajuda->show();
            Panel_ajuda->raise();
            return true;
        }
        Q_UNUSED(mouse);
    }
    // Any release ends a drag, whichever watched widget it reaches.
    if (event->type() == QEvent::MouseButtonRelease && mem.Arrastando == 1) {
        mem.Arrastando = 0;
        m_dragged = nullptr;
    }
    if (event->type() == QEvent::MouseMove && mem.Arrastando == 1 && m_dragged) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The panel's top left follows the mouse in window coordinates less the press offset. A
        // statistics move is kept in Memory and written on close.
        const QPoint to = mapFromGlobal(mouse->globalPosition().toPoint()) - m_dragOffset;
        m_dragged->move(to);
        if (m_dragged == Panel_listaEstatistica) {
            mem.EstatisticaLeft = to.x();
            mem.EstatisticaTop = to.y();
        }
        // A drag move is consumed, so the widget underneath sees none of it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_telacheia::closeEvent(QCloseEvent* event)
{
    Memory& mem = memory();
    // A ball being drawn is included first; the window closes when it has come out.
    if (mem.SorteandoPedra == 1) {
        m_closePending = true;
        event->ignore();
        return;
    }
    // A visible statistics panel writes its current place, so the next opening finds it there.
    if (!Panel_listaEstatistica->isHidden()) {
        platform::guarded(
            [this, &mem] {
                writeConfig({{QStringLiteral("MOSTRAR_ESTATIS"), QStringLiteral("S")},
                             {QStringLiteral("M_EST_LEFT"), QString::number(mem.EstatisticaLeft)},
                             {QStringLiteral("M_EST_TOP"), QString::number(mem.EstatisticaTop)}});
            },
            this);
    }
    // Timer1 stops with the window, and the drag ends so a later window starts without one.
    Timer1.stop();
    mem.Arrastando = 0;
    // The owner is told before the base class accepts the close.
    emit displayClosed();
    QDialog::closeEvent(event);
}

} // namespace draw
