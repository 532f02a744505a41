// gathered_writer <table file> <synchronous: FULL or OFF> [<row> | commit]
//
// Rewrites a table again and again through the program's gathered writes, each rewrite one
// transaction, with a page cache so small that SQLite writes changed pages into the table
// file in the middle of each one. Every row of a rewrite gets the same generation number,
// so a table left by a kill at any moment must hold one generation in every row once its
// journal is rolled back. Prints "ready" after the first commit and goes on until killed;
// given <row>, it kills itself when the second rewrite reaches that row; given "commit",
// the moment the second rewrite's commit has deleted its journal (the table then holds the
// rewrite only if every page of it reached the file first).
#include "data/writegathering.h"
#include "writermust.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

int g_rewrites = 0;
sqlite3_vfs g_killing;
int (*g_delete)(sqlite3_vfs*, const char*, int) = nullptr;

// The gathered file layer, with one change: deleting the second rewrite's journal ends the
// process the moment the file is gone.
int deleteThenKill(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    const int rc = g_delete(vfs, name, syncDir);
    const std::size_t length = std::strlen(name);
    if (g_rewrites == 2 && length > 8 && std::strcmp(name + length - 8, "-journal") == 0)
        std::raise(SIGKILL);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: gathered_writer <arquivo> <FULL|OFF> [linha]\n");
        return 2;
    }
    data::gatherTableWrites();
    const bool killAtCommit = argc == 4 && std::strcmp(argv[3], "commit") == 0;
    if (killAtCommit) {
        g_killing = *sqlite3_vfs_find(nullptr);
        g_killing.zName = "gathered-killed-at-commit";
        g_delete = g_killing.xDelete;
        g_killing.xDelete = deleteThenKill;
        sqlite3_vfs_register(&g_killing, 1);
    }
    sqlite3* db = nullptr;
    must(sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db, "open");
    const std::string pragmas =
        std::string("PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; PRAGMA synchronous=") + argv[2];
    must(sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr), db, "pragmas");
    must(sqlite3_exec(db,
                      "BEGIN; CREATE TABLE t (id INTEGER PRIMARY KEY, gen INTEGER, pad TEXT);"
                      "WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<20000) "
                      "INSERT INTO t SELECT x, 0, hex(randomblob(40)) FROM k; COMMIT;",
                      nullptr, nullptr, nullptr),
         db, "create");
    static long long killAt = argc == 4 && !killAtCommit ? std::atoll(argv[3]) : 0;
    sqlite3_update_hook(
        db,
        [](void*, int, const char*, const char*, sqlite3_int64 row) {
            if (g_rewrites == 2 && row == killAt)
                std::raise(SIGKILL);
        },
        nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    // Each rewrite changes the length of every row, so pages split and move as well.
    for (int gen = 1;; ++gen) {
        g_rewrites = gen;
        const std::string rewrite = "BEGIN; UPDATE t SET gen=" + std::to_string(gen) +
                                    ", pad=hex(randomblob(20 + abs(random()) % 60)); COMMIT;";
        must(sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr), db, "rewrite");
    }
}
