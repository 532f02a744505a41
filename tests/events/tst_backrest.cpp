#include "common/cardmodel.h"
#include "data/database.h"
#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "eventsfixture.h"
#include "generation/bankmark.h"
#include "generation/recreation.h"
#include "mountedpen.h"
#include "pendrive.h"
#include "platform/inifile.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "shell/dm_bingo.h"
#include "shell/events/unt_backrest.h"
#include "smalldrive.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

using namespace shell::events;
using eventsfixture::sql;
using shell::dm;

namespace {

// Shows a window; with VALT_GRAB_DIR set, keeps a picture of it there to be looked at.
void grabWindow(QWidget& w, const QString& name)
{
    w.show();
    QVERIFY(testsupport::keepPicture(w, name));
}

class BackupEvent : public testsupport::Event<>
{
public:
    BackupEvent()
    {
        module->Database2->setFolder(folder.path());
        module->TAB_GER->open();
        form.LBL_GER->setText(QStringLiteral("Bingo Evento Padrão"));
        useModel(25);
        form.tabcart->close();
        eventsfixture::addSoldCards(folder.file("cartelas25.db"), 50);
        form.tabcart->open();
    }
    QString file(const QString& name) const { return folder.file(name); }
};

// What the window says when a backup is made into `folder`.
QString backupDone(const QString& folder)
{
    return QString::fromUtf8("Backup Concluído com Sucesso!\n\nO arquivo do backup está em:\n") +
           QDir::toNativeSeparators(QDir(folder).filePath("BackupBingo6.zip"));
}

bool saidBackupDone(const QStringList& texts)
{
    for (const QString& t : texts)
        if (t.startsWith(QString::fromUtf8("Backup Concluído")))
            return true;
    return false;
}

void backUp(TForm_backRest& window, const QString& destination)
{
    window.FormShow();
    window.setDestinationFolder(destination);
    window.BitBtn3Click();
}

// "INICIAR BACKUP" clicked in a window of its own, the backup made into `destination`:
// the bytes of the archive it wrote, or nothing when it did not say it was made.
QByteArray backUpWithTheButton(BackupEvent& event, const QString& destination)
{
    TForm_backRest window;
    window.show();
    window.setDestinationFolder(destination);
    QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
    const bool made = event.recorder.texts().last() == backupDone(destination);
    window.accept();
    return made ? eventsfixture::bytes(QDir(destination).filePath("BackupBingo6.zip")) : QByteArray();
}

void restoreFrom(TForm_backRest& window, const QString& folder, int item)
{
    window.chooseRestore();
    window.setRestoreFolder(folder);
    window.ui->Files_rest->setCurrentRow(item);
    window.BitBtn5Click();
}

// The SHA-256 of every file under a folder, hidden ones and those of sub-folders included,
// and every folder by name. A card table is listed under its working name whichever name it
// has: the window gives the tables their at-rest names while it is open.
QMap<QString, QByteArray> folderHashes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString name = QDir(folder).relativeFilePath(path);
        for (const auto& model : common::CardModel::all())
            if (name == model.atRestFile())
                name = model.cardTableFile();
        files.insert(name, QFileInfo(path).isDir() ? QByteArray("pasta")
                                                   : QCryptographicHash::hash(eventsfixture::bytes(path),
                                                                              QCryptographicHash::Sha256));
    }
    return files;
}

// Chooses an entry of a drive list with the keyboard, as a user does.
void chooseDrive(QComboBox* list, const QString& drive)
{
    const int row = list->findText(drive);
    QVERIFY2(row >= 0, qPrintable(drive));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), drive);
}

// Clicks the row of a folder in a folder tree; the row is first brought into view, as a user
// scrolls to it, and its folder's own rows are then shown once they are read.
void clickFolder(QTreeView* tree, const QString& folder)
{
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    const QModelIndex index = model->index(folder);
    QVERIFY2(index.isValid(), qPrintable(folder));
    tree->scrollTo(index);
    QTRY_VERIFY(tree->visualRect(index).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

// The folder a tree shows as chosen: the folder of its selected row, or else the folder whose
// rows it lists.
QString shownFolder(const QTreeView* tree)
{
    const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
    if (!model)
        return {};
    const QModelIndexList rows = tree->selectionModel()->selectedRows();
    return model->filePath(rows.isEmpty() ? tree->rootIndex() : rows.first());
}

// Told when "Restaurar Cópia" is clicked with no archive chosen in the list.
const QString kNoneChosen =
    QString::fromUtf8("Nenhum arquivo de backup foi escolhido na lista: clique no arquivo a ser restaurado.");

QByteArray sqliteFile(const QString& statement)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("t.db");
    sql(path, statement);
    return eventsfixture::bytes(path);
}

// The hidden name the archive is written under before it takes its own ("...zip-<8 hex>").
bool isPartialArchive(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String(".BackupBingo6.zip-")) && name.size() == 26;
}

// A drive that refuses the sync of the archive written in the program folder under its hidden
// name, with its I/O error (a failing disk).
class ArchiveSyncRefused : public testsupport::DriveCallRecorder
{
public:
    int sync(int descriptor) override
    {
        if (isPartialArchive(pathOf(descriptor)))
            return EIO;
        return DriveCallRecorder::sync(descriptor);
    }
};

// While set, the archive library's last step, the rename of its own temporary file over the
// hidden archive, is refused with the drive's I/O error (a pen drive pulled out, a failing disk).
std::atomic<bool> g_archiveRenameRefused{false};

// While set, the pen drive whose archive is being read: it is pulled out at the first read of
// the archive made once a restore has begun to extract it (its stage folder is in the event
// folder), and that read fails as the system fails it, with an I/O error.
struct PullDuringRead
{
    testsupport::MountedPen* pen = nullptr;
    QString archive;     // the archive on the pen, as the system names the open file
    QString eventFolder; // where the restore makes its stage folder
    bool pulled = false;
};
std::atomic<PullDuringRead*> g_pullDuringRead{nullptr};

bool restoreIsExtracting(const QString& eventFolder)
{
    return !QDir(eventFolder)
                .entryList({QStringLiteral(".restauracao-*")},
                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty();
}

} // namespace

// The archive library reads an archive through the C library's fread: this program's definition
// comes first (it exports it, see CMakeLists.txt) and hands every other read to the system's.
// The refused read goes to the system on a descriptor that cannot be read as a file, so that
// the stream keeps its error as after any refused read.
extern "C" size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    using Call = size_t (*)(void*, size_t, size_t, FILE*);
    static const auto system = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fread"));
    PullDuringRead* pulling = g_pullDuringRead.load();
    if (pulling && !pulling->pulled) {
        const QString name =
            QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fileno(stream))).symLinkTarget();
        if (name == pulling->archive && restoreIsExtracting(pulling->eventFolder)) {
            pulling->pulled = pulling->pen->pull();
            const int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::dup2(folder, fileno(stream));
            ::close(folder);
        }
    }
    const size_t n = system(buffer, size, count, stream);
    if (pulling && pulling->pulled && ferror(stream))
        errno = EIO;
    return n;
}

// The archive library renames through the system's call: this program's definition comes
// first (it exports it, see CMakeLists.txt) and hands every other rename to the system's.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (g_archiveRenameRefused && isPartialArchive(QFile::decodeName(to)) &&
        !isPartialArchive(QFile::decodeName(from))) {
        errno = EIO;
        return -1;
    }
    using Call = int (*)(const char*, const char*);
    static const auto system = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "rename"));
    return system(from, to);
}

