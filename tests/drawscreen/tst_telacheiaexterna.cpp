/*
 * Drives the full-screen board window TelaCheiaExterna in a temporary program folder and checks
 * its widgets after polls, menu entries and clearings. Each test writes draw files with drawFile,
 * then polls through TForm_telacheia_LerJson or Timer2. Messages to the operator go through the
 * platform::messages sink, which records each text and answers (true accepts, false refuses).
 * AskText stands in for the text-input dialog, so most tests show no real box. init gives each
 * test a fresh folder holding ball pictures and resets the board memory; open() configures and
 * shows a window at 1366x768. Settings saved in ConfigT.ini outlive a window within one test, and
 * endedBySystem runs the real program binary and signals it.
 */
#include "drawscreen/unt_telacheiaexterna.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "readonlyfolder.h"
#include "report/outsidetools.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace drawscreen;

namespace {

// The parent folders are made first, so the helper can write into paths such as
// "Public/Imagem_por_num/...". A failing QVERIFY here returns only from this helper, not from the
// test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the draw-file JSON by hand, with every value as text: balls keyed N1..Nn, the called
// count, and remaining worked out against 75. Only one winner is possible, always card 000011,
// written with CRLF and indentation. For example, "07 12" gives totalCham "2", restamCham "73", N1
// "07" and N2 "12".
QByteArray drawFile(const QString& balls, const QString& action, const QString& winners = QString())
{
    QByteArray w;
    if (!winners.isEmpty())
        w = "\r\n    \"000011\":\"" + winners.toUtf8() + "\"\r\n  ";
    QStringList members;
    const QStringList list = balls.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < list.size(); ++i)
        members << QStringLiteral("\"N%1\":\"%2\"").arg(i + 1).arg(list[i]);
    return "{\"informarDadosRodada\":{\"numRod\":\"0\",\"premio\":\"\",\"totalCham\":\"" +
           QByteArray::number(list.size()) + "\",\"restamCham\":\"" + QByteArray::number(75 - list.size()) +
           "\",\"modeloBingo\":\"75 x "
           "20\"},\"NomeOrgEvento\":{\"NomeOrg\":\"\"},\"AcaoExecutar\":{\"Acao\":\"" +
           action.toUtf8() + "\"},\"PedrasSorteadas\":{" + members.join(QLatin1Char(',')).toUtf8() +
           "},\"CartelasGanhadoras\":{" + w + "},\"CartelasPorUmaP\":{}}";
}

// True when the label is as wide as its text drawn character by character: markup such as
// "<b>x</b>" drawn as markup would leave it narrower than its own text.
bool showsLiterally(QLabel* label)
{
    // Polishing applies the stylesheet's font before the size hint is taken.
    label->ensurePolished();
    // The label's hint is compared with the width of its raw text in its own font.
    return label->sizeHint().width() >= QFontMetrics(label->font()).horizontalAdvance(label->text());
}

int fontPixels(QLabel* label)
{
    // Takes the first "<digits>px" in the stylesheet and returns 0 when there is none, so a
    // missing size fails the comparisons.
    const auto match = QRegularExpression(QStringLiteral("(\\d+)px")).match(label->styleSheet());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

class TestTelaCheiaExterna : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pollShowsBallsAndWinners();
    void winnerWithoutNameOrCity_data();
    void winnerWithoutNameOrCity();
    void prizeCancelledShowsValtremonia();
    void stripPlaces_data();
    void stripPlaces();
    void organiserNameAndFontKept();
    void fontSizeRefused_data();
    void fontSizeRefused();
    void clearingGreysTheBoardAndDeletesTheFile();
    void configReadByConfigparser();
    void startWithoutFileWarnsAndShows75();
    void missingBallPictureNamedWhereItBelongs_data();
    void missingBallPictureNamedWhereItBelongs();
    void sixtyBallFileHidesTheLastBalls();
    void clearingRefusedKeepsTheFile();
    void clearingInAReadOnlyFolderKeepsTheBoard();
    void closedDuringTheClearingPause();
    void pollWaitsWhileABoxIsOpen_data();
    void pollWaitsWhileABoxIsOpen();
    void damagedFileKeepsTheBoard_data();
    void damagedFileKeepsTheBoard();
    void textsShownAsTheyStand();
    void longOrganiserNameFitsTheStrip_data();
    void longOrganiserNameFitsTheStrip();
    void endedBySystem_data();
    void endedBySystem();

private:
    // Replaced in each init, which deletes the previous folder, so no test sees another test's
    // files or ConfigT.ini.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of every message sent to the operator, in order, for the checks against expected
    // wording.
    QStringList m_messages;
    std::unique_ptr<TelaCheiaExterna> open();
};

