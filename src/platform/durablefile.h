#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <functional>

namespace platform {

// Files written to another place (a pen drive, a backup folder, a transfer folder) stay
// written through a power cut or a pulled drive only once the drive holds them: their bytes
// (a sync of the file) and their names (a sync of the folder, after the last rename). The
// system's cache answers a read-back of a file just written, so a check that must see what
// the drive holds drops the file's cached pages first.

// The calls to the system by which a file reaches the drive. Every sync, rename and drop of
// cached pages below goes through the one set driveCalls() returns, so that a test can put
// a set of its own in place and see which calls are made, on what, and in what order.
class DriveCalls
{
public:
    virtual ~DriveCalls() = default;
    // Forces what was written through an open descriptor (a file's or a folder's) onto the
    // drive. 0 when done, else the system's error number (errno) of the refusal; the calls
    // below answer the same way.
    virtual int sync(int descriptor);
    // Renames `from` over `to` in one step.
    virtual int rename(const QString& from, const QString& to);
    // Gives `first` the name of `second` and `second` the name of `first` in one step (two
    // folders, say), so that no moment finds either name free. Where the system or the
    // drive's file system cannot do it (ENOTSUP, ENOSYS or EINVAL), nothing is changed.
    virtual int exchange(const QString& first, const QString& second);
    // Drops the cached pages of the open file, so that its next read comes from the drive.
    // Where the system offers no way to drop them, it does nothing and succeeds.
    virtual int dropCachedPages(int descriptor);
    // Takes the hold by which a writer keeps its temporary file from the sweeps of other
    // processes (see writeWholeFile). False when another process holds the file already: a
    // sweep that took it for a leftover and removes it. Where the system has no such holds
    // (a sweep cannot take one either) it succeeds.
    virtual bool hold(int descriptor);
    // Gives the open file `descriptor` the mode bits `mode` (as chmod takes them). A drive
    // whose file system keeps no modes of its own (a FAT pen drive) refuses it: EPERM,
    // ENOSYS or ENOTSUP.
    virtual int setMode(int descriptor, unsigned mode);
};

// The calls in place: the system's own unless a test put others.
DriveCalls& driveCalls();
// Puts `calls` in place (null puts the system's own back) and returns the ones it replaces.
DriveCalls* setDriveCalls(DriveCalls* calls);

// Why the system refused a write with the error number `error` (errno), in the program's
// words: the part of a reason after the file's name ("não há espaço livre na unidade").
// Every reason below is made of these; a writer that meets the system's error number itself
// (an archive library that reports it) tells it the same way.
QString refusalText(int error);

// Forces what was written to an open file onto the drive.
bool syncFile(QFileDevice& file);
// Forces the file at `path` onto the drive.
bool syncFile(const QString& path);
// Forces the entries of a folder (files created, renamed or removed in it) onto the drive.
bool syncFolder(const QString& folder);
// The same: 0 when done, else the system's error number of the refusal.
int folderSyncError(const QString& folder);
// Makes the folder `folder` in an existing one: 0 when done, else the system's error number.
int makeFolder(const QString& folder);
// Removes the file, link or empty folder at `path` (a link itself, never what it leads to):
// 0 when done, else the system's error number.
int removeEntry(const QString& path);
// Why the system refused a step (a write, a sync, a rename, a folder made or removed) with
// the error number `error`, in the program's words, as every whole write tells it.
QString refusalText(int error);
// Why the system refused a read of a file with the error number `error`, in the program's
// words: the part of a reason after the file's name.
QString readRefusalText(int error);
// Syncs the file at `path` and drops its pages from the system's cache, so that the next
// read of it comes from the drive. Where the system offers no way to drop them, the sync
// alone is made. On failure `reason` (when given) says why, in the program's words.
bool dropCachedPages(const QString& path, QString* reason = nullptr);
// The checksum by which a file read back from the drive is compared with the bytes meant for
// it: a fast 128-bit hash (XXH3), which finds a copy that a failing drive or a bad pen drive
// changed, not an attack. Taken of `bytes` as one piece or in pieces, it is the same.
QByteArray checksum(QByteArrayView bytes);

// How writeWholeFile writes.
struct WholeFile
{
    // Given to the file when set; else a file replaced keeps its own, and a new one (or one
    // that takes the place of a link) gets the system's default. On a drive that keeps no
    // modes of its own the file has the drive's, unless those let other users read or write
    // what these keep from them: the write then fails and says why.
    QFileDevice::Permissions permissions;
    bool replace = true; // an existing file is replaced; else kept, and the write fails
    // When set (platform::checksum of the bytes meant), the file as the drive holds it must
    // have this checksum before it takes its name.
    QByteArray checksum;
    // The folder is synced after the rename. A file rewritten many times a minute where only
    // its wholeness matters (the draw file in a share another computer mounts, whose folder
    // may refuse a sync) leaves it out.
    bool syncFolder = true;
};

// Writes a file whole or not at all: `write` fills a hidden temporary file beside `path`
// named ".<name>.<8 hex digits>.parcial" (opened unbuffered, so that every refused write
// shows at once), which is synced, checked, renamed over `path` and its folder synced. A
// link in `path`'s place is replaced by the file, never followed. On any failure (an
// exception `write` throws included, which goes on to the caller) the temporary file is
// removed, `path` is as it was (or, when only the folder's sync failed, the whole new file),
// and `reason` (when given) says why in the program's words, naming the file: the system's
// refusal of whichever step failed (a drive that is full, protected, pulled out, a folder
// the user may not write), or, for the folder's sync, that the file was written but the
// drive did not confirm it. `unconfirmed` (when given) is set to whether that is the
// failure: the new file is in place, only the drive's word is missing, and `reason` is the
// one sentence for it (platform::unconfirmedText). A caller that does not give `unconfirmed`
// gets that case as done, noted in the work open on its thread that tells it
// (platform/workwrites.h); with no work open, as a failure.
//
// A process killed, or a power cut, between the temporary's creation and its rename leaves
// it behind. The first write of a process into a folder removes such leftovers from it
// (regular files of that pattern only, and only those no live writer holds: a writer holds
// its temporary, named, before it writes a byte).
bool writeWholeFile(const QString& path, const std::function<bool(QFileDevice&)>& write,
                    const WholeFile& how = {}, QString* reason = nullptr, bool* unconfirmed = nullptr);
bool writeWholeFile(const QString& path, const QByteArray& bytes, const WholeFile& how = {},
                    QString* reason = nullptr, bool* unconfirmed = nullptr);
// The same with what `source` reads to its end; a failed read fails the write.
bool writeWholeFile(const QString& path, QIODevice& source, const WholeFile& how = {},
                    QString* reason = nullptr, bool* unconfirmed = nullptr);
// Copies the file at `source` to `path` as writeWholeFile writes: the copy takes its name
// only once the drive holds exactly the bytes read from `source` (read back from the
// drive, not from the system's cache). Unless `how` gives permissions, a file replaced keeps
// its own and a new copy gets the source's. A source that cannot be opened, or whose read fails
// before its end (after any piece), fails the copy: `reason` then names the source and says
// why, in the program's words.
bool copyWholeFile(const QString& source, const QString& path, const WholeFile& how = {},
                   QString* reason = nullptr, bool* unconfirmed = nullptr);

// Copies the file at `source` to `path` plainly, for a work copy of this computer's that goes
// when its work ends (a table finished in a work folder before copyWholeFile takes it to a
// drive): written straight under its name and never synced nor read back, since no crash
// leaves it to be relied on. `path` gets `permissions`. On failure `reason` (when given) says
// why in the program's words, naming the file refused: the source that could not be read, or
// the copy that could not be written (the copy is then removed).
bool copyWorkFile(const QString& source, const QString& path, QFileDevice::Permissions permissions,
                  QString* reason = nullptr);

// Removes from `folder` the temporaries that killed writes left there, as the first write of
// a process into a folder does (for a folder a killed process was writing into, whatever
// this process writes).
void removeLeftovers(const QString& folder);

// The last step of a whole file written under a temporary name of the caller's (an
// archive another library writes, checked from the drive): gives `temporary`, already
// synced, the permissions of the file it replaces (as writeWholeFile does), renames it over
// `path` and syncs the folder. On failure `reason` and `unconfirmed` (when given) are set as
// writeWholeFile sets them, and a refused folder sync is done for a caller that does not
// give `unconfirmed` when a work is open to tell it, as there.
bool putWholeFileInPlace(const QString& temporary, const QString& path, QString* reason = nullptr,
                         bool* unconfirmed = nullptr);

// Makes a write past the process's file-size limit (a limit the user or the session set)
// fail with the error the write then tells in the program's words, instead of ending the
// program by the signal the system sends for it. Every program calls it at its start.
// Where the system sends no such signal it does nothing.
void failWritesPastTheSizeLimit();

} // namespace platform
