#pragma once

#include "common/layoutrow.h"

#include <QList>
#include <QSize>

namespace data {
class Database;
}

namespace designer {

// The layout rows that ship with the installation: one row for every prize count, prize,
// page format, chance type and chance set of a model, with a readable default page: the
// card number at the top and at the foot, and the number blocks in a grid between them,
// small enough for the page in either orientation.
namespace layoutseed {

// The formats a layout table holds rows for.
const QStringList& formats();
// The part of the design surface that a page of the format covers in both orientations.
QSize pageArea(const QString& format);
// Every key of a model's layout table, in table order.
QList<common::LayoutRowKey> keys();
// The shipped row of one key.
common::LayoutRow defaultRow(int modelNumbers, const common::LayoutRowKey& key);
// Writes every shipped row of the model into its (empty) layout table file.
void fill(data::Database& db, const common::CardModel& model);

} // namespace layoutseed
} // namespace designer
