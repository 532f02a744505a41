/*
 * Builds the card banks of the conference tests and an independent score count. Each Bank opens a
 * database under its own numbered connection name in a fresh temporary folder and creates the card
 * table of one model. It writes cards through one prepared INSERT inside a single transaction per
 * batch. randomGrid draws each column's numbers from the model's column range, and addRandom feeds
 * such grids to addMany. sqlScores recounts the hits of every prepared card in one SQL query, with
 * the called balls passed as two bit masks.
 */
#include "drawfixture.h"

#include "common/cardtable.h"
#include "data/nativestatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

namespace drawfixture {

// Appended to each connection name so no two Banks share one: the first Bank opens "ConfTeste1",
// the next "ConfTeste2".
static int s_bank = 0;

Bank::Bank(int modelNumbers) : m_model(&common::CardModel::byNumbers(modelNumbers))
{
    m_db = std::make_unique<data::Database>(QStringLiteral("ConfTeste%1").arg(++s_bank));
    m_db->setFolder(m_dir.path());
    m_db->createTable(common::cardtable::definition(*m_model));
    m_cards = std::make_unique<data::Table>(m_db.get(), m_model->cardTableFile());
}

Bank::~Bank()
{
    // The table is released before the database it was opened on is disconnected.
    m_cards.reset();
    m_db->disconnect();
}

QString Bank::file(const QString& name) const
{
    // Falls back to the temporary folder when the database gives no path for the name.
    return m_db->filePath(name).isEmpty() ? m_dir.filePath(name) : m_db->filePath(name);
}

void Bank::add(const Card& card)
{
    addMany({card});
}

void Bank::addMany(const QList<Card>& list)
{
    // The bind order below must follow this list: eight header columns, then every slot of grid 1,
    // grid 2 and grid 3. For model 20 that is 8 + 60 = 68 columns.
    QStringList cols = {"Cartela", "Codigo_cab", "Validado",   "Valid_tipo",
                        "QRV",     "Lote",       "AutDigital", "Cod_barra"};
    for (int g = 1; g <= 3; ++g)
        for (int s = 1; s <= m_model->numbers; ++s)
            cols << common::CardModel::slotField(s, g);
    // One placeholder per column.
    QStringList marks(cols.size(), QStringLiteral("?"));
    // The whole batch goes in one transaction, committed after the last row.
    m_cards->beginTransaction();
    QSqlQuery q(m_cards->connection());
    QVERIFY(q.prepare(
        QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (%3)")
            .arg(m_cards->sqlName(), cols.join(QStringLiteral("\",\"")), marks.join(QLatin1Char(',')))));
    // Null strings are bound as empty text, so an unvalidated card stores '' in Validado rather
    // than NULL.
    auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    for (const Card& c : list) {
        int i = 0;
        q.bindValue(i++, c.cartela);
        // A prepared card stores 1 in Codigo_cab and any other card stores NULL; sqlScores reads
        // only rows with Codigo_cab=1.
        q.bindValue(i++, c.prepared ? QVariant(1) : QVariant());
        q.bindValue(i++, text(c.validado));
        q.bindValue(i++, text(c.validTipo));
        q.bindValue(i++, text(c.qrv));
        q.bindValue(i++, text(c.lote));
        q.bindValue(i++, text(c.autDigital));
        q.bindValue(i++, common::cardtable::codBarra(c.cartela));
        // A grid the card lacks binds NULL in every slot. Within a grid, value(s) gives 0 for a
        // slot past the grid's end.
        for (int g = 0; g < 3; ++g)
            for (int s = 0; s < m_model->numbers; ++s)
                q.bindValue(i++, g < c.grids.size() ? QVariant(c.grids[g].value(s)) : QVariant());
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    q.finish();
    m_cards->commit();
}

Grid randomGrid(const common::CardModel& model, QRandomGenerator& rng)
{
    Grid grid;
    // Per column, shuffles the whole range and keeps the first perColumn entries sorted, so
    // numbers are distinct and ascending within a column.
    for (int c = 1; c <= 5; ++c) {
        const auto range = model.columnRange(c);
        QList<int> pool;
        for (int v = range.low; v <= range.high; ++v)
            pool << v;
        std::shuffle(pool.begin(), pool.end(), rng);
        QList<int> pick = pool.mid(0, model.perColumn.at(c - 1));
        std::sort(pick.begin(), pick.end());
        grid << pick;
    }
    return grid;
}

void Bank::addRandom(int first, int count, int chances, QRandomGenerator& rng, int validEvery)
{
    QList<Card> list;
    for (int k = 0; k < count; ++k) {
        Card c;
        c.cartela = first + k;
        for (int g = 0; g < chances; ++g)
            c.grids << randomGrid(*m_model, rng);
        // With validEvery 0 no card is validated; with 4, the cards at k = 0, 4, 8 and so on are.
        if (validEvery > 0 && k % validEvery == 0) {
            c.validado = QStringLiteral("Sim");
            // The chance type follows the grid count: 3 grids give Ch3, 2 give Ch2, any other
            // count gives Unc.
            c.validTipo = chances == 3   ? QStringLiteral("Ch3")
                          : chances == 2 ? QStringLiteral("Ch2")
                                         : QStringLiteral("Unc");
        }
        list << c;
    }
    addMany(list);
}

SqlScores sqlScores(data::Table& cards, const common::CardModel& model, const QList<int>& balls, int level,
                    bool onlyValidated)
{
    SqlScores out;
    // The called balls as two bit masks (balls 0 to 62, 63 to 125), so that each number of a
    // card is one shift where a list of balls took a search for every number of every card.
    qint64 low = 0, high = 0;
    for (int b : balls) {
        // Ball 5 sets bit 5 of low and ball 70 sets bit 7 of high; a ball of 126 or more would not
        // fit either mask.
        Q_ASSERT(b >= 0 && b < 126);
        (b < 63 ? low : high) |= qint64(1) << (b < 63 ? b : b - 63);
    }
    QStringList exprs;
    for (int g = 1; g <= 3; ++g) {
        QStringList terms;
        // A slot holding 70 reads (high >> 7) & 1, so the sum over a grid's slots is its count of
        // called balls.
        for (int s = 1; s <= model.numbers; ++s)
            terms << QStringLiteral(
                         "(CASE WHEN \"%1\" < 63 THEN (%2 >> \"%1\") ELSE (%3 >> (\"%1\" - 63)) END & 1)")
                         .arg(common::CardModel::slotField(s, g))
                         .arg(low)
                         .arg(high);
        // Grids above the level always score 0. With only validated cards, grid 2 also needs Ch2
        // or Ch3 and grid 3 needs Ch3.
        QString gate = QStringLiteral("1");
        if (g > level)
            gate = QStringLiteral("0");
        else if (onlyValidated)
            gate = g == 1   ? QStringLiteral("Validado='Sim'")
                   : g == 2 ? QStringLiteral("(Validado='Sim' AND Valid_tipo IN ('Ch2','Ch3'))")
                            : QStringLiteral("(Validado='Sim' AND Valid_tipo='Ch3')");
        exprs << QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(gate, terms.join('+'));
    }
    // Read through SQLite's own interface: a value a QVariant cost more than the count.
    data::NativeStatement q(cards, QStringLiteral("SELECT Cartela, %1 FROM %2 WHERE Codigo_cab=1")
                                       .arg(exprs.join(','), cards.sqlName()));
    // Result columns 1 to 3 are the scores of grids 1 to 3.
    while (q.next())
        out.byCard[q.intValue(0)] = {q.intValue(1), q.intValue(2), q.intValue(3)};
    return out;
}

} // namespace drawfixture
