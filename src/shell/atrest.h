#pragma once

#include <QString>
#include <QStringList>

namespace shell::atrest {

// While no program runs, the card tables and the raffle bank of a data folder lie under
// disguised names with the hidden and system attributes; while the program runs they
// carry their table names. A rename moves one file within its folder and nothing else:
// a missing source is skipped and an existing target is never overwritten.

struct NamePair
{
    QString working; // "cartelas25.db"
    QString atRest;  // "bingo25.txt"
};

// The six files in the order the program renames them.
const QList<NamePair>& names();

// Gives the files of `folder` their working names (start-up, model activation, restore).
void restoreWorkingNames(const QString& folder);
// Gives the working files of `folder` the hidden and system attributes.
void markWorkingFiles(const QString& folder);
// Gives the files of `folder` their at-rest names and attributes (closing).
void giveAtRestNames(const QString& folder);

// Gives one card table its working name (the current model's table).
void restoreWorkingName(const QString& folder, const QString& workingName);

} // namespace shell::atrest
