#pragma once

#include <QString>

namespace platform {

// The program folder: the folder of the executable, the home of every table and file.
QString programFolder();
// Tests and the installation tool point the program folder elsewhere.
void setProgramFolder(const QString& folder);

} // namespace platform
