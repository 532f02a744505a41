#include "common/cardmodel.h"
#include "data/table.h"
#include "draw/display/unt_telacheia.h"
#include "draw/telacheialink.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_cs.h"
#include "draw/unt_resultados.h"
#include "drawfixture.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace draw;
using draw::display::DisplayRound;

namespace {

// A program folder whose event uses one card model with `count` prepared random cards.
class Event
{
public:
    explicit Event(int model, int count)
    {
        shell::atrest::restoreWorkingNames(folder.path());
        dm = std::make_unique<shell::Tdm>();
        dm->connectEventDatabase();
        form1 = std::make_unique<shell::TForm1Base>();
        const auto& cm = common::CardModel::byNumbers(model);
        form1->tabIdent->updateFirstRow(
            {{"ModeloB", cm.displayName}, {"pri", "Moto 0 km"}, {"seg", "Geladeira"}});
        form1->TForm1_AtivarModeloBingo();
        QRandomGenerator rng(model);
        data::Table& t = *form1->tabcart;
        t.beginTransaction();
        for (int n = 1; n <= count; ++n) {
            const auto grid = drawfixture::randomGrid(cm, rng);
            QStringList cols = {"Cartela", "Codigo_cab"};
            QVariantList values = {n, 1};
            for (int s = 0; s < cm.numbers; ++s) {
                cols << common::CardModel::slotField(s + 1, 1);
                values << grid[s];
            }
            t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(t.sqlName(), cols.join(','), QStringList(cols.size(), "?").join(',')),
                   values);
        }
        t.commit();
        form1->TotalCartelas = QString::number(count);
        // The screen-resolution notice was answered "never again" on this computer.
        platform::Settings().writeInteger("AvisoRes", 0);
    }
    ~Event()
    {
        form1.reset();
        dm.reset();
    }
    testsupport::ProgramFolder folder;
    std::unique_ptr<shell::Tdm> dm;
    std::unique_ptr<shell::TForm1Base> form1;
};

// Opens the display from the conference's "TELA CHEIA" and runs `steps` on it while it is
// shown; the display is closed afterwards.
void onDisplay(TForm_conferencia& c, const std::function<void(TForm_telacheia&)>& steps)
{
    QTimer::singleShot(0, &c, [&c, steps] {
        TForm_telacheia* d = c.telaCheia()->display();
        if (!d)
            return;
        d->Timer1.stop();
        steps(*d);
        d->close();
    });
    c.IMG_TelaCheiaLocal->click();
}

bool lit(TForm_telacheia& d, int ball, const char* colour)
{
    return d.PainelPedras[ball]->styleSheet().contains(QLatin1String(colour));
}

void runGlobe(TForm_telacheia& d)
{
    for (int i = 0; i < 5; ++i)
        d.Timer_giraGloboTimer();
    for (int i = 0; i < 5; ++i)
        d.Timer_sairBolaTimer();
}

} // namespace

class TestTelaCheiaLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { TForm_telacheia::resetMemory(); }
    void openingNeedsChanceAndCondition();
    void ballsFromTheDisplayReachTheRound();
    void globeRoundThroughTheConference();
    void refusedGlobeBallGoesBackIntoTheGlobe();
    void prizeAndLuckyDraw();
    void globeStartNoticeAndResultsHeading();
    void gaugeBesideTheResultsHintAsTheRoundStarts();
    void resultsColumnsHoldTheirTexts_data();
    void resultsColumnsHoldTheirTexts();
    void winnerAlertOfTheOpeningDisplayOpensTheWinners();
    void winnerAlertOfTheWinOverTheDisplayOpensTheWinners();
};

