#include "data/writegathering.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace data {

namespace {

// SQLite's own Unix file layer takes at most 128 KiB - 1 in one read or write.
constexpr int kGathered = 120 * 1024;
constexpr int kAhead = 120 * 1024;

struct GatheredFile
{
    sqlite3_file base; // first: SQLite sees a GatheredFile as its sqlite3_file
    sqlite3_file* real = nullptr;
    std::mutex lock;
    std::vector<char> buffer; // empty when the file is not gathered
    sqlite3_int64 offset = 0; // where buffer[0] goes
    int size = 0;             // bytes gathered
    bool journal = false;
    // A write-out the system refused (a full disk, a failing drive) that SQLite has not
    // been told of yet: the next read, write, sync, size or truncation of the file returns
    // it, so that the transaction fails and is rolled back. The refused bytes stay gathered
    // meanwhile (they go out with the next write-out, before anything written after them),
    // so the file never reads back other than as it was written.
    int refused = SQLITE_OK;
    std::string journalOfTable; // a table file: the name of its rollback journal
    // A table file's pages read ahead while it holds a lock that keeps every other
    // connection from writing it; empty when the file is not read ahead.
    std::vector<char> ahead;
    sqlite3_int64 aheadOffset = 0;
    int aheadSize = 0;
    sqlite3_int64 lastReadEnd = -1;
    int lockLevel = SQLITE_LOCK_NONE;
    // The table file a refused write of this file is told for (the file itself, or the
    // table whose journal or log it is); empty for a file that belongs to no table.
    std::string tableFile;
};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// The open rollback journals by name, so that a table file writes out its journal's
// gathered entries before any page of its own reaches the file.
std::mutex g_journalsLock;
std::unordered_multimap<std::string, GatheredFile*> g_journals;

// The open table files by the name of their rollback journal, so that a journal is not
// deleted, emptied or given a new header (each ends its power to roll the table back)
// before every page the table gathered is in the file: SQLite, told not to flush to disk,
// counts on the system having each write in the order it was made.
std::mutex g_tablesLock;
std::unordered_multimap<std::string, GatheredFile*> g_tables;

// The system's error number of each table file's latest refused write (see
// refusedWriteErrno), by the name SQLite opened the file under.
std::mutex g_refusalsLock;
std::unordered_map<std::string, int> g_refusals;

// Keeps the error number of a refusal the file layer under this one met just now: `rc` is
// what it returned, `error` the errno it left. I/O errors carry one; SQLite's "full" says for
// itself that there was no room, and is kept as such, so that the latest refusal is always
// the one kept.
void noteRefusal(const GatheredFile* f, int rc, int error)
{
    if (f->tableFile.empty())
        return;
    if ((rc & 0xff) == SQLITE_FULL)
        error = ENOSPC;
    else if ((rc & 0xff) != SQLITE_IOERR)
        return;
    const std::lock_guard hold(g_refusalsLock);
    g_refusals[f->tableFile] = error;
}

GatheredFile* of(sqlite3_file* f)
{
    return reinterpret_cast<GatheredFile*>(f);
}

// Writes the gathered bytes; the caller holds f->lock. Bytes the system refuses stay
// gathered, and the refusal is kept until SQLite is told (see GatheredFile::refused).
int writeOut(GatheredFile* f)
{
    if (f->size == 0)
        return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->buffer.data(), f->size, f->offset);
    if (rc != SQLITE_OK) {
        noteRefusal(f, rc, errno);
        if (f->refused == SQLITE_OK)
            f->refused = rc;
        return rc;
    }
    f->size = 0;
    return SQLITE_OK;
}

int writeOutJournalOf(GatheredFile* table)
{
    if (table->journalOfTable.empty())
        return SQLITE_OK;
    const std::lock_guard journals(g_journalsLock);
    const auto range = g_journals.equal_range(table->journalOfTable);
    for (auto it = range.first; it != range.second; ++it) {
        const std::lock_guard hold(it->second->lock);
        if (const int rc = writeOut(it->second); rc != SQLITE_OK) {
            it->second->refused = SQLITE_OK; // the table's operation tells SQLite
            return rc;
        }
    }
    return SQLITE_OK;
}

