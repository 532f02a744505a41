#include "printmodule/folderguard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The print module refuses a main program folder: one that holds the list of events.
class TestFolderGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusal_data();
    void refusal();
};

void TestFolderGuard::refusal_data()
{
    QTest::addColumn<QString>("eventList"); // the list of events as it lies in the folder; empty: none
    QTest::addColumn<bool>("refused");
    QTest::newRow("transfer folder") << "" << false;
    QTest::newRow("main program folder") << "Event_ger.db" << true;
    QTest::newRow("another spelling") << "EVENT_GER.DB" << true;
}

void TestFolderGuard::refusal()
{
    QFETCH(QString, eventList);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    if (!eventList.isEmpty()) {
        QFile f(dir.filePath(eventList));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString text = printmodule::mainProgramFolderRefusal(dir.path());
    QCOMPARE(!text.isEmpty(), refused);
    if (refused) {
        QVERIFY(text.contains(QDir::toNativeSeparators(dir.path())));
        QVERIFY(text.contains(QStringLiteral("Valtremonia_Print")));
    }
}

QTEST_GUILESS_MAIN(TestFolderGuard)
#include "tst_folderguard.moc"