void TestTelaCheiaLink::openingNeedsChanceAndCondition()
{
    Event event(20, 50);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.IMG_TelaCheiaLocal->click();
    QCOMPARE(rec.texts().last(),
             QStringLiteral(
                 "Informe que Tipo de Chance em CONTROLE DE CONFERÊNCIA que será usado neste Sorteio!"));
    c.RDB_C1->setChecked(true);
    c.IMG_TelaCheiaLocal->click();
    QCOMPARE(rec.texts().last(),
             QStringLiteral("Marque a CONDIÇÃO DA CONFERÊNCIA que será usado neste Sorteio!"));
    QVERIFY(!c.telaCheia()->display());
}

void TestTelaCheiaLink::ballsFromTheDisplayReachTheRound()
{
    Event event(20, 300);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    struct Seen
    {
        QString startCaption, afterStart, called, enlarged, stats, removed;
        bool includeDisabledAtOpening = false, yellow7 = false, lime7 = false, grey7 = false;
        int openFlag = 0;
    } seen;
    onDisplay(c, [&](TForm_telacheia& d) {
        seen.openFlag = c.TelaCheiaAberta;
        seen.startCaption = d.btn_iniciar->text();
        seen.includeDisabledAtOpening = !d.btn_incluir->isEnabled();
        d.estatisticaEntry(true);
        rec.answers << true; // "Deseja iniciar Conferência do Sorteio atual??"
        d.btn_iniciar->click();
        seen.afterStart = d.btn_iniciar->text();
        d.Txt_pedra->setText("7");
        d.btn_incluir->click();
        seen.yellow7 = lit(d, 7, "#ffff00");
        seen.enlarged = d.LBL_NUM_AMPLIA->text();
        d.Txt_pedra->setText("12");
        QTest::keyClick(d.Txt_pedra, Qt::Key_Return);
        seen.lime7 = lit(d, 7, "#00ff00");
        seen.called = c.LBL_TOTALPEDRAS_CHAM->text();
        seen.stats = d.LBL_ChamEst->text() + "/" + d.LBL_restamEst->text();
        rec.answers << true; // "Deseja Excluir a pedra informada[ 7 ]?"
        d.Txt_pedra->setText("7");
        d.btn_excluir->click();
        seen.grey7 = lit(d, 7, "#808080");
        seen.removed = c.LBL_TOTALPEDRAS_CHAM->text();
    });
    QCOMPARE(seen.openFlag, 1);
    QCOMPARE(c.TelaCheiaAberta, quint8(0));
    QCOMPARE(seen.startCaption, QStringLiteral("Iniciar"));
    QVERIFY(seen.includeDisabledAtOpening);
    QCOMPARE(seen.afterStart, QStringLiteral("Zerar"));
    QCOMPARE(c.bitbtn15->text(), QStringLiteral("ZERAR"));
    QVERIFY(seen.yellow7);
    QCOMPARE(seen.enlarged, QStringLiteral("7"));
    QVERIFY(seen.lime7);
    QCOMPARE(seen.called, QStringLiteral("2"));
    QCOMPARE(seen.stats, QStringLiteral("2/73"));
    QVERIFY(seen.grey7);
    QCOMPARE(seen.removed, QStringLiteral("1"));
    QVERIFY(!c.isCalledOnPanel(7));
    QVERIFY(c.isCalledOnPanel(12));
    QCOMPARE(c.round()->engine()->calledBalls(), QList<int>{12});

    // Opened again mid-round: the board shows the round at once.
    bool twelveYellow = false;
    QString caption;
    onDisplay(c, [&](TForm_telacheia& d) {
        twelveYellow = lit(d, 12, "#ffff00");
        caption = d.btn_iniciar->text();
    });
    QVERIFY(twelveYellow);
    QCOMPARE(caption, QStringLiteral("Zerar"));
}

