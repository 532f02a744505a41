#include "drivecallrecorder.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"
#include "platform/workwrites.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "refusedfilecalls.h"
#include "smalldrive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::DriveCallRecorder;
using Step = testsupport::RefusingDriveCalls::Step;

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
    void temporaryBeingMadeIsLeftToItsWriter();
    void replacedFileKeepsItsMode_data();
    void replacedFileKeepsItsMode();
    void writeCutShortIsToldWithItsReason_data();
    void writeCutShortIsToldWithItsReason();
    void systemCallsPutTheFileOnTheDrive_data();
    void systemCallsPutTheFileOnTheDrive();
    void refusedStepIsToldTruly_data();
    void refusedStepIsToldTruly();
    void unconfirmedIsDoneForACallerThatDoesNotAsk_data();
    void unconfirmedIsDoneForACallerThatDoesNotAsk();
    void driveOrFolderGoneIsToldSo_data();
    void driveOrFolderGoneIsToldSo();
    void readBackRefusedIsToldByTheSystemsOwnError();
    void driveWithoutModesKeepsItsOwn_data();
    void driveWithoutModesKeepsItsOwn();
    void refusedReadOrWriteIsToldInTheProgramsWords_data();
    void refusedReadOrWriteIsToldInTheProgramsWords();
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

// A drive that holds other bytes than were written: one byte of a temporary file (at `at`,
// the first by default) comes back changed when it is read back from the drive (after its
// cached pages are dropped).
class ChangedOnTheDrive : public DriveCallRecorder
{
public:
    explicit ChangedOnTheDrive(qint64 at = 0) : m_at(at) {}
    int dropCachedPages(int descriptor) override
    {
        const QString path = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(descriptor)).symLinkTarget();
        QFile file(path);
        char byte = 0;
        if (path.endsWith(QLatin1String(".parcial")) && file.open(QIODevice::ReadWrite) && file.seek(m_at) &&
            file.getChar(&byte) && file.seek(m_at))
            file.putChar(char(byte ^ 0x20));
        file.close();
        return DriveCallRecorder::dropCachedPages(descriptor);
    }

private:
    qint64 m_at;
};

// A pen drive pulled out while a file is written to it: the folder the file was written
// into is gone (removed whole) once the temporary file's first sync is made.
class FolderGoneAtTheSync : public DriveCallRecorder
{
public:
    explicit FolderGoneAtTheSync(const QString& folder) : m_folder(folder) {}
    int sync(int descriptor) override
    {
        const int done = DriveCallRecorder::sync(descriptor);
        if (!m_gone && pathOf(descriptor).endsWith(QLatin1String(".parcial")))
            m_gone = QDir(m_folder).removeRecursively();
        return done;
    }

private:
    QString m_folder;
    bool m_gone = false;
};

// A process that has used up the files it may open, from the temporary file's first sync on:
// its soft limit of open files lowered to the descriptors it holds.
class NoMoreOpenFilesAfterTheSync : public DriveCallRecorder
{
public:
    ~NoMoreOpenFilesAfterTheSync() override
    {
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_before);
    }
    int sync(int descriptor) override
    {
        const int done = DriveCallRecorder::sync(descriptor);
        if (!m_lowered && pathOf(descriptor).endsWith(QLatin1String(".parcial")) &&
            ::getrlimit(RLIMIT_NOFILE, &m_before) == 0) {
            // The lowest free descriptor is the first one past the limit: none below it is free.
            const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ::close(lowestFree);
            rlimit limit = m_before;
            limit.rlim_cur = rlim_t(lowestFree);
            m_lowered = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        }
        return done;
    }
    bool lowered() const { return m_lowered; }