void TestTelaCheiaExterna::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    // The default sink records each text and answers true, so questions are accepted unless a test
    // installs its own sink.
    platform::messages::setSink([this](const platform::messages::Message& m) {
        m_messages << m.text;
        return true;
    });
    // The board memory is reset so that one test's rounds, such as the last enlarged ball, do not
    // carry into the next.
    draw::TForm_telacheia::resetMemory();
    // The ball pictures the activation copies beside the program.
    QDir().mkpath(m_dir->filePath(QStringLiteral("IMG_BOLAS")));
    QImage ball(40, 40, QImage::Format_RGB32);
    ball.fill(Qt::darkCyan);
    // Saves the big and the small picture of each ball set into IMG_BOLAS, as the activation would
    // copy them. This keeps the missing-picture box away unless a test removes them.
    for (const auto& set : draw::display::ballSets()) {
        QVERIFY(ball.save(m_dir->filePath(QStringLiteral("IMG_BOLAS/") + set.big), "JPG"));
        QVERIFY(ball.save(m_dir->filePath(QStringLiteral("IMG_BOLAS/") + set.small), "JPG"));
    }
}

// An empty sink is set back so later code does not call into a finished test.
void TestTelaCheiaExterna::cleanup()
{
    platform::messages::setSink({});
}

std::unique_ptr<TelaCheiaExterna> TestTelaCheiaExterna::open()
{
    auto w = std::make_unique<TelaCheiaExterna>();
    w->ProgramFolder = m_dir->path();
    w->ScreenSize = QSize(1366, 768);
    // A zero pause lets a clearing complete at once; closedDuringTheClearingPause sets its own
    // pause instead.
    w->ClearPauseMs = 0;
    w->show();
    // The short wait lets the start-up and its first poll of the draw file run before the test
    // looks.
    QTest::qWait(20);
    return w;
}

void TestTelaCheiaExterna::pollShowsBallsAndWinners()
{
    writeFile(m_dir->filePath(QStringLiteral("sorteadas.json")), drawFile(QStringLiteral("07 12 45"), "Ins"));
    auto w = open();
    // The poll timer runs every 2000 ms from the start.
    QCOMPARE(w->Timer2.interval(), 2000);
    QVERIFY(w->Timer2.isActive());
    QVERIFY(!w->Panel_num_amplia->isHidden());
    QCOMPARE(w->LBL_NUM_AMPLIA->text(), QStringLiteral("45"));
    QCOMPARE(w->LBL_ChamEst->text(), QStringLiteral("3"));
    QVERIFY(w->Extra.Panel_ganhador->isHidden());

    // The second file adds ball 60 and a winner, and the direct poll raises the panel at a fixed
    // place for a 1366x768 screen.
    writeFile(m_dir->filePath(QStringLiteral("sorteadas.json")),
              drawFile(QStringLiteral("07 12 45 60"), "Ins", QStringLiteral("Conceição/Ouro Preto")));
    w->TForm_telacheia_LerJson();
    QVERIFY(!w->Extra.Panel_ganhador->isHidden());
    QCOMPARE(w->Extra.Panel_ganhador->pos(), QPoint(322, 437));
    QCOMPARE(w->Extra.StringGrid1->item(0, 1)->text(), QStringLiteral("Conceição/Ouro Preto"));
    QCOMPARE(w->Panel_num_amplia->y(), 13);
    // Image2Click closes the panel, and the next poll of the same winners leaves it hidden.
    w->Image2Click();
    w->TForm_telacheia_LerJson();
    QVERIFY(w->Extra.Panel_ganhador->isHidden());
}

void TestTelaCheiaExterna::winnerWithoutNameOrCity_data()
{
    QTest::addColumn<QString>("inFile"); // the buyer's name + "/" + city, as the draw file holds it
    QTest::addColumn<QString>("shown");
    // An empty part is dropped together with its "/": only "/" shows nothing, and "/Ouro Preto/MG"
    // loses its first slash.
    QTest::newRow("neither name nor city") << "/"
                                           << "";
    QTest::newRow("name only") << "Conceição/"
                               << "Conceição";
    QTest::newRow("city only") << "/Ouro Preto/MG"
                               << "Ouro Preto/MG";
    QTest::newRow("both") << "Conceição/Ouro Preto/MG"
                          << "Conceição/Ouro Preto/MG";
}

// A card sold without the buyer's name or city shows no "/" standing alone under
// INFORMAÇÕES.
void TestTelaCheiaExterna::winnerWithoutNameOrCity()
{
    QFETCH(QString, inFile);
    QFETCH(QString, shown);
    writeFile(m_dir->filePath(QStringLiteral("sorteadas.json")),
              drawFile(QStringLiteral("07 12 45 60"), "Ins", inFile));
    auto w = open();
    QVERIFY(!w->Extra.Panel_ganhador->isHidden());
    QCOMPARE(w->Extra.StringGrid1->item(0, 0)->text(), QStringLiteral("000011"));
    QCOMPARE(w->Extra.StringGrid1->item(0, 1)->text(), shown);
}

