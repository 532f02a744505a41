#include "drivecallrecorder.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::DriveCallRecorder;

// The shared whole-file write, seen from under it (the calls it makes to put a file on the
// drive) and from outside (what a killed write leaves, and what the next write sweeps).
class TestDurableFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeWriteReachesTheDrive_data();
    void wholeWriteReachesTheDrive();
    void failedCheckKeepsTheFormerFile_data();
    void failedCheckKeepsTheFormerFile();
    void killedWriteLeavesNothingAfterTheNextRun_data();
    void killedWriteLeavesNothingAfterTheNextRun();
    void onlyAbandonedTemporariesAreSwept_data();
    void onlyAbandonedTemporariesAreSwept();
    void liveWritersTemporaryIsLeftToIt();
};

namespace {

enum class Way { Bytes, BytesChecked, Device, Copy, Ini };

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The hidden files of a folder, as a listing shows them.
QStringList hiddenFiles(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(QLatin1Char('.')))
            hidden << name;
    return hidden;
}

// Runs the writer child; its exit and whether it was killed.
struct Run
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString errors;
};

Run runWriter(const QString& mode, const QString& file, const QString& text)
{
    QProcess p;
    p.start(QStringLiteral(VALT_WHOLEFILE_WRITER), {mode, file, text});
    Run run;
    if (!p.waitForFinished(60000))
        return run;
    run.status = p.exitStatus();
    run.code = p.exitCode();
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace

void TestDurableFile::wholeWriteReachesTheDrive_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("checkedFromDrive");
    QTest::newRow("new file from bytes") << int(Way::Bytes) << false << false;
    QTest::newRow("a file replaced") << int(Way::Bytes) << true << false;
    QTest::newRow("checked against a digest") << int(Way::BytesChecked) << true << true;
    QTest::newRow("what a device reads") << int(Way::Device) << false << false;
    QTest::newRow("a copy") << int(Way::Copy) << false << true;
    QTest::newRow("a copy over a file") << int(Way::Copy) << true << true;
    QTest::newRow("a value of an INI file") << int(Way::Ini) << true << false;
}

void TestDurableFile::wholeWriteReachesTheDrive()
{
    QFETCH(int, way);
    QFETCH(bool, existing);
    QFETCH(bool, checkedFromDrive);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("ConfigT.ini"));
    const QString source = dir.filePath(QStringLiteral("origem.ini"));
    const QByteArray bytes = "[Tela]\r\nFONTE=12\r\n";
    QVERIFY(writeFile(source, bytes));
    if (existing)
        QVERIFY(writeFile(target, "[Tela]\r\nFONTE=9\r\n"));

    DriveCallRecorder recorder;
    switch (Way(way)) {
    case Way::Bytes:
        QVERIFY(platform::writeWholeFile(target, bytes));
        break;
    case Way::BytesChecked: {
        platform::WholeFile how;
        how.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        QVERIFY(platform::writeWholeFile(target, bytes, how));
        break;
    }
    case Way::Device: {
        QBuffer in;
        in.setData(bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QVERIFY(platform::writeWholeFile(target, in));
        break;
    }
    case Way::Copy:
        QVERIFY(platform::copyWholeFile(source, target));
        break;
    case Way::Ini:
        platform::IniFile(target).writeString(QStringLiteral("Tela"), QStringLiteral("FONTE"),
                                              QStringLiteral("12"));
        break;
    }
    const QString fault = recorder.wholeWriteFault(target, checkedFromDrive);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(readAll(target), bytes);
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

void TestDurableFile::failedCheckKeepsTheFormerFile_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("bytes against another digest") << false;
    QTest::newRow("a copy against another digest") << true;
}

void TestDurableFile::failedCheckKeepsTheFormerFile()
{
    QFETCH(bool, copy);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("vendedores.dat"));
    const QString source = dir.filePath(QStringLiteral("origem.dat"));
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, "novo"));
    platform::WholeFile how;
    how.sha256 = QCryptographicHash::hash("outro", QCryptographicHash::Sha256);
    QString reason;
    const bool written = copy ? platform::copyWholeFile(source, target, how, &reason)
                              : platform::writeWholeFile(target, QByteArray("novo"), how, &reason);
    QVERIFY(!written);
    QCOMPARE(reason, QStringLiteral("o arquivo gravado não confere com o original ao ser relido"));
    QCOMPARE(readAll(target), QByteArray("antigo"));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

