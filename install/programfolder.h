#pragma once

#include "install/installfile.h"

#include <QString>
#include <QStringList>

namespace install {

// Writes a complete program folder: the tables that ship with the installation (with
// their default rows), the folders the programs expect, and the card tables and the
// raffle bank under their at-rest names. Running it over an installed folder adds what is
// missing and writes again what is not whole (a picture or sound cut short, a document
// that differs from the shipped one) and, at print resolution, the page arts it drew there
// for the screen; every other file stays, the organiser's own among them. The files it
// wrote over ones in place are added to `rewritten` (when given), with why, as they are
// written. Every table is checked once written; whatever cannot be written is named, one
// line each, in the common::UserError thrown after everything else has been written.
void writeProgramFolder(const QString& folder, RewrittenFiles* rewritten = nullptr);

// Copies the programs found in `fromFolder` (Valtremonia, ValtPrint6, ValidadorValt,
// Miravonte) into the program folder, replacing older copies only with complete ones; a
// copy is compared with its source. Returns the names copied; throws common::UserError
// naming every program that could not be copied.
QStringList copyPrograms(const QString& fromFolder, const QString& folder);

// The folders a program folder holds.
const QStringList& programSubfolders();

} // namespace install