void TestTelaCheiaLink::globeRoundThroughTheConference()
{
    Event event(20, 200);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    c.telaCheia()->Random = [](int) { return 0; }; // the lowest ball left
    QList<int> drawn;
    int globeAfterRemoval = -1;
    bool removedFromRound = false;
    onDisplay(c, [&](TForm_telacheia& d) {
        d.Check_GloboVirtual->click();
        rec.answers << true;
        d.btn_iniciar->click();
        for (int i = 0; i < 3; ++i) {
            d.Image3->click();
            runGlobe(d);
        }
        drawn = c.round()->engine()->calledBalls();
        // The globe's removal takes ball 2 out of the round and back into the globe.
        rec.answers << true << true;
        d.AskText = [](const QString&, const QString&, const QString&) {
            return std::optional<QString>("2");
        };
        d.Image4Click();
        globeAfterRemoval = c.TotalGloboTela;
        removedFromRound = !c.isCalledOnPanel(2);
        d.Image3->click();
        runGlobe(d);
    });
    QCOMPARE(drawn, (QList<int>{1, 2, 3}));
    QCOMPARE(globeAfterRemoval, 2);
    QVERIFY(removedFromRound);
    // The ball taken back is drawn again.
    QCOMPARE(c.round()->engine()->calledBalls(), (QList<int>{1, 3, 2}));
    QCOMPARE(int(c.TotalGloboTela), 3);
    // Typing on the conference is refused during a globe round; zeroing gives the balls back.
    rec.answers << true << true;
    c.bitbtn15->click();
    QCOMPARE(c.bitbtn15->text(), QStringLiteral("INICIAR"));
    QCOMPARE(int(c.TotalGloboTela), 0);
    QCOMPARE(c.PedrasGloboTela.count(), 0);
}

void TestTelaCheiaLink::refusedGlobeBallGoesBackIntoTheGlobe()
{
    Event event(20, 100);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    c.telaCheia()->Random = [](int) { return 4; };
    int globeAfterRefusal = -1;
    bool drawingAfterRefusal = true;
    QList<int> called;
    onDisplay(c, [&](TForm_telacheia& d) {
        d.Check_GloboVirtual->click();
        rec.answers << true;
        d.btn_iniciar->click();
        d.Image3->click();
        // The round refuses the ball when it comes out (the conference was zeroed meanwhile).
        c.bitbtn15->setText("INICIAR");
        runGlobe(d);
        globeAfterRefusal = c.TotalGloboTela;
        drawingAfterRefusal = d.drawing();
        c.bitbtn15->setText("ZERAR");
        c.telaCheia()->refresh();
        d.Image3->click();
        runGlobe(d);
        called = c.round()->engine()->calledBalls();
    });
    QCOMPARE(globeAfterRefusal, 0);
    QVERIFY(!drawingAfterRefusal);
    QCOMPARE(called, QList<int>{5});
    QVERIFY(rec.texts().contains(QStringLiteral(
        "Favor, click no botão Iniciar para Começar a Conferência. Não esqueça de Marcar as Opções de "
        "CONTROLE e de CONDIÇÃO da Conferencia neste Sorteio!")));
}