void TestDurableFile::killedWriteLeavesNothingAfterTheNextRun_data()
{
    QTest::addColumn<int>("kills");
    QTest::addColumn<QString>("next"); // the file the next run writes in the same folder
    QTest::newRow("one kill, the same file next") << 1 << QStringLiteral("Capa11.jpg");
    QTest::newRow("three kills in a row, the same file next") << 3 << QStringLiteral("Capa11.jpg");
    QTest::newRow("one kill, another file next") << 1 << QStringLiteral("Capa12.jpg");
}

void TestDurableFile::killedWriteLeavesNothingAfterTheNextRun()
{
    QFETCH(int, kills);
    QFETCH(QString, next);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Capa11.jpg"));
    Run run = runWriter(QStringLiteral("write"), target, QStringLiteral("primeira"));
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, 0);
    for (int i = 0; i < kills; ++i) {
        run = runWriter(QStringLiteral("kill"), target, QStringLiteral("morta"));
        QCOMPARE(run.status, QProcess::CrashExit);
        // Each kill leaves its whole, synced temporary file (the one the run before left is
        // gone), and the file keeps its former bytes.
        QCOMPARE(hiddenFiles(dir.path()).size(), 1);
        QCOMPARE(readAll(target), QByteArray("primeira"));
    }

    run = runWriter(QStringLiteral("write"), dir.filePath(next), QStringLiteral("segunda"));
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.code == 0, qPrintable(run.errors));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
    QCOMPARE(readAll(dir.filePath(next)), QByteArray("segunda"));
}

void TestDurableFile::onlyAbandonedTemporariesAreSwept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("swept");
    QTest::newRow("a killed write's temporary") << QStringLiteral(".Capa11.jpg.baca0c1f.parcial") << true;
    QTest::newRow("another file's temporary") << QStringLiteral(".Rifa.ini.0000dead.parcial") << true;
    QTest::newRow("seven digits") << QStringLiteral(".Capa11.jpg.baca0c1.parcial") << false;
    QTest::newRow("not hexadecimal") << QStringLiteral(".Capa11.jpg.bacaXc1f.parcial") << false;
    QTest::newRow("capital digits") << QStringLiteral(".Capa11.jpg.BACA0C1F.parcial") << false;
    QTest::newRow("not hidden") << QStringLiteral("Capa11.jpg.baca0c1f.parcial") << false;
    QTest::newRow("another ending") << QStringLiteral(".Capa11.jpg.baca0c1f.parcial.bak") << false;
    QTest::newRow("no name") << QStringLiteral("..baca0c1f.parcial") << false;
    QTest::newRow("another program's partial") << QStringLiteral(".notas.txt.parcial") << false;
}

void TestDurableFile::onlyAbandonedTemporariesAreSwept()
{
    QFETCH(QString, name);
    QFETCH(bool, swept);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString planted = dir.filePath(name);
    QVERIFY(writeFile(planted, "resto"));
    // A link named as a temporary file is never taken for one, nor what it leads to.
    const QString linked = outside.filePath(QStringLiteral("alvo"));
    QVERIFY(writeFile(linked, "de fora"));
    const QString link = dir.filePath(QStringLiteral(".ligacao.txt.0badcafe.parcial"));
    QVERIFY(QFile::link(linked, link));

    QVERIFY(platform::writeWholeFile(dir.filePath(QStringLiteral("Capa11.jpg")), QByteArray("nova")));
    QCOMPARE(!QFileInfo::exists(planted), swept);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(linked), QByteArray("de fora"));
}

void TestDurableFile::liveWritersTemporaryIsLeftToIt()
{
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("Capa11.jpg"));
    QProcess holder;
    holder.start(QStringLiteral(VALT_WHOLEFILE_WRITER),
                 {QStringLiteral("hold"), held, QStringLiteral("sua")});
    QVERIFY(holder.waitForReadyRead(60000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("segurando"));
    QCOMPARE(hiddenFiles(dir.path()).size(), 1);

    // Another program's first write into the folder sweeps it, while the holder waits at its
    // rename with its temporary file whole.
    const Run run = runWriter(QStringLiteral("write"), dir.filePath(QStringLiteral("Capa12.jpg")),
                              QStringLiteral("outra"));
    QCOMPARE(run.code, 0);
    QCOMPARE(hiddenFiles(dir.path()).size(), 1);

    holder.write("\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
    QVERIFY2(holder.exitCode() == 0, holder.readAllStandardError().constData());
    QCOMPARE(readAll(held), QByteArray("sua"));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
