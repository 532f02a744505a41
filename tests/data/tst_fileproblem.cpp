#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/table.h"
#include "platform/userplaces.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "smalldrive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

namespace {
// Tests hold tables locked on purpose to see how the programs answer a busy table; the
// answer is the same after a short wait as after the programs' own patience (seconds).
const bool kShortLockWaits = (data::setBusyTimeoutMs(300), true);
} // namespace

// Damaged, read-only and locked card tables: the user is told in Portuguese which file it
// is and what to do, the SQL stays out of the message, and the file is left as it was.
class TestFileProblem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void damagedCardTable_data();
    void damagedCardTable();
    void soundCardTablePasses();
    void failedStatementNamesTheFileNotTheSql();
    void securityCodesAreUniqueWhenFilled();
    void existingTableGetsTheUniqueIndex_data();
    void existingTableGetsTheUniqueIndex();
    void diskFullWhileTableGrows_data();
    void diskFullWhileTableGrows();
    void commitOnAFullDisk();
    void ioErrorOnAFullDrive_data();
    void ioErrorOnAFullDrive();
    void everyIoErrorIsTold();
    void tableOnAPulledPenIsToldAsTheDriveGone_data();
    void tableOnAPulledPenIsToldAsTheDriveGone();

private:
    static void writeCardTable(const QString& folder, int cards, const QStringList& codes = {});
    static QByteArray digest(const QString& path);
};

namespace {
const common::CardModel& model20()
{
    return *common::CardModel::find(20);
}

// What the user reads when the file at `path` may grow no more: the file-size limit, not a
// full disk (freeing space would not help).
QString sizeLimitText(const QString& path)
{
    return QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(path) +
           QStringLiteral(
               ": ele chegou ao tamanho máximo que a unidade ou o sistema aceita para um arquivo. O que "
               "já estava gravado continua no arquivo. Coloque o evento em uma unidade que aceite "
               "arquivos maiores (ou peça para aumentar o limite de tamanho de arquivo do sistema) e "
               "tente novamente.");
}
} // namespace

void TestFileProblem::writeCardTable(const QString& folder, int cards, const QStringList& codes)
{
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(folder);
    common::TableDef def = common::cardtable::definition(model20());
    if (!codes.isEmpty())
        def.uniqueWhenFilled.clear(); // a table written before the codes were held unique
    db.createTable(def);
    data::Table t(&db, def.fileName);
    if (!codes.isEmpty()) // which had a plain index on the codes
        t.exec(QStringLiteral("CREATE INDEX \"idx4_cartelas\" ON \"cartelas\" (\"QRV\")"));
    t.beginTransaction();
    for (int i = 1; i <= cards; ++i)
        t.exec(QStringLiteral("INSERT INTO %1 (\"Cartela\",\"Cod_barra\",\"QRV\") VALUES (?,?,?)")
                   .arg(t.sqlName()),
               {i, common::cardtable::codBarra(i), i <= codes.size() ? codes.at(i - 1) : QStringLiteral("")});
    t.commit();
    db.disconnect();
}

QByteArray TestFileProblem::digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void TestFileProblem::damagedCardTable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected"); // the message after "O arquivo <path> "
    QTest::newRow("truncated") << "truncated"
                               << "está danificado. Restaure os Dados com a Cópia de Segurança(Backup).";
    QTest::newRow("random bytes")
        << "random"
        << "não é uma tabela do sistema: está danificado ou foi substituído. Restaure "
           "os Dados com a Cópia de Segurança(Backup).";
    QTest::newRow("empty") << "empty"
                           << "está danificado. Restaure os Dados com a Cópia de Segurança(Backup).";
    QTest::newRow("read-only") << "readonly"
                               << "não pode ser gravado: ele ou a sua pasta está somente para leitura. "
                                  "Libere a gravação do arquivo e da pasta e abra o programa novamente.";
    QTest::newRow("locked by another program")
        << "locked"
        << "está em uso por outro programa. Feche o outro programa (ou a outra cópia do "
           "Valtremonia) e tente novamente.";
}

