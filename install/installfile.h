#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace install {

// Files the installation writes are written whole or not at all, through the shared
// whole-file write (platform/durablefile.h): each goes to a temporary name beside its target,
// unbuffered so that a refused write is seen at once, is synced and read back from the drive,
// and only then takes the target's name, its folder synced after. A full drive or a folder
// that refuses writes leaves no truncated file. Unlike the shared writes, which return what
// came of the write, these throw common::UserError naming the file and the reason, which ends
// the writer's step for the installation's summary.

// Writes `bytes` to `path`.
void writeInstalledFile(const QString& path, const QByteArray& bytes);

// Writes `bytes` to `path` whole (synced before it takes the name) for a file a run
// rewrites at every step, with neither the read-back nor the folder's sync: a power cut
// may leave the file as one of its earlier whole versions. The run's last write of it is a
// writeInstalledFile.
void writeInstalledStep(const QString& path, const QByteArray& bytes);

// Copies the file `source` (a resource or a program) to `target`, replacing an older copy
// only once the new one is complete.
void copyInstalledFile(const QString& source, const QString& target);

// Whether a file the installation finds in place is whole, so that it is kept (it may be
// the organiser's own): a picture or a sound that begins as its format begins must hold
// all that its format says it holds (a JPEG its image data and the end marker after it,
// whatever follows that marker; a PNG its end chunk; a WAV every byte its header counts);
// any other file must hold what `shipped` holds when it is given (a resource); an empty
// file is never whole. A file cut short by a full drive or a power cut is not whole, and
// is written again. When a file is there but not whole, `why` (when given) says why, in
// the words of the installation's summary.
bool isWhole(const QString& path, const QString& shipped = {}, QString* why = nullptr);

// A file the installation found in place and wrote again: its path relative to the
// program folder and why it was written again.
struct RewrittenFile
{
    QString file;
    QString why;
};
using RewrittenFiles = QList<RewrittenFile>;

// Ends a writer's run: nothing when `failures` is empty, else common::UserError naming
// every file that could not be written, one line each.
void throwFailures(const QStringList& failures);

} // namespace install
