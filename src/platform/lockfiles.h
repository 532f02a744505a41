#pragma once

#include <QString>

namespace platform {

// The lock files of the programs and of their long runs are QLockFiles that only a dead
// holder makes stale, never their age. QLockFile makes the file, puts a native lock on it
// and only then writes its holder's name in it: a process killed, or a power cut, between
// the two leaves an empty file that names no holder, which QLockFile then takes for a live
// lock for ever. The system drops a native lock when its process dies, so an empty lock
// file that no process holds is a dead one's.

// Whether a process holds the native lock on the lock file at `path`. Where that cannot be
// asked (the file cannot be opened, or the system has no such locks), it counts as held.
bool lockFileHeld(const QString& path);

// Removes the lock file at `path` when it is empty and no process holds it, so that the
// next QLockFile::tryLock takes it. Any other lock file is left as it is.
void removeEmptyDeadLock(const QString& path);

// Removes the lock file at `path` when no process holds its native lock and it names its
// holder (so it is past the moment between its making and its locking): its holder is gone, or
// let it go without removing it, as when the drive it is on was pulled out under it and put
// back. Where the system cannot tell, the file is left to QLockFile's own rule.
void removeDeadLock(const QString& path);

} // namespace platform