// Writes out what the file gathered, a table file its journal's first; the caller holds
// f->lock.
int flush(GatheredFile* f)
{
    if (f->size == 0)
        return SQLITE_OK;
    if (!f->journal)
        if (const int rc = writeOutJournalOf(f); rc != SQLITE_OK)
            return rc;
    return writeOut(f);
}

// Writes out the pages gathered by every table file whose rollback journal is `journal`;
// the caller holds no file's lock. A refusal stays kept on the table file too, so its next
// operation fails as well.
int writeOutTablesOf(const std::string& journal)
{
    const std::lock_guard tables(g_tablesLock);
    const auto range = g_tables.equal_range(journal);
    for (auto it = range.first; it != range.second; ++it) {
        const std::lock_guard hold(it->second->lock);
        if (const int kept = it->second->refused; kept != SQLITE_OK)
            return kept;
        if (const int rc = flush(it->second); rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// For the operations whose result SQLite acts on: a refusal kept from an earlier write-out
// first, else what writing out the gathered bytes now gives. Either is returned to SQLite
// once, here; the caller holds f->lock.
int writeOutForSqlite(GatheredFile* f)
{
    if (const int kept = f->refused; kept != SQLITE_OK) {
        f->refused = SQLITE_OK;
        return kept;
    }
    const int rc = flush(f);
    if (rc != SQLITE_OK)
        f->refused = SQLITE_OK; // told now
    return rc;
}

// Gathered bytes that cannot be written before the file is closed or its lock given up
// are dropped: written later, they could land over what another connection writes once
// the lock is gone. The refusal, kept or met now, is returned here: a commit's release of
// its lock fails with it, and a rollback that SQLite could not finish is played back from
// the journal on the drive at the next lock.
int writeOutOrDrop(GatheredFile* f)
{
    int rc = flush(f);
    if (rc != SQLITE_OK)
        f->size = 0;
    if (rc == SQLITE_OK)
        rc = f->refused;
    f->refused = SQLITE_OK;
    return rc;
}

int xClose(sqlite3_file* file)
{
    GatheredFile* f = of(file);
    int rc = SQLITE_OK;
    {
        const std::lock_guard hold(f->lock);
        rc = writeOutOrDrop(f);
    }
    if (!f->journalOfTable.empty()) {
        std::mutex& registryLock = f->journal ? g_journalsLock : g_tablesLock;
        auto& registry = f->journal ? g_journals : g_tables;
        const std::lock_guard hold(registryLock);
        const auto range = registry.equal_range(f->journalOfTable);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == f) {
                registry.erase(it);
                break;
            }
        }
    }
    const int closed = f->real->pMethods->xClose(f->real);
    sqlite3_free(f->real);
    f->~GatheredFile();
    return rc != SQLITE_OK ? rc : closed;
}

int xRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset)
{
    GatheredFile* f = of(file);
    const std::lock_guard hold(f->lock);
    // A journal whose entries cannot be written cannot roll the table back: the failed
    // read puts SQLite's connection in its error state, which drops the pages it changed
    // in its cache, so the table is read again as it stands on the disk.
    if (const int rc = writeOutForSqlite(f); rc != SQLITE_OK)
        return rc;
    if (f->ahead.empty())
        return f->real->pMethods->xRead(f->real, out, amount, offset);
    const sqlite3_int64 end = offset + amount;
    const bool sequential = offset == f->lastReadEnd;
    f->lastReadEnd = end;
    if (f->aheadSize > 0 && offset >= f->aheadOffset && end <= f->aheadOffset + f->aheadSize) {
        std::memcpy(out, f->ahead.data() + (offset - f->aheadOffset), std::size_t(amount));
        return SQLITE_OK;
    }
    // A page read right after the one before it starts a run of pages read in order (a
    // table walked from its first card to its last): the pages that follow are read with
    // it. Only under a lock that keeps other connections from writing the file, so the
    // pages read ahead stay what the file holds until the lock is given up.
    if (sequential && f->lockLevel >= SQLITE_LOCK_SHARED && amount < kAhead) {
        f->aheadSize = 0;
        const int rc = f->real->pMethods->xRead(f->real, f->ahead.data(), kAhead, offset);
        if (rc == SQLITE_OK) {
            f->aheadOffset = offset;
            f->aheadSize = kAhead;
            std::memcpy(out, f->ahead.data(), std::size_t(amount));
            return SQLITE_OK;
        }
        // Near the end of the file, or a failure: the page alone, as SQLite asked for it.
    }
    return f->real->pMethods->xRead(f->real, out, amount, offset);
}

int xWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    GatheredFile* f = of(file);
    // A journal's header written anew (a new transaction, or a commit that keeps the file
    // and clears its header) comes after the table's pages of the transaction before.
    if (f->journal && offset == 0)
        if (const int rc = writeOutTablesOf(f->journalOfTable); rc != SQLITE_OK)
            return rc;
    const std::lock_guard hold(f->lock);
    f->aheadSize = 0;
    if (const int kept = f->refused; kept != SQLITE_OK) {
        f->refused = SQLITE_OK;
        return kept;
    }
    if (!f->buffer.empty()) {
        if (f->size > 0 && offset == f->offset + f->size && f->size + amount <= kGathered) {
            std::memcpy(f->buffer.data() + f->size, data, std::size_t(amount));
            f->size += amount;
            return SQLITE_OK;
        }
        if (const int rc = writeOutForSqlite(f); rc != SQLITE_OK)
            return rc;
        if (amount < kGathered) {
            std::memcpy(f->buffer.data(), data, std::size_t(amount));
            f->offset = offset;
            f->size = amount;
            return SQLITE_OK;
        }
    }
    if (!f->journal)
        if (const int rc = writeOutJournalOf(f); rc != SQLITE_OK)
            return rc;
    const int rc = f->real->pMethods->xWrite(f->real, data, amount, offset);
    if (rc != SQLITE_OK)
        noteRefusal(f, rc, errno);
    return rc;
}

// Runs `call` once the file's gathered bytes are written out, as the operations below need
// them to be; those that change the file, or what other connections may do to it, drop
// the pages read ahead first.
template <typename Call> int afterWriteOut(sqlite3_file* file, bool dropAhead, Call call)
{
    GatheredFile* f = of(file);
    const std::lock_guard hold(f->lock);
    if (dropAhead)
        f->aheadSize = 0;
    if (const int rc = writeOutForSqlite(f); rc != SQLITE_OK)
        return rc;
    return call(f);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    // A journal emptied commits its transaction: the table's pages go first.
    if (of(file)->journal && size == 0)
        if (const int rc = writeOutTablesOf(of(file)->journalOfTable); rc != SQLITE_OK)
            return rc;
    return afterWriteOut(file, true, [&](GatheredFile* f) {
        const int rc = f->real->pMethods->xTruncate(f->real, size);
        if (rc != SQLITE_OK)
            noteRefusal(f, rc, errno);
        return rc;
    });
}

int xSync(sqlite3_file* file, int flags)
{
    return afterWriteOut(file, false, [&](GatheredFile* f) {
        const int rc = f->real->pMethods->xSync(f->real, flags);
        if (rc != SQLITE_OK)
            noteRefusal(f, rc, errno);
        return rc;
    });
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    // A journal whose entries cannot be written is not taken by its size either (see xRead):
    // SQLite would find it shorter than one header and roll back nothing.
    return afterWriteOut(file, false,
                         [&](GatheredFile* f) { return f->real->pMethods->xFileSize(f->real, size); });
}

