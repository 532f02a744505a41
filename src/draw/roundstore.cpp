#include "draw/roundstore.h"

#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "data/nativestatement.h"
#include "data/refusedcommit.h"
#include "data/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <exception>
#include <limits>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace draw {

using common::ColumnType;

namespace {

const char* const kQuinaColumns[14] = {"C1", "C2", "C3", "C4",   "C5",   "L1", "L2",
                                       "L3", "L4", "L5", "CRZ1", "CRZ2", "TQ", "UV"};

// A text bound to a text column: never NULL (the columns hold '' for a blank).
QString text(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

QSqlQuery run(QSqlDatabase& c, const QString& sql, const QVariantList& params = {})
{
    return data::execOn(c, sql, params, QStringLiteral("Erro na conferência: "));
}

// A statement on the round record attached to the journal's connection (as "cg"): a
// failure names the round record, not the journal the connection was opened on, so that
// the operator is sent to the file that is damaged, locked or read-only.
QSqlQuery runOnRecord(QSqlDatabase& c, const QString& recordPath, const QString& sql,
                      const QVariantList& params = {})
{
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (q.prepare(sql)) {
        for (const QVariant& p : params)
            q.addBindValue(p);
        if (q.exec())
            return q;
    }
    data::logDatabaseError(recordPath, q.lastError(), sql);
    const data::FileProblem problem = data::problemAt(q.lastError(), recordPath);
    throw common::UserError(
        QStringLiteral("Erro na conferência: ") +
        (problem == data::FileProblem::Other
             ? QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(recordPath), q.lastError().text())
             : data::problemText(problem, recordPath)));
}

// One transaction; rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase& c) : m_c(c)
    {
        if (!m_c.transaction())
            throw common::UserError(QStringLiteral("Erro na conferência: %1").arg(m_c.lastError().text()));
    }
    ~Transaction()
    {
        if (!m_done)
            m_c.rollback();
    }
    void commit()
    {
        // Through a statement: the driver's own commit reports no SQLite code, and a full
        // disk would not be told from a lock.
        QSqlQuery q(m_c);
        if (!q.exec(QStringLiteral("COMMIT"))) {
            const QSqlError error = q.lastError();
            q.finish();
            const QString path = data::tableFilePath(m_c);
            data::logDatabaseError(path, error, QStringLiteral("COMMIT"));
            m_done = true;
            const data::FileProblem problem = data::problemAt(error, path);
            // Written, only the drive's word missing: done, and told once.
            if (data::keepUnconfirmed(problem, path))
                return;
            m_c.rollback();
            if (problem == data::FileProblem::RefusedWrite || problem == data::FileProblem::DiskFull)
                data::writeOverRefusedCommit(m_c);
            // A full disk, a lock or a read-only file is told with what to do; the
            // database's own words stay in the log.
            if (problem != data::FileProblem::Other)
                data::throwProblem(problem, path, QStringLiteral("Erro na conferência: "));
            throw common::UserError(QStringLiteral("Erro na conferência: %1").arg(error.text()));
        }
        m_done = true;
    }

private:
    QSqlDatabase& m_c;
    bool m_done = false;
};

// The journal's table seen from the card table's connection (attached as "j") or from
// its own connection.
QString journalTable(bool attached = true)
{
    return attached ? QStringLiteral("j.\"conf_andamento\"") : QStringLiteral("main.\"conf_andamento\"");
}

// Puts one of the files of a round's connection (`schema`, the file at `path`) into write-ahead
// mode, and makes sure that it is. The switch is a commit of its own (the file's header),
// made only as the statement ends, after it has answered "wal": a drive that refuses that
// commit (the removal of its journal, a flush) leaves the file in rollback mode, and the round
// would run on rollback journals unnoticed. Throws common::UserError naming the file, in the
// words of any other refused write of the round, when the switch was refused or the file is
// not in write-ahead mode after it.
void enterWriteAhead(QSqlDatabase& c, const QString& schema, const QString& path)
{
    const QString sql = QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(schema);
    QSqlError error;
    {
        QSqlQuery q(c);
        q.setForwardOnly(true);
        if (q.exec(sql))
            while (q.next()) {
            }
        error = q.lastError();
    }
    QString mode;
    {
        QSqlQuery q(c);
        if (q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)) && q.next())
            mode = q.value(0).toString();
    }
    if (!error.isValid() && mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return;
    const QString prefix = QStringLiteral("Erro na conferência: ");
    if (!error.isValid())
        throw common::UserError(prefix + QStringLiteral("o arquivo %1 não pôde passar ao modo de gravação da "
                                                        "rodada. Nada foi gravado; tente novamente.")
                                             .arg(QDir::toNativeSeparators(path)));
    data::logDatabaseError(path, error, sql);
    const data::FileProblem problem = data::problemAt(error, path);
    if (problem != data::FileProblem::Other && problem != data::FileProblem::None)
        data::throwProblem(problem, path, prefix);
    throw common::UserError(prefix +
                            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error.text()));
}

