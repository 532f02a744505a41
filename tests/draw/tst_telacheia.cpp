/*
 * Drives the full-screen ball display widget through Qt Test. Each slot builds a Screen over a
 * temporary program folder, shows it at 1366 x 768, and checks several things: board geometry,
 * ball colours, typed and globe-drawn balls, the prize and statistics panels, advertising,
 * narration, and the INI settings the display writes. Screen plays the display's owner: it answers
 * text questions from a queue, records include requests and echoes a DisplayRound back through
 * showRound. The display's timers are stopped or their slots are called by hand, so each frame is
 * stepped in a known order. The display's static memory is reset only when a Screen is
 * constructed, so a window rebuilt with make keeps it.
 */
#include "draw/display/unt_telacheia.h"
#include "install/programfolder.h"
#include "installedcopy.h"
#include "platform/inifile.h"
#include "platform/sound.h"
#include "report/outsidetools.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <memory>

// The tests play no sound on the machine they run on: sounds are recorded where a test looks
// at them and dropped elsewhere. A player of the system's sound stack can hang the test's
// exit on a loaded machine.
static void playNothing(const QString&) {}

using namespace draw;
using draw::display::DisplayRound;
namespace m = platform::messages;

namespace {

// The display's board layouts, written out: picture and label positions per column and row.
struct Grid
{
    // Ten columns by eight rows: ball k sits in column (k-1)%10 and row (k-1)/10. 75 balls fill
    // rows 0 to 7, and row 7 holds only 71 to 75.
    int pictureLeft[10], labelLeft[10], pictureTop[8], labelTop[8];
    QSize picture;
};
// Full-board layout with 91 x 90 pictures. Ball 75 is column 4, row 7, so its picture is at (374,
// 644), the position prizePanel expects once the prize is hidden.
const Grid kNormal = {{6, 98, 190, 282, 374, 466, 558, 650, 742, 834},
                      {25, 115, 207, 299, 392, 484, 574, 667, 759, 851},
                      {7, 98, 189, 280, 371, 462, 553, 644},
                      {23, 114, 205, 296, 387, 478, 568, 660},
                      QSize(91, 90)};
// Layout beside the prize with smaller 81 x 80 pictures. Ball 70 is column 9, row 6, giving (794,
// 573), and ball 1 gives (56, 87); prizePanel and prizeKeptAcrossOpenings check both.
const Grid kPrize = {{56, 138, 220, 302, 384, 466, 548, 630, 712, 794},
                     {72, 152, 234, 316, 397, 481, 561, 644, 726, 808},
                     {87, 168, 249, 330, 411, 492, 573, 654},
                     {95, 178, 259, 340, 421, 502, 582, 664},
                     QSize(81, 80)};

// Creates the parent folders first, so a path into a folder the installation did not make still
// works. A failed open is recorded as a test failure and returns from this helper only.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Makes a 400 x 220 JPEG in one colour with white centred text, so advertising pictures in
// different folders can be told apart in kept grabs.
void writePicture(const QString& path, const QColor& colour, const QString& text)
{
    QImage img(400, 220, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 40, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, text);
    // The painter is ended so the drawing is finished before the image is written.
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(img.save(path, "JPG"));
}

// The display over a program folder written by the installation tool, with an owner that
// takes every ball it is asked to include (unless told to refuse) and shows the round again.
class Screen : public QObject
{
public:
    // resetMemory runs here and not in make. Rebuilding the window with make therefore keeps the
    // display's static memory, as a reopened window would; tests rely on this for the globe tick,
    // the last large picture and narration.
    explicit Screen(int total = 75)
    {
        TForm_telacheia::resetMemory();
        make(total);
    }
    // Replaces any previous window, because the unique_ptr deletes it. round is not reset here, so
    // a test can set round fields and then reopen mid-round.
    void make(int total)
    {
        w = std::make_unique<TForm_telacheia>();
        w->TotalBolas = total;
        w->TotalPremios = 3;
        w->ScreenSize = QSize(1366, 768);
        w->resize(1366, 768);
        w->PrizeTexts = {"Moto 0 km", "Geladeira", "TV 50 polegadas"};
        // Adds twelve registered names, making fifteen in all: indices 0 to 14, one for each of
        // Premio[1] to Premio[15].
        for (int i = 4; i <= 15; ++i)
            w->PrizeTexts << QStringLiteral("Prêmio registrado %1").arg(i);
        // Records each question as caption|prompt|proposal and pops the next queued answer. An
        // empty queue or an empty optional acts as a cancelled question.
        w->AskText = [this](const QString& caption, const QString& prompt, const QString& proposal) {
            questions << caption + QStringLiteral("|") + prompt + QStringLiteral("|") + proposal;
            return answers.isEmpty() ? std::optional<QString>() : answers.takeFirst();
        };
        round.totalBalls = total;
        // Every request is recorded, even a refused one. Only an accepted ball changes the round:
        // the previous Last becomes Called and the new one becomes Last. For example, typing 7
        // then 12 leaves 7 green (#00ff00) and 12 yellow (#ffff00), as typedBall checks.
        QObject::connect(w.get(), &TForm_telacheia::includeRequested, this, [this](const QString& b) {
            included << b;
            if (!accept)
                return;
            // The request arrives zero-padded, for example "07", and toInt turns it into the index
            // 7 of round.balls.
            const int n = b.toInt();
            for (auto& s : round.balls)
                if (s == DisplayRound::Last)
                    s = DisplayRound::Called;
            round.balls[n] = DisplayRound::Last;
            ++round.calledCount;
            round.removeEnabled = true;
            w->showRound(round);
        });
        // Toggles running and clears everything else. Starting from a running round, two clicks
        // give off and then on again, which is how globeAndManualEntry zeroes and restarts the
        // round. totalBalls is taken from the widget because the default DisplayRound has none.
        QObject::connect(w.get(), &TForm_telacheia::startRequested, this, [this] {
            const bool running = !round.running;
            round = DisplayRound();
            round.totalBalls = w->TotalBolas;
            round.running = running;
            w->showRound(round);
        });
        // Counts one more globe ball, pushes the round, then animates nextGlobeBall (12 unless a
        // test changes it) through the falling pictures.
        QObject::connect(w.get(), &TForm_telacheia::globeDrawRequested, this, [this] {
            ++round.globeBalls;
            w->showRound(round);
            w->animateBall(nextGlobeBall);
        });
    }
    // Processing events lets the first paint and the opening handlers run before any assertion.
    void show()
    {
        w->show();
        QCoreApplication::processEvents();
    }
    void running()
    {
        round.running = true;
        w->showRound(round);
    }
    // Calls the include slot directly with the text set, bypassing the entry box's key filter that
    // QTest::keyClicks goes through.
    void type(const QString& ball)
    {
        w->Txt_pedra->setText(ball);
        w->btn_incluirClick();
    }
    QString config(const QString& key) const
    {
        return platform::IniFile(folder.file("ConfigT.ini")).readString("CONFIG", key, "<none>");
    }
    // A full draw takes five spin ticks and then five fall ticks; globeDrawToTheEnd shows the
    // include request arriving on the fifth fall tick.
    void runGlobe()
    {
        for (int i = 0; i < 5; ++i)
            w->Timer_giraGloboTimer();
        for (int i = 0; i < 5; ++i)
            w->Timer_sairBolaTimer();
    }

