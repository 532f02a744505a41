#pragma once

// The main program's side of a print-module folder: an event of an installed program
// folder given cards, security codes and a prepared total as the generation window gives
// them, a raffle model with a picture of its own, and the folder the main program's
// transfer writes from it. Shared by the print module's tests and its look under Xvfb.

#include <QColor>
#include <QList>
#include <QString>

namespace testsupport {

struct TransferredEvent
{
    int model = 20;       // 20, 25, 24, 15 or 10
    int prepared = 0;     // cards 1..prepared are prepared for the event
    int unprepared = 4;   // cards after them that the transfer leaves out (when cards exist)
    QList<int> validated; // prepared cards sold (validated) before the transfer
    QString printModule;  // the program copied beside the main program; empty: a stand-in
    QString artCab;  // the event's header art as the main program stores it ("mod/cab3.jpg"); empty: none
    QString artCapa; // the event's cover art, likewise
};

// The raffle picture the event's first raffle model carries: four quarters of these
// colours, left to right, top to bottom.
const QList<QColor>& rafflePictureColours();

// Makes the event of the installed program folder `programFolder` (its tables under their
// working names afterwards, as while the main program runs) and writes the print module's
// folder under `place` with the main program's transfer. Returns the folder written.
// Throws common::UserError when a step fails.
QString writeTransferFolder(const QString& programFolder, const QString& place,
                            const TransferredEvent& event);

} // namespace testsupport