class TestBackRest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openAndCloseLeavesTheCurrentTableWorking();
    void backupThenRestore();
    void restoreForgetsAnUnfinishedRecreation();
    void restoredBanksTakeNewMarks_data();
    void restoredBanksTakeNewMarks();
    void unfinishedRecreationKeepsTheEarlierBackup_data();
    void unfinishedRecreationKeepsTheEarlierBackup();
    void backupPressedTwiceMakesTwoArchives();
    void backupGoesToTheDriveChosenAfterAClickInTheTree_data();
    void backupGoesToTheDriveChosenAfterAClickInTheTree();
    void chosenFolderGoneAndBackStaysChosen_data();
    void chosenFolderGoneAndBackStaysChosen();
    void driveNoLongerMountedGetsNothing_data();
    void driveNoLongerMountedGetsNothing();
    void aPenOfTheWindowsLife_data();
    void aPenOfTheWindowsLife();
    void restoreFromTheDriveChosenAfterACancel_data();
    void restoreFromTheDriveChosenAfterACancel();
    void restoreFromAPulledPenIsToldAsTheDriveGone_data();
    void restoreFromAPulledPenIsToldAsTheDriveGone();
    void restoreMessages_data();
    void restoreMessages();
    void restoreWithNothingChosenAsksNothing_data();
    void restoreWithNothingChosenAsksNothing();
    void failedBackupIsNoSuccess();
    void unconfirmedBackupIsAWarning_data();
    void unconfirmedBackupIsAWarning();
    void fullDiskKeepsTheEarlierBackup();
    void damagedTableKeepsTheEarlierBackup_data();
    void damagedTableKeepsTheEarlierBackup();
    void archiveWithoutItsTablesRestoresNothing_data();
    void archiveWithoutItsTablesRestoresNothing();
    void cardTableUnderBothNamesKeepsTheEarlierBackup_data();
    void cardTableUnderBothNamesKeepsTheEarlierBackup();
    void cardTableBesideAnotherCaseNamesTheFileInUse();
    void refusedArchiveIsToldWithTheDrivesReason_data();
    void refusedArchiveIsToldWithTheDrivesReason();
    void refusedCopyIsToldWithItsReason_data();
    void refusedCopyIsToldWithItsReason();
    void refusedStagingIsToldWithItsReason();
};

void TestBackRest::openAndCloseLeavesTheCurrentTableWorking()
{
    BackupEvent event;
    {
        TForm_backRest window;
        for (const auto& model : common::CardModel::all())
            QVERIFY2(!QFile::exists(event.file(model.cardTableFile())), qPrintable(model.cardTableFile()));
        QVERIFY(!dm->Database1->isConnected());
        window.reject();
    }
    QVERIFY(QFile::exists(event.file("cartelas25.db")));
    QVERIFY(QFile::exists(event.file("bingo.txt")));
    QVERIFY(dm->Database1->isConnected());
    QVERIFY(event.form.tabcart->isOpen());
}