void TestTelaCheiaExterna::prizeCancelledShowsValtremonia()
{
    auto w = open();
    QString proposed;
    // The cancelled question still proposed the default prize text, and that text is what the
    // label shows.
    w->AskText = [&](const QString&, const QString&, const QString& proposal) -> std::optional<QString> {
        proposed = proposal;
        return std::nullopt;
    };
    w->premioEntry(3);
    QCOMPARE(proposed, QStringLiteral("Valtremonia"));
    QCOMPARE(w->LBL_PREMIO->text(), QStringLiteral("Valtremonia"));
    QVERIFY(w->Ocultar_premio->isVisible());
}

void TestTelaCheiaExterna::stripPlaces_data()
{
    QTest::addColumn<bool>("withPrize");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QPoint>("options");
    QTest::addColumn<QPoint>("product");
    QTest::addColumn<QPoint>("close");
    QTest::addColumn<QPoint>("organiser");
    // Positions at 1366x768: with a prize shown, the strip is narrower and lower, and the items
    // inside it move accordingly.
    QTest::newRow("without prize") << false << QRect(466, 644, 459, 90) << QPoint(184, 72) << QPoint(336, 72)
                                   << QPoint(437, 70) << QPoint(-1, 14);
    QTest::newRow("with prize") << true << QRect(466, 654, 409, 80) << QPoint(160, 62) << QPoint(290, 62)
                                << QPoint(390, 60) << QPoint(-20, 9);
}

void TestTelaCheiaExterna::stripPlaces()
{
    QFETCH(bool, withPrize);
    QFETCH(QRect, strip);
    QFETCH(QPoint, options);
    QFETCH(QPoint, product);
    QFETCH(QPoint, close);
    QFETCH(QPoint, organiser);
    auto w = open();
    // Any question is answered "X", so choosing prize 1 shows a prize. Hiding it afterwards gives
    // the no-prize layout.
    w->AskText = [](const QString&, const QString&, const QString&) { return std::optional<QString>("X"); };
    w->Premio[1]->trigger();
    if (!withPrize)
        w->Ocultar_premio->trigger();
    QCOMPARE(w->Panel_apoio1->geometry(), strip);
    QCOMPARE(w->Extra.lbl_opcoes->pos(), options);
    QCOMPARE(w->Label_produto->pos(), product);
    QCOMPARE(w->img_fecharTela->pos(), close);
    QCOMPARE(w->Extra.LBL_NomeOrg->pos(), organiser);
}

void TestTelaCheiaExterna::organiserNameAndFontKept()
{
    {
        auto w = open();
        QCOMPARE(w->Extra.LBL_NomeOrg->text(), QStringLiteral("Mostrar Empresa/Organizador"));
        // The answers are taken in call order: first the organiser's name, then the font size.
        QStringList answers{QStringLiteral("Paróquia São José"), QStringLiteral("28")};
        QStringList proposals;
        w->AskText = [&](const QString&, const QString&, const QString& proposal) -> std::optional<QString> {
            proposals << proposal;
            return answers.takeFirst();
        };
        w->mostrarNomeEntry();
        w->tamanhoFonteEntry();
        // With nothing saved yet, the font question proposes 20.
        QCOMPARE(proposals.last(), QStringLiteral("20"));
    }
    // A new window reads the name and the size 28 saved by the first one from ConfigT.ini.
    auto w = open();
    QCOMPARE(w->Extra.LBL_NomeOrg->text(), QStringLiteral("Paróquia São José"));
    QVERIFY(w->Extra.LBL_NomeOrg->styleSheet().contains(QLatin1String("28px")));
    QString proposal;
    w->AskText = [&](const QString&, const QString&, const QString& p) -> std::optional<QString> {
        proposal = p;
        return std::nullopt;
    };
    w->tamanhoFonteEntry();
    QCOMPARE(proposal, QStringLiteral("28"));
    w->ocultarNomeEntry();
    // The default "?" tells an absent key from an empty one. Hiding the name must leave
    // Mostrar_org present and empty.
    QCOMPARE(platform::IniFile(m_dir->filePath(QStringLiteral("ConfigT.ini")))
                 .readString(QStringLiteral("CONFIG"), QStringLiteral("Mostrar_org"), QStringLiteral("?")),
             QString());
}

void TestTelaCheiaExterna::fontSizeRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Rejected inputs: a decimal, text, zero, and a value above 120.
    QTest::newRow("decimal") << "12.5";
    QTest::newRow("text") << "grande";
    QTest::newRow("zero") << "0";
    QTest::newRow("huge") << "5000";
}

void TestTelaCheiaExterna::fontSizeRefused()
{
    QFETCH(QString, typed);
    auto w = open();
    w->AskText = [&](const QString&, const QString&, const QString&) {
        return std::optional<QString>(typed);
    };
    w->tamanhoFonteEntry();
    QVERIFY(
        m_messages.contains(QStringLiteral("Informe um número inteiro de 6 a 120 para o tamanho da fonte.")));
    // The default "none" coming back proves that no refused size was written.
    QCOMPARE(platform::IniFile(m_dir->filePath(QStringLiteral("ConfigT.ini")))
                 .readString(QStringLiteral("CONFIG"), QStringLiteral("Mostrar_org_fonte"),
                             QStringLiteral("none")),
             QStringLiteral("none"));
}

