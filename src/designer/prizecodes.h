#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace designer {

// The designer names the number block being edited by a prize code: "01".."15" for the
// prizes of chance 1 (the walk over all blocks writes "1".."15" without the leading zero
// when there are 10 or more prizes), "1D".."5D" for chance 2 and "1T".."5T" for chance 3.
// With P prizes the block of chance c and prize p is (c - 1) x P + p, 1 to 15.
namespace prizecodes {

// Prize number within its chance set; 0 for a code that names no prize.
int numeroDoPremio(const QString& code, int totalPremios);
// Block number 1..15 of a code; 0 for a code that names no block.
int quadroDoPremio(const QString& code, int totalPremios);
// Chance (1, 2 or 3) whose grid the code's block shows; 0 for no valid code.
int chanceOfCode(const QString& code, int totalPremios);
// The chance set the row filter uses: "CONJ_1".."CONJ_3". Single chance (chanceIndex 0)
// and unknown codes leave `current` as it is.
QString conjunto(const QString& code, int chanceIndex, const QString& current);

// Every prize code of a page, in the order the walk opens them: chance by chance, prize
// by prize. Nothing when there are no prizes or no chance.
QStringList walk(int totalPremios, int chanceIndex);

// The fifteen prize buttons of the panel (three rows of five).
enum class ButtonLook { Inactive, Active, Selected };

// Caption of button n (1..15) once the panel is set up for the page.
QString buttonCaption(int n, int totalPremios, int chanceIndex);
// True when the third row of buttons (11..15) and the taller panel are shown.
bool thirdRowShown(int totalPremios, int chanceIndex);
// Looks of the fifteen buttons with `code` selected; index 0 is button 1.
QList<ButtonLook> buttonLooks(int totalPremios, int chanceIndex, const QString& code);

// Number of blocks on a card page: P x 1, 2 or 3.
int numQuadros(int totalPremios, int chanceIndex);

} // namespace prizecodes
} // namespace designer