// Other connections may read the file, and write it, once the lock is given up: what was
// gathered goes out first, or is dropped.
int xUnlock(sqlite3_file* file, int level)
{
    GatheredFile* f = of(file);
    const std::lock_guard hold(f->lock);
    f->aheadSize = 0;
    const int written = writeOutOrDrop(f);
    const int rc = f->real->pMethods->xUnlock(f->real, level);
    if (rc == SQLITE_OK)
        f->lockLevel = level;
    return written != SQLITE_OK ? written : rc;
}

// Most file controls are hints whose result SQLite ignores (the size a file will grow to,
// the second phase of a commit, a coming sync ...): they write nothing out, since a
// refusal met there would never reach SQLite. Only a batch of writes the drive makes
// atomic needs the writes before it out when it begins and its own out when it ends, and
// there SQLite looks at the result.
int xFileControl(sqlite3_file* file, int op, void* arg)
{
    const bool batch = op == SQLITE_FCNTL_BEGIN_ATOMIC_WRITE || op == SQLITE_FCNTL_COMMIT_ATOMIC_WRITE ||
                       op == SQLITE_FCNTL_ROLLBACK_ATOMIC_WRITE;
    if (batch)
        return afterWriteOut(
            file, true, [&](GatheredFile* f) { return f->real->pMethods->xFileControl(f->real, op, arg); });
    GatheredFile* f = of(file);
    const std::lock_guard hold(f->lock);
    f->aheadSize = 0;
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int xFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer)
{
    return afterWriteOut(file, false, [&](GatheredFile* f) {
        return f->real->pMethods->xFetch(f->real, offset, amount, pointer);
    });
}

// A file in write-ahead-log mode is shared through memory with other connections: it is
// no longer gathered.
int xShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** pointer)
{
    return afterWriteOut(file, true, [&](GatheredFile* f) {
        f->buffer.clear();
        f->buffer.shrink_to_fit();
        f->ahead.clear();
        f->ahead.shrink_to_fit();
        return f->real->pMethods->xShmMap(f->real, region, size, extend, pointer);
    });
}

int xLock(sqlite3_file* file, int level)
{
    GatheredFile* f = of(file);
    const std::lock_guard hold(f->lock);
    // Another connection may have written the file while this one held no lock.
    if (f->lockLevel == SQLITE_LOCK_NONE)
        f->aheadSize = 0;
    const int rc = f->real->pMethods->xLock(f->real, level);
    if (rc == SQLITE_OK)
        f->lockLevel = level;
    return rc;
}

int xCheckReservedLock(sqlite3_file* file, int* out)
{
    return of(file)->real->pMethods->xCheckReservedLock(of(file)->real, out);
}

int xSectorSize(sqlite3_file* file)
{
    return of(file)->real->pMethods->xSectorSize(of(file)->real);
}

int xDeviceCharacteristics(sqlite3_file* file)
{
    return of(file)->real->pMethods->xDeviceCharacteristics(of(file)->real);
}

int xShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return of(file)->real->pMethods->xShmLock(of(file)->real, offset, n, flags);
}

void xShmBarrier(sqlite3_file* file)
{
    of(file)->real->pMethods->xShmBarrier(of(file)->real);
}

int xShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return of(file)->real->pMethods->xShmUnmap(of(file)->real, deleteFlag);
}

int xUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    return of(file)->real->pMethods->xUnfetch(of(file)->real, offset, pointer);
}

