#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace install {

// Files the installation writes are written whole or not at all: each goes to a temporary
// name beside its target, unbuffered so that a refused write is seen at once, is synced and
// read back from the drive, and only then takes the target's name, its folder synced after.
// A full drive or a folder that refuses writes leaves no truncated file. Both throw
// common::UserError naming the file and the reason.

// Writes `bytes` to `path`.
void writeWhole(const QString& path, const QByteArray& bytes);

// Copies the file `source` (a resource or a program) to `target`, replacing an older copy
// only once the new one is complete.
void copyWhole(const QString& source, const QString& target);

// Whether a file the installation finds in place is whole, so that it is kept (it may be
// the organiser's own): a picture or a sound that begins as its format begins must end
// where its format says it ends (a JPEG with its end marker, a PNG with its end chunk, a
// WAV with every byte its header counts); any other file must hold what `shipped` holds
// when it is given (a resource); an empty file is never whole. A file cut short by a full
// drive or a power cut is not whole, and is written again.
bool isWhole(const QString& path, const QString& shipped = {});

// Ends a writer's run: nothing when `failures` is empty, else common::UserError naming
// every file that could not be written, one line each.
void throwFailures(const QStringList& failures);

} // namespace install
