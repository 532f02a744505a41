#include "generation/cardgenerator.h"

#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "generation/bankmark.h"
#include "generation/gridkeys.h"
#include "generation/randomsource.h"
#include "generation/runcontrol.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace generation {

namespace {

// A model whose blocks have all been used cannot give a new card; past this many draws
// for one card the run gives up instead of drawing for ever.
constexpr int kMaxDrawsPerCard = 2'000'000;

QString quoted(const QString& field)
{
    return QLatin1Char('"') + field + QLatin1Char('"');
}

// Grids drawn ahead of the writes, in chunks of this many, with at most kChunksAhead
// chunks waiting.
constexpr std::size_t kChunk = 512;
constexpr std::size_t kChunksAhead = 32;

// The grids of a run, drawn by a thread of their own while the run's thread writes the
// ones drawn before them. Drawing a grid and testing it against the bank's keys costs
// about as much as writing it, so side by side the two take the time of the slower one.
// The grids come in the order they were drawn, so a seeded source gives the same bank as
// when each grid is drawn as it is written. `draw` touches no table: the run's thread
// owns the table's connection.
class GridDraws
{
public:
    GridDraws(int count, std::function<Grid(int drawn)> draw) : m_count(count), m_draw(std::move(draw))
    {
        m_thread = std::thread([this] { work(); });
    }
    ~GridDraws()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_cancel = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    GridDraws(const GridDraws&) = delete;
    GridDraws& operator=(const GridDraws&) = delete;

    // The next grid. An error of the drawing is thrown here once every grid drawn before
    // it was taken, so the run stores them first.
    Grid next()
    {
        if (m_at == m_current.size()) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_ready.empty() || m_finished; });
            if (m_ready.empty()) {
                if (m_error)
                    std::rethrow_exception(m_error);
                throw common::UserError(QStringLiteral("A geração parou antes da hora."));
            }
            m_current = std::move(m_ready.front());
            m_ready.pop_front();
            m_at = 0;
            lock.unlock();
            m_changed.notify_all();
        }
        return m_current[m_at++];
    }

private:
    void work()
    {
        std::vector<Grid> chunk;
        try {
            for (int drawn = 0; drawn < m_count;) {
                chunk.push_back(m_draw(drawn));
                ++drawn;
                if (chunk.size() < kChunk && drawn < m_count)
                    continue;
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_ready.size() < kChunksAhead || m_cancel; });
                if (m_cancel)
                    return;
                m_ready.push_back(std::move(chunk));
                chunk = {};
                chunk.reserve(kChunk);
                lock.unlock();
                m_changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            if (!chunk.empty())
                m_ready.push_back(std::move(chunk));
            m_error = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
    }

    const int m_count;
    const std::function<Grid(int)> m_draw;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<Grid>> m_ready;
    bool m_finished = false;
    bool m_cancel = false;
    std::exception_ptr m_error;
    // The chunk being taken, on the run's thread.
    std::vector<Grid> m_current;
    std::size_t m_at = 0;
};

} // namespace

QString chanceLimitText(const GridRules& rules, int chance, int used)
{
    const int left = qMax(0, rules.cardsPerChance - used);
    return QStringLiteral(
               "O modelo %1 permite no máximo %2 cartelas diferentes em cada chance, e a Chance %3 "
               "já tem %4. É possível gerar mais %5 cartelas dessa chance.")
        .arg(rules.model->displayName)
        .arg(rules.cardsPerChance)
        .arg(chance)
        .arg(used)
        .arg(left);
}

CardGenerator::CardGenerator(data::Table& cards, int modelNumbers, RandomSource& random)
    : m_cards(cards), m_rules(GridRules::forModel(modelNumbers)), m_random(random)
{}

CardGenerator::~CardGenerator() = default;

