// interrupted_writer <table file> <table> <committed rows>
//
// Leaves a table file the way a program killed in the middle of a long write leaves it:
// writes <committed rows> rows (Cartela 1..n, Identifica "cartela n") and commits them,
// then, with a page cache of a few pages, rewrites them and adds more in one transaction
// until SQLite has had to spill changed pages into the table file itself. It then prints
// "spilled" and waits, holding the transaction open, to be killed.
#include "writermust.h"

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

void insert(sqlite3* db, const std::string& table, int from, int to, int padding)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = "INSERT INTO \"" + table + "\" (\"Cartela\", \"Identifica\") VALUES (?, ?)";
    must(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, "prepare");
    for (int i = from; i <= to; ++i) {
        const std::string text = "cartela " + std::to_string(i) + std::string(size_t(padding), '#');
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        must(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: interrupted_writer <arquivo> <tabela> <linhas gravadas>\n");
        return 2;
    }
    const std::string table = argv[2];
    const int committed = std::atoi(argv[3]);
    sqlite3* db = nullptr;
    must(sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    must(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr),
         db, "pragmas");
    must(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    insert(db, table, 1, committed, 0);
    must(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");

    must(sqlite3_exec(db, "PRAGMA cache_size=10", nullptr, nullptr, nullptr), db, "cache");
    must(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    const std::string rewrite = "UPDATE \"" + table + "\" SET \"Identifica\" = 'reescrita ' || \"Cartela\"";
    must(sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr), db, "update");
    int spills = 0;
    for (int next = committed + 1; spills == 0 && next < committed + 1000000; next += 500) {
        insert(db, table, next, next + 499, 200);
        int high = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_SPILL, &spills, &high, 0);
    }
    if (spills == 0) {
        std::fprintf(stderr, "nothing was spilled\n");
        return 1;
    }
    std::printf("spilled\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
