#pragma once

#include <QString>
#include <QStringList>

namespace shell::atrest {

// While no program runs, the card tables and the raffle bank of a data folder lie under
// disguised names with the hidden and system attributes; while the program runs they
// carry their table names. A rename moves one file within its folder and nothing else:
// a missing source is skipped and an existing target is never overwritten. A file with
// the journal of an interrupted write beside it is rolled back before it moves; one that
// cannot be rolled back keeps its name (SQLite finds the journal only beside that name)
// and is reported as a failure.

struct NamePair
{
    QString working; // "cartelas25.db"
    QString atRest;  // "bingo25.txt"
};

// The six files in the order the program renames them.
const QList<NamePair>& names();

// What a pass of renames did that the user must know about.
struct RenameReport
{
    // One Portuguese sentence per rename that failed although its target was free.
    QStringList failures;
    // Files found under both names: the working file is used and neither is touched.
    QList<NamePair> bothPresent;

    bool clean() const { return failures.isEmpty() && bothPresent.isEmpty(); }
};

// Gives the files of `folder` their working names (start-up, model activation, restore),
// then rolls back the interrupted write of every working file a crash left behind.
RenameReport restoreWorkingNames(const QString& folder);
// Gives the working files of `folder` the hidden and system attributes.
void markWorkingFiles(const QString& folder);
// Gives the files of `folder` their at-rest names and attributes (closing).
RenameReport giveAtRestNames(const QString& folder);

// The main window's closing: gives the files of `folder` their at-rest names for the rest of
// the run. From then on nothing gives them their working names there again (the two calls
// below leave every file as it is): a handler still running under the closed main window,
// its box answered by the end of the session, would otherwise rename a table back after the
// last closing step and leave it so for the next start.
RenameReport giveAtRestNamesForGood(const QString& folder);
// A main window made afterwards opens its folder again.
void allowWorkingNamesAgain();

// Gives one card table its working name (the current model's table) and rolls back its
// interrupted write.
RenameReport restoreWorkingName(const QString& folder, const QString& workingName);

// The message telling the user what a pass of renames left undone, or an empty text when
// it did everything. Files under both names are named once, with the working file as
// the one in use.
QString reportText(const RenameReport& report, const QString& folder);

} // namespace shell::atrest
