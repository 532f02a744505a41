#pragma once

// How long a connection waits for another connection's lock on a table before it reports
// the table busy. Every connection of the table layer takes its wait from here, so the
// programs share one patience; tests that hold a lock on purpose lower it.

namespace data {

// The wait of a table's own connection, in milliseconds (5 s unless lowered).
int busyTimeoutMs();
void setBusyTimeoutMs(int ms);

// The shorter wait of a look that only asks whether a file can be used (the start-up
// check, the backup's check): never longer than a table's own wait.
int checkBusyTimeoutMs();

} // namespace data
