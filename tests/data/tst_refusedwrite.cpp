#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/table.h"
#include "data/writegathering.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

// A drive that refuses one write of a card table (or of its journal) while the program
// writes it in transactions: whatever SQLite was doing when that write went out, the
// transaction it belongs to fails and leaves nothing behind, every transaction reported as
// done is in the table, and the table is sound.
//
// Two file layers of the test's own stand around the program's gathering layer: the one
// under it refuses the write, the one above it sees what SQLite asks for and chooses the
// moment (a size hint, the second phase of a commit, the close of a journal, a write of a
// page), from which on the next write is refused.
class TestRefusedWrite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void refusedWriteFailsItsTransaction_data();
    void refusedWriteFailsItsTransaction();
};

namespace {

enum class Moment { SizeHint, CommitPhaseTwo, JournalClose, PageWrite };

// The moment chosen by the test: its `occurrence`th time (counted from 1) arms the trap,
// and the first write of the table file or its journal after that is refused.
struct Trap
{
    Moment moment = Moment::PageWrite;
    int occurrence = 0; // 0: the trap is off
    int error = EIO;    // the system's error number the refusal leaves, as a drive's would
    int seen = 0;
    bool armed = false;
    bool sprung = false;
};
Trap g_trap;

struct Layer
{
    sqlite3_vfs vfs;
    sqlite3_vfs* under = nullptr;
    bool above = false; // above the gathering layer (sees SQLite), or under it (sees the system calls)
};
Layer g_above;
Layer g_under;

struct LayerFile
{
    sqlite3_file base;
    sqlite3_file* under;
    Layer* layer;
    bool table;
    bool journal;
};

LayerFile* of(sqlite3_file* f)
{
    return reinterpret_cast<LayerFile*>(f);
}

sqlite3_file* under(sqlite3_file* f)
{
    return of(f)->under;
}

// Above the gathering layer: counts the chosen moment and arms the trap at its occurrence.
void seen(LayerFile* f, Moment moment, bool onTable)
{
    if (!f->layer->above || g_trap.occurrence == 0 || g_trap.moment != moment || f->table != onTable ||
        f->journal == onTable)
        return;
    if (++g_trap.seen == g_trap.occurrence)
        g_trap.armed = true;
}

int xClose(sqlite3_file* file)
{
    LayerFile* f = of(file);
    seen(f, Moment::JournalClose, false);
    const int rc = f->under->pMethods->xClose(f->under);
    sqlite3_free(f->under);
    return rc;
}

int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
{
    return under(f)->pMethods->xRead(under(f), out, amount, offset);
}

int xWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    LayerFile* f = of(file);
    seen(f, Moment::PageWrite, true);
    if (!f->layer->above && (f->table || f->journal) && g_trap.armed && !g_trap.sprung) {
        g_trap.sprung = true;
        errno = g_trap.error;
        return SQLITE_IOERR_WRITE; // the drive refused it; nothing was written
    }
    return f->under->pMethods->xWrite(f->under, data, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return under(f)->pMethods->xTruncate(under(f), size);
}

int xSync(sqlite3_file* f, int flags)
{
    return under(f)->pMethods->xSync(under(f), flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return under(f)->pMethods->xFileSize(under(f), size);
}

int xLock(sqlite3_file* f, int level)
{
    return under(f)->pMethods->xLock(under(f), level);
}

int xUnlock(sqlite3_file* f, int level)
{
    return under(f)->pMethods->xUnlock(under(f), level);
}

int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return under(f)->pMethods->xCheckReservedLock(under(f), out);
}

int xFileControl(sqlite3_file* file, int op, void* arg)
{
    LayerFile* f = of(file);
    if (op == SQLITE_FCNTL_SIZE_HINT)
        seen(f, Moment::SizeHint, true);
    else if (op == SQLITE_FCNTL_COMMIT_PHASETWO)
        seen(f, Moment::CommitPhaseTwo, true);
    return f->under->pMethods->xFileControl(f->under, op, arg);
}

int xSectorSize(sqlite3_file* f)
{
    return under(f)->pMethods->xSectorSize(under(f));
}

int xDeviceCharacteristics(sqlite3_file* f)
{
    return under(f)->pMethods->xDeviceCharacteristics(under(f));
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** pointer)
{
    return under(f)->pMethods->xShmMap(under(f), region, size, extend, pointer);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return under(f)->pMethods->xShmLock(under(f), offset, n, flags);
}

void xShmBarrier(sqlite3_file* f)
{
    under(f)->pMethods->xShmBarrier(under(f));
}

int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return under(f)->pMethods->xShmUnmap(under(f), deleteFlag);
}