private:
    rlimit m_before{};
    bool m_lowered = false;
};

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
        how.checksum = platform::checksum(bytes);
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
        QVERIFY(!platform::IniFile(target)
                     .writeString(QStringLiteral("Tela"), QStringLiteral("FONTE"), QStringLiteral("12"))
                     .unconfirmed());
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
    QTest::addColumn<bool>("digest");    // the caller gives a checksum, of other bytes
    QTest::addColumn<qint64>("changed"); // the byte the drive gives back changed, or -1
    QTest::addColumn<int>("size");       // of the new bytes
    QTest::newRow("bytes against another digest") << false << true << qint64(-1) << 4;
    QTest::newRow("a copy against another digest") << true << true << qint64(-1) << 4;
    // A copy is compared with its source as the drive holds it, also when the caller gave
    // no digest.
    QTest::newRow("a copy the drive changed, no digest given") << true << false << qint64(0) << 4;
    // Copies and read-backs go in pieces of a mebibyte: a byte changed in any piece is found.
    const int pieces = (5 << 20) / 2;
    QTest::newRow("a copy of several pieces, its second piece changed")
        << true << false << qint64((1 << 20) + 7) << pieces;
    QTest::newRow("a copy of several pieces, its last byte changed")
        << true << false << qint64(pieces - 1) << pieces;
    QTest::newRow("bytes with their own checksum, the last byte changed")
        << false << false << qint64(pieces - 1) << pieces;
}

void TestDurableFile::failedCheckKeepsTheFormerFile()
{
    QFETCH(bool, copy);
    QFETCH(bool, digest);
    QFETCH(qint64, changed);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("vendedores.dat"));
    const QString source = dir.filePath(QStringLiteral("origem.dat"));
    QByteArray bytes = "novo";
    while (bytes.size() < size)
        bytes += QByteArray::number(bytes.size()) + ';';
    bytes.truncate(size);
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, bytes));
    platform::WholeFile how;
    how.checksum = platform::checksum(digest ? QByteArray("outro") : bytes);
    std::optional<ChangedOnTheDrive> drive;
    if (changed >= 0)
        drive.emplace(changed);
    QString reason;
    const bool written =
        copy ? platform::copyWholeFile(source, target, digest ? how : platform::WholeFile{}, &reason)
             : platform::writeWholeFile(target, bytes, how, &reason);
    QVERIFY(!written);
    QCOMPARE(reason,
             QStringLiteral("não foi possível gravar %1: o arquivo gravado não confere com o original "
                            "ao ser relido")
                 .arg(QDir::toNativeSeparators(target)));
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
    QTest::addColumn<bool>("pipe"); // a named pipe instead of a file
    QTest::addColumn<bool>("swept");
    const QString killed = QStringLiteral(".Capa11.jpg.baca0c1f.parcial");
    QTest::newRow("a killed write's temporary") << killed << false << true;
    QTest::newRow("another file's temporary")
        << QStringLiteral(".Rifa.ini.0000dead.parcial") << false << true;
    QTest::newRow("seven digits") << QStringLiteral(".Capa11.jpg.baca0c1.parcial") << false << false;
    QTest::newRow("not hexadecimal") << QStringLiteral(".Capa11.jpg.bacaXc1f.parcial") << false << false;
    QTest::newRow("capital digits") << QStringLiteral(".Capa11.jpg.BACA0C1F.parcial") << false << false;
    QTest::newRow("not hidden") << QStringLiteral("Capa11.jpg.baca0c1f.parcial") << false << false;
    QTest::newRow("another ending") << QStringLiteral(".Capa11.jpg.baca0c1f.parcial.bak") << false << false;
    QTest::newRow("no name") << QStringLiteral("..baca0c1f.parcial") << false << false;
    QTest::newRow("another program's partial") << QStringLiteral(".notas.txt.parcial") << false << false;
    // Only a regular file is a write's temporary.
    QTest::newRow("a pipe named as a temporary") << killed << true << false;
}

