#include "install/shippedtables.h"
#include "sales/labels/labelsheet.h"
#include "sales/sellertables.h"
#include "sales/validation/batches.h"

namespace install {

// The seller register, the deliveries and the validation batches ship empty; a new event
// copies them.
QList<ShippedTable> salesTables()
{
    return {
        {sales::sellersDefinition(), {}, {}},
        {sales::deliveriesDefinition(), {}, {}},
        {sales::validation::batchesDefinition(), {}, {}},
        // The label sheets of the three label sizes.
        {sales::labels::labelSheetDefinition(), sales::labels::writeShippedLabelSheets, {}},
    };
}

} // namespace install
