#pragma once

#include "platform/userplaces.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace shell::events {

// The backup of an event's tables: one zip archive "BackupBingo6.zip" holding the files of
// the event folder that match the backup mask, each under its bare name. The card tables
// lie under their at-rest names while the backup window is open, and are archived so.

inline const QString kBackupArchive = QStringLiteral("BackupBingo6.zip");
// The mask of the files archived, as the file list shows it.
inline const QString kBackupMask = QStringLiteral("*.db;*.px;*.xg0;*.yg0;*.txt;*.MB");

// Whether a bare file name matches the backup mask (without regard to case).
bool matchesBackupMask(const QString& fileName);
// The files of `folder` (not its sub-folders) that match the mask, sorted by name.
QStringList backupFiles(const QString& folder);

// What a backup did.
struct BackupOutcome
{
    // The files that could not be archived, with their full paths; when any is listed
    // the backup was not written and the earlier archives stay as they were.
    QStringList failedFiles;
    QString archive; // the archive in the program folder
    QString copy;    // the verified copy in the chosen folder
    // Set when the archive or its copy is in place but the drive did not confirm it (its
    // folder's sync refused): what the user is told instead of the success.
    QString unconfirmed;
    bool ok() const { return failedFiles.isEmpty(); }
};

// Whether a file of that bare name must be a table: a ".db" file or a card table under its
// at-rest name. Such a file is archived and restored only when it is a sound SQLite file
// holding the table its name says, with its key columns.
bool isNamedAsTable(const QString& fileName);

// Archives `files` of `eventFolder` (bare names) into the program folder's archive and
// copies it into `destination`; each step is checked. Before anything is written, every
// table is opened for writing (so that SQLite rolls back a write a crash interrupted),
// checked and held under a shared lock, so that no writer changes it while it is read; a
// locked or unreadable file is listed as failed. A table that is damaged, is not the table
// its name says or still has a rollback journal beside it throws common::UserError naming
// it, and the earlier archives stay untouched; so does a card table listed under both its
// names, which a restore would refuse. The archive is written under a hidden
// temporary name, read back and checked entry by entry before it replaces the earlier
// archive; its copy in the destination is written the same way and compared with it.
// Throws common::UserError when the archive or its copy cannot be written (the earlier
// files stay). `fileDone` is called after each file. Partial archives that a backup which
// no longer runs left in the program folder or the destination are removed first. A
// destination chosen on a drive that is no longer mounted where it was chosen is refused
// before anything is written, and the copy is not made there when the drive went while the
// archive was being written.
BackupOutcome writeBackup(const QString& eventFolder, const QStringList& files, const QString& programFolder,
                          const platform::WritePlace& destination,
                          const std::function<void(int done, const QString& file)>& fileDone = {});

// Restoring ------------------------------------------------------------------------------

// An archive that cannot be read as a zip archive.
class DamagedArchive : public std::runtime_error
{
public:
    explicit DamagedArchive(const QString& detail) : std::runtime_error(detail.toStdString()) {}
};

// An archive that the system could not open or read (a pen drive pulled out, a failing
// drive, a file gone): the archive may be whole, and is not told as damaged.
class UnreadableArchive : public std::runtime_error
{
public:
    UnreadableArchive(const QString& archive, int error)
        : std::runtime_error(archive.toStdString()), m_error(error)
    {}
    // The system's error number of the refused open or read.
    int error() const { return m_error; }

private:
    int m_error;
};

// The entries of an archive that a restore would write, checked: throws DamagedArchive
// when the archive is not a sound zip archive, UnreadableArchive when the system cannot open
// or read it, common::UserError naming the entry when an entry has a
// path (a folder, "..", a drive or a leading slash) or two entries share a name. Entries
// whose bare names do not match the mask are left out. Empty for an archive with no entry.
QStringList restorableEntries(const QString& archive);

// Extracts the restorable entries of `archive` into a hidden stage folder inside the event
// folder, checking each entry's checksum and that every entry named as a table is a sound
// table of that name with its key columns. Throws DamagedArchive, UnreadableArchive or
// common::UserError
// ("nada foi restaurado"); the stage folder is removed then and nothing else of the event
// folder is touched.
class StagedRestore
{
public:
    StagedRestore(const QString& archive, const QString& eventFolder);
    ~StagedRestore();
    StagedRestore(const StagedRestore&) = delete;
    StagedRestore& operator=(const StagedRestore&) = delete;

    const QStringList& entries() const { return m_entries; }

    // Moves the extracted files into the event folder, replacing the files there; the
    // card tables archived under their at-rest names take their working names and the
    // hidden and system attributes. Every table connection to the folder must be closed
    // first. The list of moves is written into the stage folder before the first move, so
    // that a restore cut short here is completed or undone at the next start. All or
    // nothing: a move that fails puts back every file replaced so far and throws
    // common::UserError. `moved` is called once the list is written (0) and after each move.
    void commit(const std::function<void(int moved)>& moved = {});

private:
    void extract(const QString& archive);
    void removeStage();
    QString m_eventFolder;
    QString m_stage;
    QStringList m_entries;
    std::unique_ptr<QLockFile> m_lock;
    bool m_keepStage = false;
};

// Leftovers of runs that did not end ------------------------------------------------------

// Removes the partial archives that a backup which no longer runs left in `folder` (the
// program folder or a destination): hidden files named after the archive with a random
// suffix, each guarded by a lock file while its backup runs; for a backup killed while it
// copied the archive, those it left in its destination too. A partial whose backup still
// runs (in this or another program) is left alone.
void removeDeadBackupParts(const QString& folder);

// What became of a stage folder found in an event folder.
enum class StageOutcome {
    Removed,   // a restore that stopped before its first move: the folder was removed
    Completed, // a restore cut short while moving: its remaining moves were made
    Undone,    // ... it could not be completed: its moves were undone
    Kept,      // ... it could be neither completed nor undone: the folder stays
    Left,      // not a stage folder as a restore leaves it, or still in use: untouched
    Stuck,     // a dead restore's folder holding tables it moved aside, that its list (unreadable,
               // missing) or its contents (files it did not make) keep from being put back:
               // untouched
};

// The stage folders of restores in `eventFolder` (hidden, named ".restauracao-" and eight
// hexadecimal digits).
QStringList stageFolders(const QString& eventFolder);

// The folder inside a restore's stage folder that holds the event's tables it moved aside.
QString asideFolder(const QString& stage);

// Completes (or, failing that, undoes) the restore whose stage folder `stage` lies in
// `eventFolder`, when it stopped in the middle of its moves, and removes the stage folder.
// A folder whose contents are not what a restore leaves there, or whose restore still runs,
// is not touched. With `discard` the moves are neither completed nor undone and the folder
// is removed all the same (the event is being deleted).
StageOutcome recoverStageFolder(const QString& eventFolder, const QString& stage, bool discard = false);

} // namespace shell::events
