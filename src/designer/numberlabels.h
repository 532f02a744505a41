#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace designer {

// The sample number labels of the design surface: 25 per block for the blocks 1 to 15,
// 30 x 30 pixels each. These functions give their names, captions and places; the window
// makes the labels from them.
namespace numberlabels {

constexpr int kBlocks = 15;
constexpr int kLabelSize = 30;

// "LBL_C1_1" for block 1, "LBL2_C3_4" for block 2 column 3 row 4.
QString labelName(int block, int column, int row);
// The sample caption of a label: the numbers counted column by column, two digits; on the
// 75x24 card the centre (column 3, row 3) is empty and not counted.
QString sampleCaption(int modelNumbers, int column, int row);

// Where the current block's numbers stand on the surface.
struct BlockPositions
{
    int colunas[5] = {}; // ColunasQuadro: Left of each column
    int linhas[5] = {};  // LinhasQuadro: Top of each row
    int posColMod2 = 0;  // "Linha": Left of the first number
    int posLinMod2 = 0;  // "Linha": Top of the line
    int espMod2 = 0;     // "Linha": step from one number to the next
};

struct Placement
{
    int column = 0;
    int row = 0;
    QPoint topLeft;
};

// The labels of a block in use on the model and their places, column by column and row by
// row within a column. `linha` picks the one-line arrangement.
QList<Placement> layout(int modelNumbers, const BlockPositions& positions, bool linha);

// The frame of the current block around its first and last label (shp_quadroC).
QRect frameRect(QPoint first, QPoint last);
// The handle around a column or row between two labels (shp_quadroC2).
QRect handleRect(QPoint first, QPoint last);

// The block name shown above the frame: "3º Prêmio" or "2º Prêmio-Chance 2".
QString blockName(int prize, int chance, int chanceIndex);

} // namespace numberlabels
} // namespace designer
