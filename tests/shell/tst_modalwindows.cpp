// The main program's windows over one another, as the event team opens them: while the
// conference runs its round, the main window takes no click, so no sale, seller change or
// backup can start beside the round in the same program; the draw window's enlarged lucky
// draw keeps the draw window the modal one, and leaves the main window as it found it.

#include "draw/unt_conferencia.h"
#include "draw/unt_sorteio.h"
#include "eventfixture.h"
#include "shell/mainwindow/proj_bingo.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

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

    // SORTEIO, the side panel "Giro da Sorte", "Ampliar Tela": the enlarged view covers the
    // same draw window, still the modal one, and the main window behind goes see-through;
    // the close image brings the window back to normal and the main window back in view;
    // Esc ends the draw window, and the main window takes clicks again.
    void enlargedLuckyDrawKeepsTheDrawWindowModal()
    {
        Fixture f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QPointer<draw::TForm_sorteio> drawWindow;
        QStringList seen;
        // Each step runs from a timer of its own inside the draw window's loop, and only while
        // that window lives; a failed step ends the window so that the test can tell it.
        auto step = [&](std::function<void(draw::TForm_sorteio&)> what) {
            QTimer::singleShot(50, drawWindow.data(), [&, what] {
                what(*drawWindow);
                if (QTest::currentTestFailed() && drawWindow)
                    drawWindow->done(0);
            });
        };
        QTimer::singleShot(0, [&] {
            drawWindow = qobject_cast<draw::TForm_sorteio*>(QApplication::activeModalWidget());
            QVERIFY(drawWindow);
            QTest::mouseClick(drawWindow->Img_Giro, Qt::LeftButton);
            QTest::mouseClick(drawWindow->IMG_AmplicarTelaSorteio, Qt::LeftButton);
            step([&](draw::TForm_sorteio& w) {
                QCOMPARE(QApplication::activeModalWidget(), &w);
                QVERIFY(w.Panel_ampliar_sort->isVisible());
                QCOMPARE(f.form.windowOpacity(), 0.0);
                seen << "enlarged";
                QTest::mouseClick(w.Image3, Qt::LeftButton);
                step([&](draw::TForm_sorteio& back) {
                    QCOMPARE(QApplication::activeModalWidget(), &back);
                    QVERIFY(back.Panel_ampliar_sort->isHidden());
                    QCOMPARE(f.form.windowOpacity(), 1.0);
                    seen << "normal";
                    QTest::keyClick(&back, Qt::Key_Escape);
                });
            });
        });
        f.click("img_sorteio");
        QCOMPARE(seen, (QStringList{"enlarged", "normal"}));
        QVERIFY(!drawWindow);
        QCOMPARE(f.form.windowOpacity(), 1.0);
        f.click("img_validar");
        QCOMPARE(f.form.opened, QStringList{"validar"});
    }
};

QTEST_MAIN(TestModalWindows)
#include "tst_modalwindows.moc"
