#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "platform/application.h"
#include "platform/durablefile.h"
#include "platform/messages.h"
#include "platform/textprompt.h"
#include "virtualdesktop.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void qtTextsInPortuguese();
    void aWriteNoWorkTellsIsNeverToldByALaterEvent();
    void aWorkTellsItsWritesOnceInItsOwnBox_data();
    void aWorkTellsItsWritesOnceInItsOwnBox();
    void aQuestionWhoseWindowGoesAwayEndsUnanswered();
    void aWorkTellsEachFolderOnce_data();
    void aWorkTellsEachFolderOnce();
    void aWriteNotedWhileTheLastBoxIsUpIsToldAfterIt_data();
    void aWriteNotedWhileTheLastBoxIsUpIsToldAfterIt();
    void anInnerWorkHandsItsWritesAndTheThreadBack_data();
    void anInnerWorkHandsItsWritesAndTheThreadBack();
    void aLongBoxFitsItsScreen_data();
    void aLongBoxFitsItsScreen();
    void aLongBoxFitsARealDesktop_data();
    void aLongBoxFitsARealDesktop();
};

namespace {

QStringList menuTexts(QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return texts;
}

// Every box delivered, and how many boxes were open as it came (itself included).
struct Boxes
{
    Boxes()
    {
        platform::messages::setSink([this](const platform::messages::Message& m) {
            told << m;
            openAtOnce = std::max(openAtOnce, platform::messages::openBoxes());
            return false;
        });
    }
    ~Boxes() { platform::messages::setSink({}); }
    QList<platform::messages::Message> told;
    int openAtOnce = 0;
};

// Writes the file `name` in `folder` whole, its folder's sync refused after it took its
// name: the file is in place, the drive's word missing.
bool writeUnconfirmed(const QString& folder, const QString& name, QString* reason = nullptr)
{
    const testsupport::RefusingDriveCalls drive(testsupport::RefusingDriveCalls::Step::FolderSync, EIO,
                                                folder);
    return platform::writeWholeFile(QDir(folder).filePath(name), QByteArray("valores"), {}, reason);
}

// How often `part` stands in `text`.
int timesIn(const QString& text, const QString& part)
{
    return int(text.count(part));
}

} // namespace