const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr; // SQLite calls no method of a file that failed to open
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!real)
        return SQLITE_NOMEM;
    std::memset(real, 0, std::size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        sqlite3_free(real);
        return rc;
    }
    auto* f = new (file) GatheredFile;
    f->real = real;
    if (name && (flags & SQLITE_OPEN_MAIN_DB))
        f->tableFile = name;
    else if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))) {
        const std::string_view file(name);
        for (const std::string_view suffix : {std::string_view("-journal"), std::string_view("-wal")})
            if (file.size() > suffix.size() && file.substr(file.size() - suffix.size()) == suffix)
                f->tableFile = std::string(file.substr(0, file.size() - suffix.size()));
    }
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL))) {
        f->buffer.resize(kGathered);
        f->journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
        if (!f->journal)
            f->ahead.resize(kAhead);
        if (f->journal) {
            f->journalOfTable = name;
            const std::lock_guard journals(g_journalsLock);
            g_journals.emplace(f->journalOfTable, f);
        } else {
            f->journalOfTable = std::string(name) + "-journal";
            const std::lock_guard tables(g_tablesLock);
            g_tables.emplace(f->journalOfTable, f);
        }
    }
    file->pMethods = real->pMethods ? &kMethods : nullptr;
    return SQLITE_OK;
}

// A rollback journal is deleted to commit a transaction, or once a crashed one is rolled
// back. Every page its table gathered is written out first: a program killed right after
// would otherwise leave the table without them and without the journal that undoes the
// rest. The folder is synced after it, whatever the connection's own setting (a file
// attached to another's connection, a check at start-up), so that a power cut cannot
// bring the journal back to undo what was committed.
int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    const std::string_view file(name ? name : "");
    constexpr std::string_view kJournal = "-journal";
    const bool journal =
        file.size() > kJournal.size() && file.substr(file.size() - kJournal.size()) == kJournal;
    if (journal)
        if (const int rc = writeOutTablesOf(std::string(file)); rc != SQLITE_OK)
            return rc;
    return g_real->xDelete(g_real, name, journal ? 1 : syncDir);
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_real->xAccess(g_real, name, flags, out);
}

int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}

void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return g_real->xDlOpen(g_real, name);
}

void xDlError(sqlite3_vfs*, int size, char* out)
{
    g_real->xDlError(g_real, size, out);
}

void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return g_real->xDlSym(g_real, handle, symbol);
}

void xDlClose(sqlite3_vfs*, void* handle)
{
    g_real->xDlClose(g_real, handle);
}

int xRandomness(sqlite3_vfs*, int size, char* out)
{
    return g_real->xRandomness(g_real, size, out);
}

int xSleep(sqlite3_vfs*, int microseconds)
{
    return g_real->xSleep(g_real, microseconds);
}

int xCurrentTime(sqlite3_vfs*, double* out)
{
    return g_real->xCurrentTime(g_real, out);
}

int xGetLastError(sqlite3_vfs*, int size, char* out)
{
    return g_real->xGetLastError(g_real, size, out);
}

int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

} // namespace

void gatherTableWrites()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_real = sqlite3_vfs_find(nullptr);
        if (!g_real || g_real->iVersion < 2)
            return; // left as it is: nothing is gathered
        g_vfs = sqlite3_vfs{};
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = int(sizeof(GatheredFile));
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "valt-gathered";
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

int refusedWriteErrno(const QString& path)
{
    // SQLite names a file by its full path; the caller's may be spelled another way.
    const auto same = [](const QString& a, const QString& b) {
        const QFileInfo x(a), y(b);
        const QString cx = x.canonicalFilePath(), cy = y.canonicalFilePath();
        return !cx.isEmpty() && !cy.isEmpty() ? cx == cy : x.absoluteFilePath() == y.absoluteFilePath();
    };
    const std::lock_guard hold(g_refusalsLock);
    for (const auto& [file, error] : g_refusals)
        if (same(QString::fromStdString(file), path))
            return error;
    return 0;
}

OwnFileLayer::OwnFileLayer()
{
    gatherTableWrites();
    if (g_real && sqlite3_vfs_find(nullptr) == &g_vfs)
        sqlite3_vfs_register(g_real, 1);
}

OwnFileLayer::~OwnFileLayer()
{
    if (g_real && sqlite3_vfs_find(nullptr) == g_real && g_vfs.xOpen)
        sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace data
