#pragma once

#include "platform/message.h"
#include "platform/userplaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data {
class Database;
}

namespace sales::exchange {

// The folder that the standalone validator runs from on another computer: `ValtremoniaValid`
// under a folder the operator picks, holding the validator's program, the transfer settings
// `configValid.sys` (card model and prepared-card count) and, when asked for, the sellers
// file `TabVendedor.dat`. Both files are first written fresh in the program folder, then
// copied; every copy is checked and the operator is told what could not be written. The mark
// of the event's card bank (generation/bankmark.h) is noted beside them in the folder's
// `configBase.ini`, so that validations of another bank are never taken for this one's.
class ValidatorTransfer
{
public:
    enum class Kind { None, ProgramAndSellers, ProgramOnly };

    struct Sources
    {
        QString programFolder;
        // The seller table's database; its folder is the event's, which keeps the bank's mark
        // (the program folder when there is none).
        data::Database* eventDatabase = nullptr;
        int model = 0; // numbers per card
        int preparedCount = 0;
        quint8 scramblerKey = 0;
    };

    struct Outcome
    {
        QString folder;  // the validator folder written
        int sellers = 0; // sellers sent (0 when none were asked for or none exist)
        // Shown before the success box: the notice that there are no sellers.
        QList<platform::messages::Message> notices;
        // The success box; a warning instead when every file was written but the drive did
        // not confirm some of them (their folder's sync refused).
        platform::messages::Message success;
    };

    static const QString kFolderName; // "ValtremoniaValid"
    // The validator's program as this platform names it ("ValidadorValt", "ValidadorValt.exe").
    static QString programName();

    explicit ValidatorTransfer(const Sources& sources);

    // Writes TabVendedor.dat in the program folder from the seller table, in code order,
    // and returns the sellers written. Without sellers no file is left there. A seller code
    // that the file cannot hold (above 999) refuses the transfer, naming every such seller;
    // a file that cannot be written or removed is told with the system's reason.
    int writeSellersFile();
    // Writes configValid.sys in the program folder; a file that cannot be written is told
    // with the system's reason.
    void writeSettings();

    // The whole transfer into the chosen folder. Throws common::UserError with the operator's
    // text: no kind or no folder chosen, a folder that does not exist or cannot be written,
    // a folder chosen on a drive that is no longer mounted where it was chosen (nothing is
    // written there), a file that could not be written or copied (all named; no success box
    // then).
    Outcome run(const platform::WritePlace& place, Kind kind);

private:
    Sources m_sources;
};

} // namespace sales::exchange