void TestFileProblem::damagedCardTable()
{
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    writeCardTable(dir.path(), 400);
    const QString path = dir.filePath(QStringLiteral("cartelas.db"));
    if (damage == QLatin1String("truncated")) {
        QFile f(path);
        QVERIFY(f.resize(f.size() / 2));
    } else if (damage == QLatin1String("random")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes(8192, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (auto& b : bytes)
            b = char(gen.bounded(256));
        f.write(bytes);
    } else if (damage == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.resize(0));
    }
    const QByteArray before = digest(path);

    std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
    if (damage == QLatin1String("readonly")) {
        readOnly = std::make_unique<testsupport::ReadOnlyFolder>(dir.path());
        if (!readOnly->ok())
            QSKIP("the folder cannot be made read-only here");
    }
    // Another program writing to the table holds it locked.
    const QString other = QStringLiteral("other program");
    if (damage == QLatin1String("locked")) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    const auto release = qScopeGuard([&] {
        if (QSqlDatabase::contains(other)) {
            {
                QSqlDatabase db = QSqlDatabase::database(other);
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(other);
        }
    });

    const QString text =
        QStringLiteral("O arquivo ") + QDir::toNativeSeparators(path) + QLatin1Char(' ') + expected;
    QCOMPARE(data::problemText(data::checkTableFile(path), path), text);

    // Through the database the same sentence stops the open.
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    try {
        db.requireSound(QStringLiteral("Cartelas.db"));
        QFAIL("the damaged table was accepted");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), text);
    }
    db.disconnect();
    QCOMPARE(digest(path), before);
}

void TestFileProblem::soundCardTablePasses()
{
    QTemporaryDir dir;
    writeCardTable(dir.path(), 50);
    QCOMPARE(data::checkTableFile(dir.filePath(QStringLiteral("cartelas.db"))), data::FileProblem::None);
    QCOMPARE(data::checkTableFile(dir.filePath(QStringLiteral("cartelas25.db"))), data::FileProblem::Missing);
}

void TestFileProblem::failedStatementNamesTheFileNotTheSql()
{
    QTemporaryDir dir;
    writeCardTable(dir.path(), 400);
    const QString path = dir.filePath(QStringLiteral("cartelas.db"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(0);
        f.write(QByteArray(100, 'x')); // the header of the file is gone
    }
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    data::Table t(&db, QStringLiteral("cartelas.db"));
    try {
        t.count(QStringLiteral("\"QRV\"=?"), {QStringLiteral("")});
        QFAIL("the damaged table was read");
    } catch (const common::UserError& e) {
        // The file and what to do, never the SQL.
        QCOMPARE(e.text(),
                 QStringLiteral("O arquivo ") + QDir::toNativeSeparators(path) +
                     QStringLiteral(" não é uma tabela do sistema: está danificado ou foi substituído. "
                                    "Restaure os Dados com a Cópia de Segurança(Backup)."));
    }
}

void TestFileProblem::securityCodesAreUniqueWhenFilled()
{
    QTemporaryDir dir;
    writeCardTable(dir.path(), 0);
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    data::Table t(&db, QStringLiteral("cartelas.db"));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (\"Cartela\",\"QRV\") VALUES (?,?)").arg(t.sqlName());
    t.exec(insert, {1, QStringLiteral("")});
    t.exec(insert, {2, QStringLiteral("")}); // cards without a code yet may be many
    t.exec(insert, {3, QStringLiteral("ABC123")});
    QVERIFY_THROWS_EXCEPTION(common::UserError, t.exec(insert, {4, QStringLiteral("ABC123")}));
    QCOMPARE(t.count(), 3);
}

void TestFileProblem::existingTableGetsTheUniqueIndex_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<bool>("earlierUniqueIndex");
    QTest::newRow("distinct codes") << QStringList{"A1", "B2", "", ""} << true << false;
    QTest::newRow("distinct codes, with the earlier unique index")
        << QStringList{"A1", "B2", "", ""} << true << true;
    QTest::newRow("repeated codes") << QStringList{"A1", "A1", "B2", ""} << false << false;
}

