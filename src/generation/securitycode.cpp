#include "generation/securitycode.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "generation/gridkeys.h"
#include "generation/gridrules.h"
#include "generation/randomsource.h"
#include "generation/runcontrol.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <vector>

namespace generation {

namespace securitycode {

namespace {

// The letter table as characters; the empty entry is 0.
constexpr char kLetters[19] = {0,   'K', 'T', 'M', 'R', 'B', 'X', 'H', 'P', 'W',
                               'D', 'F', 'Z', 'J', 'N', 'V', 'G', 'L', 'Y'};

char* appendNumber(char* out, int value)
{
    return std::to_chars(out, out + 11, value).ptr;
}

} // namespace

const std::array<QString, 19>& letters()
{
    static const std::array<QString, 19> table = [] {
        std::array<QString, 19> t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = kLetters[i] ? QString(QLatin1Char(kLetters[i])) : QString();
        return t;
    }();
    return table;
}

int cardValue(const std::array<int, 15>& numbers, int r)
{
    int sum = 0;
    for (int x : numbers)
        sum += x;
    if (sum >= 1000)
        sum = kFold - r - numbers[0] - numbers[7] - numbers[14];
    return sum;
}

std::array<int, 15> valueNumbers(int modelNumbers, const Grid& grid, RandomSource& random)
{
    // Grid positions (1-based) of the card value, per model.
    static const std::array<int, 15> of20 = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    static const std::array<int, 15> of25 = {1, 6, 11, 16, 21, 3, 8, 13, 18, 23, 5, 10, 15, 20, 25};
    static const std::array<int, 15> of24 = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 2, 12, 24};
    static const std::array<int, 15> of15 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::array<int, 15> out{};
    const std::array<int, 15>* positions = nullptr;
    switch (modelNumbers) {
    case 20:
        positions = &of20;
        break;
    case 25:
        positions = &of25;
        break;
    case 24:
        positions = &of24;
        break;
    case 15:
        positions = &of15;
        break;
    case 10: {
        for (int i = 0; i < 10; ++i)
            out[std::size_t(i)] = grid[i];
        const int balls = common::CardModel::byNumbers(10).balls;
        for (int i = 10; i < 15; ++i)
            out[std::size_t(i)] = random.between(0, balls);
        return out;
    }
    default:
        throw std::invalid_argument("unknown card model");
    }
    for (std::size_t i = 0; i < 15; ++i)
        out[i] = grid[(*positions)[i] - 1];
    return out;
}

int codeInto(char* out, const std::array<int, 15>& numbers, int cardNumber, RandomSource& random)
{
    // The random parts are drawn in this order: R, the end of a card number below 100, the
    // letter.
    const int r = random.between(1, 99);
    char digits[12];
    const int length = int(appendNumber(digits, cardNumber) - digits);
    char code[32];
    char* p = code;
    *p++ = 'C';
    *p++ = 'S';
    *p++ = '/';
    p = appendNumber(p, r);
    for (int i = 0; i < 2 && i < length; ++i)
        *p++ = digits[i];
    char end[16];
    char* e = end;
    if (length > 2) {
        *e++ = digits[length - 2];
        *e++ = digits[length - 1];
    } else {
        e = appendNumber(e, random.between(1, 99));
        for (int i = 1; i < length; ++i)
            *e++ = digits[i];
    }
    const int value = cardValue(numbers, r);
    const char letter = kLetters[std::size_t(random.between(0, int(std::size(kLetters)) - 1))];
    if (letter)
        *p++ = letter;
    *p++ = char('0' + value / 100 % 10);
    *p++ = char('0' + value / 10 % 10);
    *p++ = char('0' + value % 10);
    for (const char* c = end; c < e; ++c)
        *p++ = *c;
    const int size = std::min(int(p - code), kWidth);
    std::memcpy(out, code, std::size_t(size));
    return size;
}

QString CalculaQrCode(const std::array<int, 15>& numbers, int cardNumber, RandomSource& random)
{
    char code[kWidth];
    return QString::fromLatin1(code, codeInto(code, numbers, cardNumber, random));
}

} // namespace securitycode

SecurityCodePass::SecurityCodePass(data::Table& cards, int modelNumbers, RandomSource& random)
    : m_cards(cards), m_model(modelNumbers), m_random(random)
{}

int securitycode::cardsWithoutCode(data::Table& cards)
{
    return cards.count(QStringLiteral("\"QRV\"=''"));
}

int SecurityCodePass::pending()
{
    return securitycode::cardsWithoutCode(m_cards);
}

namespace {

// A stored code as a key of the code set: its bytes, exactly (13 characters fit).
GridKey codeKey(const char* code, int size)
{
    GridKey k;
    std::memcpy(k.w.data(), code, std::size_t(std::min(size, int(sizeof(k.w)))));
    return k;
}

} // namespace

