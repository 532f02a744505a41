#pragma once

#include "report/band.h"
#include "report/dataset.h"
#include "report/preparedreport.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace report {

enum class Paper {
    A4,
    A5,
    A4Small, // the printer's A4 variant: the size of A4
    Custom,  // customSizeMm
};
enum class Orientation { Portrait, Landscape };

// How the bands that flow in the columns fill a page of several columns.
enum class ColumnFlow {
    Down,   // column 1 top to bottom, then column 2 ...
    Across, // a row across every column, left to right, then the next row (label sheets)
};

struct MarginsMm
{
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// How a long preparation tells its progress and is stopped: the caller's gauge and stop
// button. The records are laid out in steps; between two steps the progress is told and a
// stop is heard. A report of one step tells nothing.
struct PrepareProgress
{
    int recordsPerStep = 2000;
    // The records laid out so far and the total, after each step but the last.
    std::function<void(int done, int total)> step;
    // Asked after each step told: true stops the preparation, which then yields no pages.
    std::function<bool()> stopRequested;
};

// A report form: paper, margins, columns, a title (the caption of its preview window)
// and bands. Running it over a data set lays the bands out and yields prepared pages.
// A report keeps every setting that code gives it, run after run.
class Report
{
public:
    QString name;
    QString title;
    Paper paper = Paper::A4;
    QSizeF customSizeMm; // width x height in portrait, for Paper::Custom
    Orientation orientation = Orientation::Portrait;
    MarginsMm margins;
    int columns = 1; // detail bands fill column 1 top to bottom, then column 2 ...
    ColumnFlow flow = ColumnFlow::Down;
    double columnSpacingMm = 0; // space between two columns
    bool printIfEmpty = true;   // an empty data set still gives one page
    QList<Band> bands;
    // Fixed records that elements name in their `dataSet` (the event record of a card
    // sheet, for instance).
    QHash<QString, QVariantMap> fixedRecords;

    Band& addBand(const Band& band);
    // The band of that name, or nullptr.
    Band* band(const QString& bandName);
    // The first element of that name on any band, or nullptr.
    Element* find(const QString& elementName);
    // The element of that name; throws std::out_of_range when no band has one.
    Element& element(const QString& elementName);
    void setEnabled(const QStringList& elementNames, bool enabled);

    // Paper size as printed (orientation applied).
    QSizeF pageSizeMm() const;
    // Paper size in whole pixels at 96 dpi (A4 portrait 794 x 1123, A5 portrait 559 x 794).
    QSize pageSizePx() const;
    QPageLayout pageLayout() const;
    // The width of one column in pixels, as the layout places the bands: the width
    // between the margins less the spaces between columns, shared by the columns.
    double columnWidthPx() const;

    // Lays the bands out over the records, running each band's before-print hook.
    PreparedReport prepare(const DataSet& records);
    // The same, step by step (see PrepareProgress); no pages when it was stopped.
    std::optional<PreparedReport> prepare(const DataSet& records, const PrepareProgress& progress);
};

} // namespace report
