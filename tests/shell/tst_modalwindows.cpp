// The main program's windows over one another, as the event team opens them: while the
// conference runs its round, the main window takes no click, so no sale, seller change or
// backup can start beside the round in the same program.

#include "draw/unt_conferencia.h"
#include "eventfixture.h"
#include "shell/mainwindow/proj_bingo.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// The main window with the conference opening for real and the other windows only noted.
class Form : public TForm1
{
public:
    QStringList opened;

protected:
    void openValidationWindow() override { opened << "validar"; }
    void openSellersWindow() override { opened << "vendedor"; }
    void openWriteOffWindow() override { opened << "baixa"; }
};

struct Fixture : testsupport::StartedEvent<Form>
{
    // A click that reaches the main window as the user's does, through its window.
    void click(const char* name)
    {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(&form, widget->rect().center()));
    }
};

} // namespace

class TestModalWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mainWindowWaitsForTheConference()
    {
        Fixture f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        bool conferenceOpen = false;
        QStringList openedMeanwhile;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            conferenceOpen = qobject_cast<draw::TForm_conferencia*>(modal) != nullptr;
            for (const char* name : {"img_validar", "Label5", "img_vendedores", "img_baixa"})
                f.click(name);
            openedMeanwhile = f.form.opened;
            if (modal)
                modal->close();
        });
        f.click("img_confe");
        QVERIFY(conferenceOpen);
        QCOMPARE(openedMeanwhile, QStringList());
        // Once the conference is closed the same click opens the validation window.
        f.click("img_validar");
        QCOMPARE(f.form.opened, QStringList{"validar"});
    }
};

QTEST_MAIN(TestModalWindows)
#include "tst_modalwindows.moc"
