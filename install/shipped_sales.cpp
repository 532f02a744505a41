#include "install/shippedtables.h"
#include "sales/sellertables.h"

namespace install {

// The seller register and the deliveries ship empty; a new event copies them.
QList<ShippedTable> salesTables()
{
    return {
        {sales::sellersDefinition(), {}, {}},
        {sales::deliveriesDefinition(), {}, {}},
    };
}

} // namespace install
