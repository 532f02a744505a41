#include "generation/securitycode.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/table.h"
#include "generation/gridrules.h"
#include "generation/randomsource.h"
#include "generation/runcontrol.h"

#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace generation {

namespace securitycode {

const std::array<QString, 19>& letters()
{
    static const std::array<QString, 19> table = {
        QString(),           QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("M"),
        QStringLiteral("R"), QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("H"),
        QStringLiteral("P"), QStringLiteral("W"), QStringLiteral("D"), QStringLiteral("F"),
        QStringLiteral("Z"), QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("V"),
        QStringLiteral("G"), QStringLiteral("L"), QStringLiteral("Y")};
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

QString CalculaQrCode(const std::array<int, 15>& numbers, int cardNumber, RandomSource& random)
{
    const int r = random.between(1, 99);
    const QString s = QString::number(cardNumber);
    const QString f = s.left(2);
    const QString e = s.size() > 2 ? s.right(2) : QString::number(random.between(1, 99)) + s.mid(1);
    const QString value = QStringLiteral("%1").arg(cardValue(numbers, r), 3, 10, QLatin1Char('0'));
    const QString letter = letters()[std::size_t(random.between(0, int(letters().size()) - 1))];
    return (QStringLiteral("CS/") + QString::number(r) + f + letter + value + e).left(kWidth);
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

RunResult SecurityCodePass::run(const RunCallbacks& callbacks)
{
    RunResult result;
    const int n = common::CardModel::byNumbers(m_model).numbers;
    const QString table = m_cards.sqlName();

    QSet<QString> used;
    {
        QSqlQuery q = m_cards.exec(QStringLiteral("SELECT \"QRV\" FROM %1 WHERE \"QRV\"<>''").arg(table));
        while (q.next())
            used.insert(q.value(0).toString());
    }
    // The cards without a code, read before any is written.
    struct Pending
    {
        int cartela;
        std::array<quint8, 25> numbers;
    };
    std::vector<Pending> cards;
    {
        QStringList fields{QStringLiteral("\"Cartela\"")};
        for (int s = 1; s <= n; ++s)
            fields << QLatin1Char('"') + common::CardModel::slotField(s, 1) + QLatin1Char('"');
        QSqlQuery q = m_cards.exec(QStringLiteral("SELECT %1 FROM %2 WHERE \"QRV\"='' ORDER BY \"Cartela\"")
                                       .arg(fields.join(QLatin1Char(',')), table));
        while (q.next()) {
            Pending p{q.value(0).toInt(), {}};
            for (int s = 0; s < n; ++s)
                p.numbers[std::size_t(s)] = quint8(q.value(s + 1).toInt());
            cards.push_back(p);
        }
    }
    const int total = int(cards.size());
    if (total == 0)
        return result;

    QSqlQuery write(m_cards.connection());
    if (!write.prepare(QStringLiteral("UPDATE %1 SET \"QRV\"=? WHERE \"Cartela\"=?").arg(table)))
        throw common::UserError(QStringLiteral("Erro no banco de dados: %1").arg(write.lastError().text()));

    // Leaving this block by an error keeps the codes stored before it.
    const auto clearCurrent = qScopeGuard([this] { m_current = 0; });
    WriteBatch batch(m_cards, m_commitInterval);
    for (const Pending& p : cards) {
        m_current = p.cartela;
        Grid g;
        g.size = n;
        for (int s = 0; s < n; ++s)
            g.n[std::size_t(s)] = p.numbers[std::size_t(s)];
        QString code;
        do {
            code = securitycode::CalculaQrCode(securitycode::valueNumbers(m_model, g, m_random), p.cartela,
                                               m_random);
        } while (used.contains(code));
        write.bindValue(0, code);
        write.bindValue(1, p.cartela);
        if (!write.exec())
            throw common::UserError(
                QStringLiteral("Erro no banco de dados: %1").arg(write.lastError().text()));
        used.insert(code);
        ++result.done;
        if (batch.afterCard(result.done, total, callbacks)) {
            result.stopped = result.done < total;
            break;
        }
    }
    write.finish();
    batch.finish();
    return result;
}

} // namespace generation