// Whether the round record is attached to the journal's connection (as "cg").
bool recordAttached(QSqlDatabase& c)
{
    QSqlQuery q = run(c, QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name='cg'"));
    return q.next() && q.value(0).toInt() > 0;
}

// While a round runs, the journal commits through a write-ahead log flushed to disk at
// every ball (one flush per ball), and the round record through a log that is not flushed
// at each commit: it never corrupts, a power cut may only take its latest balls, and
// resume() writes them back from the journal.
void enterRoundMode(QSqlDatabase& c, const QString& recordPath)
{
    if (recordAttached(c))
        return;
    // Attached for the whole round: detaching would close the log and write it back at
    // every ball.
    runOnRecord(c, recordPath, QStringLiteral("ATTACH DATABASE ? AS cg"),
                {data::existingFileUri(recordPath)});
    try {
        enterWriteAhead(c, QStringLiteral("main"), data::tableFilePath(c));
        // As the table layer's own setting: the same cost in write-ahead mode, and the
        // journal's folder synced once the round settles back to a rollback journal.
        run(c, QStringLiteral("PRAGMA main.synchronous=EXTRA"));
        enterWriteAhead(c, QStringLiteral("cg"), recordPath);
        runOnRecord(c, recordPath, QStringLiteral("PRAGMA cg.synchronous=NORMAL"));
    } catch (...) {
        QSqlQuery(c).exec(QStringLiteral("DETACH DATABASE cg"));
        throw;
    }
}

// Puts one of the files of a round's connection (`schema`, the file at `path`) back into
// rollback mode, and makes sure that it is. Throws common::UserError naming the file and its
// cause when the mode read back is not the rollback journal: the switch refused for the file's
// own state (damaged, read-only, a full disk) in the table layer's words for it; and while
// another connection has the file open, SQLite answers the switch with the mode it keeps,
// without an error (or, while it writes, as busy), and the file would be copied and archived as
// a write-ahead file: that is told as the other program it is.
void leaveWriteAhead(QSqlDatabase& c, const QString& schema, const QString& path)
{
    const QString sql = QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema);
    QSqlError error;
    {
        QSqlQuery q(c);
        q.setForwardOnly(true);
        if (q.exec(sql))
            while (q.next()) {
            }
        error = q.lastError();
    }
    QString mode;
    {
        QSqlQuery q(c);
        if (q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)) && q.next())
            mode = q.value(0).toString();
        else if (!error.isValid())
            error = q.lastError();
    }
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return;
    const QString prefix = QStringLiteral("Erro na conferência: ");
    const data::FileProblem problem =
        error.isValid() ? data::problemAt(error, path) : data::FileProblem::InUse;
    if (error.isValid())
        data::logDatabaseError(path, error, sql);
    if (problem == data::FileProblem::InUse)
        throw common::UserError(
            prefix +
            QStringLiteral("o arquivo %1 não pôde voltar ao modo normal de gravação, pois está aberto "
                           "em outro programa. Feche esse programa antes de copiar ou arquivar o "
                           "evento.")
                .arg(QDir::toNativeSeparators(path)));
    if (problem != data::FileProblem::Other && problem != data::FileProblem::None)
        data::throwProblem(problem, path,
                           prefix + QStringLiteral("o arquivo não pôde voltar ao modo normal de gravação. "));
    throw common::UserError(prefix +
                            QStringLiteral("o arquivo %1 não pôde voltar ao modo normal de gravação: %2")
                                .arg(QDir::toNativeSeparators(path), error.text()));
}

// Whether the table file at `path` is in write-ahead mode, as its header says (the read and
// write versions, bytes 18 and 19, are 2): a file in rollback mode costs a read of 20 bytes,
// without a connection.
bool headerSaysWriteAhead(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header.at(18) == 2 &&
           header.at(19) == 2;
}

} // namespace

