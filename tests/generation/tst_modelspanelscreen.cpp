// The generation window with the standard models panel on a 1366 x 768 screen, the
// smallest the programs are made for: however the organiser closes and reopens the panel,
// the window stays whole on the screen.

#include "eventfixture.h"
#include "generation/cardgenerator.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "generationwindow.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The open event of the 75x20 model with ten prepared cards of three chances.
class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    Event()
    {
        useModel(20, 3);
        for (int chance = 1; chance <= 3; ++chance) {
            generation::SeededRandom random(7 + chance);
            generation::CardGenerator(*form.tabcart, 20, random).run(chance, 0, 10);
        }
        form.tabcart->exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1").arg(form.tabcart->sqlName()));
        generation::EventTotals::store(*form.tabIdent, common::CardModel::byNumbers(20), form.scramblerKey(),
                                       10, QStringLiteral("Bingo Ativo"));
    }
};

} // namespace

class TestModelsPanelScreen : public QObject
{
    Q_OBJECT
private slots:
    void panelStaysOnTheScreen_data();
    void panelStaysOnTheScreen();
};

void TestModelsPanelScreen::panelStaysOnTheScreen_data()
{
    QTest::addColumn<int>("chance"); // chosen before reopening
    QTest::newRow("single again") << 0;
    QTest::newRow("double") << 1;
    QTest::newRow("triple") << 2;
}

// The organiser opens the panel, leaves it with Esc, changes the chance and opens it again:
// the window, grown for the panel, is whole on the screen each time.
void TestModelsPanelScreen::panelStaysOnTheScreen()
{
    QFETCH(int, chance);
    Event event;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.height(), 768);
    // The main window the generation window opens over, filling the screen.
    QWidget main;
    main.setGeometry(screen);
    main.show();
    generation::TForm_gerar_imp w(&main);
    w.show();
    const auto whole = [&w, &screen] {
        const QRect frame = w.frameGeometry();
        return screen.contains(frame) ? QString()
                                      : QStringLiteral("%1,%2 %3x%4")
                                            .arg(frame.x())
                                            .arg(frame.y())
                                            .arg(frame.width())
                                            .arg(frame.height());
    };
    testsupport::choose(w, 0, QStringLiteral("A4"));
    QVERIFY(testsupport::openPanel(w));
    QVERIFY2(whole().isEmpty(), qPrintable(whole()));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.Panel_modelo->isVisible());
    QVERIFY(w.isVisible());
    testsupport::choose(w, chance, QStringLiteral("A4"));
    QVERIFY(testsupport::openPanel(w));
    QVERIFY2(whole().isEmpty(), qPrintable(whole()));
}

int main(int argc, char** argv)
{
    // A screen of 1366 x 768 for the offscreen platform.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestModelsPanelScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modelspanelscreen.moc"
