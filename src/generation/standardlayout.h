#pragma once

#include "common/cardmodel.h"
#include "report/report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace generation {

// The families of the ready-made card pages. Every standard report is one member of a
// family for a card model and a prize count; the layout routine below builds it from the
// family's page and its arrangement of number blocks.
enum class StandardFamily {
    A4Single,   // QR_IMP_COLOR_A<n>
    A5Single,   // QR_IMP_COLOR2_A<n>
    A4DoubleI,  // QR_IMP_C2_A4_<n>
    A4DoubleII, // QR_IMP_C2_A4_<n>_MOD2
    A4TripleI,  // QR_IMP_C3_A4_<n>
    A4TripleII, // QR_IMP_C3_A4_<n>_MOD2
    A5Double,   // QR_IMP_C2_A5_<n>
    A5Triple,   // QR_IMP_C3_A5_<n>
};

const QList<StandardFamily>& allStandardFamilies();

// Grids printed per prize: 1, 2 or 3.
int chancesOf(StandardFamily family);
// Prize counts the family prints for the model: 1 up to this number.
int maxPrizes(StandardFamily family, const common::CardModel& model);
QString standardReportName(StandardFamily family, int prizes);
// The caption of the page's preview: the chance, paper, model and prizes it prints
// ("Cartelas Chance Tripla - A4 - Modelo I - 5 Prêmios").
QString standardReportTitle(StandardFamily family, int prizes);
// Landscape pages: triple model II with four and five prizes, and double model II with
// four and five prizes of the 5x5 models.
bool isLandscape(StandardFamily family, int prizes, const common::CardModel& model);

// One number block on the page: the grid of `chance` for `prize`, at `row` (from the top)
// and `column` (in block steps from the page's centre line). Staggered arrangements use
// half steps.
struct BlockSlot
{
    int chance = 1;
    int prize = 1;
    double row = 0;
    double column = 0;
};

// The blocks of a page in the family's arrangement.
QList<BlockSlot> blockPlan(StandardFamily family, int prizes, const common::CardModel& model);
// The arrangement as the counts of blocks in each row from top to bottom ("2-1-2").
QString blockRows(const QList<BlockSlot>& plan);

// A built standard report with the names of its art slots, which the print fills.
struct StandardReport
{
    report::Report report;
    QString headerSlot;
    QString borderSlot; // empty: the page has no border
    QStringList coverSlots;
    int modelNumbers = 20; // the card model the covers are drawn for
    int prizeTextPx = 14;  // the size the prize texts print in where they all fit
};

// Builds one standard report. Its detail band prints one card of the card query per page;
// its event texts read the fixed record "tab_cab".
StandardReport buildStandardReport(StandardFamily family, int prizes, const common::CardModel& model);

// The name of the fixed record that holds the event texts.
inline QString eventRecordName()
{
    return QStringLiteral("tab_cab");
}

} // namespace generation
