#pragma once

#include <QString>
#include <QStringList>

namespace data {

// File names inside a folder are matched without regard to case, as on Windows. Every
// open, rename, copy, delete and existence test of a table or file goes through here.

// Path of the file `name` in `folder` as it exists on disk (its own spelling), or
// folder + name as given when no such file exists. `name` may hold sub-folders written
// with either slash.
QString resolvePath(const QString& folder, const QString& name);
bool fileExists(const QString& folder, const QString& name);

// The names under which `name` exists in `folder`, as the drive holds them: the names that
// resolvePath matches to `name`. A case-blind drive holds one at most; a drive that tells
// case apart may hold several (a folder copied there from a case-blind drive, or a file
// made beside another under another case), and each is a file of its own.
QStringList spellingsOf(const QString& folder, const QString& name);

// Renames a file inside its folder and nothing else. Does nothing when the source is
// missing; fails (returns false) without touching either file when the target exists.
bool renameNoOverwrite(const QString& folder, const QString& from, const QString& to);

// Copies a file with its permissions, replacing the target when `replace` is set. The copy
// is written under a temporary name, synced, renamed into place and its folder synced, so
// that the target is the old file or the whole new one, also after a power cut. False when
// the source is missing or the copy fails (the target is then as it was).
bool copyFile(const QString& fromFolder, const QString& fromName, const QString& toFolder,
              const QString& toName, bool replace);

// Deletes the file when it exists.
bool removeFile(const QString& folder, const QString& name);

} // namespace data
