/*
 * Builds one list of every shipped table by joining the subsystems' lists in a fixed order.
 */
#include "install/shippedtables.h"

namespace install {

QList<ShippedTable> shippedTables()
{
    QList<ShippedTable> all;
    all << shellTables() << generationTables() << loginTables() << designerTables() << drawTables()
        << cashBookTables() << salesTables() << raffleTables();
    return all;
}

} // namespace install