    // Yes/no answers for message boxes are queued on rec.answers; text answers are queued on
    // answers below.
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder rec;
    std::unique_ptr<TForm_telacheia> w;
    DisplayRound round;
    // When false, a request is still recorded but the round stays as it was, so the display sees
    // the ball refused.
    bool accept = true;
    int nextGlobeBall = 12;
    QStringList included;
    QStringList questions;
    // Popped front first; an empty optional cancels the question.
    QList<std::optional<QString>> answers;
};

// The part of a strip control that the operator reads, in its parent's coordinates: the
// text of a label where its alignment puts it, a tick box with its text, a picture or a row
// whole.
QRect readPart(const QWidget* w)
{
    // A label with text counts only where its text is drawn: the text size from its font, aligned
    // inside its contents rect, then moved into the parent's coordinates. An empty label, such as
    // a picture, falls through to its whole geometry.
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
        const QSize text = label->fontMetrics().size(0, label->text());
        const QRect inside = label->contentsRect().translated(label->pos());
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, inside);
    }
    // For tick boxes and radio buttons, the size hint from the top-left corner, clipped to the
    // widget, drops the empty width right of the text. Push buttons count whole.
    if (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QPushButton*>(w))
        return QRect(w->pos(), w->sizeHint()).intersected(w->geometry());
    return w->geometry();
}

} // namespace

class TestTelaCheia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Installed before every slot, so no test plays sound unless it sets its own recorder.
    void initTestCase() { platform::sound::setRecorder(playNothing); }
    void boardInBothLayouts_data();
    void boardInBothLayouts();
    void sixtyBallBoard();
    void openedMidRound();
    void typedBall();
    void enlargedTiming_data();
    void enlargedTiming();
    void globeAndManualEntry();
    void globeDrawToTheEnd();
    void globeDrawRefusedByTheRound();
    void escapeWaitsForTheDraw();
    void globeRemoval();
    void prizePanel();
    void prizeKeptAcrossOpenings();
    void colourSets();
    void statisticsPanel();
    void advertising();
    void narration();
    void grabs();
    void shippedFiles();
    void externalScreenVariant();
    void winnerAndHelpAtOpening();
    void prizeNameShownAsTyped_data();
    void prizeNameShownAsTyped();
    void longPrizeNameShownWhole_data();
    void longPrizeNameShownWhole();
    void gaugeLeavesTheStripReadable_data();
    void gaugeLeavesTheStripReadable();
};

void TestTelaCheia::boardInBothLayouts_data()
{
    QTest::addColumn<bool>("withPrize");
    QTest::newRow("normal board") << false;
    QTest::newRow("beside the prize") << true;
}