int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** pointer)
{
    return under(f)->pMethods->xFetch(under(f), offset, amount, pointer);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* pointer)
{
    return under(f)->pMethods->xUnfetch(under(f), offset, pointer);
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

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* layer = static_cast<Layer*>(vfs->pAppData);
    file->pMethods = nullptr;
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(layer->under->szOsFile));
    if (!real)
        return SQLITE_NOMEM;
    std::memset(real, 0, std::size_t(layer->under->szOsFile));
    const int rc = layer->under->xOpen(layer->under, name, real, flags, outFlags);
    if (rc != SQLITE_OK || !real->pMethods) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        sqlite3_free(real);
        return rc;
    }
    auto* f = of(file);
    f->under = real;
    f->layer = layer;
    f->table = flags & SQLITE_OPEN_MAIN_DB;
    f->journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

sqlite3_vfs* underOf(sqlite3_vfs* vfs)
{
    return static_cast<Layer*>(vfs->pAppData)->under;
}

int xDelete(sqlite3_vfs* v, const char* name, int syncDir)
{
    return underOf(v)->xDelete(underOf(v), name, syncDir);
}

int xAccess(sqlite3_vfs* v, const char* name, int flags, int* out)
{
    return underOf(v)->xAccess(underOf(v), name, flags, out);
}

int xFullPathname(sqlite3_vfs* v, const char* name, int size, char* out)
{
    return underOf(v)->xFullPathname(underOf(v), name, size, out);
}

int xRandomness(sqlite3_vfs* v, int size, char* out)
{
    return underOf(v)->xRandomness(underOf(v), size, out);
}

int xSleep(sqlite3_vfs* v, int microseconds)
{
    return underOf(v)->xSleep(underOf(v), microseconds);
}

int xCurrentTime(sqlite3_vfs* v, double* out)
{
    return underOf(v)->xCurrentTime(underOf(v), out);
}

int xGetLastError(sqlite3_vfs* v, int size, char* out)
{
    return underOf(v)->xGetLastError(underOf(v), size, out);
}

int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out)
{
    return underOf(v)->xCurrentTimeInt64(underOf(v), out);
}

// Puts `layer` over the file layer that is the default now, as the new default.
void install(Layer& layer, const char* name, bool above)
{
    layer.under = sqlite3_vfs_find(nullptr);
    layer.above = above;
    layer.vfs = sqlite3_vfs{};
    layer.vfs.iVersion = 2;
    layer.vfs.szOsFile = int(sizeof(LayerFile));
    layer.vfs.mxPathname = layer.under->mxPathname;
    layer.vfs.zName = name;
    layer.vfs.pAppData = &layer;
    layer.vfs.xOpen = xOpen;
    layer.vfs.xDelete = xDelete;
    layer.vfs.xAccess = xAccess;
    layer.vfs.xFullPathname = xFullPathname;
    layer.vfs.xRandomness = xRandomness;
    layer.vfs.xSleep = xSleep;
    layer.vfs.xCurrentTime = xCurrentTime;
    layer.vfs.xGetLastError = xGetLastError;
    layer.vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&layer.vfs, 1);
}

constexpr int kBatch = 3000;

// The rows of batch `batch` (cards batch * 3000 + 1 onwards), their security codes in no
// order, so that the code column's unique index takes them all over its pages.
QString batchInsert(int batch)
{
    return QStringLiteral(
               "WITH RECURSIVE k(x) AS (SELECT %1 UNION ALL SELECT x + 1 FROM k WHERE x < %2) "
               "INSERT INTO \"cartelas\" (\"Cartela\", \"Cod_barra\", \"QRV\", \"A1\", \"A2\") "
               "SELECT x, printf('%06d', x), printf('CS/%08X/%d', (x * 2654435761) % 4294967296, x), "
               "x % 15 + 1, x % 15 + 16 FROM k")
        .arg(batch * kBatch + 1)
        .arg((batch + 1) * kBatch);
}

} // namespace