RunResult CardGenerator::run(int chance, int start, int count, const RunCallbacks& callbacks)
{
    using common::UserError;
    const common::CardModel& model = *m_rules.model;
    const int n = model.numbers;
    if (chance < 1 || chance > 3)
        throw RunRefusal(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"));
    RunResult result;
    if (count <= 0)
        return result;

    const QString table = m_cards.sqlName();
    int records = 0;
    int highest = 0;
    {
        data::NativeStatement q(
            m_cards, QStringLiteral("SELECT COUNT(*), COALESCE(MAX(\"Cartela\"),0) FROM %1").arg(table));
        if (q.next()) {
            records = q.intValue(0);
            highest = q.intValue(1);
        }
    }
    if (highest != records)
        throw RunRefusal(
            QStringLiteral("O banco de cartelas está com a numeração interrompida: são %1 cartelas e a "
                           "maior é a de número %2. Exclua ou recrie o banco antes de gerar mais cartelas.")
                .arg(records)
                .arg(highest));
    if (chance == 1) {
        try {
            common::cardtable::checkCapacity(records, count);
        } catch (const UserError& e) {
            throw RunRefusal(e.text());
        }
        start = records;
    } else if (start < 0 || qint64(start) + count > records) {
        throw RunRefusal(
            QStringLiteral("Não existem cartelas suficientes no banco para receber %1 grades da Chance %2.")
                .arg(count)
                .arg(chance));
    }
    if (qint64(start) + count > m_rules.cardsPerChance)
        throw RunRefusal(chanceLimitText(m_rules, chance, start));
    // The first cards of an empty bank (a new bank, a recreation) make another bank than the
    // one before it: it takes a mark of its own before its first card, so that validations
    // made for the former bank are never taken for its own.
    if (chance == 1 && records == 0) {
        try {
            bankmark::renew(m_cards.database()->folder(), model, m_newBankReason,
                            QStringLiteral("Nenhuma cartela foi gerada."));
        } catch (const UserError& e) {
            throw RunRefusal(e.text());
        }
    }

    // The bank's blocks, read once: of the chance being generated its two blocks, of the
    // other chances their first blocks (a grid that shares one is compared whole).
    BankKeys keys;
    if (!readKeys(chance, records, start + count, keys, callbacks)) {
        result.stopped = true;
        return result;
    }

    // One new grid that passes every test against the bank and the grids drawn before it
    // in this run; `drawn` grids were drawn so far.
    qint64 draws = 0;
    auto exhausted = [&](int drawn) {
        return RunRefusal(
            QStringLiteral("Não é possível gerar mais cartelas diferentes neste modelo: depois de %1 "
                           "sorteios nenhuma combinação de números ainda livre foi encontrada. As "
                           "%2 cartelas geradas até aqui foram mantidas.")
                .arg(kMaxDrawsPerCard)
                .arg(drawn));
    };
    auto nextGrid = [&](int drawn) -> Grid {
        int tries = 0;
        for (;;) {
            if (++tries > kMaxDrawsPerCard)
                throw exhausted(drawn);
            ++draws;
            Grid g = m_rules.drawGrid(m_random);
            bool blocksUnique = false;
            for (;;) {
                if (keys.firstBlocks.count(keyOf(g, m_rules.firstBlock)))
                    break; // full draw
                if (!m_rules.secondBlock.isEmpty() &&
                    keys.secondBlocks.count(keyOf(g, m_rules.secondBlock))) {
                    do {
                        if (++tries > kMaxDrawsPerCard)
                            throw exhausted(drawn);
                        ++draws;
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
            if (!keys.otherGrids.empty() && equalsAnotherChance(g, keys))
                continue; // equals a grid of another chance: full draw
            // Kept, so that no later grid of the run shares its blocks.
            keys.firstBlocks.insert(keyOf(g, m_rules.firstBlock));
            if (!m_rules.secondBlock.isEmpty())
                keys.secondBlocks.insert(keyOf(g, m_rules.secondBlock));
            return g;
        }
    };

    // The statement that stores one grid, and the one that stores a run of grids: SQLite
    // walks the cards of the run in order and takes each card's numbers from the function
    // below, which hands out the run's grids by card number.
    QString sql;
    QString runSql;
    std::vector<Grid> pending; // the grids of the run of cards being written
    int pendingFrom = 0;       // the card that takes pending[0]
    {
        QStringList names;
        QStringList fromFunction;
        for (int s = 1; s <= n; ++s) {
            names << quoted(common::CardModel::slotField(s, chance));
            fromFunction << QStringLiteral("valt_grade(%1,%2)")
                                .arg(chance == 1 ? QStringLiteral("x") : quoted(QStringLiteral("Cartela")))
                                .arg(s - 1);
        }
        if (chance == 1) {
            QStringList marks(n + 2, QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (\"Cartela\",\"Cod_barra\",%2) VALUES (%3)")
                      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            // Cod_barra as codBarra() writes it: the card number in six digits.
            runSql =
                QStringLiteral("WITH RECURSIVE k(x) AS (SELECT ?1 UNION ALL SELECT x+1 FROM k WHERE x<?2) "
                               "INSERT INTO %1 (\"Cartela\",\"Cod_barra\",%2) SELECT x, printf('%06d', x), "
                               "%3 FROM k")
                    .arg(table, names.join(QLatin1Char(',')), fromFunction.join(QLatin1Char(',')));
        } else {
            sql = QStringLiteral("UPDATE %1 SET %2=? WHERE \"Cartela\"=?")
                      .arg(table, names.join(QStringLiteral("=?,")));
            QStringList sets;
            for (int s = 0; s < n; ++s)
                sets << names[s] + QLatin1Char('=') + fromFunction[s];
            runSql = QStringLiteral("UPDATE %1 SET %2 WHERE \"Cartela\" BETWEEN ?1 AND ?2")
                         .arg(table, sets.join(QLatin1Char(',')));
        }
    }
    data::NativeStatement write(m_cards, sql);
    const data::LargeCache cache(m_cards);
    data::RowFunction gridOf(m_cards, "valt_grade", 2,
                             [&](const data::RowFunction::Arguments& a, data::RowFunction::Result& r) {
                                 const qint64 at = a.integer(0) - pendingFrom;
                                 if (at < 0 || at >= qint64(pending.size()))
                                     return r.setNull();
                                 r.setInteger(pending[std::size_t(at)][int(a.integer(1))]);
                             });
    data::NativeStatement writeRun(m_cards, runSql);
    auto store = [&](int k, const Grid& g) {
        if (chance == 1) {
            write.bind(1, k);
            // Cod_barra as codBarra() writes it (card numbers stop at 999999), without
            // a string made for every card.
            char digits[6];
            for (int i = 5, v = k; i >= 0; --i, v /= 10)
                digits[i] = char('0' + v % 10);
            write.bindText(2, QByteArray::fromRawData(digits, 6));
            for (int s = 0; s < n; ++s)
                write.bind(s + 3, g[s]);
        } else {
            for (int s = 0; s < n; ++s)
                write.bind(s + 1, g[s]);
            write.bind(n + 1, k);
        }
        if (write.exec() != 1)
            throw UserError(QStringLiteral("A cartela %1 não existe no banco de cartelas.").arg(k));
    };
    // The pending grids into their cards in one statement. Should it fail, nothing of it
    // is kept: the cards are then written one by one up to the one that fails, so that the
    // cards before it are kept as when each card is written on its own.
    auto storePending = [&] {
        if (pending.empty())
            return;
        const int last = pendingFrom + int(pending.size()) - 1;
        writeRun.bind(1, pendingFrom);
        writeRun.bind(2, last);
        bool oneByOne = false;
        try {
            // Fewer cards written than asked (a card missing from the bank): one by one,
            // which names the first missing card.
            oneByOne = gridOf.run(writeRun) != int(pending.size());
        } catch (const std::exception&) {
            oneByOne = true;
        }
        if (oneByOne)
            for (std::size_t i = 0; i < pending.size(); ++i)
                store(pendingFrom + int(i), pending[i]);
    };

    // Leaving this block by an error keeps the whole cards stored before it. The drawing
    // thread ends before the keys it uses.
    WriteBatch batch(m_cards, m_commitInterval);
    {
        GridDraws grids(count, nextGrid);
        while (result.done < count) {
            // The next run of cards: as many as one statement covers, fewer at the end of
            // the run or when the drawing fails (the cards before the failure are stored
            // first).
            pending.clear();
            pendingFrom = start + result.done + 1;
            std::exception_ptr drawError;
            try {
                while (int(pending.size()) < m_cardsPerStatement && result.done + int(pending.size()) < count)
                    pending.push_back(grids.next());
            } catch (...) {
                drawError = std::current_exception();
            }
            storePending();
            result.done += int(pending.size());
            if (drawError)
                std::rethrow_exception(drawError);
            // A stop seen once the last card is stored ends nothing: every card is
            // committed, and the run is whole.
            if (batch.afterCard(result.done, count, callbacks)) {
                result.stopped = result.done < count;
                break;
            }
        }
    }
    batch.finish();
    result.draws = draws;
    return result;
}

// Where the fields of one chance stand in the columns read from the bank.
struct ReadPart
{
    int chance;
    int column; // first column of the part in the result
    int fields;
};

namespace {

// What one reader found in its cards, as fingerprints (gridKeyFingerprint): the blocks of
// the chance being generated, and the first blocks of the other chances with the tags of
// their whole grids (gridTag).
struct FoundKeys
{
    std::vector<quint64> firstBlocks;
    std::vector<quint64> secondBlocks;
    std::vector<std::pair<quint64, quint32>> otherGrids;
};

// Passes the blocks of the current row of `q` to `sink`.
template <typename Sink>
void scanRow(const data::NativeStatement& q, const QList<ReadPart>& parts, int chance, const GridRules& rules,
             Grid& g, Sink&& sink)
{
    for (const ReadPart& part : parts) {
        if (q.intValue(part.column) <= 0)
            continue; // the card has no grid of this chance
        for (int s = 0; s < part.fields; ++s)
            g.n[std::size_t(s)] = q.intValue(part.column + s);
        if (part.chance == chance) {
            sink.first(gridKeyFingerprint(keyOf(g, rules.firstBlock)));
            if (!rules.secondBlock.isEmpty())
                sink.second(gridKeyFingerprint(keyOf(g, rules.secondBlock)));
        } else {
            sink.other(gridKeyFingerprint(keyOf(g, rules.firstBlock)), gridTag(g));
        }
    }
}

// Below this many cards the bank is read on the run's own connection alone.
constexpr int kParallelReadFrom = 20'000;

} // namespace

bool CardGenerator::readKeys(int chance, int records, int chanceCards, BankKeys& keys,
                             const RunCallbacks& callbacks)
{
    const int n = m_rules.model->numbers;
    const int blockEnd = m_rules.secondBlock.isEmpty() ? m_rules.firstBlock.last : m_rules.secondBlock.last;
    // Room for the chance's blocks once the run is over, so that the sets never grow.
    keys.firstBlocks.reserve(std::size_t(chanceCards));
    if (!m_rules.secondBlock.isEmpty())
        keys.secondBlocks.reserve(std::size_t(chanceCards));
    // One pass over the table: of the chance being generated only the fields of its two
    // blocks, of the other chances their whole grids.
    QStringList names;
    QList<ReadPart> parts;
    names << QStringLiteral("\"Cartela\"");
    for (int c = 1; c <= 3; ++c) {
        const int fields = c == chance ? blockEnd : n;
        parts.append({c, int(names.size()), fields});
        for (int s = 1; s <= fields; ++s)
            names << quoted(common::CardModel::slotField(s, c));
    }
    const QString select =
        QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), m_cards.sqlName());
    // The window answers as the read begins: a quick read may end before a later report.
    if (!readingGoesOn(0, records, callbacks))
        return false;

    if (records >= kParallelReadFrom && !data::hasPendingWrites(m_cards)) {
        if (const std::optional<bool> done =
                readKeysInParallel(select, parts, chance, records, keys, callbacks))
            return *done;
    }

    struct
    {
        BankKeys& keys;
        void first(quint64 f) { keys.firstBlocks.insertFingerprint(f); }
        void second(quint64 f) { keys.secondBlocks.insertFingerprint(f); }
        void other(quint64 f, quint32 value) { keys.otherGrids.insertFingerprint(f, value); }
    } sink{keys};
    data::NativeStatement q(m_cards, select);
    Grid g;
    g.size = n;
    int read = 0;
    while (q.next()) {
        scanRow(q, parts, chance, m_rules, g, sink);
        if ((++read & 0x3FFF) == 0 && !readingGoesOn(read, records, callbacks))
            return false;
    }
    return readingGoesOn(records, records, callbacks);
}

std::optional<bool> CardGenerator::readKeysInParallel(const QString& select, const QList<ReadPart>& parts,
                                                      int chance, int records, BankKeys& keys,
                                                      const RunCallbacks& callbacks)
{
    // Each reader takes a range of card numbers on a read-only connection of its own; this
    // thread keeps answering the window while they read, and then gathers what they found.
    const int readers = qBound(1, QThread::idealThreadCount(), 4);
    if (readers < 2)
        return std::nullopt;
    const QString sql = select + QStringLiteral(" WHERE \"Cartela\" BETWEEN ? AND ?");
    std::vector<FoundKeys> found(static_cast<std::size_t>(readers));
    std::atomic<int> read{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    bool failed = false;
    auto readRange = [&](int part) {
        const int first =
            part == 0 ? std::numeric_limits<int>::min() : int(qint64(records) * part / readers) + 1;
        const int last = part == readers - 1 ? std::numeric_limits<int>::max()
                                             : int(qint64(records) * (part + 1) / readers);
        bool ok = true;
        try {
            FoundKeys& out = found[std::size_t(part)];
            const std::size_t expected = std::size_t(records / readers + 1);
            out.firstBlocks.reserve(expected);
            if (!m_rules.secondBlock.isEmpty())
                out.secondBlocks.reserve(expected);
            struct
            {
                FoundKeys& out;
                void first(quint64 f) { out.firstBlocks.push_back(f); }
                void second(quint64 f) { out.secondBlocks.push_back(f); }
                void other(quint64 f, quint32 value) { out.otherGrids.emplace_back(f, value); }
            } sink{out};
            data::ReadConnection connection(m_cards);
            data::NativeStatement q(connection, sql);
            q.bind(1, first);
            q.bind(2, last);
            Grid g;
            g.size = m_rules.model->numbers;
            int rows = 0;
            while (!cancel.load(std::memory_order_relaxed) && q.next()) {
                scanRow(q, parts, chance, m_rules, g, sink);
                if ((++rows & 0xFFF) == 0)
                    read.fetch_add(0x1000, std::memory_order_relaxed);
            }
        } catch (...) {
            ok = false;
        }
        const std::lock_guard lock(mutex);
        failed = failed || !ok;
        ++done;
        finished.notify_all();
    };
    std::vector<std::thread> threads;
    for (int part = 0; part < readers; ++part)
        threads.emplace_back(readRange, part);
    bool stopped = false;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done == readers; }))
                break;
        }
        if (!readingGoesOn(qMin(read.load(), records), records, callbacks)) {
            stopped = true;
            break;
        }
    }
    cancel = true;
    for (auto& t : threads)
        t.join();
    if (stopped)
        return false;
    if (failed)
        return std::nullopt; // read again on the run's own connection, which says what is wrong

    std::size_t others = 0;
    for (const FoundKeys& f : found)
        others += f.otherGrids.size();
    keys.otherGrids.reserve(others);
    for (FoundKeys& f : found) {
        for (quint64 k : f.firstBlocks)
            keys.firstBlocks.insertFingerprint(k);
        for (quint64 k : f.secondBlocks)
            keys.secondBlocks.insertFingerprint(k);
        for (const auto& [k, value] : f.otherGrids)
            keys.otherGrids.insertFingerprint(k, value);
        f = FoundKeys();
    }
    return readingGoesOn(records, records, callbacks);
}

bool CardGenerator::equalsAnotherChance(const Grid& g, const BankKeys& keys) const
{
    // The first blocks agree (rare): compare the whole grids by their tags.
    const quint32 tag = gridTag(g);
    return keys.otherGrids.anyOf(keyOf(g, m_rules.firstBlock), [tag](quint32 other) { return other == tag; });
}

bool CardGenerator::readingGoesOn(int read, int total, const RunCallbacks& callbacks)
{
    if (!callbacks.reading)
        return true;
    callbacks.reading(read, total);
    // Nothing is written yet, so a stop asked for now ends the run at once.
    if (callbacks.stopRequested && callbacks.stopRequested())
        return callbacks.confirmStop && !callbacks.confirmStop(0);
    return true;
}

} // namespace generation
