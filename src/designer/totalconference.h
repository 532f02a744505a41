#pragma once

#include "platform/message.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantMap>

namespace platform {
class Settings;
}

namespace designer {

// The total of cards in play shown after the top card number, the conference line (one
// cell per number of the card on one line) and the choice of two card pages per sheet.
namespace totalconference {

// A size picked in a font chooser; "0" (or nothing) means the chooser's default size.
int chosenFontSize(const QString& text, int defaultSize);

// Pixels the total label sits below the top of the top card number: 5 when the card
// number's font is 3 points or more larger than the label's, else 0.
int ajusteTopoTotalPrep(int cabFontSize, int labelFontSize);
// The total label's top-left: right after the top card number, `ajuste` lower.
QPoint totalLabelPos(const QRect& cab, int ajuste);

// The sample conference line: cell k (1..N, N the model's numbers) at left + (k-1) x spacing.
// Spacing is kept whole (never taken modulo 256).
QList<QPoint> conferenceCells(int modelNumbers, int left, int top, int spacing);
// The largest spacing that keeps the last cell (cellWidth wide) on a page `pageWidth` wide.
int maxConferenceSpacing(int modelNumbers, int pageWidth, int left, int cellWidth);
// The conference line is not offered on the "P3" format.
bool conferenceOffered(const QString& format);

struct ConferenceSave
{
    platform::messages::Message refusal; // empty when saved
    QVariantMap values;                  // fields of block 1's row
};
// Refused for double and triple chance (`chanceIndex` above 0); otherwise Tipo_linha,
// Pos_CT, Pos_LL, Fonte_conf and DL, after checking every number.
ConferenceSave saveConference(int chanceIndex, bool used, const QString& top, const QString& left,
                              const QString& font, const QString& spacing);

// What the two-per-sheet check box does when its state changes to `ticked`.
struct TwoPerSheetChoice
{
    platform::messages::Message message; // refusal shown; the box is cleared
    bool flag = false;                   // Usa2PaginasPorFolha
    bool writeSettings = false;          // USAR_2P and Premio_2P are written
    QString usar;                        // "S" or "N"
    int premio = 0;                      // Premio_2P
};
TwoPerSheetChoice decideTwoPerSheet(int chanceIndex, const QString& format, bool ticked, int totalPremios);
// Writes USAR_2P and Premio_2P when the choice says so.
void storeTwoPerSheet(platform::Settings& settings, const TwoPerSheetChoice& choice);
// Restored at each block load: single chance, "A5", USAR_2P "S" and Premio_2P = P.
bool restoreTwoPerSheet(const platform::Settings& settings, int totalPremios, const QString& format,
                        int chanceIndex);
// A print of two pages per sheet with double or triple chance would print only the first
// grid: it is refused with this message (empty when the print may go on).
platform::messages::Message twoPerSheetPrintRefusal(int chanceIndex, bool twoPerSheet);

} // namespace totalconference
} // namespace designer