// A table written before the index existed gets it when opened; one whose cards already
// share a code keeps its rows and stays without it.
void TestFileProblem::existingTableGetsTheUniqueIndex()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, indexed);
    QFETCH(bool, earlierUniqueIndex);
    QTemporaryDir dir;
    writeCardTable(dir.path(), codes.size(), codes);
    if (earlierUniqueIndex) {
        data::Database earlier(QStringLiteral("BingoQz"));
        earlier.setFolder(dir.path());
        data::Table(&earlier, QStringLiteral("cartelas.db"))
            .exec(QStringLiteral("CREATE UNIQUE INDEX \"cartelas_QRV_unico\" ON \"cartelas\" (\"QRV\") "
                                 "WHERE \"QRV\" <> ''"));
    }
    const QByteArray before = digest(dir.filePath(QStringLiteral("cartelas.db")));
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    const QStringList refused = db.ensureUniqueIndexes(common::cardtable::definition(model20()));
    QCOMPARE(refused.isEmpty(), indexed);
    data::Table t(&db, QStringLiteral("cartelas.db"));
    QCOMPARE(t.count(), int(codes.size()));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (\"Cartela\",\"QRV\") VALUES (?,?)").arg(t.sqlName());
    if (indexed) {
        QVERIFY_THROWS_EXCEPTION(common::UserError, t.exec(insert, {99, QStringLiteral("A1")}));
        // The one index on the codes replaces the earlier ones, and finds the cards by code
        // and the cards without one.
        QSqlQuery q = t.exec(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type='index' "
                                            "AND sql LIKE '%QRV%'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("cartelas_QRV_chave"));
        for (const char* where : {"\"QRV\"=''", "\"QRV\"='B2'"}) {
            q = t.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT count(*) FROM %1 WHERE %2")
                           .arg(t.sqlName(), QLatin1String(where)));
            QVERIFY(q.next());
            QVERIFY2(q.value(3).toString().contains(QLatin1String("cartelas_QRV_chave")),
                     qPrintable(q.value(3).toString()));
        }
        QCOMPARE(t.count(QStringLiteral("\"QRV\"=''")), int(codes.count(QString())));
    } else {
        db.disconnect();
        QCOMPARE(digest(dir.filePath(QStringLiteral("cartelas.db"))), before);
    }
}

void TestFileProblem::diskFullWhileTableGrows_data()
{
    QTest::addColumn<bool>("transaction");
    // A long run's rows stay in SQLite's cache and reach the disk as it commits.
    QTest::newRow("a run in a transaction, refused at its commit") << true;
    QTest::newRow("row by row, refused at a row") << false;
}

// The table reaches the file-size limit while it grows: the user is told in Portuguese which
// file could not be written and why, never SQLite's words nor the advice to restore a
// backup; the rows committed before stay and the file is sound; with the limit lifted, the
// same write goes through.
void TestFileProblem::diskFullWhileTableGrows()
{
    QFETCH(bool, transaction);
    QTemporaryDir dir;
    writeCardTable(dir.path(), 400);
    const QString path = dir.filePath(QStringLiteral("cartelas.db"));
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    data::Table t(&db, QStringLiteral("cartelas.db"));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (\"Cartela\",\"Cod_barra\",\"QRV\") VALUES (?,?,?)").arg(t.sqlName());
    const auto grow = [&] {
        if (transaction)
            t.beginTransaction();
        for (int i = 401; i <= 3000; ++i)
            t.exec(insert, {i, common::cardtable::codBarra(i),
                            QStringLiteral("%1").arg(i, 60, 10, QLatin1Char('0'))});
        t.commit();
    };
    {
        testsupport::ProcessFileSizeLimit limit(QFileInfo(path).size() + 4096);
        QVERIFY2(limit.ok(), "the process's file-size limit could not be lowered");
        try {
            grow();
            limit.lift();
            QFAIL("the full disk was not reported");
        } catch (const common::UserError& e) {
            limit.lift();
            if (transaction)
                t.rollback();
            // Never SQLite's words nor the advice to restore a backup.
            QCOMPARE(e.text(), sizeLimitText(path));
        }
    }
    // The run is undone whole; row by row, the rows written before the disk filled stay.
    const int kept = t.count();
    if (transaction)
        QCOMPARE(kept, 400);
    else
        QVERIFY2(kept > 400 && kept < 3000, qPrintable(QString::number(kept)));
    QVERIFY(data::fileQuickCheckOk(path));
    t.exec(QStringLiteral("DELETE FROM %1 WHERE \"Cartela\">400").arg(t.sqlName()));
    grow();
    QCOMPARE(t.count(), 3000);
    db.disconnect();
    QVERIFY(data::fileQuickCheckOk(path));
    QCOMPARE(data::checkTableFile(path), data::FileProblem::None);
}

