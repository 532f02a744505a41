// The shared windows as a user sees them: each one's exact title and size, and (with
// VALT_GRAB_DIR set) a picture of each, to compare before and after a change of look.
#include "eventfixture.h"
#include "platform/application.h"
#include "platform/message.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/tform_sobre.h"
#include "shell/unt_avisoresolucao.h"
#include "shell/unt_cadastro.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace shell;

namespace {

// The main program's window over an installed folder, shown as at start-up.
using Fixture = testsupport::StartedEvent<TForm1>;

void grab(QWidget* window, const QString& name)
{
    QVERIFY(testsupport::keepPicture(*window, name + qEnvironmentVariable("VALT_GRAB_SUFFIX")));
}

} // namespace

class TestSharedWindows : public QObject
{
    Q_OBJECT
private slots:
    void registration();
    void resolutionNotice();
    void about();
    void titlesAreTheCaptions();
};

void TestSharedWindows::registration()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(w.size(), QSize(847, 610));
    grab(&w, QStringLiteral("cadastro"));
    w.BitBtn1->click();
    grab(&w, QStringLiteral("cadastro_premios"));
    w.BitBtn3->click();
    w.BitBtn2->click();
    grab(&w, QStringLiteral("cadastro_dicas"));
}

void TestSharedWindows::resolutionNotice()
{
    testsupport::ProgramFolder folder;
    TForm_avisoResolucao notice;
    notice.show();
    QCOMPARE(notice.size(), QSize(599, 473));
    grab(&notice, QStringLiteral("avisoresolucao"));
    notice.hideDontWarnAgain();
    QVERIFY(!notice.CheckBox1->isVisible());
    grab(&notice, QStringLiteral("avisoresolucao_menu"));
}

void TestSharedWindows::about()
{
    Tform_sobre about;
    about.show();
    QCOMPARE(about.size(), QSize(246, 426));
    QCOMPARE(about.windowTitle(), QStringLiteral("VALTREMONIA"));
    grab(&about, QStringLiteral("sobre"));
}

// The window system appends an application display name to every title; the program sets
// none, so a title reads exactly as the window's caption.
void TestSharedWindows::titlesAreTheCaptions()
{
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0"));
    QCOMPARE(platform::messages::applicationCaption(), QStringLiteral("ValtreMonia 6.0"));
    // With no display name of its own, the display name follows the program's name.
    QCoreApplication::setApplicationName(QStringLiteral("outro nome"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("outro nome"));
    QCoreApplication::setApplicationName(QStringLiteral("ValtreMonia 6.0"));

    Fixture f;
    TForm_cadastro registration(&f.form);
    registration.show();
    QCOMPARE(registration.windowHandle()->title(), f.form.windowTitle() + QStringLiteral(" [ Cadastro ]"));
    Tform_sobre about;
    about.show();
    QCOMPARE(about.windowHandle()->title(), QStringLiteral("VALTREMONIA"));
}

QTEST_MAIN(TestSharedWindows)
#include "tst_sharedwindows.moc"
