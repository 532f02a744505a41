#pragma once

#include <QString>
#include <optional>

namespace designer {

// The column or row of a block that the column/row frame (shp_quadroC2) covers, given the
// two choosers. Each chooser keeps apart the reference value a whole-block move counts from
// and whether it is the one chosen last, so the two meanings never mix.
namespace samplearrangement {

struct ChooserState
{
    QString text;            // "B-1".."O-5", "1".."5", "TD" or empty (no item)
    bool chosenLast = false; // the frame follows this chooser
    int reference = 0;       // with "TD": the field value the next change is counted from
};

// First and last sample label of the span: (column, row) of each, 1 based.
struct LabelSpan
{
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
    bool operator==(const LabelSpan&) const = default;
};

// The span the frame takes for block `block` (1..15): a whole column when the column
// chooser was chosen last, a whole row (all five columns) when the row chooser was; none
// when either chooser shows "TD", the block is out of range or the texts name nothing.
std::optional<LabelSpan> frameSpan(int modelNumbers, int block, const ChooserState& column,
                                   const ChooserState& row);

// The arrangement names kept in the settings value "ConjNumeroMod".
inline const QString kBloco = QStringLiteral("Bloco");
inline const QString kLinha = QStringLiteral("Linha");
// The stored arrangement, "Bloco" for anything but "Linha".
QString arrangement(const QString& stored);

} // namespace samplearrangement
} // namespace designer
