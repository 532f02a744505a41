/*
 * Works out which labels of a block the column/row frame covers from the two position choosers.
 * The chooser picked last wins, and a "TD" in either chooser gives no frame. It also maps any
 * stored arrangement name to "Bloco" or "Linha".
 */
#include "designer/samplearrangement.h"

#include "common/layoutrow.h"

namespace designer::samplearrangement {

namespace {

int columnOf(const QString& text)
{
    static const QStringList names{QStringLiteral("B-1"), QStringLiteral("I-2"), QStringLiteral("N-3"),
                                   QStringLiteral("G-4"), QStringLiteral("O-5")};
    // indexOf gives -1 for a text not in the list, so an unknown column gives 0, which frameSpan
    // reads as no column.
    return int(names.indexOf(text)) + 1;
}

int rowOf(const QString& text)
{
    bool ok = false;
    const int r = text.toInt(&ok);
    // Only the single characters "1" to "5" name a row; "01", "6" or "TD" give 0.
    return ok && r >= 1 && r <= 5 && text.size() == 1 ? r : 0;
}

} // namespace

std::optional<LabelSpan> frameSpan(int modelNumbers, int block, const ChooserState& column,
                                   const ChooserState& row)
{
    if (block < 1 || block > 15)
        return std::nullopt;
    const QString td = QStringLiteral("TD");
    if (column.text == td || row.text == td)
        return std::nullopt;
    std::optional<LabelSpan> span;
    // With "B-1" to "O-5" the frame runs down the whole column, from row 1 to the model's last row
    // in use.
    if (column.chosenLast) {
        if (const int c = columnOf(column.text))
            span = LabelSpan{c, 1, c, common::layouttable::rowsInUse(modelNumbers)};
    }
    // The row test runs after the column test, so if both choosers are flagged as chosen last the
    // row span wins. A row span always covers columns 1 to 5.
    if (row.chosenLast) {
        if (const int r = rowOf(row.text))
            span = LabelSpan{1, r, 5, r};
    }
    return span;
}

QString arrangement(const QString& stored)
{
    return stored == kLinha ? kLinha : kBloco;
}

} // namespace designer::samplearrangement
