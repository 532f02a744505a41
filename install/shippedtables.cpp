#include "install/shippedtables.h"

namespace install {

QList<ShippedTable> shippedTables()
{
    QList<ShippedTable> all;
    all << shellTables() << generationTables();
    return all;
}

} // namespace install
