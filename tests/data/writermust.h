#pragma once

// For the small writer programs the data tests start and kill: a failed SQLite call ends
// the program with its message, so the test sees it never got to its point.
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

inline void must(int rc, sqlite3* db, const char* what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
}