QString RoundStore::settleFilesLeftInWriteAhead(const QString& folder)
{
    QStringList refused;
    for (const QString& name : {journalFile(), roundRecordFile()}) {
        const QString path = data::resolvePath(folder, name);
        if (!QFileInfo(path).isFile() || !headerSaysWriteAhead(path))
            continue;
        const QString connection = QStringLiteral("rodada-em-modo-de-log");
        try {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            // The table layer's own open already asks for the rollback journal; the mode is read
            // back, since SQLite keeps write-ahead mode without an error while another program
            // has the file open.
            data::openExistingTable(c, path);
            leaveWriteAhead(c, QStringLiteral("main"), path);
        } catch (const common::UserError& e) {
            refused << e.text().trimmed();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    return refused.join(QStringLiteral("\n\n"));
}

void RoundStore::settle()
{
    // Back to plain files beside each other (they are copied and zipped with the event);
    // a file still open elsewhere keeps write-ahead mode, which is told. The files are settled
    // also when the winners that wait for the round row cannot be written; either failure
    // is told afterwards.
    std::exception_ptr failure;
    try {
        writePendingWinners();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    try {
        // SQLite leaves write-ahead mode only from the file's last connection: the round
        // record read meanwhile through the database's own connection (the recorded rounds'
        // window reads it during a round) would keep it in that mode after the program ends,
        // and so it would be copied and archived. That connection opens again when needed.
        m_db.closeFile(roundRecordFile());
        QSqlDatabase c = m_db.connection(journalFile());
        const QString record = m_db.filePath(roundRecordFile());
        if (!recordAttached(c))
            runOnRecord(c, record, QStringLiteral("ATTACH DATABASE ? AS cg"),
                        {data::existingFileUri(record)});
        // Both files are tried, and the record detached, whatever the first one answers.
        const auto detach = qScopeGuard([&c] { QSqlQuery(c).exec(QStringLiteral("DETACH DATABASE cg")); });
        std::exception_ptr recordFailure;
        try {
            leaveWriteAhead(c, QStringLiteral("cg"), record);
        } catch (const std::exception&) {
            recordFailure = std::current_exception();
        }
        leaveWriteAhead(c, QStringLiteral("main"), data::tableFilePath(c));
        if (recordFailure)
            std::rethrow_exception(recordFailure);
    } catch (const std::exception&) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

common::TableDef RoundStore::roundRecordDefinition()
{
    common::TableDef def;
    def.fileName = roundRecordFile();
    def.primaryKey = QStringLiteral("COD_GRAV");
    def.columns = {{"COD_GRAV", ColumnType::AutoInc},       {"DATA_GRAV", ColumnType::Date},
                   {"NOME_EVENTO", ColumnType::Text, 100},  {"PEDRAS_CHAM", ColumnType::Text, 250},
                   {"HORA_INICIO", ColumnType::Text, 10},   {"RODADA", ColumnType::Integer},
                   {"NUM_PEDRA_CHAM", ColumnType::Integer}, {"TIPO_CHANCE", ColumnType::Text, 10},
                   {"COND_CONF", ColumnType::Text, 10},     {"CART_GANHA", ColumnType::Text, 0}};
    return def;
}

common::TableDef RoundStore::journalDefinition()
{
    common::TableDef def;
    def.fileName = journalFile();
    def.primaryKey = QStringLiteral("SEQ");
    // OPERACAO: R round started (with its settings), I ball included, E ball removed,
    // Q quina answered (PEDRA 1 go on, 0 stop), S card table caught up.
    def.columns = {{"SEQ", ColumnType::AutoInc},           {"OPERACAO", ColumnType::Text, 1},
                   {"PEDRA", ColumnType::Integer},         {"MODELO", ColumnType::Integer},
                   {"NIVEL", ColumnType::Integer},         {"SO_VALIDADAS", ColumnType::Integer},
                   {"QUINA", ColumnType::Integer},         {"MENOS_PONTOS", ColumnType::Integer},
                   {"COD_GRAV", ColumnType::Integer},      {"DATA_GRAV", ColumnType::Date},
                   {"NOME_EVENTO", ColumnType::Text, 100}, {"RODADA", ColumnType::Integer},
                   {"HORA_INICIO", ColumnType::Text, 10}};
    return def;
}

QList<QSqlRecord> RoundStore::recordedRounds(data::Database& db)
{
    QList<QSqlRecord> rows;
    if (!db.exists(roundRecordFile()))
        return rows;
    data::Table t(&db, roundRecordFile());
    QSqlQuery q = t.exec(QStringLiteral("SELECT * FROM %1 ORDER BY COD_GRAV").arg(t.sqlName()));
    while (q.next())
        rows << q.record();
    return rows;
}

void RoundStore::deleteRecordedRound(data::Database& db, qint64 codGrav)
{
    data::Table t(&db, roundRecordFile());
    t.exec(QStringLiteral("DELETE FROM %1 WHERE COD_GRAV=?").arg(t.sqlName()), {codGrav});
}

void RoundStore::deleteAllRecordedRounds(data::Database& db)
{
    data::Table t(&db, roundRecordFile());
    t.exec(QStringLiteral("DELETE FROM %1").arg(t.sqlName()));
}

void RoundStore::clearRecordedWinners(data::Database& db, qint64 codGrav)
{
    data::Table t(&db, roundRecordFile());
    t.exec(QStringLiteral("UPDATE %1 SET CART_GANHA='' WHERE COD_GRAV=?").arg(t.sqlName()), {codGrav});
}

namespace {

// Below this many prepared cards they are read on the table's own connection alone.
constexpr int kParallelReadFrom = 20'000;

// What a new round clears on the prepared cards: the SET list of the UPDATE, and the
// condition of a card that holds something to clear.
struct RoundClear
{
    QString set;
    QString held;
};

RoundClear roundClear(const common::CardModel& model)
{
    RoundClear c;
    c.set = QStringLiteral("\"PONTOS\"=0,\"PONTOS_C2\"=0,\"PONTOS_C3\"=0,\"Tipo_ganha_maior\"='',"
                           "\"Tipo_ganha_menor\"=''");
    c.held = QStringLiteral("\"PONTOS\" IS NOT 0 OR \"PONTOS_C2\" IS NOT 0 OR \"PONTOS_C3\" IS NOT 0 OR "
                            "\"Tipo_ganha_maior\" IS NOT '' OR \"Tipo_ganha_menor\" IS NOT ''");
    if (model.numbers == 25) {
        for (const char* col : kQuinaColumns) {
            c.set += QStringLiteral(",\"%1\"=NULL").arg(QLatin1String(col));
            c.held += QStringLiteral(" OR \"%1\" IS NOT NULL").arg(QLatin1String(col));
        }
    }
    return c;
}

// Reads the prepared cards of `q` (columns: Cartela, Validado, Valid_tipo, the cells of
// the grids read, and with `held` whether the card holds something a round clears) into
// `set`, and the numbers of the cards that hold something into `held`.
void readPrepared(data::NativeStatement& q, const common::CardModel& model, int grids, CardSet& set,
                  std::vector<int>* held)
{
    const int n = model.numbers;
    const int heldColumn = 3 + grids * n;
    std::vector<std::uint8_t> cells(std::size_t(3) * n, 0);
    while (q.next()) {
        if (held && q.intValue(heldColumn) != 0)
            held->push_back(q.intValue(0));
        for (int i = 0; i < grids * n; ++i) {
            const int v = q.intValue(3 + i);
            // A cell outside the balls is an empty cell: it never scores.
            cells[std::size_t(i)] = std::uint8_t(v >= 1 && v <= model.balls ? v : 0);
        }
        const QByteArrayView validTipo = q.textValue(2);
        set.append(q.intValue(0), cells.data(), q.textValue(1) == QByteArrayView("Sim"),
                   validTipo.isEmpty() ? SoldChance::None : soldChanceOf(QString::fromUtf8(validTipo)));
    }
}

} // namespace

CardSet RoundStore::loadPreparedCards(data::Table& cards, const common::CardModel& model, int grids,
                                      std::vector<int>* held)
{
    // Only the grids that can score in the round are read; the others stay empty (0).
    const int n = model.numbers;
    grids = qBound(1, grids, 3);
    QStringList columns = {QStringLiteral("\"Cartela\""), QStringLiteral("\"Validado\""),
                           QStringLiteral("\"Valid_tipo\"")};
    for (int g = 1; g <= grids; ++g)
        for (int s = 1; s <= n; ++s)
            columns << QLatin1Char('"') + common::CardModel::slotField(s, g) + QLatin1Char('"');
    if (held) {
        held->clear();
        columns << QLatin1Char('(') + roundClear(model).held + QLatin1Char(')');
    }
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE \"Codigo_cab\"=1")
                               .arg(columns.join(QLatin1Char(',')), cards.sqlName());
    CardSet set;
    set.model = &model;
    int prepared = 0;
    int highest = 0;
    {
        data::NativeStatement q(cards, QStringLiteral("SELECT count(*), COALESCE(max(\"Cartela\"),0) FROM %1 "
                                                      "WHERE \"Codigo_cab\"=1")
                                           .arg(cards.sqlName()));
        if (q.next()) {
            prepared = q.intValue(0);
            highest = q.intValue(1);
        }
    }
    set.number.reserve(std::size_t(prepared));
    set.grids.reserve(std::size_t(prepared) * 3 * n);
    set.validated.reserve(std::size_t(prepared));
    set.sold.reserve(std::size_t(prepared));

    // A large bank is read by a few threads, each a range of card numbers on a read-only
    // connection of its own, and the ranges are joined in card order. The connections see
    // what is committed, so only when this connection has nothing pending.
    const int readers = qBound(1, QThread::idealThreadCount(), 4);
    if (prepared >= kParallelReadFrom && readers > 1 && !data::hasPendingWrites(cards)) {
        std::vector<CardSet> parts(static_cast<std::size_t>(readers));
        std::vector<std::vector<int>> heldParts(static_cast<std::size_t>(readers));
        std::vector<std::exception_ptr> failures(static_cast<std::size_t>(readers));
        std::vector<std::thread> threads;
        const QString ranged =
            select + QStringLiteral(" AND \"Cartela\" BETWEEN ? AND ? ORDER BY \"Cartela\"");
        for (int part = 0; part < readers; ++part) {
            threads.emplace_back([&, part] {
                try {
                    CardSet& out = parts[std::size_t(part)];
                    out.model = &model;
                    const int first = part == 0 ? std::numeric_limits<int>::min()
                                                : int(qint64(highest) * part / readers) + 1;
                    const int last = part == readers - 1 ? std::numeric_limits<int>::max()
                                                         : int(qint64(highest) * (part + 1) / readers);
                    const std::size_t expected = std::size_t(prepared / readers + 1);
                    out.number.reserve(expected);
                    out.grids.reserve(expected * 3 * n);
                    out.validated.reserve(expected);
                    out.sold.reserve(expected);
                    data::ReadConnection connection(cards);
                    data::NativeStatement q(connection, ranged);
                    q.bind(1, first);
                    q.bind(2, last);
                    readPrepared(q, model, grids, out, held ? &heldParts[std::size_t(part)] : nullptr);
                } catch (...) {
                    failures[std::size_t(part)] = std::current_exception();
                }
            });
        }
        for (auto& t : threads)
            t.join();
        bool failed = false;
        for (const auto& f : failures)
            failed = failed || bool(f);
        // A read that failed is made again on the table's own connection, which says what
        // is wrong.
        if (!failed) {
            for (CardSet& part : parts) {
                set.number.insert(set.number.end(), part.number.begin(), part.number.end());
                set.grids.insert(set.grids.end(), part.grids.begin(), part.grids.end());
                set.validated.insert(set.validated.end(), part.validated.begin(), part.validated.end());
                set.sold.insert(set.sold.end(), part.sold.begin(), part.sold.end());
                part = CardSet();
            }
            if (held)
                for (const auto& h : heldParts)
                    held->insert(held->end(), h.begin(), h.end());
            return set;
        }
    }
    data::NativeStatement q(cards, select + QStringLiteral(" ORDER BY \"Cartela\""));
    readPrepared(q, model, grids, set, held);
    return set;
}

namespace {

// Whether an existing round file holds no table of its name (a creation a full disk cut
// short). Throws common::UserError naming the file when it cannot be read.
bool lacksItsTable(data::Database& db, const common::TableDef& def)
{
    QSqlQuery q = db.exec(def.fileName,
                          QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                         "name=? COLLATE NOCASE"),
                          {def.tableName()});
    return q.next() && q.value(0).toInt() == 0;
}

} // namespace

RoundStore::RoundStore(data::Database& db, const common::CardModel& model) : m_db(db), m_model(model)
{
    ensureFiles();
}

RoundStore::~RoundStore() = default;

void RoundStore::ensureFiles()
{
    // A file whose creation a full disk cut short is there without its table (often with no
    // byte at all): it is completed, or every round would fail on the missing table.
    // A file that cannot be read is left as it is: the operation that needs it names it.
    for (const common::TableDef& def : {roundRecordDefinition(), journalDefinition()}) {
        if (m_db.exists(def.fileName)) {
            bool lacksTable = false;
            try {
                lacksTable = lacksItsTable(m_db, def);
            } catch (const common::UserError&) {
            }
            if (!lacksTable)
                continue;
            m_db.closeFile(def.fileName);
        }
        m_db.createTable(def);
    }
}

void RoundStore::startRound(const RoundSettings& settings, bool showLowest, const std::vector<int>* held)
{
    if (!held) {
        data::Table cards(&m_db, m_model.cardTableFile());
        QSqlDatabase c = cards.connection();
        // Only the cards that hold something to clear are written: a card already clear
        // would be rewritten unchanged, and on a large bank every rewritten card costs.
        const RoundClear clear = roundClear(m_model);
        const data::LargeCache cache(cards);
        Transaction t(c);
        run(c, QStringLiteral("UPDATE %1 SET %2 WHERE \"Codigo_cab\"=1 AND (%3)")
                   .arg(data::Database::sqlName(m_model.cardTableFile()), clear.set, clear.held));
        t.commit();
    }
    QSqlDatabase j = m_db.connection(journalFile());
    // The logs are set up now, so that the first ball costs no more than the others.
    enterRoundMode(j, m_db.filePath(roundRecordFile()));
    {
        Transaction t(j);
        run(j, QStringLiteral("DELETE FROM %1").arg(journalTable(false)));
        run(j,
            QStringLiteral("INSERT INTO %1 (OPERACAO,MODELO,NIVEL,SO_VALIDADAS,QUINA,MENOS_PONTOS,COD_GRAV) "
                           "VALUES ('R',?,?,?,?,?,0)")
                .arg(journalTable(false)),
            {m_model.numbers, settings.level, settings.onlyValidated ? 1 : 0, settings.quina ? 1 : 0,
             showLowest ? 1 : 0});
        // The card table matches the journal only once the cards that hold an earlier
        // round's columns are written.
        if (!held || held->empty())
            run(j, QStringLiteral("INSERT INTO %1 (OPERACAO) VALUES ('S')").arg(journalTable(false)));
        t.commit();
    }
    m_codGrav = 0;
    m_pendingWinners.reset();
}

void RoundStore::recordBall(bool include, int ball, const ConferenceEngine& engine, const QString& eventTitle)
{
    QSqlDatabase c = m_db.connection(journalFile());
    const QString record = m_db.filePath(roundRecordFile());
    enterRoundMode(c, record);
    const QString rounds = QStringLiteral("cg.\"Conf_Grav\"");
    const QDateTime when = now();
    qint64 codGrav = m_codGrav;
    // What becomes of a long winners list waiting for the row, once the ball is committed.
    bool winnersWritten = false;
    std::unique_ptr<QList<int>> pending;
    {
        Transaction t(c);
        run(c, QStringLiteral("INSERT INTO %1 (OPERACAO,PEDRA) VALUES (?,?)").arg(journalTable(false)),
            {include ? QStringLiteral("I") : QStringLiteral("E"), ball});
        if (codGrav == 0) {
            const QString today = when.date().toString(Qt::ISODate);
            QSqlQuery last = runOnRecord(
                c, record,
                QStringLiteral("SELECT max(RODADA) FROM %1 WHERE DATA_GRAV=? AND NOME_EVENTO=?").arg(rounds),
                {today, text(eventTitle.left(100))});
            const int rodada = last.next() ? last.value(0).toInt() + 1 : 1;
            last.finish();
            QSqlQuery ins = runOnRecord(
                c, record,
                QStringLiteral("INSERT INTO %1 (DATA_GRAV,NOME_EVENTO,RODADA,TIPO_CHANCE,COND_CONF) "
                               "VALUES (?,?,?,?,?)")
                    .arg(rounds),
                {today, text(eventTitle.left(100)), rodada, chanceLevelText(engine.settings().level),
                 conditionText(engine.settings().onlyValidated)});
            codGrav = ins.lastInsertId().toLongLong();
            ins.finish();
            run(c,
                QStringLiteral(
                    "UPDATE %1 SET COD_GRAV=?, DATA_GRAV=?, NOME_EVENTO=?, RODADA=?, HORA_INICIO=? "
                    "WHERE OPERACAO='R'")
                    .arg(journalTable(false)),
                {codGrav, today, text(eventTitle.left(100)), rodada,
                 when.time().toString(QStringLiteral("hh:mm"))});
        }
        // The row is rewritten whole by any change, so the ball's fields and the winners
        // go in one statement.
        QVariantList params = {when.time().toString(QStringLiteral("hh:mm")),
                               text(calledBallsText(engine.calledBalls())), int(engine.calledBalls().size())};
        QString winners;
        const auto& won = engine.ranking().winners;
        if (!won.empty()) {
            if (won.size() <= kWinnersWrittenWithBall) {
                winnersWritten = true;
                QList<int> numbers;
                numbers.reserve(qsizetype(won.size()));
                for (int card : won)
                    numbers << engine.cards().number[card];
                winners = QStringLiteral(", CART_GANHA=?");
                params << winnersText(numbers);
            } else {
                pending = std::make_unique<QList<int>>();
                pending->reserve(qsizetype(won.size()));
                for (int card : won)
                    *pending << engine.cards().number[card];
            }
        }
        params << codGrav;
        runOnRecord(
            c, record,
            QStringLiteral("UPDATE %1 SET HORA_INICIO=CASE WHEN PEDRAS_CHAM='' THEN ? ELSE HORA_INICIO END, "
                           "PEDRAS_CHAM=?, NUM_PEDRA_CHAM=?%2 WHERE COD_GRAV=?")
                .arg(rounds, winners),
            params);
        t.commit();
    }
    m_codGrav = codGrav;
    if (pending)
        m_pendingWinners = std::move(pending);
    else if (winnersWritten)
        m_pendingWinners.reset();
}

void RoundStore::writePendingWinners()
{
    if (!m_pendingWinners || m_codGrav == 0)
        return;
    QSqlDatabase c = m_db.connection(journalFile());
    enterRoundMode(c, m_db.filePath(roundRecordFile()));
    runOnRecord(c, m_db.filePath(roundRecordFile()),
                QStringLiteral("UPDATE cg.\"Conf_Grav\" SET CART_GANHA=? WHERE COD_GRAV=?"),
                {winnersText(*m_pendingWinners), m_codGrav});
    m_pendingWinners.reset();
}

void RoundStore::continueRecordedRound(qint64 codGrav)
{
    writePendingWinners(); // a list waiting belongs to the row before
    QSqlDatabase c = m_db.connection(journalFile());
    enterRoundMode(c, m_db.filePath(roundRecordFile()));
    Transaction t(c);
    QSqlQuery row =
        runOnRecord(c, m_db.filePath(roundRecordFile()),
                    QStringLiteral("SELECT DATA_GRAV,NOME_EVENTO,RODADA,HORA_INICIO FROM cg.\"Conf_Grav\" "
                                   "WHERE COD_GRAV=?"),
                    {codGrav});
    if (!row.next())
        throw common::UserError(QStringLiteral("A rodada gravada não existe mais."));
    const QVariantList values = {codGrav, row.value(0), text(row.value(1).toString()), row.value(2),
                                 text(row.value(3).toString())};
    row.finish();
    run(c,
        QStringLiteral("UPDATE %1 SET COD_GRAV=?, DATA_GRAV=?, NOME_EVENTO=?, RODADA=?, HORA_INICIO=? "
                       "WHERE OPERACAO='R'")
            .arg(journalTable(false)),
        values);
    t.commit();
    m_codGrav = codGrav;
}

void RoundStore::recordQuinaAnswer(bool goOn)
{
    QSqlDatabase c = m_db.connection(journalFile());
    run(c, QStringLiteral("INSERT INTO %1 (OPERACAO,PEDRA) VALUES ('Q',?)").arg(journalTable(false)),
        {goOn ? 1 : 0});
}

namespace {

// The error of a card table write that failed as a whole (rolled back): another program
// holding the file, a read-only or damaged file is named with what to do, and the user is
// told that the round's scores are not lost, since the engine and the journal keep them
// until a later write succeeds. Any other error is passed on as it came.
common::UserError cardTableWriteError(const common::UserError& error, const QString& path)
{
    const auto* native = dynamic_cast<const data::NativeError*>(&error);
    const int cause = native && (native->isBusy() || native->isReadOnly() || native->isDamaged())
                          ? native->code()
                          : data::writeProblem(path);
    data::FileProblem problem = data::FileProblem::None;
    if (cause == SQLITE_BUSY || cause == SQLITE_LOCKED)
        problem = data::FileProblem::InUse;
    else if (cause == SQLITE_READONLY || cause == SQLITE_PERM)
        problem = data::FileProblem::ReadOnly;
    else if (cause == SQLITE_CORRUPT || cause == SQLITE_NOTADB)
        problem = data::FileProblem::Damaged;
    else
        problem = data::refusedWriteOf(error, path);
    if (problem == data::FileProblem::None)
        return error;
    return common::UserError(
        QStringLiteral("A pontuação da conferência não pôde ser gravada no banco de cartelas. ") +
            data::problemText(problem, path) +
            QStringLiteral(" Nenhum ponto foi perdido: a rodada continua guardada e a pontuação será "
                           "gravada quando o banco de cartelas puder ser gravado."),
        error.caption());
}

} // namespace

void RoundStore::bringCardTableUpToDate(ConferenceEngine& engine)
{
    data::Table cards(&m_db, m_model.cardTableFile());
    // The quina columns of 75x25 are written also when the round keeps no counters: then
    // they are cleared, as a round's start clears them.
    const bool quinaColumns = m_model.numbers == 25;
    const bool quina = quinaColumns && engine.keepsQuinaCounters();
    const auto& dirty = engine.dirty();
    const auto& numbers = engine.cards().number;
    int first = -1;
    int last = -1;
    for (int card = 0; card < int(dirty.size()); ++card) {
        if (dirty[std::size_t(card)]) {
            if (first < 0)
                first = card;
            last = card;
        }
    }
    if (first >= 0) {
        // One statement over the cards from the first to the last that changed: SQLite
        // walks them in order and rewrites each changed card where it stands. Its values
        // come from the engine through the function below, by column: 0 whether the card
        // is to be written, then the three scores, the two marks and the quina counters.
        QString set =
            QStringLiteral("\"PONTOS\"=valt_placar(\"Cartela\",1),\"PONTOS_C2\"=valt_placar(\"Cartela\",2),"
                           "\"PONTOS_C3\"=valt_placar(\"Cartela\",3),"
                           "\"Tipo_ganha_maior\"=valt_placar(\"Cartela\",4),"
                           "\"Tipo_ganha_menor\"=valt_placar(\"Cartela\",5)");
        if (quinaColumns)
            for (int k = 0; k < 14; ++k)
                set += QStringLiteral(",\"%1\"=%2")
                           .arg(QLatin1String(kQuinaColumns[k]),
                                quina ? QStringLiteral("valt_placar(\"Cartela\",%1)").arg(6 + k)
                                      : QStringLiteral("NULL"));
        // The mark texts as they are written, made once.
        const QByteArray marks[] = {markText(ChanceMark::None).toUtf8(), markText(ChanceMark::Unica).toUtf8(),
                                    markText(ChanceMark::Chance1).toUtf8(),
                                    markText(ChanceMark::Chance2).toUtf8(),
                                    markText(ChanceMark::Chance3).toUtf8()};
        // The rows come in card order: the card looked up last, or the next one, is almost
        // always the one asked for.
        int at = first;
        auto cardOf = [&](int cartela) {
            if (at < int(numbers.size()) && numbers[std::size_t(at)] == cartela)
                return at;
            if (at + 1 < int(numbers.size()) && numbers[std::size_t(at + 1)] == cartela)
                return ++at;
            const int card = engine.indexOf(cartela);
            if (card >= 0)
                at = card;
            return card;
        };
        // The card table first; the journal's mark after it, so that the mark never
        // stands for scores that did not reach the disk (replaying twice is harmless).
        try {
            QSqlDatabase c = cards.connection();
            const data::LargeCache cache(cards);
            Transaction t(c);
            {
                data::RowFunction values(
                    cards, "valt_placar", 2,
                    [&](const data::RowFunction::Arguments& a, data::RowFunction::Result& r) {
                        const int card = cardOf(int(a.integer(0)));
                        const int column = int(a.integer(1));
                        if (column == 0)
                            r.setInteger(card >= 0 && dirty[std::size_t(card)] ? 1 : 0);
                        else if (card < 0)
                            r.setNull(); // never asked: such a row is not written
                        else if (column <= 3)
                            r.setInteger(engine.score(card, column));
                        else if (column == 4)
                            r.setText(marks[std::size_t(engine.markTop(card))]);
                        else if (column == 5)
                            r.setText(marks[std::size_t(engine.markLowest(card))]);
                        else if (column < 18)
                            r.setInteger(engine.lineCount(card, column - 6));
                        else if (column == 18)
                            r.setInteger(engine.tq(card));
                        else
                            r.setInteger(engine.uv(card));
                    });
                data::NativeStatement q(
                    cards, QStringLiteral("UPDATE %1 SET %2 WHERE \"Cartela\" BETWEEN ? AND ? AND "
                                          "valt_placar(\"Cartela\",0)")
                               .arg(data::Database::sqlName(m_model.cardTableFile()), set));
                q.bind(1, numbers[std::size_t(first)]);
                q.bind(2, numbers[std::size_t(last)]);
                values.run(q);
            }
            t.commit();
        } catch (const common::UserError& e) {
            throw cardTableWriteError(e, cards.filePath());
        }
    }
    writePendingWinners();
    QSqlDatabase j = m_db.connection(journalFile());
    run(j, QStringLiteral("INSERT INTO %1 (OPERACAO) VALUES ('S')").arg(journalTable(false)));
    engine.clearDirty();
}

bool RoundStore::needsRecovery(data::Database& db)
{
    // A journal without its table holds no round.
    if (!db.exists(journalFile()) || lacksItsTable(db, journalDefinition()))
        return false;
    QSqlQuery q = db.exec(
        journalFile(), QStringLiteral("SELECT OPERACAO FROM \"conf_andamento\" ORDER BY SEQ DESC LIMIT 1"));
    return q.next() && q.value(0).toString() != QLatin1String("S");
}

std::unique_ptr<ConferenceEngine> RoundStore::resume(data::Table& cards)
{
    struct Step
    {
        QString op;
        int ball;
    };
    QList<Step> steps;
    RoundSettings settings;
    bool showLowest = false;
    bool started = false;
    QVariantList row; // DATA_GRAV, NOME_EVENTO, RODADA, HORA_INICIO of the round row
    {
        QSqlQuery q =
            m_db.exec(journalFile(),
                      QStringLiteral("SELECT OPERACAO,PEDRA,MODELO,NIVEL,SO_VALIDADAS,QUINA,MENOS_PONTOS,"
                                     "COD_GRAV,DATA_GRAV,NOME_EVENTO,RODADA,HORA_INICIO "
                                     "FROM \"conf_andamento\" ORDER BY SEQ"));
        while (q.next()) {
            const QString op = q.value(0).toString();
            if (op == QLatin1String("R")) {
                if (q.value(2).toInt() != m_model.numbers)
                    return nullptr;
                started = true;
                settings.level = q.value(3).toInt();
                settings.onlyValidated = q.value(4).toInt() == 1;
                settings.quina = q.value(5).toInt() == 1;
                showLowest = q.value(6).toInt() == 1;
                m_codGrav = q.value(7).toLongLong();
                row = {q.value(8), q.value(9), q.value(10), q.value(11)};
            } else if (op != QLatin1String("S")) {
                steps.append({op, q.value(1).toInt()});
            }
        }
    }
    if (!started)
        return nullptr;
    // Cards that hold an earlier round's columns (a round whose start left them to its
    // first catch-up) are written at the next one, whatever the replay does to them.
    std::vector<int> held;
    auto engine = std::make_unique<ConferenceEngine>(loadPreparedCards(cards, m_model, settings.level, &held),
                                                     settings, showLowest);
    engine->markDirty(held);
    // The winners the round row must hold: those of the last ball that had any (a removal
    // below a full card keeps the text).
    std::vector<int> won;
    for (const Step& s : steps) {
        if (s.op == QLatin1String("I"))
            engine->include(s.ball);
        else if (s.op == QLatin1String("E"))
            engine->remove(s.ball);
        else if (s.op == QLatin1String("Q"))
            engine->answerQuina(s.ball == 1);
        if (!engine->ranking().winners.empty() && s.op != QLatin1String("Q"))
            won = engine->ranking().winners;
    }
    m_pendingWinners.reset();
    if (m_codGrav > 0) {
        // The round row holds exactly the journal's balls, also after a power cut.
        QSqlDatabase c = m_db.connection(journalFile());
        enterRoundMode(c, m_db.filePath(roundRecordFile()));
        const QString rounds = QStringLiteral("cg.\"Conf_Grav\"");
        Transaction t(c);
        runOnRecord(
            c, m_db.filePath(roundRecordFile()),
            QStringLiteral(
                "INSERT OR IGNORE INTO %1 (COD_GRAV,DATA_GRAV,NOME_EVENTO,RODADA,TIPO_CHANCE,COND_CONF,"
                "HORA_INICIO) VALUES (?,?,?,?,?,?,?)")
                .arg(rounds),
            {m_codGrav, row.value(0), text(row.value(1).toString()), row.value(2),
             chanceLevelText(settings.level), conditionText(settings.onlyValidated),
             text(row.value(3).toString())});
        QList<int> numbers;
        numbers.reserve(qsizetype(won.size()));
        for (int card : won)
            numbers << engine->cards().number[card];
        const bool withWinners = !won.empty() && won.size() <= kWinnersWrittenWithBall;
        QVariantList params = {text(calledBallsText(engine->calledBalls())),
                               int(engine->calledBalls().size())};
        if (withWinners)
            params << winnersText(numbers);
        params << m_codGrav;
        runOnRecord(c, m_db.filePath(roundRecordFile()),
                    QStringLiteral("UPDATE %1 SET PEDRAS_CHAM=?, NUM_PEDRA_CHAM=?%2 WHERE COD_GRAV=?")
                        .arg(rounds, withWinners ? QStringLiteral(", CART_GANHA=?") : QString()),
                    params);
        t.commit();
        if (!withWinners && !numbers.isEmpty())
            m_pendingWinners = std::make_unique<QList<int>>(std::move(numbers));
    }
    return engine;
}

void RoundStore::recover(data::Database& db, const common::CardModel& model)
{
    if (!db.exists(journalFile()))
        return;
    if (lacksItsTable(db, journalDefinition())) {
        // A creation that a full disk cut short: no round to recover, and often an empty
        // rollback journal beside the file, which SQLite ignores but which would keep the
        // event's files from being copied or archived. It goes the way SQLite itself would
        // take it: a journal with something to undo is played back by a writable open, and
        // only one with nothing to undo is removed, under the write lock. The file gets its
        // table when the round store is made.
        const QString path = db.filePath(journalFile());
        if (data::hasInterruptedWrite(path)) {
            db.closeFile(journalFile());
            data::rollBackInterruptedWrite(path);
        }
        return;
    }
    if (!needsRecovery(db))
        return;
    RoundStore store(db, model);
    data::Table cards(&db, model.cardTableFile());
    auto engine = store.resume(cards);
    if (engine)
        store.bringCardTableUpToDate(*engine);
    store.settle();
}

} // namespace draw
