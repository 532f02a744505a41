/*
 * Maps layout fields between their stored values and the design surface's pixels through a fixed
 * table of offsets. Columns show 4 pixels right of what is stored, and rows, header, footer and
 * barcode rows show 6 pixels higher. toSurface and toStored apply the same offset in opposite
 * directions, so a value converted both ways comes back unchanged.
 */
#include "designer/layoutoffsets.h"

#include <array>

namespace designer::layoutoffsets {

namespace {

struct Shift
{
    const char* field;
    int shift;
};

constexpr std::array kShifts = {
    Shift{"COL1", 4},           Shift{"COL2", 4},           Shift{"COL3", 4},     Shift{"COL4", 4},
    Shift{"COL5", 4},           Shift{"LINHA1", -6},        Shift{"LINHA2", -6},  Shift{"LINHA3", -6},
    Shift{"LINHA4", -6},        Shift{"LINHA5", -6},        Shift{"CAB_LIN", -6}, Shift{"ROD_LIN", -6},
    Shift{"Codbarra1_Lin", -6}, Shift{"Codbarra2_Lin", -6},
};

} // namespace

int shift(const QString& field)
{
    for (const auto& s : kShifts) {
        // The name match ignores case, so "linha1" finds LINHA1. Fields not in the table shift by
        // 0.
        if (field.compare(QLatin1String(s.field), Qt::CaseInsensitive) == 0)
            return s.shift;
    }
    return 0;
}

int toSurface(const QString& field, int stored)
{
    return stored + shift(field);
}

int toStored(const QString& field, int shown)
{
    return shown - shift(field);
}

QStringList shiftedFields()
{
    QStringList fields;
    // Listed in table order: columns, rows, header, footer, then the barcodes.
    for (const auto& s : kShifts)
        fields << QLatin1String(s.field);
    return fields;
}

} // namespace designer::layoutoffsets