// The queued empty answer is consumed only in the prize row, where premioEntry asks for a name; it
// cancels the question, so the registered name is used.
void TestTelaCheia::boardInBothLayouts()
{
    QFETCH(bool, withPrize);
    Screen s;
    s.answers << QString();
    s.show();
    if (withPrize)
        s.w->premioEntry(1);
    const Grid& g = withPrize ? kPrize : kNormal;
    for (int k = 1; k <= 75; ++k) {
        // For example, k = 23 gives c = 2 and r = 2, so on the normal board its picture is at
        // (190, 189) and its label at (207, 205), 56 x 60.
        const int c = (k - 1) % 10, r = (k - 1) / 10;
        QCOMPARE(s.w->Img[k]->geometry(), QRect(QPoint(g.pictureLeft[c], g.pictureTop[r]), g.picture));
        QCOMPARE(s.w->PainelPedras[k]->geometry(), QRect(g.labelLeft[c], g.labelTop[r], 56, 60));
        // The label text is padded to two digits: 7 shows as "07".
        QCOMPARE(s.w->PainelPedras[k]->text(), QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        QVERIFY(s.w->Img[k]->isVisible());
        QVERIFY(!s.w->Img[k]->pixmap().isNull());
        QCOMPARE(s.w->Img[k]->parentWidget(), s.w->Panel_tela);
    }
    // Object names are checked exactly, case included.
    QCOMPARE(s.w->Img[1]->objectName(), QStringLiteral("Img1"));
    QCOMPARE(s.w->Img[2]->objectName(), QStringLiteral("img2"));
    QCOMPARE(s.w->Panel_tela->geometry(), QRect(217, 14, 931, 740));
    QCOMPARE(s.w->Fundo_mostrarPremio->isVisible(), withPrize);
    QCOMPARE(s.w->LBL_PREMIO->isVisible(), withPrize);
    // The operator strip of the layout.
    struct Strip
    {
        // Expected strip positions: the strip rect, the row's top, the row picture's width and
        // top, button lefts, product label left, F7 label position, close picture left and the
        // gauge rect. The prize layout shrinks the strip from 461 x 90 to 417 x 80.
        QRect strip;
        int row, rowPicW, rowPicTop, inc, exc, ini, opc, product, f7x, f7y, close;
        QRect gauge;
    };
    const Strip t = withPrize
                        ? Strip{QRect(465, 654, 417, 80), 41, 410, 0, 126, 191, 256, 335, 275, 276, 25, 394,
                                QRect(100, 23, 172, 17)}
                        : Strip{QRect(465, 644, 461, 90), 50, 455, 1, 126, 194, 262, 388, 316, 320, 28, 438,
                                QRect(100, 24, 216, 21)};
    QCOMPARE(s.w->Panel_apoio1->geometry(), t.strip);
    QCOMPARE(s.w->Panel_apoio2->y(), t.row);
    QCOMPARE(s.w->img_digPedra->width(), t.rowPicW);
    QCOMPARE(s.w->img_digPedra->y(), t.rowPicTop);
    QCOMPARE(s.w->btn_incluir->x(), t.inc);
    QCOMPARE(s.w->btn_excluir->x(), t.exc);
    QCOMPARE(s.w->btn_iniciar->x(), t.ini);
    QCOMPARE(s.w->btn_opcoes->x(), t.opc);
    QCOMPARE(s.w->Label_produto->x(), t.product);
    QCOMPARE(s.w->Label_F7->pos(), QPoint(t.f7x, t.f7y));
    QCOMPARE(s.w->img_fecharTela->x(), t.close);
    QCOMPARE(s.w->Progresso_pontos2->geometry(), t.gauge);
}

void TestTelaCheia::sixtyBallBoard()
{
    // A 60-ball display hides labels 61 to 75 and puts the strip at x 240 in both layouts, where a
    // 75-ball display puts it at 465.
    Screen s(60);
    s.answers << QString();
    s.show();
    for (int k = 1; k <= 75; ++k)
        QCOMPARE(s.w->PainelPedras[k]->isVisible(), k <= 60);
    QCOMPARE(s.w->Panel_apoio1->x(), 240);
    s.w->premioEntry(2);
    for (int k = 61; k <= 75; ++k)
        QVERIFY(!s.w->Img[k]->isVisible());
    QCOMPARE(s.w->Panel_apoio1->x(), 240);
    s.running();
    // 61 is outside 1..60, so an error message is shown, no request is emitted and nothing is
    // enlarged.
    s.type("61");
    QCOMPARE(s.rec.messages.last().text, QStringLiteral("Pedra inválida, fora da grade(1..60)!"));
    QCOMPARE(s.rec.messages.last().caption, QStringLiteral("VALTREMONIA 6"));
    QCOMPARE(s.rec.messages.last().kind, m::Kind::Error);
    QVERIFY(s.included.isEmpty());
    QVERIFY(s.w->Panel_num_amplia->isHidden());
}

void TestTelaCheia::openedMidRound()
{
    Screen s;
    s.round.running = true;
    s.round.calledCount = 3;
    s.round.balls[7] = DisplayRound::Called;
    s.round.balls[12] = DisplayRound::Called;
    s.round.balls[45] = DisplayRound::Last;
    s.round.removeEnabled = true;
    // The round is pushed before show, so the window opens already mid-round.
    s.w->showRound(s.round);
    s.show();
    // Colours: called balls are green, the last one is yellow and uncalled ones are grey.
    QVERIFY(s.w->PainelPedras[7]->styleSheet().contains("#00ff00"));
    QVERIFY(s.w->PainelPedras[45]->styleSheet().contains("#ffff00"));
    QVERIFY(s.w->PainelPedras[1]->styleSheet().contains("#808080"));
    // The caption the display shows all through a round, from its opening on.
    QCOMPARE(s.w->btn_iniciar->text(), QStringLiteral("Zerar"));
    QVERIFY(s.w->btn_incluir->isEnabled());
    QVERIFY(s.w->btn_excluir->isEnabled());
    // Zeroing from the display writes "Iniciar".
    s.w->btn_iniciarClick();
    QCOMPARE(s.w->btn_iniciar->text(), QStringLiteral("Iniciar"));
    QVERIFY(s.w->PainelPedras[45]->styleSheet().contains("#808080"));
}

void TestTelaCheia::typedBall()
{
    Screen s;
    s.show();
    s.running();
    s.type("7");
    // The request is zero-padded while the enlarged number below is not.
    QCOMPARE(s.included, QStringList{"07"});
    QVERIFY(!s.w->Panel_num_amplia->isHidden());
    QCOMPARE(s.w->LBL_NUM_AMPLIA->text(), QStringLiteral("7"));
    QCOMPARE(s.w->Panel_num_amplia->geometry(), QRect(293, 157, 325, 225));
    QVERIFY(s.w->PainelPedras[7]->styleSheet().contains("#ffff00"));
    QVERIFY(s.w->Txt_pedra->text().isEmpty());
    // Enter in the entry box includes; digits only.
    QTest::keyClicks(s.w->Txt_pedra, "1x2");
    QCOMPARE(s.w->Txt_pedra->text(), QStringLiteral("12"));
    QTest::keyClick(s.w->Txt_pedra, Qt::Key_Return);
    QCOMPARE(s.included, (QStringList{"07", "12"}));
    QVERIFY(s.w->PainelPedras[7]->styleSheet().contains("#00ff00"));
    // A ball called already changes nothing.
    s.type("7");
    QCOMPARE(s.rec.texts().last(),
             QStringLiteral("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"));
    QCOMPARE(s.included.size(), 2);
    s.type("  ");
    QCOMPARE(s.rec.texts().last(), QStringLiteral("Informe uma Pedra..."));
    // A ball the round refuses does not stay enlarged.
    s.w->Panel_num_ampliaClick();
    s.accept = false;
    s.type("30");
    QCOMPARE(s.included.last(), QStringLiteral("30"));
    QVERIFY(s.w->Panel_num_amplia->isHidden());
    QVERIFY(s.w->PainelPedras[30]->styleSheet().contains("#808080"));
}

void TestTelaCheia::enlargedTiming_data()
{
    // Rows give the file contents; a missing TEMPO key still gives 2 seconds, while a missing file
    // gives 8.
    QTest::addColumn<QByteArray>("file"); // "-": no file
    QTest::addColumn<int>("seconds");
    QTest::newRow("TEMPO 2") << QByteArray("[TEMPO_IMAGEM]\r\nTEMPO=2\r\n") << 2;
    QTest::newRow("no key") << QByteArray("[TEMPO_IMAGEM]\r\n") << 2;
    QTest::newRow("no file") << QByteArray("-") << 8;
    QTest::newRow("TEMPO 4") << QByteArray("[TEMPO_IMAGEM]\r\nTEMPO=4\r\n") << 4;
}

void TestTelaCheia::enlargedTiming()
{
    QFETCH(QByteArray, file);
    QFETCH(int, seconds);
    Screen s;
    const QString path = s.folder.file("Public/img_tmp.ini");
    if (file == "-")
        QFile::remove(path);
    else
        writeFile(path, file);
    s.show();
    // Stopped so only the hand-called ticks below count. The number stays enlarged for seconds - 1
    // ticks and hides on the next: with TEMPO=4, ticks 1 to 3 keep it and tick 4 hides it.
    s.w->Timer1.stop();
    s.running();
    s.type("9");
    for (int tick = 1; tick < seconds; ++tick) {
        s.w->Timer1Timer();
        QVERIFY2(!s.w->Panel_num_amplia->isHidden(), qPrintable(QString::number(tick)));
    }
    s.w->Timer1Timer();
    QVERIFY(s.w->Panel_num_amplia->isHidden());
}

void TestTelaCheia::globeAndManualEntry()
{
    Screen s;
    s.show();
    s.running();
    s.type("5");
    // A round begun by typing cannot switch to the globe.
    s.w->Check_GloboVirtual->click();
    QVERIFY(!s.w->Check_GloboVirtual->isChecked());
    QVERIFY(
        s.rec.texts().last().startsWith("Você não pode ativar esse recurso de Sorteio porque já se iniciou"));
    QVERIFY(s.w->Panel_Globo->isHidden());
    // Zeroed, the globe goes on.
    s.w->btn_iniciarClick();
    s.w->btn_iniciarClick();
    s.w->Check_GloboVirtual->click();
    QVERIFY(s.w->Check_GloboVirtual->isChecked());
    QVERIFY(!s.w->Panel_Globo->isHidden());
    QVERIFY(
        s.rec.texts().last().startsWith("A partir de agora, o sorteio deverá ser feito pelo GLOBO VIRTUAL."));
    // The choice is stored in the static memory shared by reopened windows.
    QCOMPARE(int(TForm_telacheia::memory().GloboVirtualTela), 1);
    // No typing and no strip removal while the globe runs the round.
    QTest::keyClicks(s.w->Txt_pedra, "8");
    QVERIFY(s.w->Txt_pedra->text().isEmpty());
    QVERIFY(
        s.rec.texts().last().startsWith("Você está utilizando o sorteio via GLOBO. Não é permitido digitar"));
    s.w->Txt_pedra->setText("8");
    platform::guarded([&s] { s.w->btn_excluirClick(); });
    QVERIFY(
        s.rec.texts().last().startsWith("Você está utilizando o sorteio via GLOBO. Não é permitido excluir"));
    // Once a globe ball came, the globe stays until the round is zeroed.
    s.w->Image3->click();
    // Once a globe ball is drawn, unticking is refused until the round is zeroed.
    s.runGlobe();
    s.w->Check_GloboVirtual->click();
    QVERIFY(s.w->Check_GloboVirtual->isChecked());
    QVERIFY(s.rec.texts().last().startsWith("Você não pode desativar o recurso de Sorteio via Globo"));
    // Reopened during the globe round: the globe panel and its tick come back.
    s.w->close();
    s.make(75);
    s.round.running = true;
    s.round.globeBalls = 1;
    s.w->showRound(s.round);
    s.show();
    QVERIFY(s.w->Check_GloboVirtual->isChecked());
    QVERIFY(!s.w->Panel_Globo->isHidden());
}

void TestTelaCheia::globeDrawToTheEnd()
{
    Screen s;
    s.show();
    s.w->Check_GloboVirtual->click();
    s.w->Image3->click();
    // With no running round, the globe does not draw.
    QCOMPARE(s.rec.texts().last(),
             QStringLiteral("Favor click no botão INICIAR para em seguida você poder Sortear as Pedras"));
    s.w->btn_iniciarClick();
    QList<QString> sounds;
    // The recorder is set after the start click, so only the draw's sounds are counted. The WAV
    // files hold only a header; the recorder gets their paths and nothing is played.
    platform::sound::setRecorder([&sounds](const QString& p) { sounds << QFileInfo(p).fileName(); });
    writeFile(s.folder.file("Bolagira.WAV"), "RIFF");
    writeFile(s.folder.file("Sortear.WAV"), "RIFF");
    s.nextGlobeBall = 23;
    s.w->Image3->click();
    QVERIFY(s.w->drawing());
    // A second click during the draw is refused with a wait message.
    s.w->Image3->click();
    QCOMPARE(s.rec.texts().last(), QStringLiteral("Calma!!! Aguarde a pedra aparecer."));
    // Frames 2, 3, 4 turn, then the ball falls through the four pictures.
    s.w->Timer_giraGloboTimer();
    s.w->Timer_giraGloboTimer();
    QVERIFY(s.w->img_globo2->isVisibleTo(s.w.get()) && !s.w->img_globo1->isVisibleTo(s.w.get()));
    s.w->Timer_giraGloboTimer();
    s.w->Timer_giraGloboTimer();
    QVERIFY(s.w->Timer_sairBola.isActive());
    s.w->Timer_giraGloboTimer();
    QVERIFY(s.w->img_globo1->isVisibleTo(s.w.get()));
    s.w->Timer_sairBolaTimer();
    s.w->Timer_sairBolaTimer();
    QVERIFY(s.w->CaiBola1->isVisibleTo(s.w.get()));
    QCOMPARE(s.w->Lbl_pedra1->text(), QStringLiteral("23"));
    s.w->Timer_sairBolaTimer();
    s.w->Timer_sairBolaTimer();
    // The offscreen screen is smaller than 1366 x 768, so the window is restored and resized
    // before the picture is kept.
    s.w->setWindowState(Qt::WindowNoState);
    s.w->resize(1366, 768);
    QVERIFY(testsupport::keepPicture(*s.w, "display-globe"));
    QVERIFY(s.included.isEmpty());
    s.w->Timer_sairBolaTimer();
    QVERIFY(s.w->CaiBola4->isVisibleTo(s.w.get()));
    // The request comes only on the fifth fall tick; then the draw ends, the fall timer stops and
    // 23 is enlarged.
    QCOMPARE(s.included, QStringList{"23"});
    QVERIFY(!s.w->drawing());
    QVERIFY(!s.w->Timer_sairBola.isActive());
    QCOMPARE(s.w->LBL_NUM_AMPLIA->text(), QStringLiteral("23"));
    QCOMPARE(sounds, (QList<QString>{"Bolagira.WAV", "Sortear.WAV"}));
    platform::sound::setRecorder(playNothing);
    // Every ball of the globe drawn: the globe refuses.
    s.round.globeBalls = 75;
    s.w->showRound(s.round);
    s.w->Image3->click();
    QCOMPARE(s.rec.texts().last(), QStringLiteral("Todas as pedras já foram sorteadas. Sorteio Encerrado"));
}

void TestTelaCheia::globeDrawRefusedByTheRound()
{
    Screen s;
    s.show();
    s.w->Check_GloboVirtual->click();
    s.w->btn_iniciarClick();
    s.accept = false;
    s.w->Image3->click();
    s.runGlobe();
    // The refused ball was still requested, the draw is marked over and nothing stays enlarged, so
    // the next click starts a new draw with 40.
    QCOMPARE(s.included, QStringList{"12"});
    // The draw is over: the next one may start, and the refused ball is not left enlarged.
    QVERIFY(!s.w->drawing());
    QVERIFY(s.w->Panel_num_amplia->isHidden());
    s.accept = true;
    s.nextGlobeBall = 40;
    s.w->Image3->click();
    QVERIFY(s.w->drawing());
    s.runGlobe();
    QCOMPARE(s.included.last(), QStringLiteral("40"));
}

void TestTelaCheia::escapeWaitsForTheDraw()
{
    Screen s;
    s.show();
    s.w->Check_GloboVirtual->click();
    s.w->btn_iniciarClick();
    s.w->Image3->click();
    s.w->Timer_giraGloboTimer();
    // During a draw, neither Esc nor close hides the window; it closes by itself once the draw
    // finishes and the ball is requested.
    QTest::keyClick(s.w.get(), Qt::Key_Escape);
    QVERIFY(s.w->isVisible());
    s.w->close();
    QVERIFY(s.w->isVisible());
    s.runGlobe();
    QCOMPARE(s.included, QStringList{"12"});
    QVERIFY(!s.w->isVisible());
    QVERIFY(!s.w->drawing());
    // Idle, Esc closes at once.
    s.make(75);
    s.show();
    // With no draw running, Esc in the entry box closes the window.
    QTest::keyClick(s.w->Txt_pedra, Qt::Key_Escape);
    QVERIFY(!s.w->isVisible());
}

void TestTelaCheia::globeRemoval()
{
    Screen s;
    s.show();
    QList<int> asked;
    QObject::connect(s.w.get(), &TForm_telacheia::globeRemoveRequested, &s, [&asked](int b) { asked << b; });
    s.w->Image4Click();
    // The confirmation question is the second-to-last message. With no yes queued, the answer is
    // no and the cancellation message follows it.
    const auto question = s.rec.messages.at(s.rec.messages.size() - 2);
    QCOMPARE(question.text, QStringLiteral("Deseja retirar uma pedra que já foi sorteada?"));
    QCOMPARE(question.caption, QStringLiteral("Valtremonia 6.0"));
    QCOMPARE(question.kind, m::Kind::Question);
    QCOMPARE(s.rec.texts().last(), QStringLiteral("Processo Cancelado!"));
    s.rec.answers << true;
    s.answers << QStringLiteral("abc");
    s.w->Image4Click();
    QCOMPARE(s.rec.texts().last(), QStringLiteral("Pedra informada INVÁLIDA!"));
    // Text that is not a number is rejected. The proposal offered in the text question is -1.
    QCOMPARE(s.questions.last(), QStringLiteral("Exclusão de Pedra|Informe a Pedra que deseja Excluir|-1"));
    const int before = s.rec.messages.size();
    s.rec.answers << true;
    s.answers << QStringLiteral("-1");
    s.w->Image4Click();
    // An answer of -1 adds only the confirmation question and no further message, so it ends
    // silently.
    QCOMPARE(s.rec.messages.size(), before + 1);
    s.rec.answers << true;
    s.answers << QStringLiteral("33");
    s.w->Image4Click();
    // A valid number is passed on through globeRemoveRequested.
    QCOMPARE(asked, QList<int>{33});
}

void TestTelaCheia::prizePanel()
{
    Screen s;
    s.show();
    // TotalPremios is 3, so only the first three prize entries are visible; their labels are
    // padded, as in "Prêmio 03".
    for (int n = 1; n <= 15; ++n)
        QCOMPARE(s.w->Premio[n]->isVisible(), n <= 3);
    QCOMPARE(s.w->Premio[3]->text(), QStringLiteral("Prêmio 03"));
    QVERIFY(!s.w->Ocultar_premio->isVisible());
    s.answers << QStringLiteral("Carro 0 km");
    s.w->premioEntry(3);
    QCOMPARE(s.questions.size(), 1);
    // The first choice of a prize asks with an empty proposal, and the typed answer is shown.
    QCOMPARE(s.questions.last(),
             QStringLiteral("Valtremonia 6|Digite o Nome da Premiação, ou deixe vazio para usar o "
                            "do Cadastro de Prêmio..|"));
    QCOMPARE(s.w->LBL_PREMIO->text(), QStringLiteral("Carro 0 km"));
    QCOMPARE(s.w->LBL_NUMPREMIO->text(), QStringLiteral("3"));
    QCOMPARE(s.w->LBL_NUMPREMIO->geometry(), QRect(64, 39, 44, 31));
    QCOMPARE(s.w->LBL_PREMIO->geometry(), QRect(117, 22, 762, 58));
    QVERIFY(s.w->Ocultar_premio->isVisible());
    QCOMPARE(s.w->Prize.shown, QStringLiteral("S"));
    // The second choice of the same prize asks nothing and shows the registered text.
    s.w->premioEntry(3);
    QCOMPARE(s.questions.size(), 1);
    QCOMPARE(s.w->LBL_PREMIO->text(), QStringLiteral("TV 50 polegadas"));
    // Another prize asks again; a cancelled question shows the registered text.
    s.w->premioEntry(1);
    QCOMPARE(s.questions.size(), 2);
    QCOMPARE(s.w->LBL_PREMIO->text(), QStringLiteral("Moto 0 km"));
    QCOMPARE(s.w->Img[75]->pos(), QPoint(384, 654));
    QCOMPARE(s.w->Img[70]->pos(), QPoint(794, 573));
    // Hidden again: the normal board, the strip 461 x 90, the settings written.
    s.w->ocultarPremioEntry();
    QVERIFY(!s.w->Ocultar_premio->isVisible());
    QCOMPARE(s.w->Panel_apoio1->geometry(), QRect(465, 644, 461, 90));
    QCOMPARE(s.w->Img[75]->pos(), QPoint(374, 644));
    // Hiding writes MOSTRAR_P as N and PREMIO_EXIBIR as present but empty, then clears Prize.
    QCOMPARE(s.config("MOSTRAR_P"), QStringLiteral("N"));
    QCOMPARE(s.config("PREMIO_EXIBIR"), QString());
    QCOMPARE(s.w->Prize.shown, QStringLiteral("N"));
    QCOMPARE(s.w->Prize.prize, 0);
    QVERIFY(s.w->Prize.name.isEmpty());
    QVERIFY(s.w->Fundo_mostrarPremio->isHidden());
}

void TestTelaCheia::prizeKeptAcrossOpenings()
{
    Screen s;
    s.show();
    s.answers << QStringLiteral("Carro 0 km");
    s.w->premioEntry(2);
    // The prize state is copied out of the closed window and handed to the new one before show, as
    // an owner keeping it between openings would.
    const auto kept = s.w->Prize;
    s.w->close();
    s.make(75);
    s.w->Prize = kept;
    s.show();
    // No second question is asked, and the registered name for prize 2 is shown rather than the
    // name typed earlier.
    QCOMPARE(s.questions.size(), 1);
    QVERIFY(!s.w->Fundo_mostrarPremio->isHidden());
    QCOMPARE(s.w->LBL_PREMIO->text(), QStringLiteral("Geladeira"));
    QCOMPARE(s.w->Panel_apoio1->geometry(), QRect(465, 654, 417, 80));
    QCOMPARE(s.w->Img[1]->geometry(), QRect(56, 87, 81, 80));
}

void TestTelaCheia::colourSets()
{
    Screen s;
    s.show();
    s.answers << QString();
    s.w->premioEntry(1);
    // Golden balls beside the prize: the small golden picture on every ball, both names kept.
    s.w->corEntry(1);
    QCOMPARE(s.w->ImagemBolaGrande, QStringLiteral("Bola_telacheia2.jpg"));
    QCOMPARE(s.w->ImagemBolaPequena, QStringLiteral("Bola_telacheia2_p.jpg"));
    const QImage golden(s.folder.file("mod/IMG_BOLAS/Bola_telacheia2_p.jpg"));
    QCOMPARE(s.w->Img[40]->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             golden.convertToFormat(QImage::Format_RGB32));
    // Read back by an outside INI reader.
    QProcess py;
    // Python's configparser reads the file as cp1252; optionxform=str keeps key case, so the check
    // also covers how the keys are spelled.
    py.start(outside::python3(),
             {"-c",
              "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
              "c.read(sys.argv[1], encoding='cp1252'); "
              "print(c['CONFIG']['IMAGEM_BOLA_F'] + '|' + c['CONFIG']['IMAGEM_BOLA_FP'])",
              s.folder.file("ConfigT.ini")});
    QVERIFY(py.waitForFinished());
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
             QStringLiteral("Bola_telacheia2.jpg|Bola_telacheia2_p.jpg"));
    // A set with a missing picture is not taken: the file is named and the names stay.
    QFile::remove(s.folder.file("mod/IMG_BOLAS/Bola_telacheia7_p.jpg"));
    s.w->corEntry(6);
    QVERIFY(s.rec.texts().last().contains("Bola_telacheia7_p.jpg"));
    QCOMPARE(s.w->ImagemBolaGrande, QStringLiteral("Bola_telacheia2.jpg"));
    QCOMPARE(s.config("IMAGEM_BOLA_F"), QStringLiteral("Bola_telacheia2.jpg"));
    // The next opening loads the kept set.
    s.w->close();
    s.make(75);
    s.show();
    const QImage big(s.folder.file("mod/IMG_BOLAS/Bola_telacheia2.jpg"));
    // The reopened window is back on the normal board, so it loads the big picture of the kept
    // set.
    QCOMPARE(s.w->Img[1]->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             big.convertToFormat(QImage::Format_RGB32));
}