void TestBackRest::backupThenRestore()
{
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray cardsBefore = eventsfixture::bytes(event.file("cartelas25.db"));
    {
        TForm_backRest window;
        backUp(window, pen.path());
        QCOMPARE(event.recorder.texts().last(), backupDone(pen.path()));
        grabWindow(window, "events-backup");
        // After the backup the current model's table is working and the event connected.
        QVERIFY(QFile::exists(event.file("cartelas25.db")));
        QVERIFY(dm->Database1->isConnected());
        window.accept();
    }
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    QCOMPARE(eventsfixture::unzipTest(archive), 0);

    // Later the event changes model and its cards are sold to others.
    event.useModel(20);
    event.form.tabcart->close();
    dm->Database1->closeFile("cartelas25.db");
    sql(event.file("cartelas25.db"), "UPDATE cartelas25 SET Identifica = 'outro'");
    {
        TForm_backRest window;
        event.recorder.answers = {true};
        restoreFrom(window, pen.path(), 0);
        QCOMPARE(
            event.recorder.texts().last(),
            QString("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o programa "
                    "Novamente!"));
        grabWindow(window, "events-restore");
        // The restored event record names 75x25 again, and that model is active.
        QCOMPARE(int(event.form.ModeloAtual), 25);
        QVERIFY(event.form.tabcart->isOpen());
        window.accept();
    }
    for (const auto& model : common::CardModel::all())
        QVERIFY2(QFile::exists(event.file(model.cardTableFile())), qPrintable(model.cardTableFile()));
    event.form.tabcart->close();
    dm->Database1->closeFile("cartelas25.db");
    QCOMPARE(eventsfixture::bytes(event.file("cartelas25.db")), cardsBefore);
    QCOMPARE(sql(event.file("cartelas25.db"), "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(sql(event.file("Event_ger.db"), "PRAGMA integrity_check"), QString("ok"));
    // The list of events is open again in the program folder.
    QVERIFY(dm->TAB_GER->isOpen() || dm->Database2->isConnected());
}

// "INICIAR BACKUP" pressed twice in one window, to a second pen drive: both backups are
// made, each holding the current card table under its at-rest name, whole.
// A recreation stopped after it deleted the bank leaves its note, and every start tells it;
// the user then restores the backup, which puts the bank back whole: the next start tells no
// recreation any more.
void TestBackRest::restoreForgetsAnUnfinishedRecreation()
{
    BackupEvent event;
    QTemporaryDir pen;
    QVERIFY(!backUpWithTheButton(event, pen.path()).isEmpty());
    const common::CardModel& model = common::CardModel::byNumbers(25);
    const QString note = generation::recreation::unfinishedNotePath(event.folder.path(), model);
    QVERIFY(QDir().mkpath(QFileInfo(note).absolutePath()));
    QVERIFY(!platform::IniFile(note)
                 .writeInteger(QStringLiteral("Recriacao"), QStringLiteral("Cartelas"), 3000)
                 .unconfirmed());
    event.form.tabcart->close();
    dm->Database1->closeFile(model.cardTableFile());
    QVERIFY(!generation::recreation::unfinishedRecreations(event.folder.path()).isEmpty());
    {
        TForm_backRest window;
        event.recorder.answers = {true};
        restoreFrom(window, pen.path(), 0);
        QVERIFY2(
            event.recorder.texts().last().startsWith(QStringLiteral("Arquivos do Backup foram extraídos")),
            qPrintable(event.recorder.texts().last()));
        window.accept();
    }
    event.form.tabcart->close();
    dm->Database1->closeFile(model.cardTableFile());
    QCOMPARE(generation::recreation::unfinishedRecreations(event.folder.path()), QString());
    QVERIFY(!QFileInfo::exists(note));
}

void TestBackRest::restoredBanksTakeNewMarks_data()
{
    QTest::addColumn<bool>("markRefused"); // the 75x25 bank's mark cannot be written
    QTest::newRow("the backup restored") << false;
    QTest::newRow("the bank's mark refused") << true;
}

// The validator was transferred for the event's bank (its mark noted there); the user then
// restores a backup, whose banks are not the ones validated since: each bank the archive puts
// back takes a new mark, so the validator tells the validations kept as another bank's. A
// mark that cannot be written restores nothing.
void TestBackRest::restoredBanksTakeNewMarks()
{
    QFETCH(bool, markRefused);
    BackupEvent event;
    QTemporaryDir pen;
    QVERIFY(!backUpWithTheButton(event, pen.path()).isEmpty());
    const common::CardModel& model = common::CardModel::byNumbers(25);
    const QString validated =
        generation::bankmark::renew(event.folder.path(), model, generation::bankmark::Reason::NewBank);
    if (markRefused) {
        // A folder in the mark file's place: no file can be written there.
        QVERIFY(QFile::remove(generation::bankmark::path(event.folder.path(), model)));
        QVERIFY(QDir().mkpath(generation::bankmark::path(event.folder.path(), model)));
    }
    event.form.tabcart->close();
    dm->Database1->closeFile(model.cardTableFile());
    sql(event.file(model.cardTableFile()), "UPDATE cartelas25 SET Identifica = 'vendida depois'");
    const QByteArray cardsSince = eventsfixture::bytes(event.file(model.cardTableFile()));
    {
        TForm_backRest window;
        event.recorder.answers = {true};
        restoreFrom(window, pen.path(), 0);
        const QString told = event.recorder.texts().last();
        if (markRefused)
            QVERIFY2(told.startsWith(QStringLiteral("Detalhe da Falha\n\nNão foi possível gravar a marca do "
                                                    "banco de cartelas 75x25.")) &&
                         told.contains(QStringLiteral("Nada foi restaurado.")),
                     qPrintable(told));
        else
            QVERIFY2(told.startsWith(QStringLiteral("Arquivos do Backup foram extraídos")), qPrintable(told));
        window.accept();
    }
    event.form.tabcart->close();
    dm->Database1->closeFile(model.cardTableFile());
    if (markRefused) {
        QCOMPARE(eventsfixture::bytes(event.file(model.cardTableFile())), cardsSince);
    } else {
        QVERIFY(eventsfixture::bytes(event.file(model.cardTableFile())) != cardsSince);
        const QString restored = generation::bankmark::read(event.folder.path(), model);
        QVERIFY2(!restored.isEmpty() && restored != validated, qPrintable(restored));
        // The mark validated under was ended by the restore, and is told so.
        const auto ended = generation::bankmark::renewalEnding(event.folder.path(), model, validated);
        QVERIFY(ended);
        QCOMPARE(ended->reason, generation::bankmark::Reason::Restore);
    }
}

void TestBackRest::unfinishedRecreationKeepsTheEarlierBackup_data()
{
    QTest::addColumn<bool>("chance2Missing"); // the bank left without its chance-2 grids
    QTest::newRow("a bank without chance 2") << true;
    QTest::newRow("a whole bank, its note left behind") << false;
}

// A recreation cut short left its note and a bank without chance 2; the user opens the
// backup window from the menu and clicks "INICIAR BACKUP": the backup is refused with what
// the start tells of the bank, and both archives keep the earlier backup's bytes. A note
// left beside a whole bank refuses nothing, and is dropped.
void TestBackRest::unfinishedRecreationKeepsTheEarlierBackup()
{
    QFETCH(bool, chance2Missing);
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(!earlier.isEmpty());
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");

    const common::CardModel& model = common::CardModel::byNumbers(25);
    event.form.tabcart->close();
    dm->Database1->closeFile(model.cardTableFile());
    const QString table = event.file(model.cardTableFile());
    const int cards = sql(table, "SELECT COUNT(*) FROM cartelas25").toInt();
    QVERIFY(cards > 0);
    // Every card has its chance-3 grid; its chance-2 grid only in a bank made whole.
    sql(table, chance2Missing ? "UPDATE cartelas25 SET A1C2 = NULL, A1C3 = A1"
                              : "UPDATE cartelas25 SET A1C2 = A1, A1C3 = A1");
    const QString note = generation::recreation::unfinishedNotePath(event.folder.path(), model);
    QVERIFY(QDir().mkpath(QFileInfo(note).absolutePath()));
    QVERIFY(!platform::IniFile(note)
                 .writeInteger(QStringLiteral("Recriacao"), QStringLiteral("Cartelas"), cards)
                 .unconfirmed());

    // MANUTENÇÃO's window, opened as the menu opens it.
    const qsizetype before = event.recorder.texts().size();
    {
        TForm_backRest window;
        QTimer::singleShot(0, &window, [&] {
            window.setDestinationFolder(pen.path());
            QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
            window.accept();
        });
        window.exec();
    }
    const QString said = event.recorder.texts().last();
    if (!chance2Missing) {
        QCOMPARE(said, backupDone(pen.path()));
        QVERIFY(!QFileInfo::exists(note));
        return;
    }
    QVERIFY2(said.startsWith(QStringLiteral("O backup NÃO foi feito")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("(%1 na Chance 1, 0 na Chance 2 e %1 na Chance 3)").arg(cards)),
             qPrintable(said));
    QCOMPARE(event.recorder.texts().size(), before + 1);
    QCOMPARE(eventsfixture::bytes(archive), earlier);
    QCOMPARE(eventsfixture::bytes(event.file("BackupBingo6.zip")), earlier);
    QCOMPARE(QDir(pen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BackupBingo6.zip"});
    QVERIFY(QFileInfo::exists(note));
}

void TestBackRest::backupPressedTwiceMakesTwoArchives()
{
    BackupEvent event;
    QTemporaryDir first;
    QTemporaryDir second;
    TForm_backRest window;
    window.show();
    for (const QTemporaryDir* pen : {&first, &second}) {
        event.recorder.messages.clear();
        window.setDestinationFolder(pen->path());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        QCOMPARE(event.recorder.texts(), QStringList{backupDone(pen->path())});
        QString listing;
        const QString archive = QDir(pen->path()).filePath("BackupBingo6.zip");
        QCOMPARE(eventsfixture::unzipTest(archive, &listing), 0);
        QVERIFY2(listing.contains("bingo25.txt") && !listing.contains("artelas25"), qPrintable(listing));
    }
    window.accept();
    QVERIFY(QFile::exists(event.file("cartelas25.db")));
    QVERIFY(dm->Database1->isConnected());
}

void TestBackRest::backupGoesToTheDriveChosenAfterAClickInTheTree_data()
{
    QTest::addColumn<bool>("driveChosenFirst"); // another drive chosen before the click
    QTest::newRow("a folder of the home folder") << false;
    QTest::newRow("a folder of another drive") << true;
}

// A folder clicked in the destination tree, then the pen drive chosen in the list above it:
// the tree shows the pen drive with no folder of the other drive still selected, the backup
// is written there and nowhere else, and the message says where the archive is.
void TestBackRest::backupGoesToTheDriveChosenAfterAClickInTheTree()
{
    QFETCH(bool, driveChosenFirst);
    BackupEvent event;
    testsupport::HomeFolder home;
    QTemporaryDir disk;
    QTemporaryDir pen;
    QVERIFY(QDir(disk.path()).mkpath("Backups/2025"));
    QVERIFY(QDir(home.path()).mkpath("Backups/2025"));
    TForm_backRest window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The two drives as the list offers them, after those of the system.
    window.ui->drive->addItems({disk.path(), pen.path()});
    QString clicked;
    if (driveChosenFirst) {
        chooseDrive(window.ui->drive, disk.path());
        clicked = QDir(disk.path()).filePath("Backups");
    } else {
        // The window opens on the first place of the list, the user's home folder.
        QCOMPARE(window.ui->drive->itemText(0), home.path());
        QCOMPARE(shownFolder(window.ui->diretorio), home.path());
        clicked = QDir(home.path()).filePath("Backups");
    }
    clickFolder(window.ui->diretorio, clicked);
    QCOMPARE(shownFolder(window.ui->diretorio), clicked);
    chooseDrive(window.ui->drive, pen.path());
    QCOMPARE(shownFolder(window.ui->diretorio), pen.path());
    grabWindow(window, "events-backup-drive");
    event.recorder.messages.clear();
    QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
    QCOMPARE(event.recorder.texts(), QStringList{backupDone(pen.path())});
    QCOMPARE(eventsfixture::unzipTest(QDir(pen.path()).filePath("BackupBingo6.zip")), 0);
    QVERIFY(!QFile::exists(QDir(clicked).filePath("BackupBingo6.zip")));
    window.accept();
}

void TestBackRest::chosenFolderGoneAndBackStaysChosen_data()
{
    QTest::addColumn<bool>("restore"); // the restore's tree, else the backup's
    QTest::newRow("the backup's destination") << false;
    QTest::newRow("the restore's source") << true;
}

// A folder of the pen drive clicked in the tree, then the pen pulled out and put back: the
// tree loses the folder's row and its selection, which is no choice of the user's. The
// folder clicked stays the one chosen, and its row is selected again once it is back, so the
// backup never goes to the drive's root or a neighbouring folder instead.
void TestBackRest::chosenFolderGoneAndBackStaysChosen()
{
    QFETCH(bool, restore);
    BackupEvent event;
    QTemporaryDir pen;
    const QString chosen = QDir(pen.path()).filePath("Backups");
    QVERIFY(QDir(pen.path()).mkpath("Backups") && QDir(pen.path()).mkpath("Outra"));
    TForm_backRest window;
    if (restore)
        window.chooseRestore();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox* drives = restore ? window.ui->Drive_rest : window.ui->drive;
    QTreeView* tree = restore ? window.ui->Directory_rest : window.ui->diretorio;
    const auto folder = [&] { return restore ? window.restoreFolder() : window.destinationFolder(); };
    drives->addItem(pen.path());
    chooseDrive(drives, pen.path());
    clickFolder(tree, chosen);
    QCOMPARE(folder(), chosen);
    QVERIFY(QDir().rename(chosen, chosen + "-fora"));
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->selectedRows().isEmpty() ||
                                 model->filePath(tree->selectionModel()->selectedRows().first()) != chosen,
                             20000);
    QCOMPARE(folder(), chosen);
    QVERIFY(QDir().rename(chosen + "-fora", chosen));
    QTRY_COMPARE_WITH_TIMEOUT(shownFolder(tree), chosen, 20000);
    QCOMPARE(folder(), chosen);
    window.reject();
}

void TestBackRest::driveNoLongerMountedGetsNothing_data()
{
    QTest::addColumn<bool>("inItsTree");     // a folder of the drive clicked in the tree, else its root
    QTest::addColumn<bool>("whileArchived"); // pulled out while the archive is written, else before
    QTest::newRow("the drive's root, pulled out before the click") << false << false;
    QTest::newRow("a folder of the drive, pulled out before the click") << true << false;
    QTest::newRow("the drive's root, pulled out while the archive is written") << false << true;
}

// A pen drive mounted at a mount folder that stays when it is unmounted, chosen in the backup's
// list of drives, holds the backup made onto it; then it is pulled out, before "INICIAR BACKUP"
// is pressed again or while the archive is written in the program folder. The mount folder left
// behind is an empty folder of this computer's disk: nothing is written there, the one box says
// the drive is no longer there (and never that the backup was made), and the pen put back holds
// the earlier backup as it was.
void TestBackRest::driveNoLongerMountedGetsNothing()
{
    QFETCH(bool, inItsTree);
    QFETCH(bool, whileArchived);
    BackupEvent event;
    QTemporaryDir scratch;
    testsupport::MountedPen pen(QDir(scratch.path()).filePath("PEN"));
    QVERIFY(pen.ok());
    const QString chosen = inItsTree ? QDir(pen.path()).filePath("Backups") : pen.path();
    QVERIFY(QDir().mkpath(chosen));
    TForm_backRest window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chooseDrive(window.ui->drive, pen.path());
    if (inItsTree)
        clickFolder(window.ui->diretorio, chosen);
    QCOMPARE(window.destinationFolder(), chosen);
    QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
    QCOMPARE(event.recorder.texts().last(), backupDone(chosen));
    const QString copy = QDir(chosen).filePath("BackupBingo6.zip");
    const QByteArray earlier = eventsfixture::bytes(copy);
    QVERIFY(!earlier.isEmpty());

    // Pulled out as the drive is asked to sync the archive written in the program folder.
    class PulledWhileArchived : public testsupport::DriveCallRecorder
    {
    public:
        explicit PulledWhileArchived(testsupport::MountedPen& pen) : m_pen(pen) {}
        int sync(int descriptor) override
        {
            if (isPartialArchive(pathOf(descriptor)) && !pulled)
                pulled = m_pen.pull();
            return DriveCallRecorder::sync(descriptor);
        }
        bool pulled = false;

    private:
        testsupport::MountedPen& m_pen;
    };
    event.recorder.messages.clear();
    bool pulled = false;
    if (whileArchived) {
        PulledWhileArchived pulling(pen);
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        pulled = pulling.pulled;
    } else {
        pulled = pen.pull();
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
    }
    const QStringList mountFolder =
        QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList texts = event.recorder.texts();
    QVERIFY(pulled);

    QVERIFY2(mountFolder.isEmpty(),
             qPrintable("the mount folder of the pen pulled out holds: " + mountFolder.join(", ")));
    QVERIFY(pen.putBack());
    QCOMPARE(texts.size(), 1);
    QCOMPARE(event.recorder.messages.first().kind, platform::messages::Kind::Error);
    const QString gone = QStringLiteral("a unidade %1 não está mais conectada a este computador")
                             .arg(QDir::toNativeSeparators(pen.path()));
    const QString text = texts.first();
    if (whileArchived)
        QVERIFY2(
            text.startsWith(
                QStringLiteral("O backup foi gravado em %1, mas NÃO pôde ser copiado para %2: %3")
                    .arg(QDir::toNativeSeparators(QDir(dm->programFolder()).filePath("BackupBingo6.zip")),
                         QDir::toNativeSeparators(chosen), gone)),
            qPrintable(text));
    else
        QVERIFY2(text.startsWith(QStringLiteral("O backup NÃO foi feito: ") + gone), qPrintable(text));
    QCOMPARE(eventsfixture::bytes(copy), earlier);
    window.reject();
}

void TestBackRest::aPenOfTheWindowsLife_data()
{
    testsupport::addPenRoads();
}

// A pen drive on a mount of its own (a memory file system at a folder of this computer's disk,
// which stays, empty, when the pen is pulled out), along the roads of a window open while pens
// come and go: offered as the window opened, pulled out, then picked in the list it still shows
// and "INICIAR BACKUP" pressed: refused naming the pen, nothing written in its mount folder, and
// the list no longer offers it; chosen and backed up onto, pulled out, another device plugged in
// at its folder: refused until the same pen is picked again, then backed up onto; its mount
// folder chosen in the home folder's tree before the pen was plugged in: backed up onto the
// pen, and this computer's own disk is never told as pulled out.
void TestBackRest::aPenOfTheWindowsLife()
{
    QFETCH(QString, road);
    BackupEvent event;
    testsupport::HomeFolder home;
    const bool before = road == QLatin1String("before");
    testsupport::PenDrive pen(QStringLiteral("PEN"), before ? home.path() : QString(), !before);
    if (!pen.unavailable().isEmpty())
        QSKIP(qPrintable(QStringLiteral("mounts cannot be made here: ") + pen.unavailable()));
    TForm_backRest window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString copy = QDir(pen.path()).filePath("BackupBingo6.zip");
    const auto lastText = [&event] {
        return event.recorder.texts().value(event.recorder.texts().size() - 1);
    };
    const QString gone = QStringLiteral("a unidade %1 não está mais conectada a este computador")
                             .arg(QDir::toNativeSeparators(pen.path()));
    const auto listing = [&pen] {
        return QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    if (road == QLatin1String("pulled")) {
        QVERIFY(pen.pull());
        QVERIFY(testsupport::keepPicture(window, road + QStringLiteral("-1-pulled")));
        // Picked before the window had a turn to see the pen go.
        chooseDrive(window.ui->drive, pen.path());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        QVERIFY2(lastText().startsWith(QStringLiteral("O backup NÃO foi feito: ") + gone),
                 qPrintable(lastText()));
        QCOMPARE(listing(), QStringList());
        // Once another place is chosen, the list offers the drives mounted now.
        chooseDrive(window.ui->drive, home.path());
        QTRY_COMPARE(window.ui->drive->findText(pen.path()), -1);
        QVERIFY(testsupport::keepPicture(window, road + QStringLiteral("-2-no-longer-offered")));
        window.reject();
        return;
    }
    if (road == QLatin1String("again")) {
        chooseDrive(window.ui->drive, pen.path());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        QCOMPARE(lastText(), backupDone(pen.path()));
        QVERIFY(pen.plugInAnother());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        QVERIFY2(lastText().contains(gone) && lastText().contains("escolha de novo a pasta nela"),
                 qPrintable(lastText()));
        QCOMPARE(listing(), QStringList());
        QVERIFY(testsupport::keepPicture(window, road + QStringLiteral("-1-plugged-back")));
        testsupport::pickAgain(window.ui->drive);
    } else {
        clickFolder(window.ui->diretorio, pen.path());
        QCOMPARE(window.destinationFolder(), pen.path());
        QVERIFY(pen.plugInAnother());
    }
    QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
    QCOMPARE(lastText(), backupDone(pen.path()));
    QVERIFY(QFileInfo(copy).isFile());
    QVERIFY(testsupport::keepPicture(window, road + QStringLiteral("-2-written")));
    // Written onto the pen: pulled out, it takes the backup with it.
    QVERIFY(pen.pull());
    QCOMPARE(listing(), QStringList());
    window.reject();
}

void TestBackRest::restoreFromTheDriveChosenAfterACancel_data()
{
    QTest::addColumn<bool>("archiveClicked");
    QTest::newRow("archive clicked") << true;
    QTest::newRow("no archive clicked") << false;
}

// "Informe o Local do Backup": a folder of one drive clicked, then the pen drive chosen: the
// tree lists the pen drive and the list its archive. "Restaurar Cópia" answered No, then again
// answered Yes: the archive clicked is restored; with none clicked the refusal says so, and
// nothing is asked.
void TestBackRest::restoreFromTheDriveChosenAfterACancel()
{
    QFETCH(bool, archiveClicked);
    BackupEvent event;
    QTemporaryDir pen;
    QVERIFY(!backUpWithTheButton(event, pen.path()).isEmpty());
    QTemporaryDir disk;
    QVERIFY(QDir(disk.path()).mkpath("Backups"));
    TForm_backRest window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ui->RadioButton2, Qt::LeftButton);
    window.ui->Drive_rest->addItems({disk.path(), pen.path()});
    chooseDrive(window.ui->Drive_rest, disk.path());
    clickFolder(window.ui->Directory_rest, QDir(disk.path()).filePath("Backups"));
    QCOMPARE(window.ui->Files_rest->count(), 0);
    chooseDrive(window.ui->Drive_rest, pen.path());
    QCOMPARE(shownFolder(window.ui->Directory_rest), pen.path());
    QCOMPARE(window.ui->Files_rest->count(), 1);
    QListWidgetItem* item = window.ui->Files_rest->item(0);
    QCOMPARE(item->text(), QString("BackupBingo6.zip"));
    grabWindow(window, "events-restore-drive");
    if (archiveClicked)
        QTest::mouseClick(window.ui->Files_rest->viewport(), Qt::LeftButton, {},
                          window.ui->Files_rest->visualItemRect(item).center());
    event.recorder.messages.clear();
    event.recorder.answers = {false};
    QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
    event.recorder.answers = {true};
    QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
    const QStringList said = event.recorder.texts();
    if (archiveClicked) {
        QCOMPARE(said.size(), 4); // two questions, each followed by its answer's message
        QCOMPARE(said.at(1),
                 QString::fromUtf8("Restauração cancelada. Preferencialmente, feche o programa e reabra!"));
        QCOMPARE(said.at(3), QString::fromUtf8("Arquivos do Backup foram extraídos com sucesso. Se "
                                               "possível, encerre e abra o programa Novamente!"));
    } else {
        // Nothing to restore: no question, each click told that no archive is chosen.
        QCOMPARE(said, QStringList(2, kNoneChosen));
    }
    window.accept();
}

void TestBackRest::restoreFromAPulledPenIsToldAsTheDriveGone_data()
{
    QTest::addColumn<bool>("duringTheRead"); // pulled out while the archive is read, else before the click
    QTest::newRow("pulled out before \"Restaurar Cópia\"") << false;
    QTest::newRow("pulled out during the read") << true;
}

// A backup on a pen drive at a mount folder that stays, chosen in "Informe o Local do Backup"
// and clicked in the list; the pen is pulled out before "Restaurar Cópia" is clicked, or while
// the archive is read. The one box names the drive gone and says what to do, never that the
// archive is damaged (the user could throw a good backup away); nothing of the event changes.
// The pen put back, the same archive is restored.
void TestBackRest::restoreFromAPulledPenIsToldAsTheDriveGone()
{
    QFETCH(bool, duringTheRead);
    BackupEvent event;
    QTemporaryDir scratch;
    testsupport::MountedPen pen(QDir(scratch.path()).filePath("PEN"));
    QVERIFY(pen.ok());
    QVERIFY(!backUpWithTheButton(event, pen.path()).isEmpty());
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    const QMap<QString, QByteArray> before = folderHashes(event.folder.path());

    TForm_backRest window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ui->RadioButton2, Qt::LeftButton);
    chooseDrive(window.ui->Drive_rest, pen.path());
    QCOMPARE(window.ui->Files_rest->count(), 1);
    QListWidgetItem* item = window.ui->Files_rest->item(0);
    QTest::mouseClick(window.ui->Files_rest->viewport(), Qt::LeftButton, {},
                      window.ui->Files_rest->visualItemRect(item).center());
    event.recorder.messages.clear();
    event.recorder.answers = {true};
    PullDuringRead pulling{&pen, archive, event.folder.path()};
    if (duringTheRead) {
        g_pullDuringRead = &pulling;
        QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
        g_pullDuringRead = nullptr;
        QVERIFY(pulling.pulled);
    } else {
        QVERIFY(pen.pull());
        QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
    }
    const QStringList texts = event.recorder.texts();
    // Told before the question when the pen is gone already; after the answer, when it went
    // during the read.
    QCOMPARE(texts.size(), duringTheRead ? 2 : 1);
    const QString told = texts.last();
    QVERIFY2(
        told.startsWith(QStringLiteral("Não foi possível ler o arquivo de backup %1: a unidade %2 não está "
                                       "mais conectada a este computador")
                            .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(pen.path()))),
        qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Nada foi restaurado")) &&
                 told.contains(QStringLiteral("Conecte a unidade novamente")),
             qPrintable(told));
    QCOMPARE(event.recorder.messages.last().kind, platform::messages::Kind::Error);
    QCOMPARE(folderHashes(event.folder.path()), before);

    // The pen back in its place: the backup it holds is restored.
    QVERIFY(pen.putBack());
    event.recorder.messages.clear();
    event.recorder.answers = {true};
    QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
    QCOMPARE(
        event.recorder.texts().last(),
        QString::fromUtf8("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o "
                          "programa Novamente!"));
    window.accept();
}

void TestBackRest::restoreMessages_data()
{
    QTest::addColumn<QString>("archive"); // what the restore folder holds
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("answered no") << "good" << 0 << false
                                 << "Restauração cancelada. Preferencialmente, feche o programa e reabra!";
    QTest::newRow("no archive") << "" << 0 << true
                                << "Não há arquivo backup a ser restaurado, na local informado.";
    QTest::newRow("none selected") << "good" << -1 << true << kNoneChosen;
    QTest::newRow("empty archive") << "empty" << 0 << true << "Não há arquivos no zip no meio informado!";
    QTest::newRow("damaged") << "damaged" << 0 << true << "Problemas no arquivo compactado!";
    QTest::newRow("climbing entry") << "climbing" << 0 << true
                                    << "Detalhe da Falha\n\nO arquivo de backup contém o item";
    QTest::newRow("absolute entry") << "absolute" << 0 << true
                                    << "Detalhe da Falha\n\nO arquivo de backup contém o item";
}

void TestBackRest::restoreMessages()
{
    QFETCH(QString, archive);
    QFETCH(int, item);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    BackupEvent event;
    QTemporaryDir pen;
    const QString path = QDir(pen.path()).filePath("BackupBingo6.zip");
    if (archive == "good")
        eventsfixture::writeZip(path, {{"anotacao.txt", "x"}});
    else if (archive == "empty")
        eventsfixture::writeZip(path, {{"leia.ini", "x"}});
    else if (archive == "climbing")
        eventsfixture::writeZip(path, {{"identifica.DB", "x"}, {"../identifica.DB", "x"}});
    else if (archive == "absolute")
        eventsfixture::writeZip(path, {{QDir(pen.path()).filePath("x.db"), "x"}});
    else if (archive == "damaged") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 não é zip");
    }
    const QByteArray record = eventsfixture::bytes(event.file("identifica.DB"));
    {
        TForm_backRest window;
        event.recorder.answers = {answer};
        restoreFrom(window, pen.path(), item);
        QVERIFY2(event.recorder.texts().last().startsWith(message),
                 qPrintable(event.recorder.texts().last()));
        QVERIFY(!QFile::exists(event.file("anotacao.txt")));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(event.file("identifica.DB")), record);
    QVERIFY(!QFile::exists(QDir(event.folder.path()).filePath("../identifica.DB")));
    QVERIFY(dm->Database1->isConnected());
}

