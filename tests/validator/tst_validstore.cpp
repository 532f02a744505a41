/*
 * Tests ValidStore, the on-disk store of validated cards, against real files in a temporary
 * folder. After appends, removals, moves to the previous store and erasure, the file is checked
 * byte for byte, and each record takes 249 bytes. Cards are compared as numbers, so leading zeros
 * in stored or typed text name the same card, and checkNotValidated refuses entries that meet
 * cardNumbers(). Damaged files are checked through the report string that open returns. Test
 * helpers lower the process's file-size limit and record drive calls, and a lock file beside the
 * store keeps a second validator out.
 */
#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "processfilesizelimit.h"
#include "validator/cardentry.h"
#include "validator/validstore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using common::TRegCartelaValida;
using validator::ValidStore;

// The record store on disk: appends, duplicates as numbers, removal, the previous store,
// zeroing and damaged files.
class TestValidStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void openCreatesAnEmptyStore();
    void appendWritesWholeRecordsAtOnce();
    void appendOnAFullDiskWritesNothing();
    void sameCardWhateverItsZeros_data();
    void sameCardWhateverItsZeros();
    void rangeRefusedNamingTheFirstStoredCard();
    void removeOne_data();
    void removeOne();
    void removedStoreStaysOpen();
    void moveToPreviousReplacesTheFormerCopy();
    void moveToPreviousOfAnEmptyStoreKeepsNoCopy();
    void moveToPreviousFailureChangesNothing();
    void eraseDeletesTheFile();
    void incompleteTailIsCopiedAsideAndCut();
    void damagedLengthByteIsReportedAndKept();
    void emptyLockFile_data();
    void emptyLockFile();
    void storeFilesReachTheDrive_data();
    void storeFilesReachTheDrive();

private:
    // Only the card and the buyer vary, so two records differ in their encoded bytes exactly when
    // those fields differ.
    static TRegCartelaValida record(const QString& card, const QString& buyer = QString());
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    static QByteArray fileBytes(const QString& path);
    QString storePath() const { return m_dir->filePath(QStringLiteral("CartelasValidas.dat")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

TRegCartelaValida TestValidStore::record(const QString& card, const QString& buyer)
{
    TRegCartelaValida r;
    r.Cartela = card;
    r.Validado = QStringLiteral("Sim");
    r.Comprador = buyer;
    r.Tipo = QStringLiteral("Unc");
    r.Data = QStringLiteral("13/12/2026");
    return r;
}

QByteArray TestValidStore::fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestValidStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// open returns an empty report for a store it creates, and the new file has zero length.
void TestValidStore::openCreatesAnEmptyStore()
{
    ValidStore store;
    QCOMPARE(store.open(storePath()), QString());
    QVERIFY(QFile::exists(storePath()));
    QCOMPARE(QFileInfo(storePath()).size(), qint64(0));
    QCOMPARE(store.recordCount(), qint64(0));
    QVERIFY(store.records().isEmpty());
}

// Each append reaches the file at once: a separate QFile reads the first record while the store is
// still open. Three records make 3 × 249 bytes.
void TestValidStore::appendWritesWholeRecordsAtOnce()
{
    ValidStore store;
    store.open(storePath());
    store.append({record(QStringLiteral("5"), QStringLiteral("ANA"))});
    // Another reader sees the record while the store is still open: the export copies it so.
    QCOMPARE(fileBytes(storePath()), record(QStringLiteral("5"), QStringLiteral("ANA")).encode());
    store.append({record(QStringLiteral("6")), record(QStringLiteral("7"))});
    QCOMPARE(QFileInfo(storePath()).size(), qint64(3 * 249));
    QCOMPARE(store.records().at(2).Cartela, QStringLiteral("7"));
    QCOMPARE(store.cardNumbers(), (QSet<qint64>{5, 6, 7}));
}

void TestValidStore::sameCardWhateverItsZeros_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("7 then 007") << QStringLiteral("7") << QStringLiteral("007");
    QTest::newRow("7 then scanned 000007") << QStringLiteral("7") << QStringLiteral("000007");
    QTest::newRow("older store holding 007, typed 7") << QStringLiteral("007") << QStringLiteral("7");
    QTest::newRow("123 then scanned 000123") << QStringLiteral("123") << QStringLiteral("000123");
}

// The store keeps cards as numbers, so stored "007" and typed "7" both name card 7. The check runs
// a second time to read the text, which the throw check discards.
void TestValidStore::sameCardWhateverItsZeros()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    ValidStore store;
    store.open(storePath());
    store.append({record(stored)});
    const auto entry = validator::parseCardEntry(typed);
    QVERIFY_THROWS_EXCEPTION(common::UserError, validator::checkNotValidated(entry, store.cardNumbers()));
    try {
        validator::checkNotValidated(entry, store.cardNumbers());
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
    }
    // What the validation writes for a scanned number is its plain decimal.
    QCOMPARE(validator::buildRecord(entry.first, 0, false, {}, QDate(2026, 12, 13)).Cartela,
             QString::number(typed.toLongLong()));
}