void TestTelaCheia::statisticsPanel()
{
    Screen s;
    s.show();
    // The panel starts hidden with the "do not show" option ticked.
    QVERIFY(s.w->Panel_listaEstatistica->isHidden());
    QVERIFY(s.w->Nao_mostrarEst->isChecked());
    s.w->estatisticaEntry(true);
    QCOMPARE(s.w->Panel_listaEstatistica->geometry(), QRect(1149, 328, 214, 425));
    QVERIFY(!s.w->Panel_listaEstatistica->isHidden());
    QVERIFY(s.rec.texts().last().startsWith("Painel para Exibir estátisca ativo."));
    QCOMPARE(s.config("MOSTRAR_ESTATIS"), QStringLiteral("S"));
    QCOMPARE(s.config("M_EST_LEFT"), QStringLiteral("1149"));
    // The round's near-winners.
    s.round.running = true;
    s.round.calledCount = 30;
    s.round.topScore = 19;
    s.round.numbersPerCard = 20;
    s.round.topCount = 2;
    s.round.topCards = {"000012", "000345"};
    s.w->showRound(s.round);
    QCOMPARE(s.w->LBL_ChamEst->text(), QStringLiteral("30"));
    QCOMPARE(s.w->LBL_restamEst->text(), QStringLiteral("45"));
    QCOMPARE(s.w->LBL_PorUmaP->text(), QStringLiteral("Por uma pedra"));
    QCOMPARE(s.w->LBL_PorUmaPedra->text(), QStringLiteral("2"));
    QCOMPARE(s.w->List_estatistica->count(), 2);
    // List entries are indented with six spaces before the card number.
    QCOMPARE(s.w->List_estatistica->item(1)->text(), QStringLiteral("      000345"));
    // Dragged by its caption, closed and opened again where it was left.
    const QPoint grip(10, 10);
    // Builds a mouse event at a window point, mapped through global coordinates into the caption
    // label, and sends it straight to that label.
    auto send = [&](QEvent::Type type, const QPoint& windowPoint, Qt::MouseButtons buttons) {
        const QPoint global = s.w->mapToGlobal(windowPoint);
        QMouseEvent e(type, s.w->LBL_PorUmaP->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(s.w->LBL_PorUmaP, &e);
    };
    send(QEvent::MouseButtonPress, s.w->LBL_PorUmaP->mapTo(s.w.get(), grip), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(700, 300), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(700, 300), Qt::NoButton);
    // The press is at (10, 10) inside the label and the pointer then moves to window point (700,
    // 300), leaving the panel at (600, 265).
    QCOMPARE(s.w->Panel_listaEstatistica->pos(), QPoint(600, 265));
    // Closing writes the position, and the next opening restores it, visible with the "show"
    // option ticked.
    s.w->close();
    QCOMPARE(s.config("M_EST_LEFT"), QStringLiteral("600"));
    QCOMPARE(s.config("M_EST_TOP"), QStringLiteral("265"));
    s.make(75);
    s.show();
    QCOMPARE(s.w->Panel_listaEstatistica->pos(), QPoint(600, 265));
    QVERIFY(!s.w->Panel_listaEstatistica->isHidden());
    QVERIFY(s.w->Sim_mostrarEst->isChecked());
    s.w->estatisticaEntry(false);
    QVERIFY(s.w->Panel_listaEstatistica->isHidden());
    QCOMPARE(s.config("MOSTRAR_ESTATIS"), QStringLiteral("N"));
}

void TestTelaCheia::advertising()
{
    Screen s;
    writePicture(s.folder.file("Public/imagem_menor/a.jpg"), Qt::darkBlue, "A");
    // The upper-case .JPG extension is written on purpose, so both cases of the extension are
    // present among the small pictures.
    writePicture(s.folder.file("Public/imagem_menor/b.JPG"), Qt::darkGreen, "B");
    writePicture(s.folder.file("Public/imagem_maior/m1.jpg"), Qt::darkRed, "M1");
    writePicture(s.folder.file("Public/imagem_maior/m2.jpg"), Qt::darkMagenta, "M2");
    s.show();
    s.w->Timer1.stop();
    QVERIFY(!s.w->CheckBox1->isChecked());
    s.w->CheckBox1->click();
    QVERIFY(!s.w->Panel_public->isHidden());
    QCOMPARE(s.w->Panel_public->geometry(), QRect(6, 14, 205, 165));
    QCOMPARE(s.w->Panel_public2->geometry(), QRect(1154, 14, 205, 165));
    QVERIFY(!s.w->IMG_PUBLIC1->pixmap().isNull());
    // The large pictures alternate under the enlarged number.
    s.running();
    int last = -1;
    for (int b : {3, 4, 5}) {
        s.type(QString::number(b));
        // With large pictures present, the enlargement grows from 225 to 385 high, the side panel
        // hides, and each ball picks a large picture other than the previous one.
        QCOMPARE(s.w->Panel_num_amplia->geometry(), QRect(293, 157, 325, 385));
        QVERIFY(s.w->Panel_public->isHidden());
        QVERIFY(!s.w->IMG_PUBLIC_AMPLIA->pixmap().isNull());
        QVERIFY(TForm_telacheia::memory().UltimaImagemMaior != last);
        last = TForm_telacheia::memory().UltimaImagemMaior;
    }
    // The sponsors turn every six seconds, and stay while the number is enlarged.
    s.w->Panel_num_ampliaClick();
    QVERIFY(!s.w->Panel_public->isHidden());
    // The counters are reset in the shared memory, so the ticks below start from a known point:
    // one tick moves to the next sponsor, and six more bring it back to the first.
    TForm_telacheia::memory().TicksPublicidade = 0;
    TForm_telacheia::memory().IndicePublicidade = 0;
    s.w->Timer1Timer();
    QCOMPARE(TForm_telacheia::memory().IndicePublicidade, 1);
    for (int i = 0; i < 6; ++i)
        s.w->Timer1Timer();
    QCOMPARE(TForm_telacheia::memory().IndicePublicidade, 0);

    // A per-ball picture: shown for its ball; a name without a two-digit number stops the timer.
    Screen t;
    writePicture(t.folder.file("Public/Imagem_por_num/05#loja.jpg"), Qt::darkCyan, "05");
    t.show();
    t.w->CheckBox1->click();
    t.running();
    t.type("5");
    QVERIFY(!t.w->IMG_PUBLIC_AMPLIA->pixmap().isNull());
    // A picture named after ball 05 is shown for ball 5, and the timer keeps running.
    QVERIFY(t.w->Timer1.isActive());
    // A name with a one-digit number is added. After reopening, typing 8 leaves the timer stopped
    // while the number is still enlarged.
    writePicture(t.folder.file("Public/Imagem_por_num/5#loja.jpg"), Qt::darkCyan, "5");
    t.w->close();
    t.make(75);
    t.show();
    t.w->CheckBox1->click();
    t.running();
    t.type("8");
    QVERIFY(!t.w->Timer1.isActive());
    QVERIFY(!t.w->Panel_num_amplia->isHidden());
}

void TestTelaCheia::narration()
{
    Screen s;
    QList<QString> sounds;
    platform::sound::setRecorder([&sounds](const QString& p) { sounds << QFileInfo(p).fileName(); });
    // Narration files are named by the zero-padded ball, so typing 7 plays 07.WAV.
    writeFile(s.folder.file("narracao/07.WAV"), "RIFF");
    s.show();
    QVERIFY(s.w->Nao_narrar->isChecked());
    s.w->Sim_narrar->trigger();
    QCOMPARE(s.config("NARRAR"), QStringLiteral("S"));
    s.running();
    s.type("7");
    QCOMPARE(sounds, QList<QString>{"07.WAV"});
    // A round whose balls come from a globe narrates through the globe only.
    s.round.globeBalls = 1;
    s.w->showRound(s.round);
    s.type("8");
    QCOMPARE(sounds.size(), 1);
    s.w->Nao_narrar->trigger();
    QCOMPARE(s.rec.texts().last(),
             QStringLiteral("Sistema de Narração do Sorteio via Bingo foi DESATIVADA!"));
    QCOMPARE(s.config("NARRAR"), QStringLiteral("N"));
    platform::sound::setRecorder(playNothing);
    // NARRAR "S" switches narration on at the opening of a globe round.
    writeFile(s.folder.file("ConfigT.ini"), "[CONFIG]\r\nNARRAR=S\r\n");
    s.w->close();
    TForm_telacheia::memory().GloboVirtualTela = 1;
    s.make(75);
    s.show();
    QVERIFY(s.w->Sim_narrar->isChecked());
    QCOMPARE(int(TForm_telacheia::memory().NarrarSorteio), 1);
}

void TestTelaCheia::grabs()
{
    // The same scene is kept as a picture for both layouts; the queued prize name is used only
    // when withPrize is true.
    for (const bool withPrize : {false, true}) {
        Screen s;
        writePicture(s.folder.file("Public/imagem_menor/patrocinador.jpg"), QColor(20, 60, 140), "Loja Azul");
        writePicture(s.folder.file("Public/imagem_maior/oferta.jpg"), QColor(150, 30, 30), "Oferta!");
        s.show();
        // The offscreen screen is smaller than the audience's: the picture is taken at 1366 x 768.
        s.w->setWindowState(Qt::WindowNoState);
        s.w->resize(1366, 768);
        s.w->Timer1.stop();
        s.answers << QStringLiteral("Moto 0 km");
        if (withPrize)
            s.w->premioEntry(1);
        s.w->estatisticaEntry(true);
        s.w->CheckBox1->click();
        s.running();
        // Twelve balls are included, so 27 is the last and stays enlarged.
        for (int b : {3, 17, 22, 31, 45, 52, 60, 68, 71, 8, 11, 27})
            s.type(QString::number(b));
        s.round.topScore = 19;
        s.round.numbersPerCard = 20;
        s.round.topCount = 3;
        s.round.topCards = {"000012", "000345", "001207"};
        s.w->showRound(s.round);
        // Sponsors back beside the enlarged number for the picture.
        s.w->Panel_public->show();
        s.w->Panel_public2->show();
        const QImage shot = s.w->grab().toImage();
        QCOMPARE(shot.size(), QSize(1366, 768));
        QVERIFY(testsupport::keepPicture(shot, withPrize ? "display-prize" : "display-normal"));
    }
}

void TestTelaCheia::shippedFiles()
{
    testsupport::ProgramFolder folder;
    // Every shipped set has big pictures matching the 91 x 90 normal grid and small ones matching
    // the 81 x 80 prize grid.
    for (const auto& set : display::ballSets()) {
        const QImage big(folder.file("mod/IMG_BOLAS/" + set.big));
        const QImage small(folder.file("mod/IMG_BOLAS/" + set.small));
        QCOMPARE(big.size(), QSize(91, 90));
        QCOMPARE(small.size(), QSize(81, 80));
    }
    QProcess py;
    // The shipped timing file must be readable by Python's configparser and hold 8.
    py.start(outside::python3(), {"-c",
                                  "import configparser,sys; c=configparser.ConfigParser(); "
                                  "c.read(sys.argv[1], encoding='cp1252'); print(c['TEMPO_IMAGEM']['TEMPO'])",
                                  folder.file("Public/img_tmp.ini")});
    QVERIFY(py.waitForFinished());
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QStringLiteral("8"));
    // The organiser's own pictures and timing stay through another installation.
    writeFile(folder.file("mod/IMG_BOLAS/Bola_telacheia3.jpg"), "mine");
    writeFile(folder.file("Public/img_tmp.ini"), "[TEMPO_IMAGEM]\r\nTEMPO=3\r\n");
    testsupport::installArtsAsTheTestsToolDoes();
    install::writeProgramFolder(folder.path());
    QFile mine(folder.file("mod/IMG_BOLAS/Bola_telacheia3.jpg"));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
    QCOMPARE(platform::IniFile(folder.file("Public/img_tmp.ini")).readString("TEMPO_IMAGEM", "TEMPO"),
             QStringLiteral("3"));
}

