#pragma once

#include "generation/runcontrol.h"
#include "platform/writeoutcome.h"

#include <QString>
#include <functional>
#include <optional>

namespace common {
class CardModel;
}
namespace data {
class Table;
}

namespace generation {

class RandomSource;

// Recreating the card bank of a model: every card is deleted and as many new cards are
// generated under the same numbers, each with a chance-1, a chance-2 and a chance-3 grid.
//
// Before the first recreation of a model in an event a one-time copy of the model's card
// table is kept in the folder "tmp" of that event's own folder (the program folder for the
// default event), so that F12 can bring back the bank as it was before any recreation of
// that event, and never another event's bank and buyers.
namespace recreation {

// The one-time copy of a model's card table in an event folder: tmp/bingo25.txt ...
QString oneTimeCopyPath(const QString& eventFolder, const common::CardModel& model);
bool hasOneTimeCopy(const QString& eventFolder, const common::CardModel& model);

// The way back to a whole bank when no recreation can make it (a recreation of unknown size
// left the bank empty): the copy F12 puts back when `oneTimeCopy`, and the last backup's
// restore (MANUTENÇÃO) in the main program; the print module, which restores no backup, gets
// a new transfer from the main program instead. One sentence, ending with "antes de usar as
// cartelas.".
QString wayBackToAWholeBank(bool oneTimeCopy);

// Makes the one-time copy unless it exists, and checks it: a copy that does not hold the
// same bytes as the table, or is not a sound table, is removed and common::UserError is
// thrown, so that nothing is deleted without a copy to come back to. The card table must
// be closed. Returns true when the copy was made now. A copy in place whose reaching the
// disk the drive did not confirm is made, and `written` (when given) says so.
bool ensureOneTimeCopy(const QString& eventFolder, const common::CardModel& model,
                       platform::WriteOutcome* written = nullptr);

// Puts the one-time copy back over the model's card table (closed), through a temporary
// file that is checked before it replaces the table; the bank first takes a new mark
// (generation/bankmark.h). Throws common::UserError when there is
// no copy or it cannot be put back; the card table is then as it was. The bank put back is
// whole: a recreation of the model left unfinished in the folder is no longer told. A table
// put back whose reaching the disk the drive did not confirm is put back, and `written`
// (when given) says so.
void restoreOneTimeCopy(const QString& eventFolder, const common::CardModel& model,
                        platform::WriteOutcome* written = nullptr);

// A recreation deletes the bank before it builds the new one chance by chance, so a run
// that does not end whole (stopped, failed, the program ended or killed) leaves a bank
// without cards or without a chance. It keeps a note of itself in the folder "tmp" of the
// event, written whole before the deletion and removed only once the last chance is
// committed: the next start finds it and tells the user what the bank holds.
//
// The note of a recreation of the model in an event folder: tmp/Recriacao25.ini ...
//
// The note names the cards of the bank its recreation was to make, and keeps naming them
// until a bank of that count is whole again (or F12's copy or a restore of a backup puts one
// back): a later recreation of fewer cards, a generation or a deletion of the bank leave it
// as it is, so that the smaller bank is never taken for the whole one. A note whose count
// cannot be read names a bank of unknown size: no recreation is known to make it whole, and
// only F12's copy or a restore forgets it.
QString unfinishedNotePath(const QString& eventFolder, const common::CardModel& model);

// The cards the recreation of the model left unfinished in the event folder was to make:
// nothing when no note is there; 0 when a note is there whose count is not a positive number
// (empty, damaged, unreadable): a recreation of unknown size, still unfinished.
std::optional<int> unfinishedCount(const QString& eventFolder, const common::CardModel& model);

// What the next start must tell of the recreations left unfinished in an event folder
// (the program folder for the default event), one paragraph each: the model, the cards
// its bank holds against the cards the recreation was to make, the chances done, and the
// one-time copy that F12 puts back, where one is kept, and the way out the windows offer. A
// note whose bank holds every card it was to make with its three chances (the program ended
// after the last commit, before the note went) is removed, and nothing is told of it; a note
// whose count cannot be read is told as a recreation of unknown size, naming F12's copy and
// the restore as the ways out and no count, and stays. Reads the
// card table under its working name, else under its at-rest name, after rolling back a
// write a crash interrupted; it must not be open elsewhere. Empty when nothing is left
// unfinished.
QString unfinishedRecreations(const QString& eventFolder);

// A backup or a transfer of an event whose recreation is unfinished would carry the broken
// bank away and put it in place of the last copy that may still hold the whole one. The text
// that refuses it: `refused` (what was not done), what the start tells of the unfinished
// recreations (unfinishedRecreations) and why. Empty when none is left unfinished in the
// folder, and the backup or transfer may go on.
QString refusalWhileUnfinished(const QString& eventFolder, const QString& refused);

// Removes the notes of unfinished recreations of an event folder: its banks were put back
// whole by a restore of a backup, and no recreation is left to tell.
void forgetUnfinishedRecreations(const QString& eventFolder);

// The hooks of a recreation run, besides the generator's own (`run`).
struct RecreationHooks
{
    RunCallbacks run;
    // Called before each chance's generation (1, 2, 3); false stops the recreation there.
    std::function<bool(int chance)> beforeChance;
};

// What a recreation did.
struct RecreationResult
{
    int deleted = 0;
    int lastChance = 0; // the last chance generated (or under way when stopped)
    bool stopped = false;
    int cards[3] = {0, 0, 0}; // cards that got a grid of each chance
    // The note that the recreation is under way (see unfinishedNotePath): in place, but
    // the drive may not have confirmed it.
    QString note;
    platform::WriteOutcome noteWritten;
    // The cards the note names: this run's count, or the larger count of a recreation left
    // unfinished before it; 0 for an earlier note whose count cannot be read.
    int noted = 0;
    // The note is still in place: the run did not end whole, or it made fewer cards than the
    // unfinished recreation the note remembers, or that recreation's size is unknown.
    bool noteStands = true;

    // Every chance generated to its end: the cards of this run are new, with three grids.
    bool whole() const { return !stopped && lastChance == 3; }
    // The bank the note named is whole: nothing is left unfinished, and it may be backed up.
    bool bankWhole() const { return whole() && !noteStands; }
};

// Deletes cards 1 to `count` and generates `count` cards with three grids each. A stop
// (the generator's confirmed stop, or beforeChance answering no) ends the whole run:
// no later chance is generated. The note of the recreation is written before anything is
// deleted and removed once the run ended whole. A note left by an unfinished recreation of
// more cards, or whose count cannot be read, is kept as it is, and stays after this run too,
// since the bank it names is not known to be whole. A note that cannot be written throws
// common::UserError with nothing deleted. An error of the run goes on to the caller with
// the note left in place.
RecreationResult recreate(data::Table& cards, int modelNumbers, int count, RandomSource& random,
                          const RecreationHooks& hooks = {});

} // namespace recreation
} // namespace generation
