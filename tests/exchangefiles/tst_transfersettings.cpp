#include "common/usererror.h"
#include "exchangefiles/transfersettings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace transfer = exchangefiles::transfer;

// The transfer settings the main program writes beside the validator.
class TestTransferSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripThroughTheFileBytes();
    void readsWhatWindowsWrote();
    void refusals_data();
    void refusals();
    void killedWriteLeavesAWholeFile();
};

void TestTransferSettings::roundTripThroughTheFileBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    transfer::write(path, 25, 1500);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Section name in windows-1252; each digit d scrambled to 0xE7 - d - 1.
    QCOMPARE(f.readAll(), QByteArray("[CONFIGURA\xC7\xC3O]\r\nModelo=25\r\nTotalP=\xB5\xB1\xB6\xB6\r\n"));
    QCOMPARE(transfer::readPreparedCount(path), 1500);
}

void TestTransferSettings::readsWhatWindowsWrote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Configura\xE7\xE3o]\r\nModelo=20\r\nTotalP=\xB3\xB6\xB6\r\n"); // other case: "300"
    f.close();
    QCOMPARE(transfer::readPreparedCount(path), 300);
}

void TestTransferSettings::refusals_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("start");
    const QString missing =
        QStringLiteral("Não foi possível localizar o arquivo de configuração ( configValid.sys ) "
                       "necessário.");
    const QString invalid =
        QStringLiteral("O arquivo de configuração ( configValid.sys ) não traz um Total de "
                       "Cartelas Preparadas válido.");
    QTest::newRow("missing") << QByteArray() << missing;
    QTest::newRow("no key") << QByteArray("[CONFIGURA\xC7\xC3O]\r\nModelo=20\r\n") << invalid;
    QTest::newRow("not scrambled") << QByteArray("[CONFIGURA\xC7\xC3O]\r\nTotalP=300\r\n") << invalid;
    QTest::newRow("garbage") << QByteArray("\x01\x02\x03") << invalid;
}

void TestTransferSettings::refusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    try {
        transfer::readPreparedCount(path);
        QFAIL("read");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().startsWith(start), qPrintable(e.text()));
    }
}

namespace {

// The writer child run under the system-call tracer with `options`; false when it could not
// be run.
bool runTraced(const QStringList& options, const QString& path, int count)
{
    QProcess traced;
    traced.start(QStringLiteral("strace"),
                 options + QStringList{QStringLiteral(VALT_SETTINGS_WRITER), path, QString::number(count)});
    return traced.waitForFinished(60000);
}

// The calls by which a writer changes the folder or puts it on the drive.
const QString kSteps = QStringLiteral("unlink,unlinkat,rename,renameat,renameat2,fsync,fdatasync");

} // namespace

// The settings of an earlier transfer are in the program folder; a new transfer's write is
// killed at each of its steps (each call that removes, renames or syncs): the file is always
// there, whole, with the earlier count or the new one. The next write leaves nothing else.
void TestTransferSettings::killedWriteLeavesAWholeFile()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QFAIL("strace is not on PATH (scripts/deps installs it)");
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    // The trace goes to a folder of the test's own, gone with it whatever the test meets.
    QTemporaryDir traces;
    const QString log = traces.filePath(QStringLiteral("passos.txt"));
    transfer::write(path, 20, 300);

    // The steps of a write, in order: the nth call of each kind.
    QVERIFY(runTraced({QStringLiteral("-o"), log, QStringLiteral("-e"), QStringLiteral("trace=") + kSteps},
                      path, 1500));
    QCOMPARE(transfer::readPreparedCount(path), 1500);
    QFile traced(log);
    QVERIFY(traced.open(QIODevice::ReadOnly));
    QList<QPair<QString, int>> steps;
    QHash<QString, int> seen;
    for (const QByteArray& line : traced.readAll().split('\n')) {
        const QString call = QString::fromLatin1(line.left(line.indexOf('(')));
        if (kSteps.split(QLatin1Char(',')).contains(call))
            steps.append({call, ++seen[call]});
    }
    traced.close();
    QFile::remove(log);
    QVERIFY(seen.contains(QStringLiteral("rename")));

    int count = 300;
    for (const auto& [call, nth] : std::as_const(steps)) {
        const int next = count == 300 ? 1500 : 300;
        QVERIFY(runTraced({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                           QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(call).arg(nth)},
                          path, next));
        const QString step = QStringLiteral("killed at %1 number %2").arg(call).arg(nth);
        try {
            const int read = transfer::readPreparedCount(path);
            QVERIFY2(read == count || read == next, qPrintable(step));
            count = read;
        } catch (const common::UserError& e) {
            QFAIL(qPrintable(step + QStringLiteral(": ") + e.text()));
        }
    }

    QVERIFY(runTraced({QStringLiteral("-o"), QStringLiteral("/dev/null")}, path, 25));
    QCOMPARE(transfer::readPreparedCount(path), 25);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{transfer::kFileName});
}

QTEST_APPLESS_MAIN(TestTransferSettings)
#include "tst_transfersettings.moc"