void TestTelaCheia::externalScreenVariant()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder rec;
    // No Screen is used here, so the static memory is reset by hand. The pictures are copied into
    // the lower-case img_bolas folder this variant reads.
    TForm_telacheia::resetMemory();
    // The screen's folder holds the pictures in IMG_BOLAS beside the program.
    QDir().mkpath(folder.file("img_bolas"));
    for (const auto& set : display::ballSets())
        for (const QString& name : {set.big, set.small})
            QFile::copy(folder.file("mod/IMG_BOLAS/" + name), folder.file("img_bolas/" + name));
    writeFile(folder.file("Public/img_tmp.ini"), "[TEMPO_IMAGEM]\r\n");
    TForm_telacheia w(display::DisplayVariant::externalScreen());
    QStringList asked;
    w.AskText = [&asked](const QString& c, const QString& p, const QString& d) {
        asked << c + "|" + p + "|" + d;
        return std::optional<QString>();
    };
    w.TotalPremios = 2;
    w.show();
    QCoreApplication::processEvents();
    // With the TEMPO key missing, this variant uses 8 seconds, where the normal display falls back
    // to 2.
    QCOMPARE(TForm_telacheia::memory().TempoNumeroAmpliado, 8);
    QVERIFY(!w.Img[1]->pixmap().isNull());
    QVERIFY(w.Panel_apoio2->isHidden());
    QVERIFY(w.Check_GloboVirtual->isHidden());
    QCOMPARE(w.Panel_apoio1->geometry(), QRect(466, 644, 459, 90));
    // All fifteen prize entries are visible even with TotalPremios at 2.
    for (int n = 1; n <= 15; ++n)
        QVERIFY(w.Premio[n]->isVisible());
    // These actions do not exist in this variant; the pointers are null.
    QVERIFY(!w.Sim_narrar && !w.Giro_sorte);
    // The prize name is asked at every choice, "Valtremonia" when cancelled, nothing kept.
    w.premioEntry(4);
    w.premioEntry(4);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.first(), QStringLiteral("Valtremonia 6|Digite o Nome da Premiação...|Valtremonia"));
    QCOMPARE(w.LBL_PREMIO->text(), QStringLiteral("Valtremonia"));
    QCOMPARE(w.Panel_apoio1->geometry(), QRect(466, 654, 409, 80));
    QCOMPARE(w.Img[75]->pos(), QPoint(384, 654));
    QVERIFY(w.Prize.shown.isEmpty());
    w.ocultarPremioEntry();
    QCOMPARE(w.Panel_apoio1->geometry(), QRect(466, 644, 459, 90));
    // Esc does not close the external screen.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
}

