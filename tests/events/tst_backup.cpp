#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/fileresolver.h"
#include "drivecallrecorder.h"
#include "eventsfixture.h"
#include "integritycheck.h"
#include "killedwrite.h"
#include "platform/userplaces.h"
#include "readonlyfolder.h"
#include "shell/atrest.h"
#include "shell/events/backup.h"
#include "shell/events/interruptedruns.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Tests hold tables locked on purpose to see how the programs answer a busy table; the
// answer is the same after a short wait as after the programs' own patience (seconds).
const bool kShortLockWaits = (data::setBusyTimeoutMs(300), true);
} // namespace

using namespace shell::events;
using eventsfixture::bytes;
using eventsfixture::sql;
using eventsfixture::sqlNumber;

namespace {

// The event folder as the backup window leaves it: the card tables under their at-rest
// names, with sold cards in the 75x20 and 75x25 banks.
void prepareEvent(const eventsfixture::Installed& program)
{
    eventsfixture::addSoldCards(program.file("bingo.txt"), 120);
    eventsfixture::addSoldCards(program.file("bingo25.txt"), 40);
}

QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), bytes(path));
    }
    return files;
}

// The files of a folder that a backup takes, with their hashes.
QMap<QString, QByteArray> tableHashes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& f : backupFiles(folder))
        files.insert(f,
                     QCryptographicHash::hash(bytes(QDir(folder).filePath(f)), QCryptographicHash::Sha256));
    return files;
}

// What a backup or a restore that did not end may have left, by name.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({".BackupBingo6*", ".restauracao*", "*.lck"},
                                  QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
}

// Every table file of the folder passes SQLite's full integrity check.
void checkEveryTable(const QString& folder)
{
    QStringList tables;
    for (const QString& f : backupFiles(folder)) {
        if (isNamedAsTable(f))
            tables << QDir(folder).filePath(f);
    }
    const QMap<QString, QString> checks = testsupport::integrityChecks(tables);
    for (auto it = checks.cbegin(); it != checks.cend(); ++it)
        QCOMPARE(it.value() + " " + it.key(), "ok " + it.key());
}

// The start and the close of the program, as far as the tables of the program folder go.
QString startAndClose(const QString& programFolder)
{
    const QString said = recoverInterruptedRuns(programFolder);
    shell::atrest::restoreWorkingNames(programFolder);
    shell::atrest::giveAtRestNames(programFolder);
    return said;
}

// Runs the worker and waits for a line that starts with `line`; the worker is left running.
bool startWorker(QProcess& worker, const QStringList& args, const QByteArray& line)
{
    worker.start(QStringLiteral(VALT_WORKER), args);
    if (!worker.waitForStarted())
        return false;
    for (;;) {
        while (worker.canReadLine()) {
            const QByteArray read = worker.readLine().trimmed();
            if (read.startsWith(line))
                return true;
            if (read.startsWith("ERRO") || read == "DONE")
                return false;
        }
        if (!worker.waitForReadyRead(60000))
            return false;
    }
}

// An event backed up once into its program folder and onto a pen drive, then more cards
// sold: the next backup replaces both archives.
struct BackedUpOnce
{
    BackedUpOnce() { prepareEvent(program); }
    // The first backup, then the cards sold after it.
    bool first()
    {
        const bool done = backUp().ok();
        eventsfixture::addSoldCards(program.file("bingo15.txt"), 10);
        return done;
    }
    BackupOutcome backUp() const
    {
        return writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    }
    QString archive() const { return program.file("BackupBingo6.zip"); }
    QString copy() const { return QDir(pen.path()).filePath("BackupBingo6.zip"); }

    eventsfixture::Installed program;
    QTemporaryDir pen;
};

// The write a kill interrupts in the hot-journal cases.
const QString kHalfWrite =
    QStringLiteral("UPDATE cartelas SET Identifica = 'pela metade', Endereco = hex(randomblob(60))");