void TestTelaCheiaLink::prizeAndLuckyDraw()
{
    Event event(20, 50);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    c.TotalPremios = 2;
    shell::Bloq_TelaSort = QStringLiteral("0");
    bool boardHiddenDuringDraw = false;
    int flagDuringDraw = -1;
    int luckyCalls = 0;
    c.AbrirGiroDaSorte = [&] {
        ++luckyCalls;
        boardHiddenDuringDraw = c.telaCheia()->display()->Panel_tela->isHidden();
        flagDuringDraw = shell::Form1->SorteioPelaTelaCheia;
    };
    bool boardBack = false;
    QString prizeName;
    onDisplay(c, [&](TForm_telacheia& d) {
        d.AskText = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
        d.premioEntry(2);
        prizeName = d.LBL_PREMIO->text();
        d.Giro_sorte->trigger();
        shell::Bloq_TelaSort = QStringLiteral("1");
        d.Giro_sorte->trigger();
        boardBack = !d.Panel_tela->isHidden();
    });
    QCOMPARE(prizeName, QStringLiteral("Geladeira"));
    QVERIFY(rec.texts().contains(
        QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!")));
    QCOMPARE(luckyCalls, 1);
    QVERIFY(boardHiddenDuringDraw);
    QCOMPARE(flagDuringDraw, 1);
    QCOMPARE(int(shell::Form1->SorteioPelaTelaCheia), 0);
    QVERIFY(boardBack);
    // The prize stays with the main window for the next opening.
    QCOMPARE(shell::Form1->MostrarPremioTela, QStringLiteral("S"));
    QCOMPARE(int(shell::Form1->PremioTela), 2);
    QCOMPARE(shell::Form1->NomePremioTela, QStringLiteral("Geladeira"));
}

// Started from the display with its virtual globe ticked, the notice sends the operator to
// the globe's green button; F7 before any winner shows the results window as the scores'
// status, not as a list of winners.
void TestTelaCheiaLink::globeStartNoticeAndResultsHeading()
{
    Event event(20, 200);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    QString heading;
    onDisplay(c, [&](TForm_telacheia& d) {
        d.Check_GloboVirtual->click();
        rec.answers << true;
        d.btn_iniciar->click();
        d.Image3->click();
        runGlobe(d);
        QTimer::singleShot(0, &c, [&heading] {
            if (auto* results = qobject_cast<TForm_resultados*>(QApplication::activeModalWidget())) {
                heading = results->LBL_NOMERESULTADOS->text();
                results->close();
            }
        });
        d.activateWindow();
        QTest::keyClick(&d, Qt::Key_F7);
    });
    QCOMPARE(
        rec.texts().filter(QStringLiteral("Pontuação das cartelas zeradas")),
        QStringList{QStringLiteral("Pontuação das cartelas zeradas com sucesso. Click no Botãozinho Verde do "
                                   "Globo Virtual para Sortear as Bolas!")});
    QCOMPARE(c.LBL_TOTALPEDRAS_CHAM->text(), QStringLiteral("1"));
    QCOMPARE(heading, QStringLiteral("STATUS DA PONTUAÇÃO DAS CARTELAS"));
}

// "Iniciar" on the display: while the conference clears the cards its progress runs on the
// display's gauge, and the F7 hint stays in view beside it.
void TestTelaCheiaLink::gaugeBesideTheResultsHintAsTheRoundStarts()
{
    Event event(20, 400);
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    bool seen = false;
    QRect gauge, hint;
    onDisplay(c, [&](TForm_telacheia& d) {
        d.setWindowState(Qt::WindowNoState);
        d.resize(1366, 768);
        QObject::connect(d.Progresso_pontos2, &QProgressBar::valueChanged, &d, [&](int value) {
            if (seen || value < d.Progresso_pontos2->maximum() / 2 || !d.Progresso_pontos2->isVisible())
                return;
            seen = true;
            gauge = d.Progresso_pontos2->geometry();
            const QSize text = d.Label_F7->fontMetrics().size(0, d.Label_F7->text());
            hint = QStyle::alignedRect(d.Label_F7->layoutDirection(), d.Label_F7->alignment(), text,
                                       d.Label_F7->geometry());
            QVERIFY(testsupport::keepPicture(d, QStringLiteral("display-round-start")));
            QVERIFY(testsupport::keepPicture(*d.Panel_apoio1, QStringLiteral("display-round-start-strip")));
        });
        rec.answers << true; // "Deseja iniciar Conferência do Sorteio atual??"
        d.btn_iniciar->click();
    });
    QVERIFY(seen);
    QVERIFY2(!gauge.intersects(hint), qPrintable(QStringLiteral("gauge %1,%2 %3x%4, hint from x %5")
                                                     .arg(gauge.x())
                                                     .arg(gauge.y())
                                                     .arg(gauge.width())
                                                     .arg(gauge.height())
                                                     .arg(hint.x())));
}

void TestTelaCheiaLink::resultsColumnsHoldTheirTexts_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("seller");
    QTest::addColumn<bool>("fitsTheScreen");
    QTest::newRow("a long name and city") << QStringLiteral("SÃO JOSÉ DOS CAMPOS") << QStringLiteral("")
                                          << QStringLiteral("") << QStringLiteral("") << true;
    QTest::newRow("every field long")
        << QStringLiteral("SÃO JOSÉ DOS CAMPOS") << QStringLiteral("(12) 98765-4321")
        << QStringLiteral("RUA DAS ACÁCIAS, 1234") << QStringLiteral("MARIA APARECIDA") << false;
}

// The results window that F7 opens on the display after a win: every column is as wide as
// its longest text, its header's or a row's, so that the winner's long name and the chance
// won are read whole (each column stood at the default width: "BRUN…", "Chanc…"). The
// window grows to show the columns whole, up to the width of the screen (it stood at 800
// pixels: "Chanc" cut at its edge, the city behind the scroll bar).
void TestTelaCheiaLink::resultsColumnsHoldTheirTexts()
{
    QFETCH(QString, city);
    QFETCH(QString, phone);
    QFETCH(QString, address);
    QFETCH(QString, seller);
    QFETCH(bool, fitsTheScreen);
    Event event(20, 3);
    data::Table& cards = *event.form1->tabcart;
    const QString winner = QStringLiteral("BRUNO HENRIQUE DE ALBUQUERQUE CAVALCANTI");
    cards.exec(QStringLiteral("UPDATE %1 SET \"Identifica\"=?, \"Cidade\"=?, \"Fone\"=?, \"Endereco\"=?, "
                              "\"Vendedor\"=?, \"Lote\"=?, \"Validado\"='SIM', \"Valid_tipo\"='Unc' "
                              "WHERE \"Cartela\"=1")
                   .arg(cards.sqlName()),
               {winner, city, phone, address, seller, 7});
    QList<int> balls;
    {
        QSqlQuery q = cards.exec(QStringLiteral("SELECT * FROM %1 WHERE \"Cartela\"=1").arg(cards.sqlName()));
        QVERIFY(q.next());
        for (int s = 1; s <= 20; ++s)
            balls << q.value(common::CardModel::slotField(s, 1)).toInt();
    }
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    QString winnerRow;
    QStringList shortColumns;
    QStringList cutColumns;
    QRect window;
    QRect screen;
    onDisplay(c, [&](TForm_telacheia& d) {
        rec.answers << true; // "Deseja iniciar Conferência do Sorteio atual??"
        d.btn_iniciar->click();
        // The win's alert over the display is closed, as the operator does before F7.
        QTimer closeAlert;
        QObject::connect(&closeAlert, &QTimer::timeout, &d, [] {
            if (auto* alert = qobject_cast<TForm_cs*>(QApplication::activeModalWidget()))
                alert->close();
        });
        closeAlert.start(20);
        for (int ball : balls) {
            d.Txt_pedra->setText(QString::number(ball));
            QTest::keyClick(d.Txt_pedra, Qt::Key_Return);
        }
        closeAlert.stop();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTimer::singleShot(0, &c, [&] {
            auto* results = qobject_cast<TForm_resultados*>(QApplication::activeModalWidget());
            QVERIFY(results);
            QVERIFY(QTest::qWaitForWindowExposed(results));
            QTableView* grid = results->DBGrid5;
            QAbstractItemModel* list = grid->model();
            QHeaderView* header = grid->horizontalHeader();
            QStringList row;
            for (int column = 0; list->rowCount() > 0 && column < list->columnCount(); ++column)
                row << list->index(0, column).data().toString();
            winnerRow = row.join(QLatin1Char('|'));
            // Text is drawn whole when the column holds it and the view's margins: the header's
            // on either side, and a cell's on either side less its grid line.
            const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const int cellMargin =
                grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
            for (int column = 0; column < list->columnCount(); ++column) {
                const int width = header->sectionSize(column);
                const QString title = list->headerData(column, Qt::Horizontal).toString();
                const int titleNeeds = header->fontMetrics().horizontalAdvance(title) + 2 * headerMargin;
                if (width < titleNeeds)
                    shortColumns << QStringLiteral("%1: %2 < %3").arg(title).arg(width).arg(titleNeeds);
                for (int r = 0; r < list->rowCount(); ++r) {
                    const QString text = list->index(r, column).data().toString();
                    const int needs = grid->fontMetrics().horizontalAdvance(text) + 2 * cellMargin +
                                      (grid->showGrid() ? 1 : 0);
                    if (width < needs)
                        shortColumns
                            << QStringLiteral("%1 \"%2\": %3 < %4").arg(title, text).arg(width).arg(needs);
                }
            }
            // A column shown whole ends inside the list's rows, at the scroll bar's first place.
            for (int column = 0; column < list->columnCount(); ++column) {
                const int end = header->sectionViewportPosition(column) + header->sectionSize(column);
                if (end > grid->viewport()->width())
                    cutColumns << QStringLiteral("%1 ends at %2 of %3")
                                      .arg(list->headerData(column, Qt::Horizontal).toString())
                                      .arg(end)
                                      .arg(grid->viewport()->width());
            }
            window = results->frameGeometry();
            screen = results->screen()->availableGeometry();
            QVERIFY(testsupport::keepPicture(*results, QStringLiteral("display-results-winner-") +
                                                           QString::fromLatin1(QTest::currentDataTag())
                                                               .replace(QLatin1Char(' '), QLatin1Char('-'))));
            results->close();
        });
        QTest::keyClick(&d, Qt::Key_F7);
    });
    QCOMPARE(c.Label78->text(), QStringLiteral("JÁ TEMOS GANHADOR..."));
    QVERIFY2(winnerRow.startsWith(QStringLiteral("000001|") + winner + QStringLiteral("|SIM|Chance 1|7|")),
             qPrintable(winnerRow));
    QVERIFY2(shortColumns.isEmpty(), qPrintable(shortColumns.join(QStringLiteral("; "))));
    QVERIFY2(screen.contains(window), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(window.x())
                                                     .arg(window.y())
                                                     .arg(window.width())
                                                     .arg(window.height())));
    if (fitsTheScreen)
        QVERIFY2(cutColumns.isEmpty(), qPrintable(cutColumns.join(QStringLiteral("; "))));
    else
        QCOMPARE(window.width(), screen.width());
}

