#pragma once

#include "platform/userplaces.h"

#include <QString>

namespace platform {

// The drives that the folders the program works in lay on when it began to use them. A
// program run from a pen drive, or an event kept on one, meets the pen pulled out as errors of
// every kind on its files (a file "moved", a folder that refuses a new file, a read that
// fails): those are told as the drive gone, naming it, and not as what they look like.

// Notes the drive that `folder` lies on now (WritePlace::of), in place of any noted before:
// called as the program points its tables at a folder.
void noteFolderDrive(const QString& folder);

// Why the drive of `place` is no longer there, in the program's words naming it ("a unidade
// ... não está mais conectada a este computador ..." or "a unidade ... não responde ..."):
// its volume gone from the mounts or mounted again as another device (driveGoneReason), or the
// system answering for the folder that the device is gone or failed (ENODEV, ENXIO, EIO; and
// ENOENT where its drive's mount folder answers so too). Empty while it is there, and always
// for a folder of this computer's own system disk, which cannot be pulled out.
QString goneDriveReason(const WritePlace& place);

// The same for the file or folder at `path`, under the deepest folder noted that holds it;
// empty for a path under no noted folder.
QString goneDriveOf(const QString& path);

} // namespace platform
