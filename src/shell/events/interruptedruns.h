#pragma once

#include <QString>

namespace shell::events {

// What runs that did not end (a kill, a crash, a power cut) leave in a program folder, and
// the start that puts it right, before any table is opened or renamed:
// - a restore cut short while moving the restored tables in is completed, or, when it
//   cannot be, undone, so that every table is there, all from the backup or all as before;
// - the stage folders of restores, the partial archives of backups and the folders of
//   event creations cut short are removed;
// - a recreation of a card bank that did not end whole is told with what the bank holds
//   (generation/recreation.h), in every event folder;
// - a round's files left in write-ahead mode (a settle refused while another program held
//   one, a crash during a round) are turned back into plain files (draw/roundstore.h), and
//   told only when one still cannot be.
// Only what this program's own runs leave is removed, each thing after checking that it is
// what such a run leaves, and only when no run that still lives holds it. Returns what the
// user must be told (the restores completed or undone, the recreations left unfinished, the
// round files that could not be settled), or an empty text.
QString recoverInterruptedRuns(const QString& programFolder);

} // namespace shell::events
