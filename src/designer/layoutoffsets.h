#pragma once

#include <QString>
#include <QStringList>

namespace designer {

// The design surface draws some layout fields shifted from their stored values: the
// numbers of a block 4 pixels right of their columns and 6 pixels above their rows, the
// card numbers and the barcodes 6 pixels above theirs. Every conversion between a stored
// field and its place on the surface goes through this one table.
namespace layoutoffsets {

// The shift of a field on the surface (shown = stored + shift); 0 for fields shown as stored.
int shift(const QString& field);
int toSurface(const QString& field, int stored);
int toStored(const QString& field, int shown);
// Every field that is shown shifted.
QStringList shiftedFields();

} // namespace layoutoffsets
} // namespace designer
