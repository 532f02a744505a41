#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "platform/application.h"
#include "platform/durablefile.h"
#include "platform/messages.h"
#include "platform/textprompt.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