RunResult SecurityCodePass::run(const RunCallbacks& callbacks)
{
    RunResult result;
    const int n = common::CardModel::byNumbers(m_model).numbers;
    const QString table = m_cards.sqlName();

    // The codes already given (read through the code column's index), and the range of the
    // cards that have none.
    GridKeySet used;
    const data::LargeCache cache(m_cards);
    int total = 0;
    int first = 0;
    int last = 0;
    {
        data::NativeStatement q(m_cards, QStringLiteral("SELECT count(*), min(\"Cartela\"), max(\"Cartela\") "
                                                        "FROM %1 WHERE \"QRV\"=''")
                                             .arg(table));
        if (q.next()) {
            total = q.intValue(0);
            first = q.intValue(1);
            last = q.intValue(2);
        }
    }
    if (total == 0)
        return result;
    {
        data::NativeStatement q(m_cards,
                                QStringLiteral("SELECT \"QRV\" FROM %1 WHERE \"QRV\"<>''").arg(table));
        while (q.next()) {
            const QByteArrayView code = q.textValue(0);
            used.insert(codeKey(code.data(), int(code.size())));
        }
    }
    used.reserve(used.size() + std::size_t(total));

    // The codes go into the rows through one statement per run of card numbers, in card
    // order: SQLite walks the cards of the run that have no code and asks the function
    // below for each one's code, made from the card's number and the numbers of its
    // chance-1 grid, which the statement hands over. PARAR, the gauge and the commits come
    // between two runs, a few milliseconds apart.
    //
    // The indexes of the code column are taken out while the codes go in, and built again
    // from the sorted codes before each commit: for a large bank that costs far less than
    // an insert at a random place of each index for every code. Their unique index proves
    // the codes unique again before the commit; should it fail, nothing of the step is
    // kept. A commit comes at every stop point, at the end, and at least every commit
    // interval, though never so often that building the indexes takes more than a fifth of
    // the pass: on a bank of a million cards that makes the whole pass one transaction.
    data::ColumnIndexes indexes(m_cards, QStringLiteral("QRV"));
    const auto clearCurrent = qScopeGuard([this] { m_current = 0; });
    // Building an index reads every row of the bank: about 2 microseconds a row each. The
    // bank is numbered from 1 without gaps, so its highest number is its size.
    int rows = 0;
    {
        data::NativeStatement q(m_cards, QStringLiteral("SELECT max(\"Cartela\") FROM %1").arg(table));
        if (q.next())
            rows = q.intValue(0);
    }
    qint64 buildMs = qint64(rows) * indexes.names().size() / 500;
    QElapsedTimer sinceCommit;
    bool open = false;
    auto begin = [&] {
        m_cards.beginTransaction();
        open = true;
        indexes.drop();
        sinceCommit.start();
    };
    auto commit = [&] {
        QElapsedTimer build;
        build.start();
        try {
            indexes.restore();
        } catch (const data::NativeError& e) {
            if (!e.isConstraint())
                throw;
            throw common::UserError(QStringLiteral("Os QrCodes desta etapa não foram gravados: o banco de "
                                                   "cartelas ficaria com QrCodes repetidos."));
        }
        buildMs = build.elapsed();
        m_cards.commit();
        open = false;
    };
    try {
        begin();
        data::RowFunction codeOf(m_cards, "valt_qrcode", 1 + n,
                                 [&](const data::RowFunction::Arguments& a, data::RowFunction::Result& r) {
                                     const int cartela = int(a.integer(0));
                                     m_current = cartela;
                                     Grid g;
                                     g.size = n;
                                     for (int s = 0; s < n; ++s)
                                         g.n[std::size_t(s)] = quint8(a.integer(1 + s));
                                     char code[securitycode::kWidth];
                                     int size = 0;
                                     GridKey key;
                                     do {
                                         size = securitycode::codeInto(
                                             code, securitycode::valueNumbers(m_model, g, m_random), cartela,
                                             m_random);
                                         key = codeKey(code, size);
                                     } while (used.count(key));
                                     used.insert(key);
                                     r.setText(QByteArrayView(code, size));
                                 });
        QStringList arguments{QStringLiteral("\"Cartela\"")};
        for (int s = 1; s <= n; ++s)
            arguments << QLatin1Char('"') + common::CardModel::slotField(s, 1) + QLatin1Char('"');
        data::NativeStatement write(m_cards,
                                    QStringLiteral("UPDATE %1 SET \"QRV\"=valt_qrcode(%2) WHERE \"Cartela\" "
                                                   "BETWEEN ? AND ? AND \"QRV\"=''")
                                        .arg(table, arguments.join(QLatin1Char(','))));
        for (qint64 from = first; from <= last; from += m_cardsPerStatement) {
            write.bind(1, int(from));
            write.bind(2, int(qMin<qint64>(last, from + m_cardsPerStatement - 1)));
            result.done += codeOf.run(write);
            if (callbacks.progress)
                callbacks.progress(result.done, total);
            if (sinceCommit.elapsed() >= qMax<qint64>(m_commitInterval, 4 * buildMs)) {
                commit();
                begin();
            }
            if (callbacks.stopRequested && callbacks.stopRequested()) {
                // The codes given so far are made durable before the question is asked.
                commit();
                if (!callbacks.confirmStop || callbacks.confirmStop(result.done)) {
                    result.stopped = result.done < total;
                    return result;
                }
                begin();
            }
        }
        commit();
    } catch (...) {
        if (open) {
            try {
                m_cards.rollback();
            } catch (...) {
            }
        }
        throw;
    }
    return result;
}

} // namespace generation
