/*
 * Builds the test bank and the helpers the generation tests share. Bank makes a database in its
 * own temporary folder, with the model's card table and the event record, writes the model's
 * display name into that record, and opens a table on each. sqlRows and sqlNumber put questions to
 * the external sqlite3 program. ScriptedRandom replays a queue before falling back to a seeded
 * source, and drawsFor turns a grid back into the draws that produce it. storedGrid and
 * storedGrids read grids back through the bank's own connection.
 */
#include "bankfixture.h"

#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "sqlitereader.h"

#include <QSqlQuery>
#include <QTest>

namespace fixture {

// Counts every Bank made in the process, so each one's database gets its own name (BancoTeste1,
// BancoTeste2, ...), even with two alive at once.
static int s_bank = 0;

// m_dir is declared first, so the temporary folder already exists when the body points the
// database at its path.
Bank::Bank(int modelNumbers) : m_model(&common::CardModel::byNumbers(modelNumbers))
{
    m_db = std::make_unique<data::Database>(QStringLiteral("BancoTeste%1").arg(++s_bank));
    m_db->setFolder(m_dir.path());
    m_db->createTable(common::cardtable::definition(*m_model));
    m_db->createTable(common::eventrecord::definition());
    m_db->exec(QStringLiteral("identifica.DB"),
               QStringLiteral("INSERT INTO \"identifica\" (\"ModeloB\") VALUES (?)"), {m_model->displayName});
    m_cards = std::make_unique<data::Table>(m_db.get(), m_model->cardTableFile());
    m_event = std::make_unique<data::Table>(m_db.get(), QStringLiteral("identifica.DB"));
}

// Both tables were opened on m_db.get(), so they are dropped before the database they point at is
// disconnected. m_dir then removes the folder as the members are destroyed.
Bank::~Bank()
{
    m_cards.reset();
    m_event.reset();
    m_db->disconnect();
}

QString Bank::cardFile() const
{
    return m_db->filePath(m_model->cardTableFile());
}

void Bank::addBareCards(int n)
{
    // The recursive CTE counts x from 1 to n. Each card gets Cod_barra as x in six zero-padded
    // digits (7 gives "000007") and A1=1. The seed row always exists, so an n below 1 still
    // inserts card 1.
    m_cards->exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<?) "
                                 "INSERT INTO %1 (\"Cartela\",\"Cod_barra\",\"A1\") "
                                 "SELECT x, printf('%06d', x), 1 FROM k")
                      .arg(m_cards->sqlName()),
                  {n});
}

QStringList sqlRows(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    // A failed run answers with the single row "<erro>", which makes any comparison with expected
    // rows fail; sqlNumber reads it as 0.
    if (run.exitCode != 0) {
        qWarning("sqlite3 failed: %s", run.err.constData());
        return {QStringLiteral("<erro>")};
    }
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

qint64 sqlNumber(const QString& file, const QString& sql)
{
    const QStringList rows = sqlRows(file, sql);
    // -1 only when sqlite3 printed nothing; text that is not a number gives 0.
    return rows.isEmpty() ? -1 : rows.first().toLongLong();
}

int ScriptedRandom::between(int low, int high)
{
    // Once the queue is empty, draws come from the seeded fallback, so a script need only cover
    // the draws a test cares about.
    if (queue.isEmpty())
        return m_fallback.between(low, high);
    const int x = queue.takeFirst();
    // A queued value outside low..high is still returned as it is. It is only counted, so a test
    // can assert afterwards that its script fitted every asked range.
    if (x < low || x > high)
        ++outOfRange;
    return x;
}

QList<int> drawsFor(const generation::Grid& grid, const common::CardModel& model, int from, int to)
{
    // Slots are drawn in order and the low slots come first, so the sorted numbers of a
    // column replay it.
    QList<int> draws;
    for (int c = from; c <= to; ++c) {
        // firstSlotOfColumn is 1-based and grid is indexed from 0: a column starting at slot 5
        // with four numbers yields grid[4] to grid[7].
        const int first = model.firstSlotOfColumn(c) - 1;
        for (int i = 0; i < model.perColumn.at(c - 1); ++i)
            draws << grid[first + i];
    }
    return draws;
}

generation::Grid storedGrid(data::Table& cards, const common::CardModel& model, int cartela, int chance)
{
    QStringList fields;
    for (int s = 1; s <= model.numbers; ++s)
        fields << QLatin1Char('"') + common::CardModel::slotField(s, chance) + QLatin1Char('"');
    QSqlQuery q = cards.exec(QStringLiteral("SELECT %1 FROM %2 WHERE \"Cartela\"=?")
                                 .arg(fields.join(QLatin1Char(',')), cards.sqlName()),
                             {cartela});
    generation::Grid g;
    g.size = model.numbers;
    // A card the table lacks leaves g with its size set and n as Grid builds it by default.
    if (q.next()) {
        for (int s = 0; s < model.numbers; ++s)
            g.n[std::size_t(s)] = q.value(s).toInt();
    }
    return g;
}

QMap<int, generation::Grid> storedGrids(data::Table& cards, const common::CardModel& model, int first,
                                        int last, int chance)
{
    QStringList fields;
    for (int s = 1; s <= model.numbers; ++s)
        fields << QLatin1Char('"') + common::CardModel::slotField(s, chance) + QLatin1Char('"');
    QSqlQuery q = cards.exec(QStringLiteral("SELECT \"Cartela\",%1 FROM %2 WHERE \"Cartela\" BETWEEN ? AND ?")
                                 .arg(fields.join(QLatin1Char(',')), cards.sqlName()),
                             {first, last});
    QMap<int, generation::Grid> grids;
    while (q.next()) {
        generation::Grid g;
        g.size = model.numbers;
        for (int s = 0; s < model.numbers; ++s)
            g.n[std::size_t(s)] = q.value(s + 1).toInt();
        grids.insert(q.value(0).toInt(), g);
    }
    return grids;
}

} // namespace fixture