void TestTelaCheia::winnerAndHelpAtOpening()
{
    Screen s;
    writeFile(
        s.folder.file("Public/ajuda.rtf"),
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Digite a pedra e tecle ENTER.\\par Use OP\\'c7\\'d5ES.}");
    // With WinnerHeading set, showing the window requests the winner window once.
    s.w->WinnerHeading = true;
    int winnerWindows = 0;
    QObject::connect(s.w.get(), &TForm_telacheia::winnerWindowRequested, &s, [&] { ++winnerWindows; });
    s.show();
    QCoreApplication::processEvents();
    QCOMPARE(winnerWindows, 1);
    // Returning to the window does not announce again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(s.w.get(), &activate);
    QCoreApplication::processEvents();
    QCOMPARE(winnerWindows, 1);
    QVERIFY(s.w->Panel_ajuda->isHidden());
    QTest::mouseClick(s.w->Label8, Qt::LeftButton);
    QVERIFY(!s.w->Panel_ajuda->isHidden());
    // The RTF help is shown as plain text, with the escaped characters decoded into the accented
    // letters checked here.
    QCOMPARE(s.w->RichEdit1->toPlainText(), QStringLiteral("Digite a pedra e tecle ENTER.\nUse OPÇÕES."));
    s.w->Button6->click();
    QVERIFY(s.w->Panel_ajuda->isHidden());
}