void TestDurableFile::onlyAbandonedTemporariesAreSwept()
{
    QFETCH(QString, name);
    QFETCH(bool, pipe);
    QFETCH(bool, swept);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString planted = dir.filePath(name);
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
    else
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

// A writer held between making its temporary file and taking its hold on it, while another
// program's first write into the folder sweeps it: the sweep leaves it (or the writer, finding
// it taken, makes another), and the writer's file is written.
void TestDurableFile::temporaryBeingMadeIsLeftToItsWriter()
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("Capa11.jpg"));
    QProcess writer;
    writer.start(QStringLiteral(VALT_WHOLEFILE_WRITER),
                 {QStringLiteral("made"), made, QStringLiteral("sua")});
    QVERIFY(writer.waitForReadyRead(60000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("criado"));
    QCOMPARE(hiddenFiles(dir.path()).size(), 1);

    const Run run = runWriter(QStringLiteral("write"), dir.filePath(QStringLiteral("Capa12.jpg")),
                              QStringLiteral("outra"));
    QVERIFY2(run.code == 0, qPrintable(run.errors));

    writer.write("\n");
    writer.closeWriteChannel();
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
    QCOMPARE(readAll(made), QByteArray("sua"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("Capa12.jpg"))), QByteArray("outra"));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

void TestDurableFile::replacedFileKeepsItsMode_data()
{
    QTest::addColumn<int>("mode");  // the replaced file's
    QTest::addColumn<bool>("link"); // a link in the file's place, to a file of that mode
    QTest::newRow("readable by its owner alone") << 0600 << false;
    QTest::newRow("readable by its group") << 0640 << false;
    QTest::newRow("a program") << 0755 << false;
    QTest::newRow("read-only") << 0444 << false;
    // The link is replaced by the file, never followed: what it led to stays as it was.
    QTest::newRow("a link in its place") << 0600 << true;
}

// A file written over through the shared write keeps the permissions it had.
void TestDurableFile::replacedFileKeepsItsMode()
{
    QFETCH(int, mode);
    QFETCH(bool, link);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = dir.filePath(QStringLiteral("Rifa.ini"));
    const QString linked = outside.filePath(QStringLiteral("alvo.ini"));
    const QString replaced = link ? linked : target;
    QVERIFY(writeFile(replaced, "antigo"));
    QCOMPARE(::chmod(QFile::encodeName(replaced).constData(), mode_t(mode)), 0);
    if (link)
        QVERIFY(QFile::link(linked, target));
    const auto modeOf = [](const QString& path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode) : -1;
    };
    const int linkedBefore = modeOf(linked);

    QString reason;
    QVERIFY2(platform::writeWholeFile(target, QByteArray("novo"), {}, &reason), qPrintable(reason));
    QCOMPARE(readAll(target), QByteArray("novo"));
    QVERIFY(S_ISREG(modeOf(target)));
    if (link) {
        QCOMPARE(readAll(linked), QByteArray("antigo"));
        QCOMPARE(modeOf(linked), linkedBefore);
        // The new file gets the system's default, not the mode of what the link led to.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(modeOf(target) & 07777, int(0666 & ~mask));
    } else {
        QCOMPARE(modeOf(target) & 07777, mode);
    }
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

void TestDurableFile::writeCutShortIsToldWithItsReason_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("fullDrive"); // else the process's file-size limit
    QTest::addColumn<QString>("told");
    const QString tooLarge =
        QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita");
    QTest::newRow("bytes past a size limit") << int(Way::Bytes) << false << tooLarge;
    QTest::newRow("what a device reads past a size limit") << int(Way::Device) << false << tooLarge;
    QTest::newRow("a copy past a size limit") << int(Way::Copy) << false << tooLarge;
    QTest::newRow("bytes on a full drive")
        << int(Way::Bytes) << true << QStringLiteral("não há espaço livre na unidade");
}