void TestTelaCheiaExterna::clearingGreysTheBoardAndDeletesTheFile()
{
    const QString file = m_dir->filePath(QStringLiteral("Sorteadas.json"));
    writeFile(file, drawFile(QStringLiteral("07 12"), "Ins", QStringLiteral("Ana/Rio")));
    auto w = open();
    QVERIFY(!w->Extra.Panel_ganhador->isHidden());
    // ballState 1 marks an earlier ball, 2 the last one drawn and 0 a grey ball. With "07 12",
    // ball 7 holds 1.
    QCOMPARE(w->PainelPedras[7]->property("ballState").toInt(), 1);
    // The default sink accepts the clearing question, so the clearing goes through.
    w->limparDadosEntry();
    QVERIFY(!QFile::exists(file));
    for (int k = 1; k <= 75; ++k)
        QCOMPARE(w->PainelPedras[k]->property("ballState").toInt(), 0);
    QVERIFY(w->Extra.Panel_ganhador->isHidden());
    QCOMPARE(w->LBL_ChamEst->text(), QStringLiteral("0"));
    QCOMPARE(w->LBL_PorUmaP->text(), QStringLiteral("Por uma pedra"));
    // Polling goes on after the clearing so that the next round is picked up.
    QVERIFY(w->Timer2.isActive());
}

void TestTelaCheiaExterna::configReadByConfigparser()
{
    {
        auto w = open();
        w->AskText = [](const QString&, const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("Clube Ávila"));
        };
        w->mostrarNomeEntry();
    }
    // Python's configparser reads ConfigT.ini as Latin-1 with key case kept (optionxform=str).
    // Getting the accented name back checks the file's section, key and encoding as another reader
    // sees them.
    QProcess py;
    py.start(outside::python3(),
             {QStringLiteral("-c"),
              QStringLiteral("import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
                             "c.read(sys.argv[1], encoding='latin-1'); print(c['CONFIG']['Mostrar_org'])"),
              m_dir->filePath(QStringLiteral("ConfigT.ini"))});
    QVERIFY(py.waitForFinished());
    QCOMPARE(py.exitCode(), 0);
    const QByteArray out = py.readAllStandardOutput().trimmed();
    QVERIFY2(out == QStringLiteral("Clube Ávila").toUtf8(), out.constData());
}

void TestTelaCheiaExterna::startWithoutFileWarnsAndShows75()
{
    auto w = open();
    QTest::qWait(20);
    QVERIFY(std::any_of(m_messages.begin(), m_messages.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Não foi possível encontrar o arquivo de dados [Sorteadas.json]"));
    }));
    // Without a file, the board defaults to 75 balls, all visible, and polling still runs.
    QCOMPARE(w->TotalBolas, 75);
    QVERIFY(!w->PainelPedras[75]->isHidden());
    QVERIFY(w->Timer2.isActive());
}

void TestTelaCheiaExterna::missingBallPictureNamedWhereItBelongs_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("named"); // what the box names, inside the program folder
    // With no folder at all, the box names the folder in the spelling the screen reads; when only
    // the picture is missing, it names the picture inside the existing folder.
    QTest::newRow("no ball pictures' folder") << QString() << QStringLiteral("IMG_BOLAS");
    QTest::newRow("the activation's folder without the picture")
        << QStringLiteral("Img_bolas") << QStringLiteral("Img_bolas/Bola_telacheia.jpg");
}