void TestTelaCheia::prizeNameShownAsTyped_data()
{
    // An empty typed value queues a cancelled answer, so the registered name of prize 2 is shown.
    QTest::addColumn<QString>("typed"); // empty: the question is cancelled
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed by the operator")
        << QStringLiteral("<b>TV</b> & \"50\"") << QStringLiteral("<b>TV</b> & \"50\"");
    QTest::newRow("registered with the event") << QString() << QStringLiteral("<i>Moto</i> < 0 km");
}

// The prize name reaches the audience as it was written, "<", ">", "&" and quotes included.
void TestTelaCheia::prizeNameShownAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Screen s;
    // Set before show, so the registered name holding markup is the one used for prize 2.
    s.w->PrizeTexts[1] = QStringLiteral("<i>Moto</i> < 0 km");
    s.show();
    s.answers << (typed.isEmpty() ? std::optional<QString>() : std::optional<QString>(typed));
    s.w->Premio[2]->trigger();
    QLabel* label = s.w->LBL_PREMIO;
    QCOMPARE(label->text(), shown);
    // Markup drawn as markup would leave the label narrower than its own text.
    label->ensurePolished();
    // A label drawing the text as rich text would have a size hint narrower than the plain text's
    // advance, so this checks the text is drawn literally.
    QVERIFY(label->sizeHint().width() >= QFontMetrics(label->font()).horizontalAdvance(shown));
    QVERIFY(testsupport::keepPicture(*s.w, QStringLiteral("display-prize-literal")));
}