// A write the drive cuts short (part of the bytes written, the rest refused) is told with the
// system's reason in the program's words, naming the file; the former file stays.
void TestDurableFile::writeCutShortIsToldWithItsReason()
{
    QFETCH(int, way);
    QFETCH(bool, fullDrive);
    QFETCH(QString, told);
    QTemporaryDir dir;
    std::optional<testsupport::SmallDrive> drive;
    QString folder = dir.path();
    if (fullDrive) {
        folder = dir.filePath(QStringLiteral("pendrive"));
        drive.emplace(folder, QStringLiteral("64k"));
        if (!drive->ok())
            QSKIP(qPrintable(drive->whyNot()));
    }
    const QString target = QDir(folder).filePath(QStringLiteral("TabVendedor.dat"));
    const QString source = dir.filePath(QStringLiteral("origem.dat"));
    const QByteArray bytes(fullDrive ? 200000 : 9000, 'v');
    QVERIFY(writeFile(source, bytes));
    QVERIFY(writeFile(target, "antigo"));

    std::optional<testsupport::ProcessFileSizeLimit> limit;
    if (!fullDrive) {
        limit.emplace(4096);
        QVERIFY2(limit->ok(), "the process's file-size limit could not be lowered");
    }
    QString reason;
    bool written = true;
    switch (Way(way)) {
    case Way::Device: {
        QBuffer in;
        in.setData(bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        written = platform::writeWholeFile(target, in, {}, &reason);
        break;
    }
    case Way::Copy:
        written = platform::copyWholeFile(source, target, {}, &reason);
        break;
    default:
        written = platform::writeWholeFile(target, bytes, {}, &reason);
        break;
    }
    limit.reset();
    QVERIFY(!written);
    QCOMPARE(
        reason,
        QStringLiteral("não foi possível gravar %1 inteiro: %2").arg(QDir::toNativeSeparators(target), told));
    QCOMPARE(readAll(target), QByteArray("antigo"));
    QCOMPARE(hiddenFiles(folder), QStringList());
}

void TestDurableFile::systemCallsPutTheFileOnTheDrive_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("a new file") << false;
    QTest::newRow("a file replaced") << true;
}

// The calls the system is asked for, as a tracer of a writer child sees them (under the layer
// a test can put in place): the temporary file synced before its rename over the name, the
// folder synced after.
void TestDurableFile::systemCallsPutTheFileOnTheDrive()
{
    QFETCH(bool, existing);
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QFAIL("strace is not on PATH (scripts/deps installs it)");
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString target = QDir(folder).filePath(QStringLiteral("Capa11.jpg"));
    if (existing)
        QVERIFY(writeFile(target, "antiga"));
    const QString log = QDir(folder).filePath(QStringLiteral("chamadas.txt"));
    QProcess traced;
    traced.start(QStringLiteral("strace"),
                 {QStringLiteral("-o"), log, QStringLiteral("-y"), QStringLiteral("-e"),
                  QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"),
                  QStringLiteral(VALT_WHOLEFILE_WRITER), QStringLiteral("write"), target,
                  QStringLiteral("nova")});
    QVERIFY(traced.waitForFinished(60000));
    QVERIFY2(traced.exitStatus() == QProcess::NormalExit && traced.exitCode() == 0,
             traced.readAllStandardError().constData());
    QCOMPARE(readAll(target), QByteArray("nova"));

    const QStringList calls =
        QString::fromLocal8Bit(readAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // rename("<folder>/.Capa11.jpg.<8 hex>.parcial", "<folder>/Capa11.jpg") = 0
    const QRegularExpression renamed(
        QStringLiteral("^rename(?:at2?)?\\(.*\"([^\"]*\\.parcial)\".*\"%1\".*\\) = 0$")
            .arg(QRegularExpression::escape(target)));
    const QRegularExpression synced(QStringLiteral("^f(?:data)?sync\\(\\d+<(.*)>\\) = 0$"));
    qsizetype rename = -1;
    QString temporary;
    for (qsizetype i = 0; i < calls.size() && rename < 0; ++i)
        if (const auto m = renamed.match(calls[i]); m.hasMatch()) {
            rename = i;
            temporary = m.captured(1);
        }
    QVERIFY2(rename >= 0, qPrintable(calls.join(QLatin1Char('\n'))));
    QCOMPARE(QFileInfo(temporary).absolutePath(), folder);
    const auto syncedAt = [&](const QString& path, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (const auto m = synced.match(calls[i]); m.hasMatch() && m.captured(1) == path)
                return true;
        return false;
    };
    QVERIFY2(syncedAt(temporary, 0, rename), qPrintable(calls.join(QLatin1Char('\n'))));
    QVERIFY2(syncedAt(folder, rename + 1, calls.size()), qPrintable(calls.join(QLatin1Char('\n'))));
}

void TestDurableFile::refusedStepIsToldTruly_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("step"); // a Step refused, or -1: the folder is read-only
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("told"); // after "<file>": the file is always named
    QTest::addColumn<bool>("inPlace"); // the new file took its name
    const QString refused = QStringLiteral(
        "não foi possível gravar: a unidade acusou um erro de gravação (ela pode ter sido desconectada ou "
        "estar com defeito)");
    // A file in place is told in the one sentence of a write the drive did not confirm.
    const QString unconfirmed =
        QStringLiteral("A gravação de %1 foi feita, mas a unidade de disco não confirmou "
                       "que ela chegou ao disco. Verifique se a unidade");
    QTest::newRow("the temporary's sync") << false << int(Step::TemporarySync) << EIO << refused << false;
    QTest::newRow("a copy's sync") << true << int(Step::TemporarySync) << EIO << refused << false;
    // A sync refused before the read-back is no difference between the copy and its source.
    QTest::newRow("a copy's read-back sync") << true << int(Step::ReadBackSync) << EIO << refused << false;
    QTest::newRow("the rename") << false << int(Step::Rename) << EIO << refused << false;
    QTest::newRow("the rename, without permission")
        << false << int(Step::Rename) << EACCES
        << QStringLiteral("não foi possível gravar: não há permissão para gravar nele ou na sua pasta")
        << false;
    QTest::newRow("the folder's sync") << false << int(Step::FolderSync) << EIO << unconfirmed << true;
    QTest::newRow("a copy's folder sync") << true << int(Step::FolderSync) << EIO << unconfirmed << true;
    // The superuser's folder is a read-only mount; another user's, one without the permission.
    QTest::newRow("a read-only folder")
        << false << -1 << 0
        << (::geteuid() == 0
                ? QStringLiteral("não foi possível gravar: a unidade está protegida contra gravação")
                : QStringLiteral("não foi possível gravar: não há permissão para gravar nele ou na "
                                 "sua pasta"))
        << false;
}

