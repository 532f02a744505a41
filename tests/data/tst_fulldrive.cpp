#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "draw/conferenceengine.h"
#include "draw/conferenceround.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"
#include "generation/runfailure.h"
#include "platform/userplaces.h"
#include "processfilesizelimit.h"
#include "smalldrive.h"
#include "sqlitereader.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <sqlite3.h>

// A card table's writes refused on a real small drive that is full, past the process's
// file-size limit, and while another program holds the table: a plain commit, a card run
// and a called ball each tell the user what happened and what to do, in Portuguese, never
// SQLite's words; what was committed before stays and the table is sound; and once the
// cause is gone the same work goes through.
class TestFullDrive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void refusedWriteIsToldAndLosesNothing_data();
    void refusedWriteIsToldAndLosesNothing();
    void runTellsWhyTheDriveRefused_data();
    void runTellsWhyTheDriveRefused();
    void runOnAPulledPenNamesTheDrive();
};

namespace {

const QString kDiskFull = QStringLiteral(
    "Não foi possível gravar o arquivo %1: o disco está cheio. O que já estava gravado continua no "
    "arquivo. Libere espaço no disco (apague ou mova arquivos que não são mais necessários) e "
    "tente novamente.");
// The file may grow no more although the drive has room: freeing space would not help.
const QString kSizeLimit = QStringLiteral(
    "Não foi possível gravar o arquivo %1: ele chegou ao tamanho máximo que a unidade ou o sistema aceita "
    "para "
    "um arquivo. O que já estava gravado continua no arquivo. Coloque o evento em uma unidade que aceite "
    "arquivos maiores (ou peça para aumentar o limite de tamanho de arquivo do sistema) e tente novamente.");
const QString kInUse =
    QStringLiteral("O arquivo %1 está em uso por outro programa. Feche o outro programa (ou a "
                   "outra cópia do Valtremonia) e tente novamente.");
const QString kRunDiskFull = QStringLiteral("O disco do banco de cartelas (cartelas.db) está cheio e o banco "
                                            "não pôde ser gravado. As cartelas geradas "
                                            "antes disso foram mantidas. Libere espaço no disco (apague ou "
                                            "mova arquivos que não são mais necessários) "
                                            "e tente novamente.");
const QString kRunRefused = QStringLiteral(
    "A unidade de disco recusou a gravação do banco de cartelas (cartelas.db). As cartelas geradas antes "
    "disso foram mantidas. Verifique se a unidade (disco ou pen drive) continua conectada e funcionando e "
    "tente novamente.");
const QString kRunSizeLimit = QStringLiteral(
    "O banco de cartelas (cartelas.db) chegou ao tamanho máximo que a unidade ou o sistema aceita para um "
    "arquivo e não pôde ser gravado. As cartelas geradas antes disso foram mantidas. Coloque o evento em uma "
    "unidade que aceite arquivos maiores (ou peça para aumentar o limite de tamanho de arquivo do sistema) e "
    "tente novamente.");
const QString kRunInUse = QStringLiteral(
    "O banco de cartelas (cartelas.db) está em uso por outro programa e não pôde ser gravado. As cartelas "
    "geradas antes disso foram mantidas. Feche o outro programa e tente novamente.");

// The sqlite3 program's answer (its output, then its errors), one line per row.
QStringList sqlite(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    return QString::fromUtf8(run.out + run.err).trimmed().split(QLatin1Char('\n'));
}

// Another program writing to the table: it holds the file locked until released.
class OtherProgram
{
public:
    explicit OtherProgram(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        m_holding = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~OtherProgram()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    bool holding() const { return m_holding; }

private:
    static inline const QString kName = QStringLiteral("other program");
    bool m_holding = false;
};

} // namespace

void TestFullDrive::initTestCase()
{
    // The other program's lock is met at once rather than after the program's usual wait.
    data::setBusyTimeoutMs(200);
}

void TestFullDrive::refusedWriteIsToldAndLosesNothing_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("told"); // %1: the path of `file` on the drive
    QTest::addColumn<QString>("file");
    const QString cards = QStringLiteral("cartelas.db");
    QTest::newRow("a commit on a full drive (SQLITE_FULL)") << "commit"
                                                            << "full drive" << kDiskFull << cards;
    QTest::newRow("a card run on a full drive (SQLITE_FULL)") << "card run"
                                                              << "full drive" << kRunDiskFull << cards;
    // The ball is recorded in the round's journal before it shows.
    QTest::newRow("a ball on a full drive (SQLITE_FULL)")
        << "ball"
        << "full drive" << QStringLiteral("Erro na conferência: ") + kDiskFull
        << QStringLiteral("conf_andamento.db");
    // The file-size limit is told as such, not as a full disk: the drive has room.
    QTest::newRow("a commit past the file-size limit (SQLITE_IOERR_WRITE)")
        << "commit"
        << "file-size limit" << kSizeLimit << cards;
    QTest::newRow("a card run past the file-size limit (SQLITE_IOERR_WRITE)")
        << "card run"
        << "file-size limit" << kRunSizeLimit << cards;
    QTest::newRow("a ball past the file-size limit (SQLITE_IOERR_WRITE)")
        << "ball"
        << "file-size limit" << QStringLiteral("Erro na conferência: ") + kSizeLimit
        << QStringLiteral("conf_andamento.db");
    QTest::newRow("a commit while another program holds the table (SQLITE_BUSY)")
        << "commit"
        << "held" << kInUse << cards;
    QTest::newRow("a card run while another program holds the table (SQLITE_BUSY)")
        << "card run"
        << "held" << kRunInUse << cards;
}