void TestRefusedWrite::initTestCase()
{
    install(g_under, "refusing", false);
    data::gatherTableWrites();
    install(g_above, "watching", true);
}

void TestRefusedWrite::refusedWriteFailsItsTransaction_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("error");   // the system's error number of the refusal
    QTest::addColumn<int>("problem"); // what the user is told, on a drive with room left
    const int refused = int(data::FileProblem::RefusedWrite);
    // The hint SQLite gives before it writes pages the table grows by, at a time a page
    // written before it is still gathered (the second hint of the first batch).
    QTest::newRow("a write during a size hint") << int(Moment::SizeHint) << 2 << EIO << refused;
    QTest::newRow("a write during the second phase of a commit")
        << int(Moment::CommitPhaseTwo) << 1 << EIO << refused;
    QTest::newRow("a write at the close of a journal") << int(Moment::JournalClose) << 1 << EIO << refused;
    QTest::newRow("a write inside an ordinary write of a page")
        << int(Moment::PageWrite) << 40 << EIO << refused;
    QTest::newRow("a write to a file no longer open (EBADF)")
        << int(Moment::PageWrite) << 40 << EBADF << refused;
    // The system says there is no room (the drive filled up, or a quota): a full disk.
    QTest::newRow("a write with no room left (ENOSPC)")
        << int(Moment::PageWrite) << 40 << ENOSPC << int(data::FileProblem::DiskFull);
    QTest::newRow("a write past the largest file (EFBIG)")
        << int(Moment::CommitPhaseTwo) << 1 << EFBIG << int(data::FileProblem::DiskFull);
}

// Besides what is kept, the user is told why: the disk is full only when the system says
// there is no room; any other refusal is the drive refusing the write, naming the file.
void TestRefusedWrite::refusedWriteFailsItsTransaction()
{
    QFETCH(int, moment);
    QFETCH(int, occurrence);
    QFETCH(int, error);
    QFETCH(int, problem);
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    db.createTable(common::cardtable::definition(*common::CardModel::find(20)));
    data::Table t(&db, QStringLiteral("cartelas.db"));
    // A page cache far smaller than one batch: SQLite writes pages out in the middle of it.
    t.exec(QStringLiteral("PRAGMA cache_size=25"));
    t.beginTransaction();
    t.exec(batchInsert(0));
    t.commit();

    g_trap = Trap{Moment(moment), occurrence, error};
    QStringList expected{QStringLiteral("0|%1").arg(kBatch)};
    int failed = 0;
    QStringList told;
    for (int batch = 1; batch <= 4; ++batch) {
        try {
            t.beginTransaction();
            t.exec(batchInsert(batch));
            t.commit();
            expected << QStringLiteral("%1|%2").arg(batch).arg(kBatch);
        } catch (const common::UserError& e) {
            told << e.text();
            t.rollback();
            ++failed;
        }
    }
    const Trap trap = g_trap;
    g_trap = Trap{};
    db.disconnect();

    // What another program reads: the table is sound and holds every batch reported done.
    const QString path = dir.filePath(QStringLiteral("cartelas.db"));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {path, QStringLiteral("PRAGMA integrity_check"),
                  QStringLiteral("SELECT (\"Cartela\" - 1) / %1 AS b, count(*) FROM \"cartelas\" GROUP BY b "
                                 "ORDER BY b")
                      .arg(kBatch)});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(),
             (QStringList{QStringLiteral("ok")} + expected).join(QLatin1Char('\n')));
    // The refused write failed its transaction, and that one only.
    QVERIFY2(trap.sprung, "no write was refused");
    QCOMPARE(failed, 1);
    QCOMPARE(told, QStringList{data::problemText(data::FileProblem(problem), path)});
    QVERIFY(told.constFirst().contains(QDir::toNativeSeparators(path)));
}

QTEST_GUILESS_MAIN(TestRefusedWrite)
#include "tst_refusedwrite.moc"