// Started where the ball picture is missing (and no ConfigT.ini says otherwise), the screen
// names what is missing as the system writes paths, in the folder it reads the pictures
// from: the folder itself, as a folder, when it is not there; else the picture in it. A
// picture put where it was named is found at the next start, which warns no more; the
// screen's other box on the same start names no other spelling of the folder.
void TestTelaCheiaExterna::missingBallPictureNamedWhereItBelongs()
{
    QFETCH(QString, folder);
    QFETCH(QString, named);
    // Removing the pictures set up by init creates the missing-picture case.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("IMG_BOLAS"))).removeRecursively());
    if (!folder.isEmpty())
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
    static const QRegularExpression namedBox(
        QStringLiteral("^Não foi possivel localizar (o arquivo|a pasta) \\[ (.+) \\] do sistema de exibição "
                       "de Tela Externa, "));
    // Returns the first recorded message that matches the box's wording, or an empty match.
    const auto namedMatch = [this] {
        for (const QString& text : std::as_const(m_messages))
            if (const auto match = namedBox.match(text); match.hasMatch())
                return match;
        return QRegularExpressionMatch();
    };
    QRegularExpressionMatch match;
    {
        auto w = open();
        match = namedMatch();
    }
    QVERIFY2(match.hasMatch(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QCOMPARE(match.captured(1), folder.isEmpty() ? QStringLiteral("a pasta") : QStringLiteral("o arquivo"));
    QCOMPARE(match.captured(2), QDir::toNativeSeparators(m_dir->filePath(named)));
    // With the folder missing, every box names it as the folder it is, in one spelling.
    if (folder.isEmpty())
        for (const QString& text : std::as_const(m_messages))
            QVERIFY2(!text.contains(QStringLiteral("img_bolas")) &&
                         !text.contains(QStringLiteral("arquivo %1.").arg(match.captured(2))),
                     qPrintable(text));
    // The picture is put exactly where the box said: inside the named folder, or at the named
    // file.
    const QString picture = folder.isEmpty()
                                ? QDir(m_dir->filePath(named)).filePath(QStringLiteral("Bola_telacheia.jpg"))
                                : m_dir->filePath(named);
    QImage ball(40, 40, QImage::Format_RGB32);
    ball.fill(Qt::darkCyan);
    QVERIFY(QDir().mkpath(QFileInfo(picture).absolutePath()));
    QVERIFY(ball.save(picture, "JPG"));
    // ConfigT.ini left by the first start is removed, matching the case in the comment above.
    QFile::remove(m_dir->filePath(QStringLiteral("ConfigT.ini")));
    m_messages.clear();
    auto again = open();
    QVERIFY2(!namedMatch().hasMatch(), qPrintable(namedMatch().captured(0)));
}

void TestTelaCheiaExterna::sixtyBallFileHidesTheLastBalls()
{
    auto w = open();
    QByteArray sixty = drawFile(QStringLiteral("07 60"), "Ins");
    sixty.replace("75 x 20", "60 x 10");
    writeFile(m_dir->filePath(QStringLiteral("sorteadas.json")), sixty);
    w->TForm_telacheia_LerJson();
    QCOMPARE(w->TotalBolas, 60);
    for (int k = 61; k <= 75; ++k)
        QVERIFY(w->PainelPedras[k]->isHidden());
    // A 60-ball board shifts the strip to x 240 and gives it an inset border.
    QCOMPARE(w->Panel_apoio1->x(), 240);
    QVERIFY(w->Panel_apoio1->styleSheet().contains(QLatin1String("inset")));
    QCOMPARE(w->PainelPedras[60]->property("ballState").toInt(), 2);
    // The next round is of a 75-ball model: the board follows the file.
    writeFile(m_dir->filePath(QStringLiteral("sorteadas.json")), drawFile(QStringLiteral("07 70"), "Ins"));
    w->TForm_telacheia_LerJson();
    QCOMPARE(w->TotalBolas, 75);
    QVERIFY(!w->PainelPedras[75]->isHidden());
    QCOMPARE(w->Panel_apoio1->x(), 466);
    QVERIFY(!w->Panel_apoio1->styleSheet().contains(QLatin1String("inset")));
    QCOMPARE(w->PainelPedras[70]->property("ballState").toInt(), 2);
}

void TestTelaCheiaExterna::clearingRefusedKeepsTheFile()
{
    const QString file = m_dir->filePath(QStringLiteral("sorteadas.json"));
    writeFile(file, drawFile(QStringLiteral("07 12"), "Ins"));
    auto w = open();
    // Installed after the start, so only the clearing question is refused.
    platform::messages::setSink([this](const platform::messages::Message& m) {
        m_messages << m.text;
        return false;
    });
    w->limparDadosEntry();
    QVERIFY(QFile::exists(file));
    // The refusal ends with the cancellation message; the file and the board stay.
    QCOMPARE(m_messages.last(), QStringLiteral("Procedimento Cancelado!"));
    QCOMPARE(w->PainelPedras[12]->property("ballState").toInt(), 2);
}

// The screen's folder refuses the deletion: the operator is told, and the board stays as
// it is instead of going grey and lighting up again with the old round at the next poll.
void TestTelaCheiaExterna::clearingInAReadOnlyFolderKeepsTheBoard()
{
    const QString file = m_dir->filePath(QStringLiteral("Sorteadas.json"));
    writeFile(file, drawFile(QStringLiteral("07 12"), "Ins", QStringLiteral("Ana/Rio")));
    auto w = open();
    QVERIFY(!w->Extra.Panel_ganhador->isHidden());
    // If the folder cannot be made read-only here, the test is skipped instead of passing falsely.
    testsupport::ReadOnlyFolder readOnly(m_dir->path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    w->Limpar_dados->trigger();
    QVERIFY(QFile::exists(file));
    QVERIFY2(m_messages.last().startsWith(QStringLiteral("Não foi possível excluir o arquivo de dados [")),
             qPrintable(m_messages.last()));
    QVERIFY(m_messages.last().contains(QDir::toNativeSeparators(file)));
    QCOMPARE(w->PainelPedras[7]->property("ballState").toInt(), 1);
    QCOMPARE(w->PainelPedras[12]->property("ballState").toInt(), 2);
    QVERIFY(!w->Extra.Panel_ganhador->isHidden());
    QVERIFY(w->Timer2.isActive());
    // The next poll finds the same round: nothing moves on the screen.
    const int shown = m_messages.size();
    w->TForm_telacheia_LerJson();
    // No new message: the unchanged round is not reported again.
    QCOMPARE(m_messages.size(), shown);
    QCOMPARE(w->PainelPedras[12]->property("ballState").toInt(), 2);
}

// The program's window is deleted when it closes. Closed with its close picture during the
// second the clearing waits, it goes only after the clearing has ended.
void TestTelaCheiaExterna::closedDuringTheClearingPause()
{
    const QString file = m_dir->filePath(QStringLiteral("Sorteadas.json"));
    writeFile(file, drawFile(QStringLiteral("07 12"), "Ins"));
    // Created with new and WA_DeleteOnClose, as the program creates it. The QPointer turns null
    // once the window is deleted.
    auto* w = new TelaCheiaExterna;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->ProgramFolder = m_dir->path();
    w->ScreenSize = QSize(1366, 768);
    // A 300 ms pause leaves room for the timer at 50 ms to fire while the clearing is still
    // running.
    w->ClearPauseMs = 300;
    w->show();
    QTest::qWait(20);
    QPointer<TelaCheiaExterna> window(w);
    // During the pause the operator asks for the clearing again, then closes the screen.
    QTimer::singleShot(50, w, [w] {
        w->Limpar_dados->trigger();
        QTest::mouseClick(w->img_fecharTela, Qt::LeftButton);
    });
    // This clearing runs an event loop during its pause, so the timer's second request and the
    // close click arrive before it returns.
    w->Limpar_dados->trigger();
    QVERIFY(window); // still there when the clearing returns
    // The question was asked once: the request made during the pause asked nothing.
    QCOMPARE(m_messages.count(QStringLiteral("Deseja limpar dados do Sorteio. Faça isso quando encerrar o "
                                             "evento ou antes de receber dados de uma Nova Rodada de "
                                             "Sorteio!")),
             1);
    QVERIFY(!QFile::exists(file));
    // Deletion comes later through the event loop, so the test waits for the pointer to become
    // null.
    QTRY_VERIFY(!window);
}

void TestTelaCheiaExterna::pollWaitsWhileABoxIsOpen_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("realBox");
    QTest::newRow("start warning") << "start" << false;
    QTest::newRow("clearing question and its refusal") << "clearing" << false;
    QTest::newRow("font size refusal") << "font" << false;
    QTest::newRow("organiser name question") << "name" << false;
    QTest::newRow("warning of the poll itself") << "picture" << false;
    QTest::newRow("clearing question, real boxes") << "clearing" << true;
    // Real rows remove the sink and AskText so the window shows its own modal dialogs, which a
    // timer answers with Esc.
    QTest::newRow("organiser name question, real dialog") << "name" << true;
}

// While one of the screen's boxes or questions is open, the file gains ball 60 and the
// poll is attempted, directly and by the timer: the board must not move until the box is
// answered; the first poll after it shows ball 60.
void TestTelaCheiaExterna::pollWaitsWhileABoxIsOpen()
{
    QFETCH(QString, box);
    QFETCH(bool, realBox);
    const QString file = m_dir->filePath(QStringLiteral("sorteadas.json"));
    if (box == QLatin1String("picture")) // a per-ball picture whose name starts with no ball
        writeFile(m_dir->filePath(QStringLiteral("Public/Imagem_por_num/xx#promo.jpg")), "x");
    // The start row writes no file, so its box is the missing-file warning at start-up.
    if (box != QLatin1String("start"))
        writeFile(file, drawFile(QStringLiteral("07 12 45"), "Ins"));

    TelaCheiaExterna* screen = nullptr;
    bool acting = false;
    int boxesSeen = 0;
    bool movedMeanwhile = false;
    // Called wherever a box would be open, only while acting. It writes a file with ball 60, polls
    // directly, speeds Timer2 to 5 ms and waits 40 ms so the timer can fire. Any light on ball 60
    // sets movedMeanwhile.
    auto whileOpen = [&] {
        if (!acting)
            return;
        ++boxesSeen;
        writeFile(file, drawFile(QStringLiteral("07 12 45 60"), "Ins"));
        if (screen) {
            screen->TForm_telacheia_LerJson();
            if (screen->Timer2.isActive())
                screen->Timer2.setInterval(5);
        }
        QTest::qWait(40);
        movedMeanwhile =
            movedMeanwhile || (screen && screen->PainelPedras[60]->property("ballState").toInt() != 0);
    };
    // Every message refuses, and every box gives whileOpen its chance to poll.
    platform::messages::setSink([&](const platform::messages::Message&) {
        whileOpen();
        return false;
    });

    auto w = std::make_unique<TelaCheiaExterna>();
    screen = w.get();
    w->ProgramFolder = m_dir->path();
    w->ScreenSize = QSize(1366, 768);
    w->ClearPauseMs = 0;
    w->AskText = [&](const QString&, const QString&, const QString&) -> std::optional<QString> {
        whileOpen();
        return box == QLatin1String("font") ? QStringLiteral("12.5") : QStringLiteral("Clube");
    };
    // Only the start row acts during show(), because its box opens at start-up.
    acting = box == QLatin1String("start");
    w->show();
    QTest::qWait(20);
    if (box == QLatin1String("picture"))
        w->CheckBox1->setChecked(true);

    // Real boxes: answered with Esc once they have been looked at.
    QTimer answerer;
    if (realBox) {
        platform::messages::setSink({});
        w->AskText = nullptr;
        // Each modal dialog is handled once: the "looked" property keeps a dialog that is still
        // closing from being answered twice.
        connect(&answerer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("looked").toBool())
                return;
            modal->setProperty("looked", true);
            whileOpen();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        answerer.start(10);
    }
    acting = true;
    if (box == QLatin1String("clearing"))
        w->limparDadosEntry();
    else if (box == QLatin1String("font"))
        w->tamanhoFonteEntry();
    else if (box == QLatin1String("name"))
        w->mostrarNomeEntry();
    else if (box == QLatin1String("picture")) {
        // The file with ball 33 sets off the poll's own picture warning, and ball 33 is lit once
        // it is answered.
        writeFile(file, drawFile(QStringLiteral("07 12 45 33"), "Ins"));
        w->TForm_telacheia_LerJson();
        QCOMPARE(w->PainelPedras[33]->property("ballState").toInt(), 2);
    }
    acting = false;
    answerer.stop();

    QVERIFY(boxesSeen > 0);
    QVERIFY(!movedMeanwhile);
    QVERIFY(QFile::exists(file));
    w->TForm_telacheia_LerJson();
    // After the box closes, the first poll makes 60 the last ball and turns 45 into an earlier
    // one.
    QCOMPARE(w->PainelPedras[60]->property("ballState").toInt(), 2);
    QCOMPARE(w->PainelPedras[45]->property("ballState").toInt(), 1);
    QCOMPARE(w->LBL_NUM_AMPLIA->text(), QStringLiteral("60"));
}

void TestTelaCheiaExterna::damagedFileKeepsTheBoard_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("a list for a ball") << QByteArray("\"N2\":\"12\"") << QByteArray("\"N2\":[\"12\"]");
    QTest::newRow("null for a ball") << QByteArray("\"N2\":\"12\"") << QByteArray("\"N2\":null");
}

// The main program wrote a round with a winner; the next file read holds a value of the
// wrong type for a ball: the screen keeps what it showed and raises no second panel.
void TestTelaCheiaExterna::damagedFileKeepsTheBoard()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    const QString file = m_dir->filePath(QStringLiteral("sorteadas.json"));
    writeFile(file, drawFile(QStringLiteral("07 12 45"), "Ins", QStringLiteral("Ana/Rio")));
    auto w = open();
    QVERIFY(!w->Extra.Panel_ganhador->isHidden());
    w->Image2Click(); // the operator closed the winners panel
    QByteArray damaged = drawFile(QStringLiteral("07 12 45 60"), "Ins", QStringLiteral("Ana/Rio"));
    QVERIFY(damaged.contains(from));
    writeFile(file, damaged.replace(from, to));
    w->TForm_telacheia_LerJson();
    for (int k = 1; k <= 75; ++k)
        QCOMPARE(w->PainelPedras[k]->property("ballState").toInt(), k == 45 ? 2 : k == 7 || k == 12 ? 1 : 0);
    QVERIFY(w->Extra.Panel_ganhador->isHidden());
    QCOMPARE(w->LBL_ChamEst->text(), QStringLiteral("3"));
    // The next whole file is taken again.
    writeFile(file, drawFile(QStringLiteral("07 12 45 60"), "Ins", QStringLiteral("Ana/Rio")));
    w->TForm_telacheia_LerJson();
    QCOMPARE(w->PainelPedras[60]->property("ballState").toInt(), 2);
    QCOMPARE(w->LBL_ChamEst->text(), QStringLiteral("4"));
}