// Cards 5 to 9 are stored, so "1-5" meets card 5 and the refusal names it. "10-12" meets none and
// must not throw, since nothing here catches it.
void TestValidStore::rangeRefusedNamingTheFirstStoredCard()
{
    ValidStore store;
    store.open(storePath());
    QList<TRegCartelaValida> five;
    for (int n = 5; n <= 9; ++n)
        five << record(QString::number(n));
    store.append(five);
    try {
        validator::checkNotValidated(validator::parseCardEntry(QStringLiteral("1-5")), store.cardNumbers());
        QFAIL("range over a stored card accepted");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral(
                               "A Cartela [5] está na sequencia entre [1-5] e a mesma já foi Validada. Favor "
                               "defina Sequencias entre cartelas que não tenham sido validadas ainda."));
    }
    validator::checkNotValidated(validator::parseCardEntry(QStringLiteral("10-12")), store.cardNumbers());
}

void TestValidStore::removeOne_data()
{
    QTest::addColumn<qint64>("card");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("first") << qint64(11) << QStringList{"22", "33"};
    QTest::newRow("middle") << qint64(22) << QStringList{"11", "33"};
    QTest::newRow("last") << qint64(33) << QStringList{"11", "22"};
    QTest::newRow("absent") << qint64(44) << QStringList{"11", "22", "33"};
}

// remove returns true only when the card is stored. The file then shrinks by exactly one 249-byte
// record and keeps the other records' bytes in order, while an absent card leaves the file as it
// was.
void TestValidStore::removeOne()
{
    QFETCH(qint64, card);
    QFETCH(QStringList, left);
    ValidStore store;
    store.open(storePath());
    QMap<QString, QByteArray> bytesOf;
    for (const char* c : {"11", "22", "33"}) {
        const auto r = record(QLatin1String(c), QStringLiteral("COMPRADOR ") + QLatin1String(c));
        bytesOf[QLatin1String(c)] = r.encode();
        store.append({r});
    }
    const qint64 before = QFileInfo(storePath()).size();
    QCOMPARE(store.remove(card), left.size() == 2);
    QCOMPARE(QFileInfo(storePath()).size(), before - (left.size() == 2 ? 249 : 0));
    QByteArray expected;
    for (const QString& c : left)
        expected += bytesOf.value(c);
    QCOMPARE(fileBytes(storePath()), expected);
}

void TestValidStore::removedStoreStaysOpen()
{
    ValidStore store;
    store.open(storePath());
    store.append({record(QStringLiteral("007")), record(QStringLiteral("8"))});
    // The numeric match lets remove(7) delete the record stored as "007".
    QVERIFY(store.remove(7)); // an older "007" is card 7
    store.append({record(QStringLiteral("9"))});
    QCOMPARE(store.cardNumbers(), (QSet<qint64>{8, 9}));
    // The store keeps appending after a removal: cards 8 and 9 remain, two records long.
    QCOMPARE(QFileInfo(storePath()).size(), qint64(2 * 249));
}

// moveToPrevious overwrites an existing previous file with the store's current bytes and leaves
// the store empty but still open for appends. readFile reads the previous file without opening a
// store on it.
void TestValidStore::moveToPreviousReplacesTheFormerCopy()
{
    const QString previous = m_dir->filePath(QStringLiteral("CartelasValidasAnterior.dat"));
    {
        QFile f(previous);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record(QStringLiteral("1")).encode());
    }
    ValidStore store;
    store.open(storePath());
    store.append({record(QStringLiteral("2")), record(QStringLiteral("3"))});
    const QByteArray moved = fileBytes(storePath());
    store.moveToPrevious(previous);
    QCOMPARE(fileBytes(previous), moved);
    QCOMPARE(QFileInfo(storePath()).size(), qint64(0));
    store.append({record(QStringLiteral("4"))});
    QCOMPARE(store.cardNumbers(), QSet<qint64>{4});
    QCOMPARE(ValidStore::readFile(previous).size(), 2);
}