// The display opened during a round that already has a winner shows the winner alert over
// itself; F7 on that alert opens the winners' list, as it does on the alert of the win.
void TestTelaCheiaLink::winnerAlertOfTheOpeningDisplayOpensTheWinners()
{
    Event event(20, 3);
    data::Table& cards = *event.form1->tabcart;
    QList<int> balls;
    {
        QSqlQuery q = cards.exec(QStringLiteral("SELECT * FROM %1 WHERE \"Cartela\"=1").arg(cards.sqlName()));
        QVERIFY(q.next());
        for (int s = 1; s <= 20; ++s)
            balls << q.value(common::CardModel::slotField(s, 1)).toInt();
    }
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    rec.answers << true; // "Deseja iniciar Conferência do Sorteio atual??"
    c.bitbtn15->click();
    for (int ball : balls) {
        c.Txt_pedra->setText(QString::number(ball));
        QTest::keyClick(c.Txt_pedra, Qt::Key_Return);
    }
    QCOMPARE(c.Label78->text(), QStringLiteral("JÁ TEMOS GANHADOR..."));

    // What the operator meets once the display opens: the alert, F7 on it, the list closed,
    // the alert closed, then the display closed.
    bool alertSeen = false;
    bool f7Pressed = false;
    QStringList resultsOpened;
    int ticks = 0;
    QTimer operatorSteps;
    QObject::connect(&operatorSteps, &QTimer::timeout, &c, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (++ticks > 250) { // nothing more will come: whatever is open closes
            if (top)
                top->close();
            return;
        }
        if (auto* results = qobject_cast<TForm_resultados*>(top)) {
            resultsOpened << results->LBL_NOMERESULTADOS->text();
            results->close();
        } else if (auto* alert = qobject_cast<TForm_cs*>(top)) {
            alertSeen = true;
            if (f7Pressed) {
                alert->close();
                return;
            }
            f7Pressed = true;
            // From a timer of its own: what F7 opens runs its loop inside the key press, and
            // these steps must go on meanwhile.
            QTimer::singleShot(0, alert, [alert] { QTest::keyClick(alert, Qt::Key_F7); });
        } else if (auto* display = qobject_cast<TForm_telacheia*>(top); display && f7Pressed) {
            display->close();
        }
    });
    operatorSteps.start(20);
    c.IMG_TelaCheiaLocal->click();
    operatorSteps.stop();
    QVERIFY(alertSeen);
    QCOMPARE(resultsOpened, QStringList{QStringLiteral("RELAÇÃO DE CARTELA(S) GANHADORA(S)")});
}

