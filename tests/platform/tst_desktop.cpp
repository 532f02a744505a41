#include "fakeopener.h"
#include "platform/desktop.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::FakeOpener;

class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void documentOpenedAsTheOpenerAnswers_data();
    void documentOpenedAsTheOpenerAnswers();
    void missingDocumentIsNotHandedOver();
    void folderAddressOpenedAsTheOpenerAnswers_data();
    void folderAddressOpenedAsTheOpenerAnswers();
    void waitCursorWhileTheOpenerAnswers();
    void notOpenedIsToldWithThePath_data();
    void notOpenedIsToldWithThePath();
};

// The opener that runs the viewer itself never answers: the program waits a second for it
// here, not the user's three (an opener that answers does so in milliseconds).
void TestDesktop::initTestCase()
{
    platform::setOpenerAnswerMs(1000);
}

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

void TestDesktop::folderAddressOpenedAsTheOpenerAnswers_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a program took it") << 0 << true;
    QTest::newRow("no program for folders") << 3 << false;
}

// A folder's address goes to the opener as a document does: "opened" is the opener's answer.
void TestDesktop::folderAddressOpenedAsTheOpenerAnswers()
{
    QFETCH(int, exitCode);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Imagens Geradas"));
    QVERIFY(QDir().mkpath(folder));
    FakeOpener opener(exitCode);
    QVERIFY(opener.ok());
    QCOMPARE(platform::openUrl(QUrl::fromLocalFile(folder)), opened);
    QCOMPARE(opener.opened(), QStringList{folder});
}

// An opener that runs the viewer itself holds the program for up to its answer time: the
// wait cursor shows meanwhile, and the cursor is given back once the answer is in.
void TestDesktop::waitCursorWhileTheOpenerAnswers()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("lista.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FakeOpener opener(FakeOpener::kStaysRunning);
    QVERIFY(opener.ok());
    int shapeDuringTheWait = -1;
    QTimer::singleShot(300, [&shapeDuringTheWait] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeDuringTheWait = cursor ? int(cursor->shape()) : -2;
    });
    QVERIFY(platform::openDocument(path));
    QCOMPARE(shapeDuringTheWait, int(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestDesktop::notOpenedIsToldWithThePath_data()
{
    QTest::addColumn<QString>("what"); // "file", "folder" or "missing"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // before the path's line
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("file, no program")
        << "file" << 3 << "Não foi possível abrir o arquivo. Ele está em:" << true;
    QTest::newRow("folder, no program")
        << "folder" << 3 << "Não foi possível abrir a pasta. Ela está em:" << true;
    QTest::newRow("folder, program failed")
        << "folder" << 4 << "Não foi possível abrir a pasta. Ela está em:" << true;
    QTest::newRow("missing file") << "missing" << 0
                                  << "O arquivo não foi encontrado. Ele deveria estar em:" << false;
    QTest::newRow("opened") << "file" << 0 << "" << true;
}

// What the user is told when a document or folder is not opened: one warning naming where
// it is; nothing when a program opened it.
void TestDesktop::notOpenedIsToldWithThePath()
{
    QFETCH(QString, what);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(bool, handedOver);
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("Páginas de venda"));
    if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (what == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    FakeOpener opener(exitCode);
    QVERIFY(opener.ok());
    QList<platform::messages::Message> told;
    platform::messages::setSink([&told](const platform::messages::Message& m) {
        told << m;
        return false;
    });
    const bool opened = platform::openDocumentOrTell(path, nullptr);
    platform::messages::setSink({});
    QCOMPARE(opened, said.isEmpty());
    QCOMPARE(opener.opened(), handedOver ? QStringList{path} : QStringList());
    if (said.isEmpty()) {
        QVERIFY(told.isEmpty());
        return;
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().kind, platform::messages::Kind::Warning);
    QCOMPARE(told.first().text, said + QLatin1Char('\n') + QDir::toNativeSeparators(path));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