void TestBackRest::restoreWithNothingChosenAsksNothing_data()
{
    QTest::addColumn<bool>("archiveOnTheDrive");
    QTest::addColumn<QString>("message");
    QTest::newRow("archive listed, not clicked") << true << kNoneChosen;
    QTest::newRow("no archive on the drive")
        << false << QString::fromUtf8("Não há arquivo backup a ser restaurado, na local informado.");
}

// "Restauração" on a pen drive, "Restaurar Cópia" clicked with no archive chosen: the
// irreversible question is not asked (a Yes is ready, were it asked), the one message says
// why nothing is restored, and the event folder is as it was.
void TestBackRest::restoreWithNothingChosenAsksNothing()
{
    QFETCH(bool, archiveOnTheDrive);
    QFETCH(QString, message);
    BackupEvent event;
    QTemporaryDir pen;
    if (archiveOnTheDrive)
        QVERIFY(!backUpWithTheButton(event, pen.path()).isEmpty());
    const QMap<QString, QByteArray> before = folderHashes(event.folder.path());
    {
        TForm_backRest window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.ui->RadioButton2, Qt::LeftButton);
        window.ui->Drive_rest->addItem(pen.path());
        chooseDrive(window.ui->Drive_rest, pen.path());
        QCOMPARE(window.ui->Files_rest->count(), archiveOnTheDrive ? 1 : 0);
        event.recorder.messages.clear();
        event.recorder.answers = {true};
        QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
        QCOMPARE(event.recorder.texts(), QStringList{message});
        QVERIFY(event.recorder.messages.first().kind != platform::messages::Kind::Question);
        window.reject();
    }
    QCOMPARE(folderHashes(event.folder.path()), before);
    QVERIFY(dm->Database1->isConnected());
}