// A step of the write that the system refuses is told with its reason in the program's
// words, naming the file: the former file stays, or, when only the folder's sync after the
// rename was refused, the new file is in place and told as written but not confirmed.
void TestDurableFile::refusedStepIsToldTruly()
{
    QFETCH(bool, copy);
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, told);
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ValtremoniaValid"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("configValid.sys"));
    const QString source = dir.filePath(QStringLiteral("configValid.sys"));
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, "novo"));
    std::optional<testsupport::RefusingDriveCalls> drive;
    std::optional<testsupport::ReadOnlyFolder> readOnly;
    if (step < 0) {
        readOnly.emplace(folder);
        QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
    } else {
        drive.emplace(Step(step), error, folder);
    }
    QString reason;
    bool unconfirmed = !inPlace;
    const bool written =
        copy ? platform::copyWholeFile(source, target, {}, &reason, &unconfirmed)
             : platform::writeWholeFile(target, QByteArray("novo"), {}, &reason, &unconfirmed);
    drive.reset();
    readOnly.reset();
    QVERIFY(!written);
    // The file's name follows the first words.
    const QString name = QDir::toNativeSeparators(target);
    if (inPlace)
        QVERIFY2(reason.startsWith(told.arg(name)), qPrintable(reason));
    else
        QCOMPARE(reason,
                 QString(told).replace(QStringLiteral("gravar: "), QStringLiteral("gravar %1: ").arg(name)));
    QCOMPARE(unconfirmed, inPlace);
    QCOMPARE(readAll(target), inPlace ? QByteArray("novo") : QByteArray("antigo"));
    QCOMPARE(hiddenFiles(folder), QStringList());
}