// A write that no work was open to tell is its writer's own failure; no event that comes
// after it (a window built, shown, closed) opens a box for it.
void TestApplication::aWriteNoWorkTellsIsNeverToldByALaterEvent()
{
    QTemporaryDir dir;
    Boxes boxes;
    QString reason;
    QVERIFY(!writeUnconfirmed(dir.path(), QStringLiteral("ConfigT.ini"), &reason));
    QVERIFY2(reason.startsWith(QStringLiteral("A gravação de ")), qPrintable(reason));
    {
        QWidget window;
        QLineEdit field(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClicks(&field, QStringLiteral("Bauru"));
        window.close();
    }
    QCoreApplication::processEvents();
    QCOMPARE(boxes.told.size(), 0);
}

void TestApplication::aWorkTellsItsWritesOnceInItsOwnBox_data()
{
    QTest::addColumn<QString>("ending"); // how the handler ends: "notice", "nothing", "error"
    QTest::addColumn<int>("kind");       // of its one box
    QTest::addColumn<bool>("toldWrite"); // the box tells the write the drive did not confirm
    QTest::newRow("with its notice") << QStringLiteral("notice") << int(platform::messages::Kind::Warning)
                                     << true;
    QTest::newRow("with no box of its own")
        << QStringLiteral("nothing") << int(platform::messages::Kind::Warning) << true;
    // A work that failed tells its failure alone: what it wrote may be what it undid.
    QTest::newRow("with an error") << QStringLiteral("error") << int(platform::messages::Kind::Error)
                                   << false;
}

// A handler (run from a timer, as from any event) writes a file the drive does not confirm
// and ends: one box, its own, tells it; the next work, whose notice follows, tells nothing of
// it.
void TestApplication::aWorkTellsItsWritesOnceInItsOwnBox()
{
    QFETCH(QString, ending);
    QFETCH(int, kind);
    QFETCH(bool, toldWrite);
    QTemporaryDir dir;
    Boxes boxes;
    QWidget window;
    window.show();
    bool ran = false;
    QTimer::singleShot(0, &window, [&] {
        platform::guarded(
            [&] {
                QVERIFY(writeUnconfirmed(dir.path(), QStringLiteral("TabVendedor.dat")));
                if (ending == QLatin1String("notice"))
                    platform::messages::information(QStringLiteral("Dados gravados com sucesso!"));
                else if (ending == QLatin1String("error"))
                    throw common::UserError(QStringLiteral("Não foi possível concluir."));
            },
            &window);
        ran = true;
    });
    QTRY_VERIFY(ran);
    QTimer::singleShot(0, &window, [&] {
        platform::guarded([] { platform::messages::information(QStringLiteral("Outro trabalho.")); },
                          &window);
    });
    QTRY_COMPARE(boxes.told.size(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.told.size(), 2);
    QCOMPARE(boxes.openAtOnce, 1);
    const platform::messages::Message& first = boxes.told.first();
    QCOMPARE(int(first.kind), kind);
    QCOMPARE(first.text.contains(QStringLiteral("TabVendedor.dat")), toldWrite);
    if (ending == QLatin1String("notice"))
        QVERIFY2(first.text.startsWith(QStringLiteral("Dados gravados com sucesso!")),
                 qPrintable(first.text));
    QCOMPARE(boxes.told.last().text, QStringLiteral("Outro trabalho."));
    QCOMPARE(int(boxes.told.last().kind), int(platform::messages::Kind::Information));
}

// A one-line question up over a window that is freed while it waits (the session's end
// closing and freeing the window): the question goes with its window and ends unanswered,
// and nothing is freed twice.
void TestApplication::aQuestionWhoseWindowGoesAwayEndsUnanswered()
{
    auto* window = new QWidget;
    window->show();
    QTimer::singleShot(50, [&window] {
        delete window;
        window = nullptr;
    });
    const std::optional<QString> answer = platform::askText(window, QStringLiteral("Localizar"),
                                                            QStringLiteral("Número:"), QStringLiteral("12"));
    QVERIFY(!answer.has_value());
    QCOMPARE(window, nullptr);
}

void TestApplication::aWorkTellsEachFolderOnce_data()
{
    QTest::addColumn<QStringList>("written"); // "<folder>/<file>", in the order written
    QTest::addColumn<QStringList>("folders"); // each told in one paragraph, in this order
    QStringList tables;
    for (int i = 1; i <= 24; ++i)
        tables << QStringLiteral("BINGO_02/tabela%1.db").arg(i);
    QTest::newRow("a new event's tables") << tables << QStringList{QStringLiteral("BINGO_02")};
    QTest::newRow("one file written twice")
        << QStringList{QStringLiteral("Public/ConfigT.ini"), QStringLiteral("Public/ConfigT.ini")}
        << QStringList{QStringLiteral("Public")};
    QTest::newRow("two folders, back and forth")
        << QStringList{QStringLiteral("BINGO_02/cartelas.db"), QStringLiteral("BINGO_02/Public/img_tmp.ini"),
                       QStringLiteral("BINGO_02/identifica.DB")}
        << QStringList{QStringLiteral("BINGO_02"), QStringLiteral("BINGO_02/Public")};
}

// A work whose files the drive did not confirm tells each folder once, in one box, naming each
// of its files once: a box with one sentence per file grows past any screen.
void TestApplication::aWorkTellsEachFolderOnce()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, folders);
    QTemporaryDir dir;
    Boxes boxes;
    platform::guarded([&] {
        for (const QString& file : written) {
            const QFileInfo info(dir.filePath(file));
            QVERIFY(QDir().mkpath(info.absolutePath()));
            QVERIFY(writeUnconfirmed(info.absolutePath(), info.fileName()));
        }
        platform::messages::information(QStringLiteral("Evento criado."));
    });
    QCOMPARE(boxes.told.size(), 1);
    const QString text = boxes.told.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Evento criado.\n\n")), qPrintable(text));
    const QStringList paragraphs = text.split(QStringLiteral("\n\n")).mid(1);
    QCOMPARE(paragraphs.size(), folders.size());
    for (int i = 0; i < folders.size(); ++i) {
        const QString folder = QDir::toNativeSeparators(dir.filePath(folders.at(i)));
        QVERIFY2(paragraphs.at(i).contains(folder), qPrintable(paragraphs.at(i)));
        for (const QString& file : written)
            if (QFileInfo(dir.filePath(file)).absolutePath() == dir.filePath(folders.at(i)))
                QVERIFY2(timesIn(paragraphs.at(i), QFileInfo(file).fileName()) == 1,
                         qPrintable(paragraphs.at(i)));
    }
    QCOMPARE(timesIn(text, QStringLiteral("A gravação de ")), folders.size());
}

