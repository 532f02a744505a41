#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace data {
class Table;
}

namespace shell::events {

// The bingo events of a program folder. The default event keeps its tables in the program
// folder itself; every further event has a folder "BINGO_" and a number of at least two
// digits directly under the program folder, with its own copy of the event tables. The
// list of events is the table Event_ger.db of the program folder, read in table order; its
// first row is the default event.

// One row of the list of events.
struct EventRow
{
    qint64 rowId = 0;
    QString name;   // EVENTO_GER
    QDate created;  // DATA_CR
    QString folder; // CAMINHO_BD, empty for the default event
};

// The rows of the list, in table order.
QList<EventRow> readEventList(data::Table& list);
// Appends a row and returns its row id.
qint64 appendEvent(data::Table& list, const QString& name, const QDate& created, const QString& folder);
// Stores the name and date of a row edited in place.
void updateEvent(data::Table& list, qint64 rowId, const QString& name, const QDate& created);
void removeEvent(data::Table& list, qint64 rowId);

// Whether a name is an event folder's: "BINGO_" followed by at least two digits and
// nothing else.
bool isEventFolderName(const QString& name);

// The folder of a new event: "BINGO_" and the lowest number from 2 on, with at least two
// digits, that no row of the list names and that names nothing in the program folder, so
// that a new event never lands on the folder of another one.
QString nextEventFolder(const QString& programFolder, const QList<EventRow>& rows);

// The event folder a row names, as an absolute path: the program folder for the default
// event. Throws common::UserError when the row names anything but an event folder
// directly under the program folder (a path, "..", a link), so that no operation on the
// event ever reaches outside the program folder.
QString eventFolderOf(const QString& programFolder, const QString& caminho);

// Creating an event ----------------------------------------------------------------------

// Every table a new event takes from the program folder: the card tables (from their
// working name, or their at-rest name while they have it), the layouts, sellers,
// deliveries, lots, users, recorded rounds, the event record, the raffle and ticket tables,
// the label sheet and the legacy expenses table. A table missing from the program folder
// is skipped.
struct TableCopy
{
    QString target;      // the name in the new folder
    QStringList sources; // names in the program folder, the first one present is taken
};
const QList<TableCopy>& newEventTables();

// The hidden file that marks an event folder while its creation runs: a folder that still
// holds it and that no row of the list names is what a creation cut short left behind.
inline const QString kCreationMark = QStringLiteral(".evento_em_criacao");

// The hidden file that marks an event folder while its deletion runs: a folder that holds
// it is an event being deleted, whose deletion the next start finishes.
inline const QString kDeletionMark = QStringLiteral(".evento_em_exclusao");

// Creates the folder `folderName` under the program folder, marks it as being created and
// copies the tables into it, with the folders of the full-screen display's pictures and
// their img_tmp.ini; each card bank copied takes a new mark (generation/bankmark.h). Throws common::UserError
// when the folder exists already, cannot be made, or a table present in the program folder cannot be copied;
// the caller removes the partial folder then.
void fillEventFolder(const QString& programFolder, const QString& folderName);

// Removes the creation mark of an event folder once its row is stored.
void eventFolderCreated(const QString& eventFolder);

// Removes the folders that a creation cut short left: event folders directly under the
// program folder that still hold the creation mark and that no row of `rows` names. The
// mark of a folder that a row names is removed.
void removeUnfinishedEventFolders(const QString& programFolder, const QList<EventRow>& rows);

// Resets the tables copied into a new event folder, so that the event starts with none of
// the default event's sales: every card of every model loses its scores, sales data and
// winning marks; the first cards of each bank, at most 60 and never more than the bank
// holds, are the prepared ones and the event record counts them; lots, deliveries,
// recorded rounds and the legacy expenses are emptied; the layouts lose their background
// pictures; the event record holds the sample event. `progress` gets 0 to 100.
void resetEventTables(const QString& eventFolder, quint8 scramblerKey,
                      const std::function<void(int)>& progress = {});

// The prepared cards a new event's bank starts with.
constexpr int kNewEventPreparedCards = 60;

// Gives the card tables of every model but `currentModel` their at-rest names in `folder`,
// as they lie until a model activation gives one its working name.
void restAllCardTablesExcept(const QString& folder, int currentModel);

// Deleting an event ------------------------------------------------------------------------

// Why the event of row `index` cannot be deleted, or an empty text when it can: the first
// row is the default event; its folder must be an event folder name directly under the
// program folder that no other row names.
QString deletionRefusal(const QString& programFolder, const QList<EventRow>& rows, int index);

// What deleting an event folder left behind.
struct FolderDeletion
{
    QStringList filesLeft; // files that could not be deleted (full paths)
    bool folderRemoved = false;
};

// Deletes the files of the event folder, then those of its picture folders and of its
// "tmp" folder (the one-time copies of its card tables), and the stage folders that
// restores left in it, then those folders and the folder itself. Sub-folders of any other name, and their
// contents, stay; the folder then stays too. A missing folder counts as removed.
// The deletion mark of the folder, when it holds one, stays.
FolderDeletion deleteEventFolder(const QString& eventFolder);

// Deletes the event whose folder is `folderName` (an event folder name under the program
// folder): marks the folder as being deleted, deletes its files (deleteEventFolder) and,
// once none is left, removes the rows of `list` that name the folder, then the mark and the
// folder. A deletion cut short leaves the mark, and the next start finishes it
// (finishInterruptedDeletions). Throws common::UserError, before anything is deleted, when
// the mark cannot be written.
FolderDeletion deleteEvent(data::Table& list, const QString& programFolder, const QString& folderName);

// Finishes the deletions of events that a crash cut short: the event folders under the
// program folder that hold the deletion mark. Returns what the user must be told of those
// that could not be finished, or an empty text.
QString finishInterruptedDeletions(const QString& programFolder);

// The message that tells what a deletion left behind, or an empty text.
QString deletionReport(const FolderDeletion& deletion, const QString& eventFolder);

} // namespace shell::events
