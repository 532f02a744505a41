#pragma once

#include <QByteArray>
#include <QString>

namespace install {

// Files the installation writes are written whole or not at all: each goes to a temporary
// name beside its target, is made durable, and only then takes the target's name, so a
// full drive or a folder that refuses writes leaves no truncated file that a later run
// would keep. Both throw common::UserError naming the file and the reason.

// Writes `bytes` to `path`.
void writeWhole(const QString& path, const QByteArray& bytes);

// Copies the file `source` (a resource or a program) to `target`, replacing an older copy
// only once the new one is complete; the copy is read back and compared with the source.
void copyWhole(const QString& source, const QString& target);

} // namespace install