void TestValidStore::moveToPreviousOfAnEmptyStoreKeepsNoCopy()
{
    const QString previous = m_dir->filePath(QStringLiteral("CartelasValidasAnterior.dat"));
    ValidStore store;
    store.open(storePath());
    // With no records to move, no previous file is made at all.
    store.moveToPrevious(previous);
    QVERIFY(!QFile::exists(previous));
}

// The disk fills up in the middle of a validation of several cards: none of them is
// stored, the operator is told in Portuguese what to do, and once space is freed the next
// validation stores its own cards and nothing of the refused one.
void TestValidStore::appendOnAFullDiskWritesNothing()
{
    ValidStore store;
    store.open(storePath());
    store.append({record(QStringLiteral("1")), record(QStringLiteral("2"))});
    const QByteArray before = fileBytes(storePath());
    QList<TRegCartelaValida> range;
    for (int card = 10; card < 60; ++card)
        range << record(QString::number(card));
    {
        // The limit leaves room for about three more records plus 100 bytes, so the 50-record
        // range fails partway through.
        testsupport::ProcessFileSizeLimit full(before.size() + 3 * 249 + 100);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        try {
            store.append(range);
            // The limit is lifted on both paths before the test goes on, so the later appends and
            // the reads are not held to it.
            full.lift();
            QFAIL("the full disk was not reported");
        } catch (const common::UserError& e) {
            full.lift();
            QVERIFY2(e.text().contains(QStringLiteral("CartelasValidas.dat")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("Nenhuma cartela dessa validação foi gravada")),
                     qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("espaço livre no disco")), qPrintable(e.text()));
            // The system's own error text is kept out of what the operator reads.
            QVERIFY2(!e.text().contains(QLatin1String("File too large")), qPrintable(e.text()));
        }
    }
    // The file holds exactly its earlier bytes, so none of the records that fit before the limit
    // is kept.
    QCOMPARE(fileBytes(storePath()), before);
    QCOMPARE(store.cardNumbers(), (QSet<qint64>{1, 2}));
    store.append({record(QStringLiteral("3"))});
    QCOMPARE(fileBytes(storePath()), before + record(QStringLiteral("3")).encode());
    QCOMPARE(store.cardNumbers(), (QSet<qint64>{1, 2, 3}));
}

// A failed move throws, leaves the store's bytes untouched and keeps the store open, and a later
// append adds a second record.
void TestValidStore::moveToPreviousFailureChangesNothing()
{
    // The previous store's folder is a file: nothing can be written there.
    const QString blocker = m_dir->filePath(QStringLiteral("bloqueio"));
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ValidStore store;
    store.open(storePath());
    store.append({record(QStringLiteral("2"))});
    const QByteArray before = fileBytes(storePath());
    QVERIFY_THROWS_EXCEPTION(common::UserError,
                             store.moveToPrevious(blocker + QStringLiteral("/CartelasValidasAnterior.dat")));
    QCOMPARE(fileBytes(storePath()), before);
    QVERIFY(store.isOpen());
    store.append({record(QStringLiteral("3"))});
    QCOMPARE(store.recordCount(), qint64(2));
}

void TestValidStore::eraseDeletesTheFile()
{
    ValidStore store;
    store.open(storePath());
    store.append({record(QStringLiteral("2"))});
    // erase deletes the file; a store opened afterwards on the same path starts empty.
    store.erase();
    QVERIFY(!QFile::exists(storePath()));
    ValidStore next;
    next.open(storePath());
    QCOMPARE(next.recordCount(), qint64(0));
}

// Two whole records followed by a 57-byte tail that is no full record.
void TestValidStore::incompleteTailIsCopiedAsideAndCut()
{
    const QByteArray whole = record(QStringLiteral("1")).encode() + record(QStringLiteral("2")).encode();
    {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(whole + QByteArray(57, 'z'));
    }
    ValidStore store;
    // The report states the size of the cut tail, the count of whole records kept and the name of
    // the copy.
    const QString report = store.open(storePath());
    QVERIFY2(report.contains(QStringLiteral("57 bytes")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("As 2 cartelas completas foram mantidas")));
    QCOMPARE(fileBytes(storePath()), whole);
    const QStringList copies = QDir(m_dir->path()).entryList({QStringLiteral("CartelasValidas-copia-*.dat")});
    QCOMPARE(copies.size(), 1);
    QVERIFY(report.contains(copies.first()));
    // The copy holds the file as it was before the cut, tail included: 2 × 249 + 57 bytes.
    QCOMPARE(fileBytes(m_dir->filePath(copies.first())).size(), whole.size() + 57);
    store.append({record(QStringLiteral("3"))});
    QCOMPARE(store.cardNumbers(), (QSet<qint64>{1, 2, 3}));
}