// A run that holds its own connection commits past the file-size limit: the user is told,
// after the run's own words, that the file may grow no more (never the driver's text), the
// run is rolled back whole, and the connection writes again once the limit is lifted.
void TestFileProblem::commitOnAFullDisk()
{
    QTemporaryDir dir;
    writeCardTable(dir.path(), 300);
    const QString path = dir.filePath(QStringLiteral("cartelas.db"));
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    QSqlDatabase c = db.connection(QStringLiteral("cartelas.db"));
    const auto mark = [&] {
        QVERIFY(c.transaction());
        data::execOn(c, QStringLiteral("UPDATE \"cartelas\" SET \"QRV\" = 'enviada-' || \"Cartela\""));
    };
    {
        testsupport::ProcessFileSizeLimit limit(0);
        QVERIFY2(limit.ok(), "the process's file-size limit could not be lowered");
        mark();
        try {
            data::commitOn(c, QStringLiteral("Não foi possível marcar as cartelas: "),
                           QStringLiteral("outro"));
            limit.lift();
            QFAIL("the full disk was not reported");
        } catch (const data::DiskFullError& e) {
            limit.lift();
            QCOMPARE(e.text(), QStringLiteral("Não foi possível marcar as cartelas: ") + sizeLimitText(path));
        }
    }
    data::Table t(&db, QStringLiteral("cartelas.db"));
    QCOMPARE(t.count(QStringLiteral("\"QRV\" <> ''")), 0);
    mark();
    data::commitOn(c, QString(), QString());
    QCOMPARE(t.count(QStringLiteral("\"QRV\" <> ''")), 300);
}

void TestFileProblem::ioErrorOnAFullDrive_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("problem");
    const int diskFull = int(data::FileProblem::DiskFull);
    QTest::newRow("log index cannot grow, drive full") << 4874 << true << diskFull;
    QTest::newRow("bare I/O error, drive full") << 10 << true << diskFull;
    QTest::newRow("log index cannot grow, room left")
        << 4874 << false << int(data::FileProblem::RefusedWrite);
    QTest::newRow("read error, room left") << 266 << false << int(data::FileProblem::DriveFailed);
    // A write, flush or truncation the system refused: the disk is full only where the
    // drive has no room; elsewhere the drive refused it (a failing or pulled-out drive).
    const int refused = int(data::FileProblem::RefusedWrite);
    QTest::newRow("write refused, drive full") << 778 << true << diskFull;
    QTest::newRow("write refused, room left") << 778 << false << refused;
    QTest::newRow("flush refused, drive full") << 1034 << true << diskFull;
    QTest::newRow("flush refused, room left") << 1034 << false << refused;
    QTest::newRow("truncation refused, room left") << 1546 << false << refused;
}

