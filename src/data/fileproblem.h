#pragma once

#include "common/usererror.h"

#include <QSqlError>
#include <QString>
#include <functional>

namespace data {

// What is wrong with a table file, as far as the user can act on it. SQLite reports these
// through its result codes; the user is told in Portuguese which file it is and what to
// do, while the database's own text and the SQL go to the log.
enum class FileProblem {
    None,
    Missing,      // no such file in the folder
    NotADatabase, // the bytes are not a table file (random bytes, another kind of file)
    Damaged,      // a table file whose pages are damaged, truncated or empty
    ReadOnly,     // the file or its folder cannot be written
    InUse,        // another program holds the file locked (busy or locked)
    DiskFull,     // the disk refused a write: no space left, or the file may grow no more
    RefusedWrite, // the drive refused a write for another reason: it failed, or it went away
    Unconfirmed,  // the write is in the file, but the drive did not confirm that it reached the
                  // disk: the folder's sync after the journal's removal (or a close) was refused
    DriveFailed,  // the drive failed another step on the file: a read, a lock, a look at the file
    OutOfMemory,  // the system had no memory for a step on the file
    Journal,      // the rollback journal (or write-ahead log) beside the file can be neither played
                  // back nor removed: not a file (a folder of that name), or unreadable
    DriveGone,    // the drive the file's folder lay on is no longer there (a pen drive pulled out),
                  // whatever SQLite made of it: a file "moved", a journal refused, a failed read
    Other,
};

// The problem a database error stands for, from SQLite's result code alone: a write, flush
// or truncation the system refused is a RefusedWrite, which problemAt() tells apart from a
// full disk. Every I/O error SQLite reports stands for one of the drive's problems, none for
// Other.
FileProblem problemOf(const QSqlError& error);
// The same from SQLite's result code, extended or primary.
FileProblem problemOfCode(int code);

// The problem an error of the table file at `path` stands for. SQLite answers that it
// cannot open a file also when the file is there but the journal of a write cannot be
// made beside it, its folder refusing writes: that file is read-only, not missing, and the
// user must not be sent to restore a backup over it. A write the system refused is a full
// disk only when it is one: the system said there is no room (or that the file may grow no
// more), or the file's drive has no room left; otherwise the drive refused the write. An
// I/O error on a drive with no room left is a full disk. Any problem met on a file whose
// folder's drive is gone since the program began to use it (platform/folderdrives.h) is that
// drive gone. A file that SQLite cannot lock or read back for writing because the file itself
// refuses writes (a read-only attribute, a read-only medium) is read-only, not a failing drive;
// one that SQLite finds moved since it opened it and is no longer there is missing.
FileProblem problemAt(const QSqlError& error, const QString& path);
// The same from SQLite's result code, extended or primary.
FileProblem problemAtCode(int code, const QString& path);

// Whether the drive of the file or folder at `path` is gone (FileProblem::DriveGone).
bool driveGoneAt(const QString& path);

// The Portuguese sentence for a problem with the file at `path` (the path is shown as the
// platform writes it). A damaged file comes with the advice to restore from the backup; a
// write refused for want of room says which room: the disk's, or the file's own size limit
// when the system refused the file's latest write for it (see refusedWriteErrno); a drive gone
// is named, with what to do.
QString problemText(FileProblem problem, const QString& path);

// The error of a write the drive refused (FileProblem::RefusedWrite), carrying its text: the
// callers that know what else holds (a run's earlier steps kept, a round's scores kept in
// memory) tell it apart from other errors. Nothing of the refused write was kept.
class RefusedWriteError : public common::UserError
{
public:
    using common::UserError::UserError;
};

// A write that is in the file, the drive not having confirmed that it reached the disk
// (FileProblem::Unconfirmed): the callers that wrote keep what they wrote and tell it.
class UnconfirmedWriteError : public common::UserError
{
public:
    using common::UserError::UserError;
};

// Whether `problem`, met ending a transaction on the table file at `path`, is a write that is
// in the file without the drive's word that it reached the disk (FileProblem::Unconfirmed),
// and was noted in the work that made it (platform/workwrites.h). Such a write is done: the
// work goes on as after any write and tells it once, in its own box. With no work open on
// the thread there is no one to tell it to: false, and the caller throws it as its error,
// whose words say the write was made.
bool keepUnconfirmed(FileProblem problem, const QString& path);

// A write refused because the disk is full (FileProblem::DiskFull).
class DiskFullError : public RefusedWriteError
{
public:
    using RefusedWriteError::RefusedWriteError;
};

// What `error`, met writing the table file at `path`, says of the write: DiskFull or
// RefusedWrite when the system refused it (the table layer's errors above, or SQLite's own
// through the native path, told apart as problemAt() does), None for any other error.
FileProblem refusedWriteOf(const std::exception& error, const QString& path);

// Throws the error of a statement that ends no transaction (a read, a step inside an open
// one) and that met, beside the table file at `path`, the journal of a write a crash cut
// short: the write was undone, but the drive refused the sync of the folder after it, so the
// table is not one to go on with. The user made no write: the words say what happened to the
// file, not that a write of theirs was refused (its type is still the refused write's: the
// drive refused a step, and nothing of the statement was kept).
[[noreturn]] void throwUndoneWriteUnconfirmed(const QString& path, const QString& prefix = QString());

// Throws the error the user sees for `problem` at `path` (DiskFullError for a full disk,
// RefusedWriteError for another refused write or a drive gone, UnconfirmedWriteError for a
// write the drive did not confirm), its text after `prefix`.
[[noreturn]] void throwProblem(FileProblem problem, const QString& path, const QString& prefix = QString(),
                               const QString& caption = QString());

// What a check of a table file is doing, for a window that shows it: the share of the file
// read so far, in percent, then 100 while SQLite checks what was read.
using CheckProgress = std::function<void(int percent)>;

// A quick check of a table file made before the program relies on it: the file exists,
// can be written, opens as SQLite, holds the table named after the file's stem and passes
// SQLite's quick integrity check. Reads only, except that a write a crash interrupted is
// rolled back first (see rollBackInterruptedWrite); a sound file is left as it was.
// Returns FileProblem::None when the file is sound.
//
// The integrity check walks every page of the file in the order of its trees: on a large
// file the system has not cached (a card bank of a million cards, at the first start after
// the computer was turned on) that is tens of thousands of small reads at scattered places.
// So the file is first read in order, in large pieces, which puts it in the system's cache
// for the check; `progress` is told how far that reading is.
FileProblem checkTableFile(const QString& path, const CheckProgress& progress = {});

// Whether a table file opens read-only and passes SQLite's quick integrity check, whatever
// tables it holds: used on copies (backups, the card bank's one-time copy) before they
// replace anything.
bool fileQuickCheckOk(const QString& path);

// The SHA-256 of a file's bytes; empty when the file cannot be read.
QByteArray fileSha256(const QString& path);

// Logs a database failure with its SQL text, kept out of message boxes.
void logDatabaseError(const QString& path, const QSqlError& error, const QString& sql);

} // namespace data
