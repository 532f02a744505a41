// The main window opens the cash book from its maintenance menu and the notes from its
// notes image, both on the program folder's tables.
#include "eventfixture.h"
#include "shell/cashbook/unt_contr_caixa.h"
#include "shell/dm_bingo.h"
#include "shell/login/permissions.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/notes/unt_anota.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// What was the modal window shown while `open` ran; the window is closed at once.
template <class Window> QString modalDuring(const std::function<void()>& open)
{
    QString seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<Window*>(modal)) {
            seen = w->windowTitle();
            w->reject();
        } else if (modal) {
            seen = QStringLiteral("<outra janela: %1>").arg(modal->objectName());
            modal->close();
        }
    });
    open();
    return seen;
}

} // namespace

class TestCashBookEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menuOpensTheCashBook();
    void imageOpensTheNotes();
};

void TestCashBookEntry::menuOpensTheCashBook()
{
    testsupport::StartedEvent<TForm1> event;
    event.form.show();
    const QString title = modalDuring<TForm_caixa>([&event] { event.form.MovimentodeCaixa1->trigger(); });
    QCOMPARE(title, QStringLiteral("Valtremonia [ Controle de Caixa ]"));
}

void TestCashBookEntry::imageOpensTheNotes()
{
    testsupport::StartedEvent<TForm1> event;
    event.form.show();
    auto* image = event.form.findChild<QWidget*>(QStringLiteral("img_anota"));
    QVERIFY(image);
    const QString title = modalDuring<TForm_anota>([image] { QTest::mouseClick(image, Qt::LeftButton); });
    QCOMPARE(title, QStringLiteral("Valtremonia [ Anotações ]"));
}

QTEST_MAIN(TestCashBookEntry)
#include "tst_cashbookentry.moc"
