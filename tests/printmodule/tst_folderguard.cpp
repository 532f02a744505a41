/*
 * Checks the print module's two folder refusals against a temporary folder of empty files. A
 * folder holding the list of events is refused as the main program's own. A folder without the
 * event record a transfer writes is refused too. Each case expects an empty text when the folder
 * is accepted. When it is refused, the text must name the folder with native separators and
 * "Valtremonia_Print".
 */
#include "printmodule/folderguard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The print module refuses a main program folder: one that holds the list of events; and
// a folder without the event record a transfer writes.
class TestFolderGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusal_data();
    void refusal();
    void missingTransfer_data();
    void missingTransfer();
};

void TestFolderGuard::refusal_data()
{
    QTest::addColumn<QString>("eventList"); // the list of events as it lies in the folder; empty: none
    QTest::addColumn<bool>("refused");
    QTest::newRow("transfer folder") << "" << false;
    QTest::newRow("main program folder") << "Event_ger.db" << true;
    // This row differs from the one above only in letter case, so the name must be matched
    // whatever its case.
    QTest::newRow("another spelling") << "EVENT_GER.DB" << true;
}

void TestFolderGuard::refusal()
{
    QFETCH(QString, eventList);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    if (!eventList.isEmpty()) {
        QFile f(dir.filePath(eventList));
        // Opening for writing creates the file empty; only its name counts.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString text = printmodule::mainProgramFolderRefusal(dir.path());
    // An empty text is how an accepted folder is told apart from a refused one.
    QCOMPARE(!text.isEmpty(), refused);
    if (refused) {
        QVERIFY(text.contains(QDir::toNativeSeparators(dir.path())));
        QVERIFY(text.contains(QStringLiteral("Valtremonia_Print")));
    }
}

void TestFolderGuard::missingTransfer_data()
{
    QTest::addColumn<QStringList>("files"); // what lies in the folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("the program alone") << QStringList{"ValtPrint6"} << true;
    QTest::newRow("tables without the event record")
        << QStringList{"ValtPrint6", "bingo.txt", "pos.db"} << true;
    QTest::newRow("transfer folder") << QStringList{"ValtPrint6", "bingo.txt", "identifica.db"} << false;
    QTest::newRow("another spelling") << QStringList{"ValtPrint6", "IDENTIFICA.DB"} << false;
}

void TestFolderGuard::missingTransfer()
{
    QFETCH(QStringList, files);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString text = printmodule::missingTransferRefusal(dir.path());
    QCOMPARE(!text.isEmpty(), refused);
    if (refused) {
        QVERIFY(text.contains(QDir::toNativeSeparators(dir.path())));
        QVERIFY(text.contains(QStringLiteral("Valtremonia_Print")));
    }
}

// Nothing here shows a widget, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestFolderGuard)
#include "tst_folderguard.moc"
