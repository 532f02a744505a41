#pragma once

#include "designer/printrequest.h"
#include "report/report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace data {
class Database;
}

namespace printing {

// The page modes of a free-layout print: each has a report and a band of its own, with
// its own copy of every element.
enum class PageMode { None, OnePerSheet, TwoPerSheet, ThreePerSheet };

// Where a number of the card's grid stands: its column and row (0-based).
struct GridPlace
{
    int column = 0;
    int row = 0;
};

// What sets the free-layout print forms apart from each other. Everything else (bands,
// element names, the walk over the layout rows, page set-up) is shared.
struct FreeFormConfig
{
    int numbers = 20;      // numbers per grid: 25, 24, 20, 15 or 10
    int rowsPerColumn = 4; // rows of the grid
    // The grid's centre is free (75x24): column 3 holds four numbers on rows 1, 2, 4 and 5.
    bool freeCentre = false;
    bool hasThreePerSheet = true;
    // The page mode follows the two-per-sheet flag alone (75x24); such a form has no
    // three-per-sheet report and refuses a "P3" request.
    bool modeByFlagOnly = false;
    QString twoPerSheetSuffix = QStringLiteral("_2P");
    double conferenceFontOne = 16; // points of the conference line, one per sheet
    double conferenceFontTwo = 10; // and two per sheet
    // The one-card total label stands the designer's adjustment (0 or 5) below the top card
    // number (75x25).
    bool totalLabelAdjusted = false;
    int p3PictureTop = 29;   // top of the three-per-sheet background picture
    bool setsMargins = true; // the print zeroes the reports' top and left margins
    QString caption;         // the form's caption

    // The form of a model (20, 25, 24, 15 or 10; anything else gives 75x20's).
    static const FreeFormConfig& of(int modelNumbers);

    // Column and row of number `index` (1-based) of a grid.
    GridPlace place(int index) const;
};

// One rule decides the page mode for the frame switch, the layout and the preview alike:
// flag clear with "A4" or "A5" is one card per sheet; else the flag with "A5" is two per
// sheet; else "P3", whatever the flag, is three per sheet (when the form has that mode);
// anything else prints nothing. Formats are compared exactly.
PageMode pageMode(const FreeFormConfig& config, bool twoPerSheet, const QString& formato);

// Frames on the band of a mode: 15, 6, 6 (0 for no mode).
int frameCount(PageMode mode);

// Name of the cell of number `index` (1-based) of frame `frame` on the band of `mode`:
// "P1_C2_A5", "P6_C5_A20_2P", "P3_C1_A1_3P", frame 4 of three per sheet "P1_DT_C1_A1_3P".
QString cellName(const FreeFormConfig& config, PageMode mode, int frame, int index);
QStringList frameCells(const FreeFormConfig& config, PageMode mode, int frame);

// Which chance set and field suffix a frame of the one- and three-per-sheet walk shows:
// single chance frame k shows prize k of "C0"; with double and triple chance the frames
// run through the prizes of chance 1, then of chance 2, then 3.
struct FrameSlot
{
    int chance = 1; // 1..3
    int premio = 1; // prize within its chance
    QString conjPr; // "C0".."C3"
    QString suffix; // "", "C2", "C3"
};
FrameSlot frameSlot(int frame, int chanceIndex, int totalPremios);

// The designed reports of a form, before any print touches them.
report::Report designOnePerSheet(const FreeFormConfig& config);
report::Report designTwoPerSheet(const FreeFormConfig& config);
report::Report designThreePerSheet(const FreeFormConfig& config);

// The prepared cards first..last of the model's card table, in card order, optionally
// only those not validated yet.
QList<QVariantMap> loadCards(data::Database& bingoQz, int modelNumbers, int first, int last, bool unsoldOnly);
// The same cards held column by column, as a print of a large range keeps them.
report::ColumnDataSet readCards(data::Database& bingoQz, int modelNumbers, int first, int last,
                                bool unsoldOnly);

// The free-layout print engine of one card model: its three reports as the last print left
// them, the frame switch and the print run.
class FreeLayoutPrinter
{
public:
    explicit FreeLayoutPrinter(const FreeFormConfig& config);

    const FreeFormConfig& config() const { return m_config; }

    report::Report QRP_IMPRI_POS;
    report::Report QRP_IMPRI_POS2FOLHAS;
    report::Report QRP_IMPRI_POS3P; // empty on forms without three per sheet

    // Puts every report back to its design, so that no run inherits another's set-up.
    void resetToDesign();

    // Sets the enabled state of the cells of frames 1..count of the band of the request's
    // page mode; frames beyond the band's last are ignored.
    void Exibir_quadros(const designer::PrintRequest& request, bool enabled, int count);

    // Lays the first `blocks` blocks out from the request's layout rows, runs the mode's
    // report over the cards and returns it prepared (an empty report for no mode). Throws
    // common::UserError when the layout cannot be printed as designed.
    report::PreparedReport Imprimir_cart(const designer::PrintRequest& request, int blocks,
                                         const report::DataSet& cards);

    // The report of a mode (nullptr for none).
    report::Report* reportOf(PageMode mode);

    // The designer's print: back to the design, both frame switches, the run, then the
    // preview (none in image mode). Cards come from the request's database.
    report::PreparedReport print(const designer::PrintRequest& request);
    // The same print over cards the caller has read. `beforeRun`, when given, may set the
    // reports up further after the frame switches and before the layout run (the title
    // lines of card images).
    report::PreparedReport print(const designer::PrintRequest& request, const report::DataSet& cards,
                                 const std::function<void(FreeLayoutPrinter&)>& beforeRun = {});
    // The designer's print of a long range, laid out in steps that tell `progress` and
    // hear its stop: nothing when the user stopped it.
    std::optional<report::PreparedReport> print(const designer::PrintRequest& request,
                                                const report::PrepareProgress& progress);

private:
    void layOutOnePerSheet(const designer::PrintRequest& request, int blocks, report::Report& r,
                           PageMode mode);
    void layOutTwoPerSheet(const designer::PrintRequest& request, int blocks);
    void pageSetUp(const designer::PrintRequest& request, PageMode mode);
    void pictures(const designer::PrintRequest& request);

    FreeFormConfig m_config;
    report::Report m_design1, m_design2, m_design3;
    // The gauge of the print under way (see print() with progress), and whether it stopped.
    const report::PrepareProgress* m_progress = nullptr;
    bool m_stopped = false;
};

} // namespace printing
