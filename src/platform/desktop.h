#pragma once

#include <QString>

namespace platform {

// Opens a document of the program folder with the desktop's default handler, by its
// absolute path and never through a shell. False when the file is missing or nothing
// could open it.
bool openDocument(const QString& absolutePath);

} // namespace platform
