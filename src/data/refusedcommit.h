#pragma once

class QSqlDatabase;

namespace data {

// Keeps a commit the drive refused on `connection` from ever counting, once the connection
// has rolled it back (outside any transaction; inside one it does nothing). Under a
// rollback journal nothing of it is kept: the journal undoes it, and this does nothing. A
// write-ahead log keeps what it was given: when the drive refuses the log's sync, the
// commit's frames are already in the log, whole and marked as a commit; the connection goes
// on as if they were not there, but the next program to open the file after a kill (before
// any later commit) reads them back, and a write told as refused would come back. The next
// commit writes over them where they stand (or starts the log again), which makes them
// invalid for good: so a commit that changes nothing is made at once (the file header's
// version number written again with its own value). It needs no sync to do its work, and
// its own failure leaves nothing worse than before.
void writeOverRefusedCommit(QSqlDatabase& connection);

} // namespace data
