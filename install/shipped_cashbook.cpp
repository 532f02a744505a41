#include "install/shippedtables.h"
#include "shell/cashbook/cashbook.h"
#include "shell/notes/notestore.h"

namespace install {

// The cash books and their entries and the notes ship empty in the program folder, as does
// the older expenses table of the event folder (the default event's folder is the program
// folder itself).
QList<ShippedTable> cashBookTables()
{
    return {
        {shell::cashBooksDefinition(), {}, {}},
        {shell::cashEntriesDefinition(), {}, {}},
        {shell::oldExpensesDefinition(), {}, {}},
        {shell::notesDefinition(), {}, {}},
    };
}

} // namespace install