void TestApplication::aWriteNotedWhileTheLastBoxIsUpIsToldAfterIt_data()
{
    QTest::addColumn<QString>("ending"); // how the work ends: "notice", "nothing", "error"
    QTest::addColumn<int>("boxes");      // told in all
    QTest::newRow("under its notice") << QStringLiteral("notice") << 2;
    QTest::newRow("under the box of its writes") << QStringLiteral("nothing") << 2;
    QTest::newRow("under its failure") << QStringLiteral("error") << 2;
}

// While the last box of a work is up, its loop runs a timer that writes a file the drive does
// not confirm (a draw file's save, a clock's): the work is still the innermost open, and what
// it takes in is told in a box after that one, never dropped as the work ends.
void TestApplication::aWriteNotedWhileTheLastBoxIsUpIsToldAfterIt()
{
    QFETCH(QString, ending);
    QFETCH(int, boxes);
    QTemporaryDir dir;
    QList<platform::messages::Message> told;
    bool timerRan = false;
    // The box's loop runs the timer while the first box is up.
    platform::messages::setSink([&](const platform::messages::Message& m) {
        told << m;
        if (!timerRan) {
            timerRan = true;
            writeUnconfirmed(dir.path(), QStringLiteral("sorteio.ini"));
        }
        return false;
    });
    platform::guarded([&] {
        if (ending != QLatin1String("error"))
            QVERIFY(writeUnconfirmed(dir.path(), QStringLiteral("TabVendedor.dat")));
        if (ending == QLatin1String("notice"))
            platform::messages::information(QStringLiteral("Dados gravados com sucesso!"));
        else if (ending == QLatin1String("error"))
            throw common::UserError(QStringLiteral("Não foi possível concluir."));
    });
    platform::messages::setSink({});
    QVERIFY(timerRan);
    QCOMPARE(told.size(), boxes);
    QVERIFY2(told.last().text.contains(QStringLiteral("sorteio.ini")), qPrintable(told.last().text));
    QCOMPARE(int(told.last().kind), int(platform::messages::Kind::Warning));
    QVERIFY(!told.first().text.contains(QStringLiteral("sorteio.ini")));
    // What the work held is told once.
    QCOMPARE(timesIn(told.first().text + told.last().text, QStringLiteral("TabVendedor.dat")),
             ending == QLatin1String("error") ? 0 : 1);
}

void TestApplication::anInnerWorkHandsItsWritesAndTheThreadBack_data()
{
    QTest::addColumn<bool>("innerWrites"); // the inner work writes before it ends
    QTest::newRow("the inner work ends holding a write") << true;
    QTest::newRow("the outer work writes after the inner ended") << false;
}

// A run inside a handler opens a work of its own. When it ends, the handler's work is the
// innermost again (a write after is noted there), and whatever the run did not tell is
// handed to it: the handler tells it in its own box.
void TestApplication::anInnerWorkHandsItsWritesAndTheThreadBack()
{
    QFETCH(bool, innerWrites);
    QTemporaryDir dir;
    platform::WorkWrites outer;
    {
        const platform::WorkWrites inner;
        QCOMPARE(platform::WorkWrites::current(), &inner);
        if (innerWrites)
            QVERIFY(writeUnconfirmed(dir.path(), QStringLiteral("cartelas.db")));
    }
    QCOMPARE(platform::WorkWrites::current(), &outer);
    if (!innerWrites)
        QVERIFY(writeUnconfirmed(dir.path(), QStringLiteral("cartelas.db")));
    QVERIFY(outer.waiting());
    const QString text = outer.take();
    QCOMPARE(timesIn(text, QStringLiteral("cartelas.db")), 1);
    QVERIFY(!outer.waiting());
}

void TestApplication::aLongBoxFitsItsScreen_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("words"); // in each paragraph
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("word"); // a last paragraph of one word of this many digits; 0 none
    QTest::newRow("40 paragraphs") << 40 << 40 << false << 0;
    QTest::newRow("one paragraph of 3000 words") << 1 << 3000 << false << 0;
    QTest::newRow("a question of 40 paragraphs") << 40 << 40 << true << 0;
    QTest::newRow("a short notice") << 1 << 3 << false << 0;
    QTest::newRow("a word of 400 digits") << 1 << 3 << false << 400;
    QTest::newRow("40 paragraphs and a word of 400 digits") << 40 << 40 << false << 400;
}