void TestDurableFile::unconfirmedIsDoneForACallerThatDoesNotAsk_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("workOpen");
    QTest::newRow("write") << false << true;
    QTest::newRow("copy") << true << true;
    QTest::newRow("write, no work to tell it") << false << false;
    QTest::newRow("copy, no work to tell it") << true << false;
}

// A caller that does not ask whether the new file is only unconfirmed (the sellers file, a
// list saved, a setting) is not told that a file in place failed: the write is done, and its
// text is the work's, which tells it in its own box. With no work open there is no one to
// tell it to: it is the write's own failure, in words that say the file was written.
void TestDurableFile::unconfirmedIsDoneForACallerThatDoesNotAsk()
{
    QFETCH(bool, copy);
    QFETCH(bool, workOpen);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("TabVendedor.dat"));
    const QString source = dir.filePath(QStringLiteral("fonte.dat"));
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, "novo"));
    QString reason;
    QString told;
    bool written = false;
    {
        std::optional<platform::WorkWrites> work;
        if (workOpen)
            work.emplace();
        {
            testsupport::RefusingDriveCalls drive(Step::FolderSync, EIO, dir.path());
            written = copy ? platform::copyWholeFile(source, target, {}, &reason)
                           : platform::writeWholeFile(target, QByteArray("novo"), {}, &reason);
        }
        if (work)
            told = work->take();
    }
    const QString sentence =
        QStringLiteral("A gravação de %1 foi feita, mas a unidade de disco não confirmou")
            .arg(QDir::toNativeSeparators(target));
    QCOMPARE(written, workOpen);
    QVERIFY2((workOpen ? told : reason).startsWith(sentence), qPrintable(workOpen ? told : reason));
    QVERIFY(workOpen ? reason.isEmpty() : told.isEmpty());
    QCOMPARE(readAll(target), QByteArray("novo"));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
    // What the work held ended with it: a later work has nothing to tell.
    const platform::WorkWrites later;
    QVERIFY(!later.waiting());
}

void TestDurableFile::driveOrFolderGoneIsToldSo_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("step");  // a Step refused, or -1: the folder is removed mid-write
    QTest::addColumn<int>("error"); // the system's error number the step is refused with
    const int removed = -1;
    QTest::newRow("the rename, the folder gone") << false << int(Step::Rename) << ENOENT;
    QTest::newRow("a copy's rename, the folder gone") << true << int(Step::Rename) << ENOENT;
    QTest::newRow("a copy's read-back sync, the drive gone") << true << int(Step::ReadBackSync) << ENODEV;
    QTest::newRow("the temporary's sync, the device gone") << false << int(Step::TemporarySync) << ENXIO;
    QTest::newRow("a copy whose folder is removed as it is written") << true << removed << 0;
    QTest::newRow("bytes whose folder is removed as they are written") << false << removed << 0;
}

// A pen drive pulled out (or the folder removed) after the write began is told as the drive
// or the folder gone, naming the file, never as a missing file the user should look for; no
// temporary file is left.
void TestDurableFile::driveOrFolderGoneIsToldSo()
{
    QFETCH(bool, copy);
    QFETCH(int, step);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("BingoExporta"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("L01.dat"));
    const QString source = dir.filePath(QStringLiteral("CartelasValidas.dat"));
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, "novo"));
    std::optional<testsupport::RefusingDriveCalls> refusing;
    std::optional<FolderGoneAtTheSync> gone;
    if (step < 0)
        gone.emplace(folder);
    else
        refusing.emplace(Step(step), error, folder);
    QString reason;
    bool unconfirmed = true;
    const bool written =
        copy ? platform::copyWholeFile(source, target, {}, &reason, &unconfirmed)
             : platform::writeWholeFile(target, QByteArray("novo"), {}, &reason, &unconfirmed);
    refusing.reset();
    gone.reset();
    QVERIFY(!written);
    QVERIFY(!unconfirmed);
    QCOMPARE(reason,
             QStringLiteral("não foi possível gravar %1: a unidade ou a pasta deixou de existir durante a "
                            "gravação (o pen drive pode ter sido retirado, ou a pasta apagada)")
                 .arg(QDir::toNativeSeparators(target)));
    QCOMPARE(QFileInfo::exists(folder) ? hiddenFiles(folder) : QStringList(), QStringList());
}