void TestValidStore::damagedLengthByteIsReportedAndKept()
{
    QByteArray bytes = record(QStringLiteral("1")).encode();
    // The length byte is set above what the field can hold.
    bytes[158] = char(99); // Fone holds 15
    {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ValidStore store;
    // The report names the invalid length, yet the file is left unchanged, the record is still
    // read, and one copy of the file is made.
    const QString report = store.open(storePath());
    QVERIFY2(report.contains(QStringLiteral("tamanho inválido")), qPrintable(report));
    QCOMPARE(fileBytes(storePath()), bytes);
    QCOMPARE(store.records().size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("CartelasValidas-copia-*.dat")}).size(), 1);
}

QTEST_APPLESS_MAIN(TestValidStore)
#include "tst_validstore.moc"

void TestValidStore::storeFilesReachTheDrive_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("checkedFromDrive");
    QTest::newRow("a card removed") << QStringLiteral("remove") << false;
    QTest::newRow("the store moved to the previous one") << QStringLiteral("previous") << true;
    QTest::newRow("a damaged store cut to its whole records") << QStringLiteral("repair") << false;
    QTest::newRow("the copy of a damaged store") << QStringLiteral("copy") << true;
}

// Every file the store writes whole is on the drive when the operator is told it is done:
// a temporary file synced (and, where it is checked, read back from the drive) before it
// takes the name, and the folder synced after.
void TestValidStore::storeFilesReachTheDrive()
{
    QFETCH(QString, change);
    QFETCH(bool, checkedFromDrive);
    const QByteArray whole = record(QStringLiteral("1")).encode() + record(QStringLiteral("2")).encode();
    {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The repair and copy rows end the file with a 7-byte tail, so open cuts it and writes a
        // copy.
        f.write(change == QLatin1String("repair") || change == QLatin1String("copy") ? whole + "cortado"
                                                                                     : whole);
    }
    const QString previous = m_dir->filePath(QStringLiteral("CartelasValidasAnterior.dat"));
    // The recorder is made before open, so the repair and the copy that open writes are recorded
    // too.
    testsupport::DriveCallRecorder recorder;
    ValidStore store;
    store.open(storePath());
    // For the remove and repair rows, the file written whole is the store itself.
    QString written = storePath();
    if (change == QLatin1String("remove")) {
        QVERIFY(store.remove(1));
    } else if (change == QLatin1String("previous")) {
        store.moveToPrevious(previous);
        written = previous;
    } else if (change == QLatin1String("copy")) {
        const QStringList copies =
            QDir(m_dir->path()).entryList({QStringLiteral("CartelasValidas-copia-*.dat")});
        QCOMPARE(copies.size(), 1);
        // The copy was made by open; its name is found by its pattern in the folder.
        written = m_dir->filePath(copies.first());
    }
    // An empty string from the recorder means the file took its name from a synced temporary file
    // and the folder was synced afterwards.
    const QString fault = recorder.wholeWriteFault(written, checkedFromDrive);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestValidStore::emptyLockFile_data()
{
    QTest::addColumn<bool>("held");
    // A validator killed, or a power cut, between making its lock file and writing its name.
    QTest::newRow("left by a validator that no longer runs") << false;
    // A validator that runs, caught between those two steps.
    QTest::newRow("being made by a running validator") << true;
}

// An empty lock file names no holder: the store opens unless a process holds the lock.
void TestValidStore::emptyLockFile()
{
    QFETCH(bool, held);
    const QString lock = m_dir->filePath(QStringLiteral("CartelasValidas.lck"));
    // Makes the lock file empty, as if its holder never wrote its name.
    QFile(lock).open(QIODevice::WriteOnly);
    // A separate descriptor on the same file, so this test can take the lock as another process
    // would.
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // Closing the descriptor on any exit, including a failed check, also releases the flock taken
    // below.
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (held)
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ValidStore store;
    try {
        // Without a holder, open takes the lock and writes its own entry into the file, so the
        // file is no longer empty.
        store.open(storePath());
        QVERIFY(!held);
        QVERIFY(QFileInfo(lock).size() > 0);
    } catch (const common::UserError& e) {
        QVERIFY2(held, qPrintable(e.text()));
        QVERIFY(e.text().startsWith(QStringLiteral("O Validador já está aberto nesta pasta")));
    }
}
