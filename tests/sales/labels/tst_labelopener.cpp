// The label window opened over the running program's event: its series and card table.
#include "eventfixture.h"
#include "sales/labels/Unt_Form_etiq.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

class TestLabelOpener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOverTheCurrentEvent();
};

// Stores series B-7 in the fixture over model 25, then opens the label window and checks what it
// shows.
void TestLabelOpener::opensOverTheCurrentEvent()
{
    testsupport::Event<> f;
    f.useModel(25);
    f.store(QStringLiteral("Serie"), QStringLiteral("B-7"));
    QString title;
    QString serie;
    QString columns;
    // Queued before the opening call, the zero-delay timer runs once the modal window's event loop
    // is going; it copies the captions out and closes the window so the call can return.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<sales::labels::TForm_etiquetas*>(QApplication::activeModalWidget());
        if (!window)
            return;
        title = window->windowTitle();
        serie = window->LBL_Serie->text();
        columns = window->LBL_NumCol->text();
        window->close();
    });
    sales::labels::openLabelWindow(&f.form);
    QCOMPARE(title, QStringLiteral("Valtremonia 6.0 - Etiquetas"));
    QCOMPARE(serie, QStringLiteral("B-7"));
    QVERIFY(!columns.isEmpty());
}

QTEST_MAIN(TestLabelOpener)
#include "tst_labelopener.moc"