// Texts from the draw file and the organiser's name typed by the operator are shown with
// their "<", ">" and "&", never as markup.
void TestTelaCheiaExterna::textsShownAsTheyStand()
{
    QByteArray bytes = drawFile(QStringLiteral("07 12"), "Ins");
    // "<\/b>" is the JSON escape of "</b>", so the label must show the decoded text as plain
    // characters.
    bytes.replace("\"restamCham\":\"73\"", "\"restamCham\":\"<b>x<\\/b>\"");
    writeFile(m_dir->filePath(QStringLiteral("sorteadas.json")), bytes);
    auto w = open();
    QCOMPARE(w->LBL_restamEst->text(), QStringLiteral("<b>x</b>"));
    QVERIFY(showsLiterally(w->LBL_restamEst));
    w->AskText = [](const QString&, const QString&, const QString&) {
        return std::optional<QString>(QStringLiteral("<b>Paróquia</b> & \"Amigos\" <i"));
    };
    w->mostrarNomeEntry();
    QCOMPARE(w->Extra.LBL_NomeOrg->text(), QStringLiteral("<b>Paróquia</b> & \"Amigos\" <i"));
    QVERIFY(showsLiterally(w->Extra.LBL_NomeOrg));
    QVERIFY(testsupport::keepPicture(*w->Panel_apoio1, QStringLiteral("miravonte-texto-literal")));
}