// The read-back of a copy from the drive that the system refuses to open is told with the
// system's own reason for that open, not with one the writer supposes.
void TestDurableFile::readBackRefusedIsToldByTheSystemsOwnError()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("configValid.sys"));
    const QString source = dir.filePath(QStringLiteral("origem.sys"));
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, "novo"));
    QString reason;
    bool written = true;
    {
        NoMoreOpenFilesAfterTheSync drive;
        written = platform::copyWholeFile(source, target, {}, &reason);
        QVERIFY(drive.lowered());
    }
    QVERIFY(!written);
    QCOMPARE(reason, QStringLiteral("não foi possível gravar %1: %2")
                         .arg(QDir::toNativeSeparators(target), platform::refusalText(EMFILE)));
    QCOMPARE(readAll(target), QByteArray("antigo"));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

namespace {

// A drive that keeps no modes of its own files (a FAT pen drive through FUSE): every new file
// has the mode `driveMode`, and a change of mode is refused with `error`.
class DriveWithoutModes : public DriveCallRecorder
{
public:
    DriveWithoutModes(int error, mode_t driveMode) : m_error(error), m_driveMode(driveMode) {}
    int setMode(int descriptor, unsigned) override
    {
        // The mode the drive gives every file, which the writer then cannot change.
        if (::fchmod(descriptor, m_driveMode) != 0)
            return errno;
        return m_error;
    }

private:
    int m_error;
    mode_t m_driveMode;
};

} // namespace

void TestDurableFile::driveWithoutModesKeepsItsOwn_data()
{
    QTest::addColumn<int>("error");     // the refusal of the change of mode
    QTest::addColumn<int>("driveMode"); // every file's on the drive
    QTest::addColumn<int>("asked");     // the mode asked (0: the replaced file's own, 0644)
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("written");
    QTest::newRow("a copy, the drive answers ENOSYS") << ENOSYS << 0755 << 0 << true << true;
    QTest::newRow("a file replaced, the drive answers EPERM") << EPERM << 0644 << 0 << false << true;
    QTest::newRow("a file for its owner alone, the drive answers EPERM")
        << EPERM << 0600 << 0600 << false << true;
    // A drive on which the file would be open to every user of the computer: the write is
    // refused, and says why.
    QTest::newRow("a file for its owner alone on a drive open to all")
        << EPERM << 0666 << 0600 << false << false;
}

// A drive that cannot change a file's mode (a FAT pen drive) takes whole files with its own
// mode, as it takes every file; only a mode that would open the file to other users refuses
// the write, and the reason says so.
void TestDurableFile::driveWithoutModesKeepsItsOwn()
{
    QFETCH(int, error);
    QFETCH(int, driveMode);
    QFETCH(int, asked);
    QFETCH(bool, copy);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Valtremonia_Print/cartelas.db"));
    const QString source = dir.filePath(QStringLiteral("fonte.db"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Valtremonia_Print")));
    QVERIFY(writeFile(source, "novo"));
    if (!copy) {
        QVERIFY(writeFile(target, "antigo"));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(driveMode)), 0);
    }
    platform::WholeFile how;
    if (asked == 0600)
        how.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QString reason;
    bool done = false;
    {
        const DriveWithoutModes drive(error, mode_t(driveMode));
        done = copy ? platform::copyWholeFile(source, target, how, &reason)
                    : platform::writeWholeFile(target, QByteArray("novo"), how, &reason);
    }
    QCOMPARE(done, written);
    QCOMPARE(readAll(target), written ? QByteArray("novo") : QByteArray("antigo"));
    if (!written) {
        QVERIFY2(reason.startsWith(QStringLiteral("não foi possível dar as permissões ao arquivo %1: ")
                                       .arg(QDir::toNativeSeparators(target))),
                 qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("a unidade não guarda permissões de arquivo")),
                 qPrintable(reason));
    }
    QCOMPARE(hiddenFiles(QFileInfo(target).absolutePath()), QStringList());
}

