#pragma once

#include "common/tabledef.h"

#include <QList>
#include <QString>
#include <optional>

namespace data {
class Database;
}

namespace sales::labels {

// The label sheets of the event folder: one row per label size with the sheet's margins,
// columns, the labels' height, background picture and text colour.
inline constexpr auto kLabelSheetFile = "DimEtiq.db";

// The three sizes, as the size chooser lists them (its item index).
enum class LabelSize { Small = 0, Medium = 1, Large = 2 };

common::TableDef labelSheetDefinition();

// One row of DimEtiq.db: the sheet of one label size. Lengths in millimetres.
struct LabelSheet
{
    int tamArt = 1; // the size's item index plus one
    double margPagEsq = 0;
    double margPagDir = 0;
    double margPagInf = 0;
    double margPagSup = 0;
    double espCol = 0;
    int numCol = 3;
    QString imgMarcD; // background picture (JPG), empty for none
    double altura = 0;
    int imgNormal = 0;    // 0 natural size, 1 stretched to its frame
    quint32 corFonte = 0; // Windows colour of the texts
};

// The rows that ship with the installation, one per size.
QList<LabelSheet> shippedLabelSheets();

// The label sheets of a folder's DimEtiq.db. An event folder made without the table gets
// it, with the shipped rows, the first time the labels need it; a size without its row
// gets the shipped one.
class LabelSheetStore
{
public:
    explicit LabelSheetStore(data::Database& eventDatabase);
    // Creates the table with the shipped rows when the folder has none; adds the shipped
    // row of any size that lacks one.
    void ensure();
    LabelSheet sheet(LabelSize size);
    // Writes a size's row (the dimension editor, the picture, its mode and the colour).
    // Refuses a sheet that checkLabelSheet refuses.
    void save(const LabelSheet& sheet);

private:
    data::Database& m_db;
};

// The sheet the labels print on: A4 portrait.
inline constexpr double kSheetWidthMm = 210;
inline constexpr double kSheetHeightMm = 297;

// Refuses, with the text the user reads, a sheet its labels cannot be laid out on: a
// column count outside 2 to 5, a height of 0 or less, negative lengths, margins and
// spacing that leave the columns no width, or a label taller than the sheet between its
// top and bottom margins.
void checkLabelSheet(const LabelSheet& sheet);

// Writes the shipped rows into a new, empty table (the installation).
void writeShippedLabelSheets(data::Database& db);

// The reference width of a label's content for a size, in report pixels.
int contentWidth(LabelSize size);

} // namespace sales::labels
