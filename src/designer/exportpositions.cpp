/*
 * Supplies the steps of a position export between prize blocks. It lists the target codes, and
 * measures the source's column and row gaps. It checks the chosen target, then rebuilds the target
 * block from its own first column and row. It converts the block into stored row fields and
 * decides whether the surface scrolls to it. Callers run measure before apply, and apply before
 * rowValues, passing surface positions throughout.
 */
#include "designer/exportpositions.h"

#include "common/layoutrow.h"
#include "designer/layoutoffsets.h"

#include <algorithm>

namespace designer::exportpositions {

using platform::messages::Kind;
using platform::messages::message;

QStringList targets(int chanceIndex, int totalPremios)
{
    QStringList out;
    // Only 0 to 2 name chances. Any other index yields no targets.
    if (chanceIndex < 0 || chanceIndex > 2)
        return out;
    for (int c = 1; c <= chanceIndex + 1; ++c) {
        for (int k = 1; k <= totalPremios; ++k) {
            // Example: chanceIndex 1 with 2 prizes gives "01", "02", "1D", "2D".
            if (c == 1)
                out << QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            else
                out << QString::number(k) + (c == 2 ? QLatin1Char('D') : QLatin1Char('T'));
        }
    }
    return out;
}

Spacing measure(const int columns[5], const int rows[5])
{
    Spacing s;
    for (int i = 0; i < 4; ++i) {
        // Example: columns 18, 64, 100 give gaps of 46 and 36.
        s.col[i] = columns[i + 1] - columns[i];
        s.row[i] = rows[i + 1] - rows[i];
    }
    return s;
}

std::optional<platform::messages::Message> refusal(const QString& chosen, const QString& source)
{
    // The empty choice is checked before the comparison with the source, so it gets the error
    // rather than the warning.
    if (chosen.isEmpty())
        return message(Kind::Error, QStringLiteral("Você deve informar um Prêmio no campo \"PARA O PRÊMIO\""),
                       platform::messages::kValtremonia);
    if (chosen == source)
        return message(
            Kind::Warning,
            QStringLiteral("A Exportação de posições/espaçamento deverá ser para um prêmio diferente... "
                           "você informou no campo \"PARA O PRÊMIO\" o mesmo!"),
            platform::messages::kValtremonia);
    return std::nullopt;
}

Block apply(int firstX, int firstY, const Spacing& spacing)
{
    Block b;
    b.col[0] = firstX;
    b.row[0] = firstY;
    for (int i = 1; i < 5; ++i) {
        // Example: first x 30 with gaps 46 and 36 gives 30, 76, 112.
        b.col[i] = b.col[i - 1] + spacing.col[i - 1];
        b.row[i] = b.row[i - 1] + spacing.row[i - 1];
    }
    return b;
}

QVariantMap rowValues(int modelNumbers, const Block& block)
{
    QVariantMap v;
    for (int c = 1; c <= 5; ++c) {
        const QString f = QStringLiteral("COL%1").arg(c);
        // All five columns are always written. A shown column of 18 is stored as 14.
        v.insert(f, layoutoffsets::toStored(f, block.col[c - 1]));
    }
    const int rows = common::layouttable::rowsInUse(modelNumbers);
    // Only the model's rows are written, so rows the model does not use keep their stored values.
    for (int r = 1; r <= rows; ++r) {
        const QString f = QStringLiteral("LINHA%1").arg(r);
        v.insert(f, layoutoffsets::toStored(f, block.row[r - 1]));
    }
    return v;
}

QVariantMap linhaValues(int posColMod2, int espMod2)
{
    return {{QStringLiteral("Pos_ColMod2"), posColMod2}, {QStringLiteral("DLMod2"), espMod2}};
}

std::optional<int> scrollTo(int firstRowTop, int firstNumberHeight, int scrollPos)
{
    const int t = firstRowTop - firstNumberHeight;
    // Scrolls when the target starts at least 300 pixels below the view's top, or above it while
    // the view is past 150. Example: row top 900 and height 20 at scroll 100 gives t = 880, so the
    // new position is 880.
    if (t >= scrollPos + 300 || (t < scrollPos && scrollPos > 150))
        return std::max(0, t);
    return std::nullopt;
}

} // namespace designer::exportpositions