// Whatever a box says, it opens within its screen's available height and width, its text
// whole (read by scrolling) and as told, and its buttons in view, where the user clicks them.
void TestApplication::aLongBoxFitsItsScreen()
{
    QFETCH(int, paragraphs);
    QFETCH(int, words);
    QFETCH(bool, question);
    QFETCH(int, word);
    QStringList all;
    for (int p = 1; p <= paragraphs; ++p)
        all << QStringLiteral("Parágrafo %1: ").arg(p) +
                   QStringList(words, QStringLiteral("palavra")).join(QLatin1Char(' '));
    if (word > 0) {
        QString digits;
        for (int i = 0; i < word; ++i)
            digits += QChar(u'0' + (i + 1) % 10);
        all << digits;
    }
    const QString text = all.join(QStringLiteral("\n\n"));
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QRect frame;
    QRect available;
    QRect button;
    QString shown;
    bool clicked = false;
    QTimer::singleShot(0, &window, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        frame = box->frameGeometry();
        available = box->screen()->availableGeometry();
        shown = box->text();
        QAbstractButton* answer = box->buttons().constFirst();
        button = QRect(answer->mapToGlobal(QPoint(0, 0)), answer->size());
        QTest::mouseClick(answer, Qt::LeftButton);
        clicked = true;
    });
    if (question)
        platform::messages::question(text, platform::messages::kValtremonia, &window);
    else
        platform::messages::warning(text, platform::messages::kValtremonia, &window);
    QVERIFY(clicked);
    QCOMPARE(shown, text);
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("box %1x%2 at %3,%4 on a screen of %5x%6")
                                                       .arg(frame.width())
                                                       .arg(frame.height())
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(available.width())
                                                       .arg(available.height())));
    QVERIFY(available.contains(button));
}

void TestApplication::aLongBoxFitsARealDesktop_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("shown"); // the worker's arguments: what the box says
    QTest::newRow("40 paragraphs on 1366 x 768") << QStringLiteral("1366x768x24") << QStringList{"40"};
    QTest::newRow("40 paragraphs on 1024 x 768") << QStringLiteral("1024x768x24") << QStringList{"40"};
    // An answer typed without a space, echoed whole in its refusal.
    QTest::newRow("a 400-character word on 1024 x 768")
        << QStringLiteral("1024x768x24") << QStringList{"word", "400"};
    QTest::newRow("a 400-character word on 1366 x 768")
        << QStringLiteral("1366x768x24") << QStringList{"word", "400"};
}

// The same on a desktop as the user has it: an X display with a window manager, which frames
// the box with its title bar and places it. The whole frame stays on the screen, and the
// button the user clicks and the text with it: a word wider than the screen included.
void TestApplication::aLongBoxFitsARealDesktop()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, shown);
    const VirtualDesktop desktop(screen);
    QVERIFY2(desktop.error().isEmpty(), qPrintable(desktop.error()));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY(desktop.start(program, QStringLiteral(VALT_BOX_FIT_WORKER), shown));
    QByteArray said;
    while (!said.contains("answered\n") && program.waitForReadyRead(30000))
        said += program.readAllStandardOutput();
    const bool ended = program.waitForFinished(10000);
    said += program.readAllStandardOutput();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(said.contains("answered\n"), said.constData());
    QMap<QByteArray, QRect> seen;
    for (const QByteArray& line : said.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 5 && parts.first().endsWith(':'))
            seen.insert(parts.first().chopped(1),
                        QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt()));
    }
    const QRect available = seen.value("screen");
    QVERIFY2(!available.isEmpty() && !seen.value("frame").isEmpty(), said.constData());
    QVERIFY2(available.contains(seen.value("frame")), said.constData());
    QVERIFY2(available.contains(seen.value("button")), said.constData());
    QVERIFY2(!seen.value("text").isEmpty() && available.contains(seen.value("text")), said.constData());
}

// The texts Qt draws itself (the menu of a text field, the buttons of its standard dialogs)
// read in Portuguese like the rest of the programs, whatever language the machine is set to.
void TestApplication::qtTextsInPortuguese()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("Maria"));
    edit.selectAll();
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = menuTexts(*menu);
    QVERIFY2(texts.contains(QStringLiteral("Copiar")), qPrintable(texts.join(QLatin1String(", "))));
    QVERIFY2(texts.contains(QStringLiteral("Colar")), qPrintable(texts.join(QLatin1String(", "))));
    QVERIFY(!texts.contains(QStringLiteral("Paste")));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Cancelar"));
}

int main(int argc, char** argv)
{
    // The machine set to another language: the programs' texts must not follow it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