// A process id of 0 (the worker already ended) would kill this test's own group.
void killWorker(QProcess& worker)
{
    if (const qint64 pid = worker.processId(); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    worker.waitForFinished();
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mask_data();
    void mask();
    void roundTrip();
    void secondBackupReplacesBoth();
    void secondBackupKeepsTheArchivesMode_data();
    void secondBackupKeepsTheArchivesMode();
    void refusedStepsAreToldTruly_data();
    void refusedStepsAreToldTruly();
    void noLimitOnTheNumberOfFiles();
    void lockedTableFailsTheBackup();
    void readOnlyDestination();
    void refusesEntriesWithPaths_data();
    void refusesEntriesWithPaths();
    void damagedArchive_data();
    void damagedArchive();
    void entriesOutsideTheMaskAreLeftOut();
    void damagedTableInsideTheArchive();
    void readOnlyEventFolder();
    void hotJournalIsRolledBackBeforeArchiving();
    void hotJournalIsRolledBackBeforeRestoring();
    void killedBackupKeepsTheEarlierArchive_data();
    void killedBackupKeepsTheEarlierArchive();
    void copyKilledAtItsRenameIsClearedFromTheDestination();
    void killedRestoreIsCompletedOrUndone_data();
    void killedRestoreIsCompletedOrUndone();
    void liveWorkOfAnotherRunStays();
    void emptyLockOfAKilledBackup_data();
    void emptyLockOfAKilledBackup();
    void stuckRestoreIsTold_data();
    void stuckRestoreIsTold();
    void drivePulledAsTheCopyTakesItsName();
};

void TestBackup::mask_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("table") << "identifica.DB" << true;
    QTest::newRow("at-rest card table") << "bingo25.txt" << true;
    QTest::newRow("memo") << "identifica.MB" << true;
    QTest::newRow("index") << "cart_entre.XG0" << true;
    QTest::newRow("raffle bank at rest") << "RifaBase.xml" << false;
    QTest::newRow("archive") << "BackupBingo6.zip" << false;
    QTest::newRow("settings") << "ConfigT.ini" << false;
    QTest::newRow("no suffix") << "db" << false;
}

void TestBackup::mask()
{
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(matchesBackupMask(name), matches);
}

