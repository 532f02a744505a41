#pragma once

#include "common/cardmodel.h"
#include "platform/message.h"
#include "platform/userplaces.h"
#include "platform/writeoutcome.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {
class Database;
}

namespace sales {

// The folder that the compact print module runs from on another computer: one flat folder
// under a folder the user picks, holding the print module's program and help, the current
// event's tables for the current card model (the card table cut down to the prepared cards,
// under its at-rest name) and every picture those tables name, copied under bare names that
// the tables are rewritten to. The tables are cut and rewritten on this computer and copied
// only once finished, so that every file of the folder is written once, by a copy checked
// against the bytes it was made from as the drive holds it. The folder is written under a working
// name, synced, and takes its name only once it is whole; an earlier folder keeps the name
// until then and is removed after. A transfer that stops removes the folder it began, keeps
// the earlier one as it was and tells why once.
class PrintTransfer
{
public:
    struct Sources
    {
        QString programFolder;
        QString eventFolder;
        const common::CardModel* model = nullptr;
        // The main program's event database: its connections to a table are closed before
        // the table is copied. May be null.
        data::Database* eventDatabase = nullptr;
    };

    // What a finished transfer reports.
    struct Outcome
    {
        QString folder;    // the transfer folder
        int keptCards = 0; // cards of the copied card table
        int removedCards = 0;
        // In place; Unconfirmed when the drive did not confirm the folder's new name.
        platform::WriteOutcome written;
        platform::messages::Message notice; // shown once the transfer is done, its one box
    };

    // The gauge: a value and its maximum.
    using Progress = std::function<void(int value, int maximum)>;

    static const QString kFolderName; // "Valtremonia_Print"
    // The folder is written under its name with this suffix and renamed when it is whole.
    static const QString kWorkingSuffix;
    // The earlier folder's name for the moment between its leaving the name and the new
    // folder's taking it, on a drive that cannot exchange two names in one step.
    static const QString kAsideSuffix;
    // The print module's program as this platform names it ("ValtPrint6", "ValtPrint6.exe").
    static QString programName();

    explicit PrintTransfer(const Sources& sources);

    // Writes the transfer folder under the chosen folder, replacing an earlier one with the
    // sub-folders the system writes into it (the print module's recreation keeps its copy of
    // the card table in one). Throws common::UserError with the one text the user sees when
    // the folder cannot be made or replaced (found before anything is removed; a sub-folder
    // the system did not write is named), or when anything could not be written before the
    // new folder took the name: the system's reason, and that the earlier folder is as it
    // was. A folder chosen on a drive that is no longer mounted where it was chosen is
    // written nothing. What a transfer killed half-way left is cleared first.
    Outcome run(const platform::WritePlace& chosen, const Progress& progress = {});

private:
    Sources m_sources;
};

} // namespace sales