void TestDurableFile::refusedReadOrWriteIsToldInTheProgramsWords_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("sourceRead"); // the source's read refused, else a write
    QTest::addColumn<int>("error");       // the system's error number of the refusal
    QTest::addColumn<QString>("told");    // the reason, with %1 for the target and %2 for the source
    const QString unreadable =
        QStringLiteral("não foi possível ler %2: a unidade acusou um erro de leitura (ela pode ter sido "
                       "desconectada ou estar com defeito)");
    // The drive refuses one write with an I/O error and takes the next byte: the refusal's own
    // error tells why.
    QTest::newRow("a write refused, the next byte taken")
        << int(Way::Bytes) << false << EIO
        << QStringLiteral(
               "não foi possível gravar %1 inteiro: a unidade acusou um erro de gravação (ela pode "
               "ter sido desconectada ou estar com defeito)");
    QTest::newRow("a copy's write refused, the next byte taken")
        << int(Way::Copy) << false << EIO
        << QStringLiteral(
               "não foi possível gravar %1 inteiro: a unidade acusou um erro de gravação (ela pode "
               "ter sido desconectada ou estar com defeito)");
    // A quota refuses the block a large write needs and takes a byte that fits the last one.
    QTest::newRow("a write past the user's quota, the next byte taken")
        << int(Way::Bytes) << false << EDQUOT
        << QStringLiteral("não foi possível gravar %1 inteiro: acabou o espaço reservado a este usuário na "
                          "unidade");
    // The source gives its first piece (a mebibyte) and then an I/O error: what was read is
    // not the file, and the copy never takes the name.
    QTest::newRow("a copy whose source read fails after its first piece")
        << int(Way::Copy) << true << EIO << unreadable;
    QTest::newRow("what a file reads, its read failing after its first piece")
        << int(Way::Device) << true << EIO << unreadable;
}

// A read or write the system refuses is told in the program's words, naming the file, with
// the reason of the refusal itself, never in the system library's English; the former file
// stays, and no temporary is left.
void TestDurableFile::refusedReadOrWriteIsToldInTheProgramsWords()
{
    QFETCH(int, way);
    QFETCH(bool, sourceRead);
    QFETCH(int, error);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("cartelas.db"));
    const QString source = dir.filePath(QStringLiteral("origem.db"));
    const QByteArray bytes = QByteArray(3 << 20, 'c') + "fim";
    QVERIFY(writeFile(target, "antigo"));
    QVERIFY(writeFile(source, bytes));
    QString reason;
    bool written = true;
    int refused = 0;
    {
        std::optional<testsupport::RefuseReadsAfter> reads;
        std::optional<testsupport::RefuseFirstWrite> writes;
        if (sourceRead)
            reads.emplace(QFileInfo(source).canonicalFilePath().toStdString(), qint64(1) << 20, error);
        else
            writes.emplace(QFileInfo(dir.path()).canonicalFilePath().toStdString(), ".parcial", error);
        switch (Way(way)) {
        case Way::Copy:
            written = platform::copyWholeFile(source, target, {}, &reason);
            break;
        case Way::Device: {
            QFile in(source);
            QVERIFY(in.open(QIODevice::ReadOnly));
            written = platform::writeWholeFile(target, in, {}, &reason);
            break;
        }
        default:
            written = platform::writeWholeFile(target, bytes, {}, &reason);
            break;
        }
        refused = reads ? reads->refused() : writes->refused();
    }
    QVERIFY2(refused > 0, "nothing was refused");
    QVERIFY(!written);
    QCOMPARE(reason, told.replace(QStringLiteral("%1"), QDir::toNativeSeparators(target))
                         .replace(QStringLiteral("%2"), QDir::toNativeSeparators(source)));
    QCOMPARE(readAll(target), QByteArray("antigo"));
    QCOMPARE(hiddenFiles(dir.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
