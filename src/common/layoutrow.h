#pragma once

#include "common/cardmodel.h"
#include "common/tabledef.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// The key of one layout row: prize count, prize within its chance set, page format,
// chance type and chance set. Together they are unique in a layout table.
struct LayoutRowKey
{
    int totalPremio = 0; // prizes per chance, 1..15 (1..5 with double and triple chance)
    int premio = 0;      // prize within the chance set, 1..totalPremio
    QString formato;     // "A4", "A5" or "P3"
    QString tipo;        // "UNICA", "DUPLA" or "TRIPLA"
    QString conjPr;      // "C0" for single chance, "C1".."C3" otherwise

    // The key of prize `premio` of chance `chance` (1..3) on a page of `chanceIndex`
    // (the generation window's chooser: 0 single, 1 double, 2 triple). Single chance
    // always uses the set "C0", whatever `chance` says.
    static LayoutRowKey of(int totalPremio, int premio, const QString& formato, int chanceIndex, int chance);
    // The page's first row: prize 1 of the first chance set, which also holds the
    // card-level fields of the page.
    static LayoutRowKey firstRow(int totalPremio, const QString& formato, int chanceIndex);

    bool isFirstRow() const;
    // "prêmio 3, conjunto C2" as messages name a row.
    QString describe() const;

    bool operator==(const LayoutRowKey&) const = default;
};

// "UNICA", "DUPLA" or "TRIPLA" for chooser index 0, 1 or 2; empty otherwise.
QString chanceTipo(int chanceIndex);
// Number of chance sets (grids) for chooser index 0, 1 or 2; 0 otherwise.
int chanceCount(int chanceIndex);

// One row of a layout table: the positions, font size and colour of one number block
// and, on the page's first row, the card-level elements. Positions and sizes are pixels
// at 96 dpi of the printed page, as stored (the designer's surface shows some of them
// shifted, see designer::layoutoffsets). Colours are Windows colour values (red in the
// low byte). A numeric field the table holds blank reads as 0, except the few that the
// designer treats apart when blank (kept as optional).
struct LayoutRow
{
    LayoutRowKey key;

    // Block fields.
    std::optional<int> fonte; // FONTE
    int col[5] = {};          // COL1..COL5
    int linha[5] = {};        // LINHA1..LINHA5
    int cor = 0;              // COR
    int posColMod2 = 0;       // Pos_ColMod2
    int posLinMod2 = 0;       // Pos_LinMod2
    int dlMod2 = 0;           // DLMod2

    // Card-level fields (read on the page's first row only).
    std::optional<int> cabCol;  // CAB_COL
    std::optional<int> rodCol;  // ROD_COL
    int cabLin = 0;             // CAB_LIN
    int rodLin = 0;             // ROD_LIN
    std::optional<int> tfonte;  // TFONTE
    std::optional<int> tfonte2; // TFONTE2
    int codbarra1Col = 0;
    int codbarra1Lin = 0;
    int codbarra2Col = 0;
    int codbarra2Lin = 0;
    int nbarra1 = 0;
    int nbarra2 = 0;
    int posCT = 0;
    int posLL = 0;
    int tipoLinha = 0;
    int dl = 0;
    int dc = 0;
    int fonteConf = 0;
    QString imagemFundo; // Imagem_fundo, at most 255 characters
    QString modoImagem;  // Modo_imagem: "E" stretched, anything else natural size
    int dispos = 0;
    int corCr = 0; // COR_CR
    int qrvCsCol = 0;
    int qrvCsLin = 0;
    QString tipoSeg; // "Q", "C" or empty
    int tamQrv = 0;
    QString usaTotalPrep; // "S" or empty
    int tamFonteCs = 0;
    int tamFontTotalPrep = 0;
    int autDigCol = 0;
    int autDigLin = 0;
};

namespace layouttable {

// The layout table of a model ("pos25.db"); the five tables share one definition.
TableDef definition(const CardModel& model);

// Rows of numbers per block of the model: 2, 3, 4 or 5.
int rowsInUse(int modelNumbers);

} // namespace layouttable
} // namespace common
