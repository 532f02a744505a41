#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "install/shippedtables.h"

namespace install {

// The five card banks ship empty under their at-rest names; the organiser generates the
// cards on the generation window.
QList<ShippedTable> generationTables()
{
    QList<ShippedTable> tables;
    for (const auto& model : common::CardModel::all())
        tables.append({common::cardtable::definition(model), {}, model.atRestFile()});
    return tables;
}

} // namespace install