void TestFullDrive::refusedWriteIsToldAndLosesNothing()
{
    QFETCH(QString, work);
    QFETCH(QString, refusal);
    QFETCH(QString, told);
    QFETCH(QString, file);
    QTemporaryDir dir;
    testsupport::SmallDrive drive(dir.filePath(QStringLiteral("drive")), QStringLiteral("8m"));
    if (!drive.ok())
        QSKIP(qPrintable(drive.whyNot()));

    const common::CardModel& model = common::CardModel::byNumbers(20);
    auto db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
    db->setFolder(drive.path());
    db->createTable(common::cardtable::definition(model));
    data::Table cards(db.get(), model.cardTableFile());
    const QString path = db->filePath(model.cardTableFile());
    generation::SeededRandom random(7);
    generation::CardGenerator(cards, model.numbers, random).run(1, 0, 300);
    cards.exec(QStringLiteral("UPDATE %1 SET \"Codigo_cab\"='1'").arg(cards.sqlName()));
    std::optional<draw::ConferenceRound> round;
    if (work == QLatin1String("ball")) {
        round.emplace(*db, model);
        round->start({1, false, false}, false);
        QCOMPARE(round->include(7, QStringLiteral("BINGO")), draw::ConferenceRound::Result::Done);
    }
    const QString what = QStringLiteral("SELECT count(*), min(\"Cartela\"), max(\"Cartela\"), "
                                        "sum(\"QRV\" <> '') FROM \"cartelas\"");
    const QStringList before = sqlite(path, what);

    // The card run adds cards after the last one; counted before the drive refuses anything.
    int cardsBefore = cards.count();
    const auto doWork = [&]() -> QString {
        try {
            if (work == QLatin1String("commit")) {
                cards.beginTransaction();
                cards.exec(
                    QStringLiteral("UPDATE %1 SET \"QRV\" = 'CS/' || \"Cartela\"").arg(cards.sqlName()));
                cards.commit();
            } else if (work == QLatin1String("card run")) {
                generation::CardGenerator(cards, model.numbers, random).run(1, cardsBefore, 3000);
            } else if (round->include(12, QStringLiteral("BINGO")) != draw::ConferenceRound::Result::Done) {
                return QStringLiteral("the ball was not taken");
            }
        } catch (const common::UserError& e) {
            cards.rollback();
            return work == QLatin1String("card run") ? generation::runFailureMessage(e, path).text : e.text();
        }
        return QString();
    };

    QString said;
    {
        std::optional<testsupport::ProcessFileSizeLimit> limit;
        std::optional<OtherProgram> other;
        if (refusal == QLatin1String("full drive")) {
            QVERIFY(drive.fill());
        } else if (refusal == QLatin1String("file-size limit")) {
            limit.emplace(0);
            QVERIFY2(limit->ok(), "the process's file-size limit could not be lowered");
        } else {
            other.emplace(path);
            QVERIFY(other->holding());
        }
        said = doWork();
        drive.free();
    }
    QCOMPARE(said, told.arg(QDir::toNativeSeparators(db->filePath(file))));

    // What was committed before is there, whole; nothing of the refused work is.
    QCOMPARE(sqlite(path, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    if (work == QLatin1String("card run")) {
        // The run keeps the whole cards it committed before the refusal, numbered without a gap.
        const QStringList after = sqlite(path, what);
        const QStringList n = after.value(0).split(QLatin1Char('|'));
        QCOMPARE(n.value(1), QStringLiteral("1"));
        QCOMPARE(n.value(0), n.value(2));
        QVERIFY2(n.value(0).toInt() >= 300 && n.value(0).toInt() < 3300, qPrintable(after.join(' ')));
    } else {
        QCOMPARE(sqlite(path, what), before);
    }
    if (round)
        QCOMPARE(round->engine()->calledBalls(), QList<int>({7}));

    // With space freed (the limit lifted, the other program gone), the same work goes through.
    cardsBefore = cards.count();
    QCOMPARE(doWork(), QString());
    if (round) {
        QCOMPARE(round->engine()->calledBalls(), QList<int>({7, 12}));
        round.reset();
    }
    db->disconnect();
    QCOMPARE(sqlite(path, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
}

void TestFullDrive::runTellsWhyTheDriveRefused_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("told");
    QTest::newRow("the table layer's full disk") << "DiskFullError" << kRunDiskFull;
    QTest::newRow("the table layer's refused write") << "RefusedWriteError" << kRunRefused;
    QTest::newRow("SQLite's full disk") << "SQLITE_FULL" << kRunDiskFull;
    // On a drive with room left, and no word of the system that room was lacking.
    QTest::newRow("SQLite's write error") << "SQLITE_IOERR_WRITE" << kRunRefused;
    QTest::newRow("SQLite's flush error") << "SQLITE_IOERR_FSYNC" << kRunRefused;
}

// A card run the drive refused is told as a full disk only when it is one; a drive that
// refused for another reason is not sent to free space.
void TestFullDrive::runTellsWhyTheDriveRefused()
{
    QFETCH(QString, error);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const common::CardModel& model = common::CardModel::byNumbers(20);
    {
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(model));
        db.disconnect();
    }
    const QString path = dir.filePath(model.cardTableFile());
    const QString text = QStringLiteral("recusada");
    std::unique_ptr<std::exception> e;
    if (error == QLatin1String("DiskFullError"))
        e = std::make_unique<data::DiskFullError>(text);
    else if (error == QLatin1String("RefusedWriteError"))
        e = std::make_unique<data::RefusedWriteError>(text);
    else if (error == QLatin1String("SQLITE_FULL"))
        e = std::make_unique<data::NativeError>(SQLITE_FULL, text);
    else if (error == QLatin1String("SQLITE_IOERR_WRITE"))
        e = std::make_unique<data::NativeError>(SQLITE_IOERR_WRITE, text);
    else
        e = std::make_unique<data::NativeError>(SQLITE_IOERR_FSYNC, text);
    QCOMPARE(generation::runFailureMessage(*e, path).text, told);
}

// A card run on a table of a pen drive at a mount folder that stays, the pen pulled out during
// the run: SQLite finds the table "moved" and refuses the write as read-only; the run's box
// names the drive gone and what to do, not a protected file to free.
void TestFullDrive::runOnAPulledPenNamesTheDrive()
{
    QTemporaryDir scratch;
    const QString pen = QDir(scratch.path()).filePath(QStringLiteral("PEN"));
    QVERIFY(QDir().mkpath(pen));
    platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{{pen}});
    const auto unlist = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
    const common::CardModel& model = common::CardModel::byNumbers(20);
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(pen);
    db.createTable(common::cardtable::definition(model));
    data::Table cards(&db, model.cardTableFile());
    QCOMPARE(cards.count(), 0);
    platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{});
    QVERIFY(QDir().rename(pen, pen + QStringLiteral("-fora")) && QDir().mkdir(pen));
    const QString path = QDir(pen).filePath(model.cardTableFile());
    QString told;
    try {
        data::NativeStatement insert(
            cards, QStringLiteral("INSERT INTO %1 (\"Cartela\") VALUES (?)").arg(cards.sqlName()));
        insert.bind(1, 1);
        insert.exec();
        QFAIL("the card was written on a pen pulled out");
    } catch (const std::exception& e) {
        told = generation::runFailureMessage(e, path).text;
    }
    QVERIFY2(told.contains(QStringLiteral("a unidade %1 não está mais conectada a este computador")
                               .arg(QDir::toNativeSeparators(pen))),
             qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("somente leitura")), qPrintable(told));
    QVERIFY(QDir(pen).isEmpty());
}

QTEST_GUILESS_MAIN(TestFullDrive)
#include "tst_fulldrive.moc"