void TestTelaCheia::longPrizeNameShownWhole_data()
{
    QTest::addColumn<QString>("typed");
    // shrunk says whether the font must drop below the full 48 pixels for the name to fit.
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("short name, full size") << QStringLiteral("Moto 0 km") << false;
    QTest::newRow("52 characters") << QStringLiteral("Automóvel 0 km com IPVA pago e tanque cheio e brinde")
                                   << true;
    QTest::newRow("capitals, 40 characters")
        << QStringLiteral("GELADEIRA DUPLEX FROST FREE 480 LITROS!!") << true;
}

// A prize typed for the audience is shown whole on the prize strip: a long name is drawn
// smaller, centred, and neither end is cut.
void TestTelaCheia::longPrizeNameShownWhole()
{
    QFETCH(QString, typed);
    QFETCH(bool, shrunk);
    Screen s;
    s.show();
    s.answers << typed;
    s.w->Premio[2]->trigger();
    QLabel* label = s.w->LBL_PREMIO;
    QCOMPARE(label->text(), typed);
    label->ensurePolished();
    const QFontMetrics metrics(label->font());
    // The whole name must fit the label's width. The size must stay between 12 and 48 pixels,
    // shrinking only for long names, and stay bold.
    QVERIFY2(
        metrics.horizontalAdvance(typed) <= label->width(),
        qPrintable(QStringLiteral("%1 px in %2").arg(metrics.horizontalAdvance(typed)).arg(label->width())));
    QCOMPARE(label->font().pixelSize() < 48, shrunk);
    QVERIFY(label->font().pixelSize() >= 12);
    QVERIFY(label->font().bold());
    if (QByteArray(QTest::currentDataTag()) == "52 characters")
        QVERIFY(testsupport::keepPicture(*s.w->Panel_tela, QStringLiteral("display-long-prize")));
}

// The same two layouts as the board's.
void TestTelaCheia::gaugeLeavesTheStripReadable_data()
{
    // Reuses the board's rows: "normal board" and "beside the prize".
    boardInBothLayouts_data();
}

// While a round starts the conference shows its scoring progress on the strip's gauge: the
// gauge is seen whole and so is every control of the strip, the F7 hint among them.
void TestTelaCheia::gaugeLeavesTheStripReadable()
{
    QFETCH(bool, withPrize);
    Screen s;
    s.answers << QString();
    s.show();
    if (withPrize)
        s.w->premioEntry(1);
    // 120 of 300 points; the gauge must show, lying inside the strip (100,24 216x21 normally,
    // 100,23 172x17 beside the prize).
    s.w->setProgress(120, 300);
    QProgressBar* gauge = s.w->Progresso_pontos2;
    QVERIFY(gauge->isVisible());
    QVERIFY(s.w->Panel_apoio1->rect().contains(gauge->geometry()));
    QVERIFY(testsupport::keepPicture(*s.w->Panel_apoio1,
                                     withPrize ? "display-gauge-prize" : "display-gauge-normal"));
    const QList<QWidget*> controls = {s.w->Label_F7,    s.w->Check_GloboVirtual, s.w->CheckBox1,
                                      s.w->Label8,      s.w->Label_produto,      s.w->img_fecharTela,
                                      s.w->Panel_apoio2};
    // Each strip control must be visible, and the part the operator reads must not meet the gauge;
    // the failure message gives both rectangles.
    for (QWidget* control : controls) {
        QVERIFY(control->isVisible());
        QVERIFY2(!gauge->geometry().intersects(readPart(control)),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 under the gauge at %6,%7 %8x%9")
                                .arg(control->objectName())
                                .arg(readPart(control).x())
                                .arg(readPart(control).y())
                                .arg(readPart(control).width())
                                .arg(readPart(control).height())
                                .arg(gauge->x())
                                .arg(gauge->y())
                                .arg(gauge->width())
                                .arg(gauge->height())));
    }
}

// QTEST_MAIN creates the QApplication, and the moc include supplies the Q_OBJECT code for the test
// class defined in this file.
QTEST_MAIN(TestTelaCheia)
#include "tst_telacheia.moc"
