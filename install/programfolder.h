#pragma once

#include <QString>
#include <QStringList>

namespace install {

// Writes a complete program folder: the tables that ship with the installation (with
// their default rows), the folders the programs expect, and the card tables and the
// raffle bank under their at-rest names. Existing files are never replaced, so running it
// over an installed folder only adds what is missing. Throws common::UserError on failure.
void writeProgramFolder(const QString& folder);

// Copies the programs found in `fromFolder` (Valtremonia, ValtPrint6, ValidadorValt,
// Miravonte) into the program folder, replacing older copies. Returns the names copied.
QStringList copyPrograms(const QString& fromFolder, const QString& folder);

// The folders a program folder holds.
const QStringList& programSubfolders();

} // namespace install
