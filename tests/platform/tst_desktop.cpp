#include "fakeopener.h"
#include "platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testsupport::FakeOpener;

class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void documentOpenedAsTheOpenerAnswers_data();
    void documentOpenedAsTheOpenerAnswers();
    void missingDocumentIsNotHandedOver();
};

void TestDesktop::documentOpenedAsTheOpenerAnswers_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a program took it") << 0 << true;
    QTest::newRow("no program for the type") << 3 << false;
    QTest::newRow("the program failed") << 4 << false;
    QTest::newRow("opener runs the viewer itself") << FakeOpener::kStaysRunning << true;
}

// On a desktop the document goes to xdg-open, and whether it was opened is what the
// opener answers, not that it could be started.
void TestDesktop::documentOpenedAsTheOpenerAnswers()
{
    QFETCH(int, exitCode);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Resultado do sorteio.htm"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FakeOpener opener(exitCode);
    QVERIFY(opener.ok());
    QCOMPARE(platform::openDocument(path), opened);
    QCOMPARE(opener.opened(), QStringList{path});
}

void TestDesktop::missingDocumentIsNotHandedOver()
{
    QTemporaryDir dir;
    FakeOpener opener(0);
    QVERIFY(!platform::openDocument(QDir(dir.path()).filePath(QStringLiteral("nada.txt"))));
    QVERIFY(!platform::openDocument(QStringLiteral("relativo.txt")));
    QCOMPARE(opener.opened(), QStringList());
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
