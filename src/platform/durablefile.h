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

// Forces what was written to an open file onto the drive.
bool syncFile(QFileDevice& file);
// Forces the file at `path` onto the drive.
bool syncFile(const QString& path);
// Forces the entries of a folder (files created, renamed or removed in it) onto the drive.
bool syncFolder(const QString& folder);
// Syncs the file at `path` and drops its pages from the system's cache, so that the next
// read of it comes from the drive. Where the system offers no way to drop them, the sync
// alone is made.
bool dropCachedPages(const QString& path);
// The SHA-256 of the file as the drive holds it (synced, its cached pages dropped, then
// read); empty when it cannot be read.
QByteArray driveSha256(const QString& path);

// How writeWholeFile writes.
struct WholeFile
{
    QFileDevice::Permissions permissions; // given to the file when set
    bool replace = true;                  // an existing file is replaced; else kept, and the write fails
    QByteArray
        sha256; // when set, the file as the drive holds it must have this digest before it takes its name
    // The folder is synced after the rename. A file rewritten many times a minute where only
    // its wholeness matters (the draw file in a share another computer mounts, whose folder
    // may refuse a sync) leaves it out.
    bool syncFolder = true;
};

// Writes a file whole or not at all: `write` fills a hidden temporary file beside `path`
// (opened unbuffered, so that every refused write shows at once), which is synced, checked,
// renamed over `path` and its folder synced. On any failure the temporary file is removed,
// `path` is as it was (or, when only the folder's sync failed, the whole new file), and
// `reason` (when given) holds the system's words.
bool writeWholeFile(const QString& path, const std::function<bool(QFileDevice&)>& write,
                    const WholeFile& how = {}, QString* reason = nullptr);
bool writeWholeFile(const QString& path, const QByteArray& bytes, const WholeFile& how = {},
                    QString* reason = nullptr);
// The same with what `source` reads to its end; a failed read fails the write.
bool writeWholeFile(const QString& path, QIODevice& source, const WholeFile& how = {},
                    QString* reason = nullptr);

} // namespace platform
