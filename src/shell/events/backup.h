#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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
    bool ok() const { return failedFiles.isEmpty(); }
};

// Archives `files` of `eventFolder` (bare names) into the program folder's archive and
// copies it into `destination`; each step is checked. A table file is read under a shared
// lock, so that no writer changes it while it is read; a locked or unreadable file is
// listed as failed. The archive is written under a temporary name, read back and checked
// entry by entry before it replaces the earlier archive; its copy in the destination is
// written the same way and compared with it. Throws common::UserError when the archive or
// its copy cannot be written (the earlier files stay). `fileDone` is called after each file.
BackupOutcome writeBackup(const QString& eventFolder, const QStringList& files, const QString& programFolder,
                          const QString& destination,
                          const std::function<void(int done, const QString& file)>& fileDone = {});

// Restoring ------------------------------------------------------------------------------

// An archive that cannot be read as a zip archive.
class DamagedArchive : public std::runtime_error
{
public:
    explicit DamagedArchive(const QString& detail) : std::runtime_error(detail.toStdString()) {}
};

// The entries of an archive that a restore would write, checked: throws DamagedArchive
// when the archive cannot be read, common::UserError naming the entry when an entry has a
// path (a folder, "..", a drive or a leading slash) or two entries share a name. Entries
// whose bare names do not match the mask are left out. Empty for an archive with no entry.
QStringList restorableEntries(const QString& archive);

// Extracts the restorable entries of `archive` into a temporary folder inside the event
// folder, checking each entry's checksum and each table file, and returns that folder.
// Throws DamagedArchive or common::UserError; nothing of the event folder is touched then.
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
    // first. All or nothing: a move that fails puts back every file replaced so far and
    // throws common::UserError.
    void commit();

private:
    void extract(const QString& archive);
    QString m_eventFolder;
    QString m_stage;
    QStringList m_entries;
};

} // namespace shell::events