void TestTelaCheiaExterna::longOrganiserNameFitsTheStrip_data()
{
    QTest::addColumn<bool>("withPrize");
    QTest::newRow("without prize") << false;
    QTest::newRow("with prize") << true;
}

// A name too long for the strip is drawn smaller so that both of its ends can be read; a
// short name keeps the size chosen.
void TestTelaCheiaExterna::longOrganiserNameFitsTheStrip()
{
    QFETCH(bool, withPrize);
    auto w = open();
    const QString name = QStringLiteral("Associação Beneficente dos Amigos da Paróquia de São José");
    // Only the name question gets the long name; the prize question gets "X".
    w->AskText = [&](const QString&, const QString& prompt, const QString&) {
        return std::optional<QString>(prompt.startsWith(QLatin1String("Informe nome")) ? name
                                                                                       : QStringLiteral("X"));
    };
    w->Mostrar_nome->trigger();
    if (withPrize)
        w->Premio[2]->trigger();
    QLabel* label = w->Extra.LBL_NomeOrg;
    QCOMPARE(label->text(), name);
    const int pixels = fontPixels(label);
    // The chosen size is 27 px, so a smaller size shows that the long name was shrunk.
    QVERIFY(pixels < 27);
    // The advance is measured with a bold Arial Black at the label's pixel size.
    QFont font(QStringLiteral("Arial Black"));
    font.setBold(true);
    font.setPixelSize(pixels);
    const int advance = QFontMetrics(font).horizontalAdvance(name);
    // The drawn text, centred on the label, lies inside the strip.
    const int centre = label->x() + label->width() / 2;
    // The centred text must start at or after 0 and end within the strip's width.
    QVERIFY2(centre - advance / 2 >= 0 && centre + (advance + 1) / 2 <= w->Panel_apoio1->width(),
             qPrintable(QStringLiteral("%1 px wide at %2 px").arg(advance).arg(pixels)));
    QVERIFY(testsupport::keepPicture(*w->Panel_apoio1, withPrize
                                                           ? QStringLiteral("miravonte-organizador-premio")
                                                           : QStringLiteral("miravonte-organizador")));
    // A short name is drawn at the size chosen.
    w->AskText = [](const QString&, const QString&, const QString&) {
        return std::optional<QString>(QStringLiteral("Clube"));
    };
    w->Mostrar_nome->trigger();
    // A short name goes back to the full 27 px.
    QCOMPARE(fontPixels(label), 27);
}