// A round record in write-ahead mode on a drive that has filled up answers a bare I/O error
// ("disk I/O error"): the user is told the disk is full and what to do. On a drive with room
// left a read error is told as the drive failing, and a refused write as the drive refusing
// it, not as a full disk.
void TestFileProblem::ioErrorOnAFullDrive()
{
    QFETCH(int, code);
    QFETCH(bool, full);
    QFETCH(int, problem);
    QTemporaryDir mountPoint;
    testsupport::SmallDrive drive(mountPoint.path(), QStringLiteral("1m"));
    if (!drive.ok())
        QSKIP(qPrintable(drive.whyNot()));
    const QString path = mountPoint.filePath(QStringLiteral("Conf_Grav.db"));
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    if (full) {
        QFile filler(mountPoint.filePath(QStringLiteral("enche")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    const QSqlError error(QStringLiteral("driver"), QStringLiteral("disk I/O error"),
                          QSqlError::StatementError, QString::number(code));
    const data::FileProblem found = data::problemAt(error, path);
    QCOMPARE(int(found), problem);
    if (found == data::FileProblem::DiskFull)
        QVERIFY(data::problemText(found, path).contains(QStringLiteral("o disco está cheio")));
    if (found == data::FileProblem::RefusedWrite)
        QCOMPARE(
            data::problemText(found, path),
            QStringLiteral("Não foi possível gravar o arquivo %1: a unidade de disco recusou a gravação. O "
                           "que já estava gravado continua no arquivo. Verifique se a unidade (disco ou "
                           "pen drive) continua conectada e funcionando e tente novamente.")
                .arg(QDir::toNativeSeparators(path)));
}

// Every I/O error SQLite can report is told in the program's words, naming the file: none
// is left to SQLite's own text ("disk I/O error"). A write the drive did not confirm is told
// as written; every other one as not written.
void TestFileProblem::everyIoErrorIsTold()
{
    const QString path = QDir::temp().filePath(QStringLiteral("cartelas.db"));
    const QString file = QDir::toNativeSeparators(path);
    for (int extended = 0; extended <= 40; ++extended) {
        const int code = SQLITE_IOERR | (extended << 8);
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("disk I/O error"),
                              QSqlError::StatementError, QString::number(code));
        const data::FileProblem problem = data::problemOf(error);
        QVERIFY2(problem != data::FileProblem::Other && problem != data::FileProblem::None,
                 qPrintable(QString::number(code)));
        const QString text = data::problemText(problem, path);
        QVERIFY2(text.contains(file), qPrintable(text));
        const bool written = code == SQLITE_IOERR_DIR_FSYNC || code == SQLITE_IOERR_CLOSE ||
                             code == SQLITE_IOERR_DIR_CLOSE || code == SQLITE_IOERR_DELETE_NOENT;
        QCOMPARE(problem == data::FileProblem::Unconfirmed, written);
    }
}

void TestFileProblem::tableOnAPulledPenIsToldAsTheDriveGone_data()
{
    QTest::addColumn<bool>("opened"); // the table open when the pen goes, else opened afterwards
    QTest::addColumn<bool>("pulled"); // the pen pulled out, else only the table removed from it
    QTest::newRow("a write to a table open on the pen") << true << true;
    QTest::newRow("a table opened after the pen was pulled out") << false << true;
    QTest::newRow("a table removed from a pen still in place") << false << false;
}

// Tables on a pen drive at a mount folder that stays when it is pulled out (the list of mounted
// volumes names it while it is in; pulled out, its files go with it and the folder stays, empty):
// a write to a table open on it (SQLite finds the file "moved" and answers read-only), or a table
// opened after, is told as the pen gone, naming it and saying what to do; nothing is written in
// the empty mount folder. A table removed from a pen still in place is not a pen gone.
void TestFileProblem::tableOnAPulledPenIsToldAsTheDriveGone()
{
    QFETCH(bool, opened);
    QFETCH(bool, pulled);
    QTemporaryDir scratch;
    const QString pen = QDir(scratch.path()).filePath(QStringLiteral("PEN"));
    QVERIFY(QDir().mkpath(pen));
    platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{{pen}});
    const auto unlist = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
    writeCardTable(pen, 20);
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(pen);
    data::Table t(&db, QStringLiteral("cartelas.db"));
    QCOMPARE(t.count(), 20);
    if (!opened)
        db.closeFile(QStringLiteral("cartelas.db"));
    if (pulled) {
        platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{});
        QVERIFY(QDir().rename(pen, pen + QStringLiteral("-fora")) && QDir().mkdir(pen));
    } else {
        QVERIFY(QFile::remove(QDir(pen).filePath(QStringLiteral("cartelas.db"))));
    }
    const QString path = QDir(pen).filePath(QStringLiteral("cartelas.db"));
    QString told;
    try {
        if (opened)
            t.exec(QStringLiteral("DELETE FROM cartelas WHERE Cartela=1"));
        else
            t.count();
    } catch (const common::UserError& e) {
        told = e.text();
    }
    if (!pulled) {
        QCOMPARE(told, QStringLiteral("Tabela não encontrada: %1. ").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QVERIFY2(told.startsWith(QStringLiteral("Não foi possível usar o arquivo %1: a unidade %2 não está mais "
                                            "conectada a este computador")
                                 .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(pen))),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("conecte a unidade novamente")), qPrintable(told));
    const QStringList mountFolder =
        QDir(pen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(mountFolder.isEmpty(), qPrintable(mountFolder.join(", ")));
}

QTEST_GUILESS_MAIN(TestFileProblem)
#include "tst_fileproblem.moc"