void TestBackRest::failedBackupIsNoSuccess()
{
    BackupEvent event;
    QTemporaryDir pen;
    testsupport::ReadOnlyFolder readOnly(pen.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    TForm_backRest window;
    window.FormShow();
    window.setDestinationFolder(pen.path());
    window.ui->BitBtn3->click();
    QVERIFY(!saidBackupDone(event.recorder.texts()));
    QVERIFY(event.recorder.texts().last().contains("NÃO pôde ser copiado"));
    window.reject();
}

void TestBackRest::unconfirmedBackupIsAWarning_data()
{
    QTest::addColumn<bool>("onThePen");  // else the program folder refuses its sync
    QTest::addColumn<bool>("copyFails"); // the pen drive is protected: the copy is refused
    QTest::addColumn<QString>("told");
    QTest::newRow("the program folder's sync refused")
        << false << false
        << QStringLiteral("A gravação de %1 foi feita, mas a unidade de disco não confirmou");
    QTest::newRow("the pen drive's folder sync refused")
        << true << false
        << QStringLiteral("A gravação de %2 foi feita, mas a unidade de disco não confirmou");
    QTest::newRow("the program folder's sync refused, then the copy")
        << false << true
        << QStringLiteral("A gravação de %1 foi feita, mas a unidade de disco não confirmou");
}

// "INICIAR BACKUP" where the drive refuses the folder's sync after the archive (or its copy)
// took its name: the backup is in place, and the organiser is told so in one warning that
// says where the backup is and that the drive did not confirm it, never that it failed. When
// the copy to the pen drive then fails, its error still tells the archive's missing word.
void TestBackRest::unconfirmedBackupIsAWarning()
{
    QFETCH(bool, onThePen);
    QFETCH(bool, copyFails);
    QFETCH(QString, told);
    BackupEvent event;
    QTemporaryDir pen;
    TForm_backRest window;
    window.FormShow();
    window.setDestinationFolder(pen.path());
    event.recorder.messages.clear();
    {
        std::optional<testsupport::ReadOnlyFolder> protectedPen;
        if (copyFails) {
            protectedPen.emplace(pen.path());
            QVERIFY2(protectedPen->ok(), qPrintable(protectedPen->whyNot()));
        }
        testsupport::RefusingDriveCalls refusing(testsupport::RefusingDriveCalls::Step::FolderSync, EIO,
                                                 onThePen ? pen.path() : dm->programFolder());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
    }
    const QString archive = QDir(dm->programFolder()).filePath("BackupBingo6.zip");
    const QString copy = QDir(pen.path()).filePath("BackupBingo6.zip");
    QCOMPARE(event.recorder.messages.size(), 1);
    const QString text = event.recorder.texts().first();
    const QString sentence = QString(told)
                                 .replace(QStringLiteral("%1"), QDir::toNativeSeparators(archive))
                                 .replace(QStringLiteral("%2"), QDir::toNativeSeparators(copy));
    QVERIFY2(text.contains(sentence), qPrintable(text));
    if (copyFails) {
        QCOMPARE(event.recorder.messages.first().kind, platform::messages::Kind::Error);
        QVERIFY2(text.contains(QStringLiteral("NÃO pôde ser copiado")), qPrintable(text));
        QVERIFY(!QFileInfo::exists(copy));
    } else {
        QCOMPARE(event.recorder.messages.first().kind, platform::messages::Kind::Warning);
        QVERIFY2(text.startsWith(
                     QStringLiteral("Backup Concluído com Sucesso!\n\nO arquivo do backup está em:\n") +
                     QDir::toNativeSeparators(copy)),
                 qPrintable(text));
        QCOMPARE(eventsfixture::bytes(copy), eventsfixture::bytes(archive));
    }
    window.reject();
}

// The archive grows past what the system lets a file hold while "INICIAR BACKUP" writes it:
// the organiser is told so in Portuguese, never that the backup was made nor the archive
// library's words; the earlier archive stays whole in the program folder and on the pen
// drive, no partial archive is left, and with the limit lifted the same click makes the
// backup.
void TestBackRest::fullDiskKeepsTheEarlierBackup()
{
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(earlier.size() > 8192);
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    {
        TForm_backRest window;
        window.show();
        window.setDestinationFolder(pen.path());
        event.recorder.messages.clear();
        {
            testsupport::ProcessFileSizeLimit full(rlim_t(earlier.size() / 2));
            QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
            QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        }
        const QString said = event.recorder.texts().last();
        QVERIFY2(said.startsWith("O arquivo de backup não pôde ser gravado na pasta do programa") &&
                     said.contains(QString::fromUtf8("o arquivo passou do tamanho máximo")) &&
                     said.contains("O backup anterior foi mantido") &&
                     !said.contains("error", Qt::CaseInsensitive),
                 qPrintable(said));
        QVERIFY(!saidBackupDone(event.recorder.texts()));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(archive), earlier);
    QCOMPARE(eventsfixture::bytes(event.file("BackupBingo6.zip")), earlier);
    QCOMPARE(QDir(pen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BackupBingo6.zip"});
    QCOMPARE(QDir(event.folder.path()).entryList({".BackupBingo6*"}, QDir::Files | QDir::Hidden),
             QStringList());
    QVERIFY(!backUpWithTheButton(event, pen.path()).isEmpty());
}

void TestBackRest::damagedTableKeepsTheEarlierBackup_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("named"); // the file the refusal names
    QTest::newRow("torn card table") << "torn"
                                     << "bingo25.txt";
    QTest::newRow("journal of a crash beside the card table") << "journal"
                                                              << "bingo25.txt";
    QTest::newRow("text under a table's name") << "text"
                                               << "cadVendedor.db";
}

// "INICIAR BACKUP" with a damaged table refuses, naming the table, and leaves the earlier
// archive in the program folder and in the chosen folder as it was.
void TestBackRest::damagedTableKeepsTheEarlierBackup()
{
    QFETCH(QString, damage);
    QFETCH(QString, named);
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(!earlier.isEmpty());
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");

    event.form.tabcart->close();
    dm->Database1->closeFile("cartelas25.db");
    if (damage == "torn") {
        QFile f(event.file("cartelas25.db"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 5 * 4096);
        f.seek(3 * 4096);
        f.write(QByteArray(4096, '\xff'));
    } else if (damage == "journal") {
        QFile f(event.file("cartelas25.db-journal"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, '\x01'));
    } else {
        QFile f(event.file("cadVendedor.db"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("isto não é tabela");
    }
    {
        TForm_backRest window;
        window.show();
        window.setDestinationFolder(pen.path());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        const QString said = event.recorder.texts().last();
        QVERIFY2(said.startsWith("O backup NÃO foi feito") && said.contains(named), qPrintable(said));
        QVERIFY(!QFile::exists(event.file("bingo25.txt")) || !QFile::exists(event.file("cartelas25.db")));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(archive), earlier);
    QCOMPARE(eventsfixture::bytes(event.file("BackupBingo6.zip")), earlier);
    QCOMPARE(QDir(pen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BackupBingo6.zip"});
    QCOMPARE(QDir(event.folder.path()).entryList({".BackupBingo6*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestBackRest::archiveWithoutItsTablesRestoresNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator rng(30);
    for (char& c : noise)
        c = char(rng.bounded(256));
    QTest::newRow("text file") << "identifica.DB" << QByteArray("dezesseis bytes.")
                               << "não é uma tabela do sistema";
    QTest::newRow("empty file") << "identifica.DB" << QByteArray() << "não contém a tabela identifica";
    QTest::newRow("random bytes") << "identifica.DB" << noise << "não é uma tabela do sistema";
    QTest::newRow("another table") << "identifica.DB"
                                   << sqliteFile("CREATE TABLE cadVendedor (CodVend TEXT); INSERT INTO "
                                                 "cadVendedor VALUES ('001');")
                                   << "não contém a tabela identifica";
    QTest::newRow("card table without its card numbers")
        << "bingo25.txt"
        << sqliteFile("CREATE TABLE cartelas25 (A1 INTEGER); INSERT INTO cartelas25 VALUES (1);")
        << "não tem a coluna Cartela";
}

// An archive whose entry named as a table is no such table is refused whole: the event
// folder stays byte for byte as it was and the message says that nothing was restored.
void TestBackRest::archiveWithoutItsTablesRestoresNothing()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    BackupEvent event;
    QTemporaryDir pen;
    eventsfixture::writeZip(QDir(pen.path()).filePath("BackupBingo6.zip"),
                            {{"anotacao.txt", "nota"},
                             {"cadVendedor.db", eventsfixture::bytes(event.file("cadVendedor.db"))},
                             {entry, content}});
    event.form.tabcart->close();
    dm->Database1->disconnect();
    const auto before = folderHashes(event.folder.path());
    {
        TForm_backRest window;
        window.show();
        window.chooseRestore();
        window.setRestoreFolder(pen.path());
        window.ui->Files_rest->setCurrentRow(0);
        event.recorder.answers = {true};
        QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
        const QString said = event.recorder.texts().last();
        QVERIFY2(said.contains(entry) && said.contains(why) && said.contains("nada foi restaurado"),
                 qPrintable(said));
        QVERIFY(
            !event.recorder.texts().contains("Arquivos do Backup foram extraídos com sucesso. Se possível, "
                                             "encerre e abra o programa Novamente!"));
        window.reject();
    }
    event.form.tabcart->close();
    dm->Database1->disconnect();
    const auto after = folderHashes(event.folder.path());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(before.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(after.keys(), before.keys());
}

void TestBackRest::cardTableUnderBothNamesKeepsTheEarlierBackup_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("atRest");
    QTest::newRow("current model") << "cartelas25.db"
                                   << "bingo25.txt";
    QTest::newRow("another model") << "cartelas.db"
                                   << "bingo.txt";
}

// A card table whose two names both lie in the event folder would go into the archive
// twice, and such an archive is refused whole by every restore: "INICIAR BACKUP" refuses,
// naming both files, and the earlier archive, which can be restored, stays as it was.
void TestBackRest::cardTableUnderBothNamesKeepsTheEarlierBackup()
{
    QFETCH(QString, working);
    QFETCH(QString, atRest);
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(!earlier.isEmpty());
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");

    event.form.tabcart->close();
    dm->Database1->disconnect();
    const QString present = QFile::exists(event.file(working)) ? working : atRest;
    const QString copy = present == working ? atRest : working;
    QVERIFY(QFile::copy(event.file(present), event.file(copy)));
    {
        TForm_backRest window;
        window.show();
        window.setDestinationFolder(pen.path());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        const QString said = event.recorder.texts().last();
        QVERIFY2(said.startsWith("O backup NÃO foi feito") && said.contains(working) && said.contains(atRest),
                 qPrintable(said));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(archive), earlier);
    QCOMPARE(eventsfixture::bytes(event.file("BackupBingo6.zip")), earlier);
    QCOMPARE(QDir(pen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BackupBingo6.zip"});
    QVERIFY(QFile::exists(event.file(working)) && QFile::exists(event.file(atRest)));
}

// An empty "Cartelas25.db" beside the real "cartelas25.db", as a folder copied from a
// case-blind drive can hold on a drive that tells case apart (this one): "INICIAR BACKUP"
// refuses naming the real table, the one the program opened, as the one in use; the real
// table keeps its name and its cards, and the program goes on with it.
void TestBackRest::cardTableBesideAnotherCaseNamesTheFileInUse()
{
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(!earlier.isEmpty());
    {
        QFile twin(event.file("Cartelas25.db"));
        QVERIFY(twin.open(QIODevice::WriteOnly));
    }
    QVERIFY2(QDir(event.folder.path()).entryList({"cartelas25.db"}, QDir::Files | QDir::Hidden).size() == 2,
             "the event folder lies on a drive that does not tell case apart");
    const QByteArray real = eventsfixture::bytes(event.file("cartelas25.db"));
    {
        TForm_backRest window;
        window.show();
        window.setDestinationFolder(pen.path());
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        const QString said = event.recorder.texts().last();
        QVERIFY2(said.startsWith("O backup NÃO foi feito") &&
                     said.contains("Cartelas25.db e cartelas25.db") &&
                     said.contains("o programa usa cartelas25.db."),
                 qPrintable(said));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(QDir(pen.path()).filePath("BackupBingo6.zip")), earlier);
    QVERIFY(!QFile::exists(event.file("bingo25.txt")));
    QCOMPARE(eventsfixture::bytes(event.file("Cartelas25.db")), QByteArray());
    QCOMPARE(event.form.tabcart->filePath(), event.file("cartelas25.db"));
    event.form.tabcart->close();
    dm->Database1->disconnect();
    QCOMPARE(eventsfixture::bytes(event.file("cartelas25.db")), real);
    QCOMPARE(eventsfixture::sqlNumber(event.file("cartelas25.db"), "SELECT COUNT(*) FROM cartelas25"), 50);
}

void TestBackRest::refusedArchiveIsToldWithTheDrivesReason_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("told"); // the drive's reason, in the program's words
    const QString driveError = QStringLiteral(
        "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");
    QTest::newRow("the archive past the file-size limit")
        << "limit" << QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita");
    QTest::newRow("the archive library's last step refused (EIO)") << "rename" << driveError;
    QTest::newRow("the archive's sync refused (EIO)") << "sync" << driveError;
    // The superuser's folder is a read-only mount; another user's, one without the permission.
    QTest::newRow("a read-only program folder")
        << "read-only"
        << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                             : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
}

// "INICIAR BACKUP" where the program folder's drive refuses the archive: the one box says why
// in the program's words, naming the archive by the name the organiser knows (never the hidden
// one it is written under), without sending anyone to free space that would not help, and the
// earlier archive stays, in the program folder and on the pen drive.
void TestBackRest::refusedArchiveIsToldWithTheDrivesReason()
{
    QFETCH(QString, way);
    QFETCH(QString, told);
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(earlier.size() > 8192);
    const QString archive = event.file("BackupBingo6.zip");
    {
        TForm_backRest window;
        window.show();
        window.setDestinationFolder(pen.path());
        event.recorder.messages.clear();
        {
            std::optional<testsupport::ProcessFileSizeLimit> limit;
            std::optional<ArchiveSyncRefused> refusing;
            std::optional<testsupport::ReadOnlyFolder> readOnly;
            if (way == "limit") {
                limit.emplace(rlim_t(earlier.size() / 2));
                QVERIFY2(limit->ok(), "the process's file-size limit could not be lowered");
            } else if (way == "sync") {
                refusing.emplace();
            } else if (way == "read-only") {
                readOnly.emplace(event.folder.path());
                QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
            }
            g_archiveRenameRefused = way == "rename";
            QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
            g_archiveRenameRefused = false;
        }
        // A read-only folder also keeps the window from giving the tables their working names
        // back, which it tells in a box of its own.
        QStringList boxes;
        for (const QString& text : event.recorder.texts())
            if (text.startsWith(QStringLiteral("O arquivo de backup")) || way != "read-only")
                boxes << text;
        QVERIFY2(boxes.size() == 1, qPrintable(event.recorder.texts().join(QStringLiteral("\n--\n"))));
        const QString said = boxes.first();
        QVERIFY2(
            said.startsWith(QStringLiteral("O arquivo de backup não pôde ser gravado na pasta do programa: "
                                           "não foi possível gravar %1")
                                .arg(QDir::toNativeSeparators(archive))),
            qPrintable(said));
        QVERIFY2(said.contains(told), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("O backup anterior foi mantido.")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral(".BackupBingo6.zip-")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("espaço")), qPrintable(said));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(archive), earlier);
    QCOMPARE(eventsfixture::bytes(QDir(pen.path()).filePath("BackupBingo6.zip")), earlier);
    QCOMPARE(QDir(event.folder.path()).entryList({".BackupBingo6*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestBackRest::refusedCopyIsToldWithItsReason_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("beside"); // whether the box tells the room needed beside the earlier copy
    QTest::newRow("a pen with no room for a second copy beside the earlier")
        << "full" << QStringLiteral("não há espaço livre na unidade") << true;
    QTest::newRow("a pen pulled out during the copy")
        << "pulled"
        << QStringLiteral(
               "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)")
        << false;
}

// The backup is written in the program folder, but its copy onto the chosen pen drive is
// refused: the box gives the drive's reason first, and only where the pen had no room says
// what to do: the new copy is written beside the earlier BackupBingo6.zip, which is never
// deleted unasked, and needs about its size free. The earlier copy stays on the pen.
void TestBackRest::refusedCopyIsToldWithItsReason()
{
    QFETCH(QString, way);
    QFETCH(QString, told);
    QFETCH(bool, beside);
    BackupEvent event;
    QTemporaryDir scratch;
    testsupport::SmallDrive pen(QDir(scratch.path()).filePath("pen"), QStringLiteral("16m"));
    QVERIFY2(pen.ok(), qPrintable(pen.whyNot()));
    const QByteArray earlier = backUpWithTheButton(event, pen.path());
    QVERIFY(earlier.size() > 8192);
    const QString copy = QDir(pen.path()).filePath("BackupBingo6.zip");
    std::optional<testsupport::RefusingDriveCalls> pulled;
    if (way == "full")
        QVERIFY(pen.resize(QString::number((earlier.size() + earlier.size() / 2) / 1024 + 8) + "k"));
    else
        pulled.emplace(testsupport::RefusingDriveCalls::Step::Rename, EIO, pen.path());
    {
        TForm_backRest window;
        window.show();
        window.setDestinationFolder(pen.path());
        event.recorder.messages.clear();
        QTest::mouseClick(window.ui->BitBtn3, Qt::LeftButton);
        pulled.reset();
        const QString said = event.recorder.texts().last();
        QVERIFY2(
            said.startsWith(QStringLiteral("O backup foi gravado em %1, mas NÃO pôde ser copiado para %2: ")
                                .arg(QDir::toNativeSeparators(event.file("BackupBingo6.zip")),
                                     QDir::toNativeSeparators(pen.path()))) &&
                said.contains(told),
            qPrintable(said));
        const QString besideWords =
            QStringLiteral(
                "A nova cópia é gravada ao lado da anterior, %1, que só é substituída quando a nova "
                "está completa e nunca é apagada sem que você peça")
                .arg(QDir::toNativeSeparators(copy));
        QVERIFY2(said.contains(besideWords) == beside, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("espaço")) == beside, qPrintable(said));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(copy), earlier);
}

// A restore whose staging copy of an entry is refused (here past the file-size limit) tells
// the drive's reason and that nothing was restored, never to free disk space, which would
// not help; the event folder stays as it was.
void TestBackRest::refusedStagingIsToldWithItsReason()
{
    BackupEvent event;
    QTemporaryDir pen;
    QByteArray note(64 * 1024, 'n');
    eventsfixture::writeZip(
        QDir(pen.path()).filePath("BackupBingo6.zip"),
        {{"cadVendedor.db", eventsfixture::bytes(event.file("cadVendedor.db"))}, {"anotacao.txt", note}});
    event.form.tabcart->close();
    dm->Database1->disconnect();
    const auto before = folderHashes(event.folder.path());
    {
        TForm_backRest window;
        window.show();
        window.chooseRestore();
        window.setRestoreFolder(pen.path());
        window.ui->Files_rest->setCurrentRow(0);
        event.recorder.answers = {true};
        {
            testsupport::ProcessFileSizeLimit limit(16 * 1024);
            QVERIFY2(limit.ok(), "the process's file-size limit could not be lowered");
            QTest::mouseClick(window.ui->BitBtn5, Qt::LeftButton);
        }
        const QString said = event.recorder.texts().last();
        QVERIFY2(said.contains("anotacao.txt") && said.contains("o arquivo passou do tamanho máximo") &&
                     said.contains("Nada foi restaurado.") && !said.contains("espaço"),
                 qPrintable(said));
        window.reject();
    }
    event.form.tabcart->close();
    dm->Database1->disconnect();
    QCOMPARE(folderHashes(event.folder.path()), before);
}

QTEST_MAIN(TestBackRest)
#include "tst_backrest.moc"