void TestTelaCheiaExterna::endedBySystem_data()
{
    QTest::addColumn<bool>("board");   // the draw file there to show
    QTest::addColumn<bool>("picture"); // the big ball's picture there
    QTest::addColumn<int>("signal");
    QTest::newRow("the board shown, SIGTERM (shutdown)") << true << true << int(SIGTERM);
    QTest::newRow("the board shown, SIGHUP (session closed)") << true << true << int(SIGHUP);
    QTest::newRow("the missing draw file's warning up, SIGTERM") << false << true << int(SIGTERM);
    // The start-up's first box (the display's missing picture), its warnings to come after it.
    QTest::newRow("the missing ball picture's box up, warnings to follow, SIGTERM")
        << false << false << int(SIGTERM);
}

// The real program, in its folder, ended by the system (logout, shutdown) while it shows the
// board or its warning of the missing draw file: it closes its window as the user would and
// ends normally, as the other programs of the system do. The start-up whose warning the end
// closed goes no further: it tells none of its later warnings, not even to the log.
void TestTelaCheiaExterna::endedBySystem()
{
    QFETCH(bool, board);
    QFETCH(bool, picture);
    QFETCH(int, signal);
    // Without the big ball's picture, the first box at start-up is the missing-picture one, with
    // the missing-file warning still to come.
    if (!picture)
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("IMG_BOLAS/Bola_telacheia.jpg"))));
    if (board)
        writeFile(m_dir->filePath(QStringLiteral("Sorteadas.json")),
                  drawFile(QStringLiteral("07 12 45"), "Ins"));
    const QString program = m_dir->filePath(QStringLiteral("Miravonte"));
    // VALT_MIRAVONTE points at the built program. It is copied into the folder that holds the
    // pictures and the draw file.
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_MIRAVONTE"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A temporary config home keeps the program's settings away from the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    // Up, and waiting for its user or for the next reading of the draw file.
    QVERIFY(testsupport::waitUntilAtRest(process));
    ::kill(pid_t(process.processId()), signal);
    // The program has 10 s to end; if it has not, it is killed so the test can report the failure.
    const bool ended = process.waitForFinished(10000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    const QByteArray errors = process.readAllStandardError();
    // The last 300 bytes of standard error are shown if it did not end.
    QVERIFY2(ended, errors.right(300).constData());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // No later warning about the draw file reached standard error once the signal closed the first
    // box.
    if (!picture)
        QVERIFY2(!errors.contains("Sorteadas.json"), errors.constData());
}

QTEST_MAIN(TestTelaCheiaExterna)
#include "tst_telacheiaexterna.moc"
