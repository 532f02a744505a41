#include "generation/cardgenerator.h"

#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/table.h"
#include "generation/gridkeys.h"
#include "generation/randomsource.h"
#include "generation/runcontrol.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace generation {

namespace {

// A model whose blocks have all been used cannot give a new card; past this many draws
// for one card the run gives up instead of drawing for ever.
constexpr int kMaxDrawsPerCard = 2'000'000;

QString quoted(const QString& field)
{
    return QLatin1Char('"') + field + QLatin1Char('"');
}

// The unique blocks and grids of a bank, as the run needs them.
struct BankKeys
{
    GridKeySet firstBlocks;  // of the chance being generated
    GridKeySet secondBlocks; // of the chance being generated
    GridKeySet otherGrids;   // whole grids of the other two chances
};

} // namespace

CardGenerator::CardGenerator(data::Table& cards, int modelNumbers, RandomSource& random)
    : m_cards(cards), m_rules(GridRules::forModel(modelNumbers)), m_random(random)
{}

RunResult CardGenerator::run(int chance, int start, int count, const RunCallbacks& callbacks)
{
    using common::UserError;
    const common::CardModel& model = *m_rules.model;
    const int n = model.numbers;
    if (chance < 1 || chance > 3)
        throw UserError(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"));
    RunResult result;
    if (count <= 0)
        return result;

    const QString table = m_cards.sqlName();
    int records = 0;
    int highest = 0;
    {
        QSqlQuery q =
            m_cards.exec(QStringLiteral("SELECT COUNT(*), COALESCE(MAX(\"Cartela\"),0) FROM %1").arg(table));
        if (q.next()) {
            records = q.value(0).toInt();
            highest = q.value(1).toInt();
        }
    }
    if (highest != records)
        throw UserError(
            QStringLiteral("O banco de cartelas está com a numeração interrompida: são %1 cartelas e a "
                           "maior é a de número %2. Exclua ou recrie o banco antes de gerar mais cartelas.")
                .arg(records)
                .arg(highest));
    if (chance == 1) {
        common::cardtable::checkCapacity(records, count);
        start = records;
    } else if (start < 0 || qint64(start) + count > records) {
        throw UserError(
            QStringLiteral("Não existem cartelas suficientes no banco para receber %1 grades da Chance %2.")
                .arg(count)
                .arg(chance));
    }

    // The bank's blocks and grids, read once.
    BankKeys keys;
    {
        QStringList fields;
        for (int c = 1; c <= 3; ++c)
            for (int s = 1; s <= n; ++s)
                fields << quoted(common::CardModel::slotField(s, c));
        QSqlQuery q =
            m_cards.exec(QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QLatin1Char(',')), table));
        Grid g;
        g.size = n;
        while (q.next()) {
            for (int c = 1; c <= 3; ++c) {
                const int base = (c - 1) * n;
                if (q.value(base).toInt() <= 0)
                    continue;
                for (int s = 0; s < n; ++s)
                    g.n[std::size_t(s)] = q.value(base + s).toInt();
                if (c == chance) {
                    keys.firstBlocks.insert(keyOf(g, m_rules.firstBlock));
                    if (!m_rules.secondBlock.isEmpty())
                        keys.secondBlocks.insert(keyOf(g, m_rules.secondBlock));
                } else {
                    keys.otherGrids.insert(keyOf(g, 1, n));
                }
            }
        }
    }

    // One new grid that passes every test against the bank and the cards of this run.
    auto nextGrid = [&]() -> Grid {
        int draws = 0;
        for (;;) {
            if (++draws > kMaxDrawsPerCard)
                throw UserError(
                    QStringLiteral("Não é possível gerar mais cartelas diferentes neste modelo: o banco "
                                   "de cartelas chegou ao limite de combinações de números."));
            Grid g = m_rules.drawGrid(m_random);
            bool blocksUnique = false;
            for (;;) {
                if (keys.firstBlocks.count(keyOf(g, m_rules.firstBlock)))
                    break; // full draw
                if (!m_rules.secondBlock.isEmpty() &&
                    keys.secondBlocks.count(keyOf(g, m_rules.secondBlock))) {
                    do {
                        if (++draws > kMaxDrawsPerCard)
                            throw UserError(QStringLiteral(
                                "Não é possível gerar mais cartelas diferentes neste modelo: o banco "
                                "de cartelas chegou ao limite de combinações de números."));
                        m_rules.drawColumns(g, m_rules.redrawFrom, 5, m_random);
                    } while (!m_rules.retestFirstAfterRedraw &&
                             keys.secondBlocks.count(keyOf(g, m_rules.secondBlock)));
                    if (m_rules.retestFirstAfterRedraw)
                        continue; // both tests again, from the first block
                }
                blocksUnique = true;
                break;
            }
            if (!blocksUnique)
                continue;
            if (!keys.otherGrids.empty() && keys.otherGrids.count(keyOf(g, 1, n)))
                continue; // equals a grid of another chance: full draw
            return g;
        }
    };

    // The statement that stores one grid.
    QSqlQuery write(m_cards.connection());
    {
        QStringList names;
        for (int s = 1; s <= n; ++s)
            names << quoted(common::CardModel::slotField(s, chance));
        QString sql;
        if (chance == 1) {
            QStringList marks(n + 2, QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (\"Cartela\",\"Cod_barra\",%2) VALUES (%3)")
                      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        } else {
            sql = QStringLiteral("UPDATE %1 SET %2=? WHERE \"Cartela\"=?")
                      .arg(table, names.join(QStringLiteral("=?,")));
        }
        if (!write.prepare(sql))
            throw UserError(QStringLiteral("Erro no banco de dados: %1").arg(write.lastError().text()));
    }
    auto store = [&](int k, const Grid& g) {
        if (chance == 1) {
            write.bindValue(0, k);
            write.bindValue(1, common::cardtable::codBarra(k));
            for (int s = 0; s < n; ++s)
                write.bindValue(s + 2, g[s]);
        } else {
            for (int s = 0; s < n; ++s)
                write.bindValue(s, g[s]);
            write.bindValue(n, k);
        }
        if (!write.exec())
            throw UserError(QStringLiteral("Erro no banco de dados: %1").arg(write.lastError().text()));
        if (chance != 1 && write.numRowsAffected() != 1)
            throw UserError(QStringLiteral("A cartela %1 não existe no banco de cartelas.").arg(k));
    };

    WriteBatch batch(m_cards, m_commitInterval);
    try {
        while (result.done < count) {
            const int k = start + result.done + 1;
            const Grid g = nextGrid();
            store(k, g);
            keys.firstBlocks.insert(keyOf(g, m_rules.firstBlock));
            if (!m_rules.secondBlock.isEmpty())
                keys.secondBlocks.insert(keyOf(g, m_rules.secondBlock));
            ++result.done;
            if (batch.afterCard(result.done, count, callbacks)) {
                result.stopped = true;
                break;
            }
        }
        write.finish();
        batch.finish();
    } catch (...) {
        write.finish();
        // The cards stored before the failure are whole; keep them.
        batch.abandon();
        throw;
    }
    return result;
}

} // namespace generation