// A round played on the display: the ball that makes a winner brings the conference's own
// winner alert over the display, where the audience looks; F7 on that alert opens the
// winners' list, as it does on the alert the opening display shows.
void TestTelaCheiaLink::winnerAlertOfTheWinOverTheDisplayOpensTheWinners()
{
    Event event(20, 3);
    data::Table& cards = *event.form1->tabcart;
    QList<int> balls;
    {
        QSqlQuery q = cards.exec(QStringLiteral("SELECT * FROM %1 WHERE \"Cartela\"=1").arg(cards.sqlName()));
        QVERIFY(q.next());
        for (int s = 1; s <= 20; ++s)
            balls << q.value(common::CardModel::slotField(s, 1)).toInt();
    }
    testsupport::MessageRecorder rec;
    TForm_conferencia c;
    c.show();
    c.RDB_C1->setChecked(true);
    c.RDB_COND2->click();
    bool alertSeen = false;
    bool f7Pressed = false;
    QStringList resultsOpened;
    onDisplay(c, [&](TForm_telacheia& d) {
        rec.answers << true; // "Deseja iniciar Conferência do Sorteio atual??"
        d.btn_iniciar->click();
        // The operator on the alert of the win: F7, the list closed, then the alert closed.
        int ticks = 0;
        QTimer operatorSteps;
        QObject::connect(&operatorSteps, &QTimer::timeout, &c, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (++ticks > 500) { // nothing more will come: whatever is open closes
                if (top && top != &d)
                    top->close();
                return;
            }
            if (auto* results = qobject_cast<TForm_resultados*>(top)) {
                resultsOpened << results->LBL_NOMERESULTADOS->text();
                results->close();
            } else if (auto* alert = qobject_cast<TForm_cs*>(top)) {
                alertSeen = true;
                if (f7Pressed) {
                    alert->close();
                    return;
                }
                f7Pressed = true;
                // From a timer of its own: what F7 opens runs its loop inside the key press,
                // and these steps must go on meanwhile.
                QTimer::singleShot(0, alert, [alert] { QTest::keyClick(alert, Qt::Key_F7); });
            }
        });
        operatorSteps.start(20);
        for (int ball : balls) {
            d.Txt_pedra->setText(QString::number(ball));
            QTest::keyClick(d.Txt_pedra, Qt::Key_Return);
        }
        operatorSteps.stop();
    });
    QCOMPARE(c.Label78->text(), QStringLiteral("JÁ TEMOS GANHADOR..."));
    QVERIFY(alertSeen);
    QCOMPARE(resultsOpened, QStringList{QStringLiteral("RELAÇÃO DE CARTELA(S) GANHADORA(S)")});
}

int main(int argc, char** argv)
{
    // The display's reference screen, 1366 x 768, for the offscreen platform.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestTelaCheiaLink test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_telacheialink.moc"