void TestBackup::roundTrip()
{
    eventsfixture::Installed program;
    prepareEvent(program);
    QTemporaryDir pen;
    const QStringList files = backupFiles(program.path());
    QVERIFY(files.contains("bingo.txt"));
    QVERIFY(files.contains("Event_ger.db"));
    QMap<QString, QByteArray> before;
    for (const QString& f : files)
        before.insert(f, bytes(program.file(f)));

    QList<int> progress;
    const BackupOutcome out = writeBackup(program.path(), files, program.path(), pen.path(),
                                          [&](int done, const QString&) { progress << done; });
    QVERIFY(out.ok());
    QCOMPARE(progress.size(), files.size());
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    QCOMPARE(out.copy, archive);
    QVERIFY(QFile::exists(program.file("BackupBingo6.zip")));
    QCOMPARE(bytes(archive), bytes(program.file("BackupBingo6.zip")));
    QString listing;
    QCOMPARE(eventsfixture::unzipTest(archive, &listing), 0);
    QVERIFY2(listing.contains("No errors detected"), qPrintable(listing));
    // No temporary file is left beside either archive.
    QCOMPARE(QDir(pen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BackupBingo6.zip"});

    // The user goes on: cards sold, a table lost.
    sql(program.file("bingo.txt"), "UPDATE cartelas SET Identifica = 'outro'");
    QFile::remove(program.file("bingo25.txt"));

    {
        StagedRestore staged(archive, program.path());
        QCOMPARE(staged.entries(), files);
        staged.commit();
    }
    for (const QString& f : files) {
        // The card tables come back under their working names.
        QString restored = f;
        for (const auto& model : common::CardModel::all())
            if (f.compare(model.atRestFile(), Qt::CaseInsensitive) == 0)
                restored = model.cardTableFile();
        QCOMPARE(bytes(data::resolvePath(program.path(), restored)), before.value(f));
    }
    QVERIFY(!QFile::exists(program.file("bingo.txt")));
    QCOMPARE(sql(program.file("cartelas.db"), "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(sqlNumber(program.file("cartelas.db"),
                       "SELECT COUNT(*) FROM cartelas WHERE Identifica LIKE 'Fulano%'"),
             120);
    QCOMPARE(sql(program.file("cartelas25.db"), "PRAGMA integrity_check"), QString("ok"));
    // The temporary folder is gone with the restore.
    QCOMPARE(QDir(program.path()).entryList({".restauracao*"}, QDir::Dirs | QDir::Hidden), QStringList());
}

void TestBackup::secondBackupReplacesBoth()
{
    eventsfixture::Installed program;
    prepareEvent(program);
    QTemporaryDir pen;
    writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    const QByteArray first = bytes(QDir(pen.path()).filePath("BackupBingo6.zip"));
    eventsfixture::addSoldCards(program.file("bingo15.txt"), 10);
    writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    const QByteArray second = bytes(QDir(pen.path()).filePath("BackupBingo6.zip"));
    QVERIFY(first != second);
    QCOMPARE(bytes(program.file("BackupBingo6.zip")), second);
}

void TestBackup::secondBackupKeepsTheArchivesMode_data()
{
    QTest::addColumn<int>("archiveMode"); // given to the archive in the program folder
    QTest::addColumn<int>("copyMode");    // given to its copy on the pen drive
    QTest::newRow("both readable by their owner alone") << 0600 << 0600;
    QTest::newRow("only the copy on the pen drive") << 0644 << 0600;
    QTest::newRow("only the archive in the program folder") << 0600 << 0644;
}

// The archive holds the buyers' names and phones: each of the two made readable by its owner
// alone stays so through the next backup, whatever the mode of the other.
void TestBackup::secondBackupKeepsTheArchivesMode()
{
    QFETCH(int, archiveMode);
    QFETCH(int, copyMode);
    BackedUpOnce event;
    QVERIFY(event.first());
    const auto modeOf = [](const QString& path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(::chmod(QFile::encodeName(event.archive()).constData(), mode_t(archiveMode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(event.copy()).constData(), mode_t(copyMode)), 0);
    QVERIFY(event.backUp().ok());
    QCOMPARE(bytes(event.copy()), bytes(event.archive()));
    QCOMPARE(modeOf(event.archive()), archiveMode);
    QCOMPARE(modeOf(event.copy()), copyMode);
}

void TestBackup::refusedStepsAreToldTruly_data()
{
    using Step = testsupport::RefusingDriveCalls::Step;
    QTest::addColumn<bool>("onThePen"); // else in the program folder
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("told"); // %1 the archive, %2 the pen drive, %3 the copy
    QTest::addColumn<bool>("written"); // the new archive (or copy) is in place
    const QString driveError = QStringLiteral(
        "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");
    QTest::newRow("the archive's rename")
        << false << int(Step::Rename)
        << QStringLiteral(
               "O arquivo de backup não pôde ser gravado na pasta do programa: não foi possível gravar "
               "%1: ") +
               driveError + QStringLiteral(". O backup anterior foi mantido.")
        << false;
    QTest::newRow("the archive's folder sync")
        << false << int(Step::FolderSync)
        << QStringLiteral(
               "A gravação de %1 foi feita, mas a unidade de disco não confirmou que ela chegou ao "
               "disco. Verifique se a unidade (disco ou pen drive) continua conectada e funcionando; se "
               "ela for retirada ou o computador for desligado antes de a unidade gravar, a gravação pode "
               "se perder.")
        << true;
    const QString notCopied =
        QStringLiteral(
            "O backup foi gravado em %1, mas NÃO pôde ser copiado para %2: não foi possível gravar %3: ") +
        driveError;
    QTest::newRow("the copy's sync") << true << int(Step::TemporarySync) << notCopied << false;
    QTest::newRow("the copy's read-back sync") << true << int(Step::ReadBackSync) << notCopied << false;
    QTest::newRow("the copy's rename") << true << int(Step::Rename) << notCopied << false;
    QTest::newRow("the copy's folder sync")
        << true << int(Step::FolderSync)
        << QStringLiteral(
               "A gravação de %3 foi feita, mas a unidade de disco não confirmou que ela chegou ao "
               "disco. Verifique se a unidade (disco ou pen drive) continua conectada e funcionando; "
               "se ela for retirada ou o computador for desligado antes de a unidade gravar, a "
               "gravação pode se perder.")
        << true;
}

// A step of the archive's write, or of its copy's, refused with the drive's I/O error (a
// pulled pen drive, a failing disk) is told in the program's words: a refused step with its
// reason and the earlier archive kept; a refused folder sync after the rename as written but
// not confirmed, the backup done.
void TestBackup::refusedStepsAreToldTruly()
{
    QFETCH(bool, onThePen);
    QFETCH(int, step);
    QFETCH(QString, told);
    QFETCH(bool, written);
    BackedUpOnce event;
    QVERIFY(event.first());
    const QString archive = event.archive();
    const QString copy = event.copy();
    const QByteArray earlier = bytes(archive);
    QString text;
    BackupOutcome out;
    {
        testsupport::RefusingDriveCalls refusing(testsupport::RefusingDriveCalls::Step(step), EIO,
                                                 onThePen ? event.pen.path() : event.program.path());
        try {
            out = event.backUp();
        } catch (const common::UserError& e) {
            text = e.text();
        }
    }
    // Each of the three in its place (a text may name only some of them).
    const QString expected = QString(told)
                                 .replace(QStringLiteral("%1"), QDir::toNativeSeparators(archive))
                                 .replace(QStringLiteral("%2"), QDir::toNativeSeparators(event.pen.path()))
                                 .replace(QStringLiteral("%3"), QDir::toNativeSeparators(copy));
    if (written) {
        QVERIFY2(text.isEmpty(), qPrintable(text));
        QCOMPARE(out.unconfirmed, expected);
        QCOMPARE(out.copy, copy);
        QVERIFY(bytes(archive) != earlier);
        QCOMPARE(bytes(copy), bytes(archive));
    } else {
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        QCOMPARE(bytes(copy), earlier);
        QCOMPARE(bytes(archive) == earlier, !onThePen);
    }
    QCOMPARE(leftovers(event.program.path()), QStringList());
    QCOMPARE(QDir(event.pen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BackupBingo6.zip"});
}

void TestBackup::noLimitOnTheNumberOfFiles()
{
    QTemporaryDir event;
    QTemporaryDir pen;
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("nota%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        QFile f(QDir(event.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(i));
        names << name;
    }
    QCOMPARE(backupFiles(event.path()).size(), 300);
    const BackupOutcome out = writeBackup(event.path(), backupFiles(event.path()), event.path(), pen.path());
    QVERIFY(out.ok());
    QCOMPARE(restorableEntries(out.copy), names);
    QString listing;
    QCOMPARE(eventsfixture::unzipTest(out.copy, &listing), 0);
}

void TestBackup::lockedTableFailsTheBackup()
{
    eventsfixture::Installed program;
    prepareEvent(program);
    QTemporaryDir pen;
    // A good earlier backup in the chosen folder.
    writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    const QByteArray earlier = bytes(QDir(pen.path()).filePath("BackupBingo6.zip"));

    // Another program writes to the event record and holds it.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(program.file("identifica.DB"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        QVERIFY(q.exec("UPDATE identifica SET TITULO = 'pela metade'"));
        const BackupOutcome out =
            writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
        QCOMPARE(out.failedFiles, QStringList{program.file("identifica.DB")});
        QVERIFY(q.exec("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
    QCOMPARE(bytes(QDir(pen.path()).filePath("BackupBingo6.zip")), earlier);
    QCOMPARE(bytes(program.file("BackupBingo6.zip")), earlier);
}

void TestBackup::readOnlyDestination()
{
    eventsfixture::Installed program;
    QTemporaryDir pen;
    testsupport::ReadOnlyFolder readOnly(pen.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    try {
        writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
        QFAIL("the backup reported success");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains("NÃO pôde ser copiado"), qPrintable(e.text()));
        // Why, in the program's words: a protected drive for the superuser's read-only mount,
        // a folder without permission for another user.
        const QString why = ::geteuid() == 0
                                ? QStringLiteral("a unidade está protegida contra gravação")
                                : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
        QVERIFY2(e.text().contains(
                     QStringLiteral(": não foi possível gravar %1: %2.")
                         .arg(QDir::toNativeSeparators(QDir(pen.path()).filePath("BackupBingo6.zip")), why)),
                 qPrintable(e.text()));
    }
    QVERIFY(QDir(pen.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestBackup::refusesEntriesWithPaths_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("parent") << "../x.db";
    // An absolute name inside the test's own folder: a refusal that failed writes nothing
    // outside it.
    QTest::newRow("absolute") << "/x.db";
    QTest::newRow("sub-folder") << "sub/identifica.DB";
    QTest::newRow("backslash parent") << "..\\x.db";
    QTest::newRow("drive") << "C:x.db";
    QTest::newRow("folder entry") << "pasta/";
}

void TestBackup::refusesEntriesWithPaths()
{
    QFETCH(QString, entry);
    eventsfixture::Installed program;
    QTemporaryDir outside;
    if (entry.startsWith(QLatin1Char('/')))
        entry = QDir(outside.path()).filePath(entry.mid(1));
    const QString archive = QDir(outside.path()).filePath("BackupBingo6.zip");
    eventsfixture::writeZip(archive, {{"identifica.DB", "bytes"}, {entry, "evil"}});
    const auto before = folderFiles(program.path());
    QVERIFY_THROWS_EXCEPTION(common::UserError, StagedRestore(archive, program.path()));
    QCOMPARE(folderFiles(program.path()), before);
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{"BackupBingo6.zip"});
    QVERIFY(!QFile::exists(QDir(program.path()).filePath("../x.db")));
}

void TestBackup::damagedArchive_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a zip") << QByteArray("isto não é um arquivo zip");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated") << QByteArray("truncate");
    QTest::newRow("flipped bytes") << QByteArray("flip");
}

void TestBackup::damagedArchive()
{
    QFETCH(QByteArray, content);
    eventsfixture::Installed program;
    QTemporaryDir pen;
    QByteArray data = content;
    if (content == "truncate" || content == "flip") {
        writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
        data = bytes(QDir(pen.path()).filePath("BackupBingo6.zip"));
        if (content == "truncate")
            data.truncate(data.size() / 2);
        else
            for (int i = 200; i < 260; ++i)
                data[i] = char(data[i] ^ 0x5a);
    }
    const QString archive = QDir(pen.path()).filePath("BackupBingo7.zip");
    QFile f(archive);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    const auto before = folderFiles(program.path());
    QVERIFY_THROWS_EXCEPTION(DamagedArchive, StagedRestore(archive, program.path()));
    QCOMPARE(folderFiles(program.path()), before);
}

void TestBackup::entriesOutsideTheMaskAreLeftOut()
{
    eventsfixture::Installed program;
    QTemporaryDir pen;
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    eventsfixture::writeZip(archive,
                            {{"anotacao.txt", "texto"}, {"iniciar.sh", "rm -rf /"}, {"ConfigT.ini", "x"}});
    StagedRestore staged(archive, program.path());
    QCOMPARE(staged.entries(), QStringList{"anotacao.txt"});
    staged.commit();
    QCOMPARE(bytes(program.file("anotacao.txt")), QByteArray("texto"));
    QVERIFY(!QFile::exists(program.file("iniciar.sh")));
}

void TestBackup::damagedTableInsideTheArchive()
{
    eventsfixture::Installed program;
    QTemporaryDir pen;
    QByteArray table = bytes(program.file("identifica.DB"));
    table.truncate(table.size() - 100);
    table.append(QByteArray(100, 'x'));
    table.replace(100, 1000, QByteArray(1000, '\xff'));
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    eventsfixture::writeZip(archive, {{"identifica.DB", table}});
    const QByteArray before = bytes(program.file("identifica.DB"));
    QVERIFY_THROWS_EXCEPTION(common::UserError, StagedRestore(archive, program.path()));
    QCOMPARE(bytes(program.file("identifica.DB")), before);
}

void TestBackup::readOnlyEventFolder()
{
    eventsfixture::Installed program;
    QTemporaryDir pen;
    writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    testsupport::ReadOnlyFolder readOnly(program.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    try {
        StagedRestore staged(QDir(pen.path()).filePath("BackupBingo6.zip"), program.path());
        staged.commit();
        QFAIL("a restore into a read-only folder reported success");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains("não permite gravação"), qPrintable(e.text()));
    }
}

// A write killed in the middle leaves a hot journal beside its table, the table's pages half
// written. The backup opens the table for writing first, so SQLite rolls the write back,
// and archives exactly the committed rows.
void TestBackup::hotJournalIsRolledBackBeforeArchiving()
{
    eventsfixture::Installed program;
    eventsfixture::addSoldCards(program.file("bingo.txt"), 3000);
    QVERIFY(testsupport::killMidWrite(program.file("bingo.txt"), kHalfWrite));
    QTemporaryDir pen;
    const BackupOutcome out =
        writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    QVERIFY(out.ok());
    QVERIFY(!QFile::exists(program.file("bingo.txt-journal")));
    QCOMPARE(sql(program.file("bingo.txt"), "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(
        sqlNumber(program.file("bingo.txt"), "SELECT COUNT(*) FROM cartelas WHERE Identifica LIKE 'Fulano%'"),
        3000);
    // The archive holds the table as it was committed.
    QTemporaryDir other;
    StagedRestore staged(out.copy, other.path());
    staged.commit();
    QCOMPARE(sqlNumber(QDir(other.path()).filePath("cartelas.db"),
                       "SELECT COUNT(*) FROM cartelas WHERE Identifica LIKE 'Fulano%'"),
             3000);
}

// A table of the event folder with an interrupted write is rolled back before the restore
// moves it aside, so no journal stays behind to pair with the table moved in.
void TestBackup::hotJournalIsRolledBackBeforeRestoring()
{
    eventsfixture::Installed program;
    eventsfixture::addSoldCards(program.file("bingo.txt"), 3000);
    QTemporaryDir pen;
    const BackupOutcome out =
        writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    QVERIFY(out.ok());
    QVERIFY(testsupport::killMidWrite(program.file("bingo.txt"), kHalfWrite));
    {
        StagedRestore staged(out.copy, program.path());
        staged.commit();
    }
    const QStringList journals =
        QDir(program.path()).entryList({"*-journal", "*-wal"}, QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY2(journals.isEmpty(), qPrintable(journals.join(", ")));
    QCOMPARE(sql(program.file("cartelas.db"), "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(sqlNumber(program.file("cartelas.db"),
                       "SELECT COUNT(*) FROM cartelas WHERE Identifica LIKE 'Fulano%'"),
             3000);
}

// A backup killed at any moment, followed by a start and a close: the earlier archive is
// whole in the program folder and in the destination (or replaced by a whole new one), no
// partial archive is left, and every table is sound. Every kill lands while the backup runs
// and ends it, and at least one lands before the backup is done.
void TestBackup::killedBackupKeepsTheEarlierArchive_data()
{
    // The eight kills, at 1/9 to 8/9 of a backup, in two rows that each reach from early to
    // late in the run.
    QTest::addColumn<int>("firstRound");
    QTest::newRow("kills at 1, 3, 5 and 7 ninths") << 1;
    QTest::newRow("kills at 2, 4, 6 and 8 ninths") << 2;
}

void TestBackup::killedBackupKeepsTheEarlierArchive()
{
    QFETCH(int, firstRound);
    eventsfixture::Installed program;
    eventsfixture::addSoldCards(program.file("bingo.txt"), 40000);
    eventsfixture::addSoldCards(program.file("bingo25.txt"), 20000);
    QTemporaryDir pen;
    const QStringList files = backupFiles(program.path());
    // How long a backup runs from its first file to its end, which the kills below divide.
    QElapsedTimer timer;
    {
        QProcess worker;
        QVERIFY(startWorker(worker, {"backup", program.path(), program.path(), pen.path()}, "FILE 1"));
        timer.start();
        QVERIFY(worker.waitForFinished(120000));
        QCOMPARE(worker.exitCode(), 0);
    }
    const qint64 whole = timer.elapsed();
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    const QByteArray earlier = bytes(archive);
    QCOMPARE(bytes(program.file("BackupBingo6.zip")), earlier);

    int interrupted = 0;
    for (int round = firstRound; round <= 8; round += 2) {
        // Each round's kill must land while the backup runs and end it: one that came after
        // the backup ended (the machine ran it faster than the timed run) is tried again
        // sooner.
        QByteArray said;
        for (double share = round / 9.0;; share /= 2) {
            QProcess worker;
            QVERIFY(startWorker(worker, {"backup", program.path(), program.path(), pen.path()}, "FILE"));
            QTest::qSleep(int(whole * share));
            const bool running = worker.state() == QProcess::Running;
            killWorker(worker);
            if (running && worker.exitStatus() == QProcess::CrashExit) {
                said = worker.readAllStandardOutput();
                break;
            }
            QVERIFY2(share > round / 72.0, "no kill landed while the backup ran");
            qInfo("the kill came after the backup ended: again at %.3f of a run", share / 2);
        }
        if (!said.contains("DONE"))
            ++interrupted;
        QCOMPARE(startAndClose(program.path()), QString());
        QCOMPARE(leftovers(program.path()), QStringList());
        QCOMPARE(leftovers(pen.path()), QStringList());
        for (const QString& copy : {archive, program.file("BackupBingo6.zip")}) {
            if (bytes(copy) == earlier)
                continue;
            // A backup killed after it replaced the archive leaves the new one, whole.
            QCOMPARE(eventsfixture::unzipTest(copy), 0);
            QCOMPARE(restorableEntries(copy), files);
        }
        checkEveryTable(program.path());
    }
    QVERIFY(interrupted > 0);
}

// A backup killed as its copy in the destination is about to take the archive's name: the
// destination keeps the earlier archive, and the next start clears the copy's temporary file
// there, which the program folder's note leads it to.
void TestBackup::copyKilledAtItsRenameIsClearedFromTheDestination()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QFAIL("strace is not on PATH (scripts/deps installs it)");
    eventsfixture::Installed program;
    QTemporaryDir pen;
    writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    const QByteArray earlier = bytes(archive);
    const QStringList worker{VALT_WORKER, "backup", program.path(), program.path(), pen.path()};
    // The copy's rename is the backup's last.
    QTemporaryDir logs;
    const QString log = logs.filePath("renomeacoes.txt");
    QProcess traced;
    traced.start("strace", QStringList{"-o", log, "-e", "trace=rename,renameat,renameat2"} + worker);
    QVERIFY(traced.waitForFinished(120000));
    QVERIFY(traced.readAllStandardOutput().contains("DONE"));
    const int renames = int(bytes(log).count("rename"));
    QVERIFY(renames > 0);

    traced.start("strace", QStringList{"-o", "/dev/null", "-e",
                                       QStringLiteral("inject=rename:signal=SIGKILL:when=%1").arg(renames)} +
                               worker);
    QVERIFY(traced.waitForFinished(120000));
    QVERIFY(!traced.readAllStandardOutput().contains("DONE"));
    QCOMPARE(bytes(archive), earlier);
    QVERIFY(!leftovers(pen.path()).isEmpty());

    QCOMPARE(startAndClose(program.path()), QString());
    QCOMPARE(leftovers(pen.path()), QStringList());
    QCOMPARE(leftovers(program.path()), QStringList());
    QCOMPARE(bytes(archive), earlier);
}

void TestBackup::killedRestoreIsCompletedOrUndone_data()
{
    QTest::addColumn<QString>("stop"); // where the restore is killed
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("told");     // what the next start says
    QTest::addColumn<bool>("halfAnEntry"); // killed while an entry was being extracted
    const QString completed = "A restauração foi concluída agora";
    QTest::newRow("extracted, nothing moved") << "staged" << false << "Nada foi alterado" << false;
    QTest::newRow("an entry half extracted") << "staged" << false << "Nada foi alterado" << true;
    QTest::newRow("list written, nothing moved") << "0" << true << completed << false;
    QTest::newRow("first table moved aside") << "1" << true << completed << false;
    QTest::newRow("half of the moves") << "half" << true << completed << false;
    QTest::newRow("all moves but the last") << "last" << true << completed << false;
}

// A restore killed in its last step, followed by a start and a close: every table is
// there, all from the backup or all as before, said once; nothing of the restore is left.
void TestBackup::killedRestoreIsCompletedOrUndone()
{
    QFETCH(QString, stop);
    QFETCH(bool, restored);
    QFETCH(QString, told);
    QFETCH(bool, halfAnEntry);
    eventsfixture::Installed program;
    prepareEvent(program);
    QTemporaryDir pen;
    const BackupOutcome out =
        writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    QVERIFY(out.ok());
    const auto fromBackup = tableHashes(program.path());
    // The event goes on after the backup.
    sql(program.file("bingo.txt"), "UPDATE cartelas SET Identifica = 'depois do backup'");
    sql(program.file("identifica.DB"), "UPDATE identifica SET TITULO = 'depois do backup'");
    QFile::remove(program.file("BackupBingo6.zip"));
    const auto beforeRestore = tableHashes(program.path());
    QVERIFY(beforeRestore != fromBackup);

    // Every file of the archive lies in the folder: each is moved aside, then moved in.
    const int entries = int(restorableEntries(out.copy).size());
    if (stop == "half")
        stop = QString::number(entries);
    else if (stop == "last")
        stop = QString::number(2 * entries - 1);
    QProcess worker;
    QVERIFY(startWorker(worker, {"restore", out.copy, program.path(), stop},
                        stop == "staged" ? QByteArray("STAGED") : "MOVED " + stop.toUtf8()));
    killWorker(worker);
    // Each entry is extracted under the whole-file write's temporary name: a kill in the
    // middle of one leaves that temporary in the stage folder.
    if (halfAnEntry) {
        const QStringList stages = stageFolders(program.path());
        QCOMPARE(stages.size(), 1);
        QFile half(QDir(stages.first()).filePath(".cartelas.db.0a1b2c3d.parcial"));
        QVERIFY(half.open(QIODevice::WriteOnly) && half.write(QByteArray(1000, 'x')) == 1000);
    }

    const QString said = startAndClose(program.path());
    QVERIFY2(said.contains(told) && said.count("O programa foi encerrado") == 1, qPrintable(said));
    QCOMPARE(startAndClose(program.path()), QString());
    QCOMPARE(tableHashes(program.path()), restored ? fromBackup : beforeRestore);
    QCOMPARE(leftovers(program.path()), QStringList());
    checkEveryTable(program.path());
}

// What another run still works on is not a leftover: a partial archive whose backup holds
// its lock, and a hidden folder that holds what no restore puts there.
void TestBackup::liveWorkOfAnotherRunStays()
{
    eventsfixture::Installed program;
    QTemporaryDir pen;
    const QString live = QDir(pen.path()).filePath(".BackupBingo6.zip-0badcafe");
    QFile(live).open(QIODevice::WriteOnly);
    QLockFile lock(live + ".lck");
    QVERIFY(lock.tryLock(0));
    const QString dead = QDir(pen.path()).filePath(".BackupBingo6.zip-0000dead");
    QFile(dead).open(QIODevice::WriteOnly);
    QFile(dead + ".Ab12Cd").open(QIODevice::WriteOnly);
    const QString foreign = program.file(".restauracao-12345678");
    QVERIFY(QDir().mkpath(foreign + "/fotos"));

    writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    QVERIFY(QFile::exists(live));
    QVERIFY(!QFile::exists(dead));
    QVERIFY(!QFile::exists(dead + ".Ab12Cd"));
    QCOMPARE(recoverInterruptedRuns(program.path()), QString());
    QVERIFY(QFileInfo(foreign + "/fotos").isDir());
}

void TestBackup::emptyLockOfAKilledBackup_data()
{
    QTest::addColumn<bool>("held");
    // Killed between making its lock file and writing its name in it.
    QTest::newRow("backup killed as it made its lock") << false;
    // A backup that runs, caught between those two steps.
    QTest::newRow("backup making its lock") << true;
}

// A lock file left empty names no holder. The next start clears the dead backup's partial
// at once, not a minute later, and never the partial of a backup that holds its lock.
void TestBackup::emptyLockOfAKilledBackup()
{
    QFETCH(bool, held);
    eventsfixture::Installed program;
    const QString part = program.file(".BackupBingo6.zip-0000dead");
    QFile(part).open(QIODevice::WriteOnly);
    QFile(part + ".lck").open(QIODevice::WriteOnly);
    const int fd = ::open(QFile::encodeName(part + ".lck").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (held)
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(startAndClose(program.path()), QString());
    QCOMPARE(QFile::exists(part), held);
    QCOMPARE(leftovers(program.path()).isEmpty(), !held);
}

void TestBackup::stuckRestoreIsTold_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::newRow("a file the restore did not make") << "foreign file";
    QTest::newRow("its list of moves cut") << "cut list";
}

// A restore killed after it moved a table aside, whose folder the start cannot take up (a
// file the restore did not make lies in it, or its list of moves cannot be read): the start
// moves nothing and deletes nothing, and tells where the tables moved aside are.
void TestBackup::stuckRestoreIsTold()
{
    QFETCH(QString, spoil);
    eventsfixture::Installed program;
    prepareEvent(program);
    QTemporaryDir pen;
    const BackupOutcome out =
        writeBackup(program.path(), backupFiles(program.path()), program.path(), pen.path());
    QVERIFY(out.ok());
    QFile::remove(program.file("BackupBingo6.zip"));
    QProcess worker;
    QVERIFY(startWorker(worker, {"restore", out.copy, program.path(), "1"}, "MOVED 1"));
    killWorker(worker);

    const QStringList stages = stageFolders(program.path());
    QCOMPARE(stages.size(), 1);
    const QString stage = stages.first();
    const QString aside = QDir(stage).filePath(".anteriores");
    const QStringList movedAside = QDir(aside).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(movedAside.size(), 1);
    if (spoil == "foreign file") {
        QFile f(QDir(stage).filePath("desktop.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QFile f(QDir(stage).filePath("movimentos.lista"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
    }

    const QString said = recoverInterruptedRuns(program.path());
    QVERIFY2(said.contains("não pôde ser concluída nem desfeita") &&
                 said.contains(QDir::toNativeSeparators(aside)),
             qPrintable(said));
    QCOMPARE(QDir(aside).entryList(QDir::Files | QDir::Hidden), movedAside);
    // Until the organiser acts, every start says it again.
    QVERIFY(startAndClose(program.path()).contains("não pôde ser concluída nem desfeita"));
    QCOMPARE(QDir(aside).entryList(QDir::Files | QDir::Hidden), movedAside);
}

// A pen drive whose folder was chosen while it was mounted leaves the list of mounts as the
// copy of the archive takes its name there: the backup is not told done, and the copy written
// where the drive no longer is is removed.
void TestBackup::drivePulledAsTheCopyTakesItsName()
{
    eventsfixture::Installed program;
    prepareEvent(program);
    QTemporaryDir pen;
    platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{{pen.path()}});
    const auto systemsOwn = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
    const platform::WritePlace place = platform::WritePlace::of(pen.path());
    QCOMPARE(place.drive, pen.path());
    const QString copy = QDir(pen.path()).filePath(QStringLiteral("BackupBingo6.zip"));
    // The drive goes as the copy is renamed onto its name.
    class PulledAtTheRename : public platform::DriveCalls
    {
    public:
        explicit PulledAtTheRename(const QString& copy)
            : m_copy(copy), m_before(platform::setDriveCalls(this))
        {}
        ~PulledAtTheRename() override { platform::setDriveCalls(m_before); }
        int rename(const QString& from, const QString& to) override
        {
            const int error = DriveCalls::rename(from, to);
            if (QFileInfo(to) == QFileInfo(m_copy))
                platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{});
            return error;
        }

    private:
        QString m_copy;
        platform::DriveCalls* m_before;
    } pulled(copy);
    try {
        writeBackup(program.path(), backupFiles(program.path()), program.path(), place);
        QFAIL("the backup was told done");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("NÃO pôde ser copiado para %1: a unidade %1 não está mais "
                                                  "conectada a este computador")
                                       .arg(QDir::toNativeSeparators(pen.path()))),
                 qPrintable(e.text()));
    }
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(program.file("BackupBingo6.zip")));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
