#pragma once

#include "data/fileproblem.h"

#include <QString>

namespace data {

// A crash in the middle of a write leaves the table file with half-written pages and,
// beside it, the rollback journal that undoes them (`<file>-journal`; a write-ahead log
// `<file>-wal` where a table was switched to one). SQLite pairs the two by name and
// undoes the interrupted write at the next open that may write; a read-only open cannot.
// So a table is never renamed, copied or archived while such a file lies beside it: it is
// rolled back first, through this function.

// Whether a journal or write-ahead log lies beside the table file at `path`.
bool hasInterruptedWrite(const QString& path);

// Opens the table file at `path` once for writing, so that SQLite rolls back a write that
// a crash interrupted, and removes a journal left with nothing in it to undo. Returns
// FileProblem::None when the file lies alone afterwards (nothing was beside it, or the
// file is missing), otherwise why it could not be rolled back: the file or its folder
// cannot be written, another program holds it, or it is damaged. Nothing is done to a file
// with nothing beside it.
FileProblem rollBackInterruptedWrite(const QString& path);

} // namespace data
