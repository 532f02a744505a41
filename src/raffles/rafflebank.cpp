/*
 * Maintains the raffle number bank table, where the record numbered Registro holds Numero1 =
 * Registro − 1 and each block has its own partner column. The constructor first upgrades a bank
 * that lacks Registro. holds and its helpers answer with COUNT queries. build rewrites the numbers
 * and draws the partners inside one transaction. tickets reads a range for printing.
 * checkTableReport separately inspects a different table, the check file.
 */
#include "raffles/rafflebank.h"

#include "common/usererror.h"
#include "data/database.h"
#include "data/nativestatement.h"
#include "data/table.h"
#include "raffles/raffletables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace raffles {

using platform::messages::Kind;
using platform::messages::kValtremonia6;
using platform::messages::Message;

namespace {

// The largest block's size: a bank already numbered this far keeps its numbers on every build.
constexpr int kLargestBlock = 100000;
constexpr int kProgressStep = 500;

QString table()
{
    return data::Database::sqlName(kBankFile);
}

// Reads the first column of the first row; a query with no row gives 0.
int intOf(QSqlQuery q)
{
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

RaffleBank::RaffleBank(data::Database& database) : m_db(database)
{
    if (m_db.exists(kBankFile))
        addRecordNumbers();
}

void RaffleBank::addRecordNumbers()
{
    QSqlQuery info = m_db.exec(kBankFile, QStringLiteral("PRAGMA table_info(%1)").arg(table()));
    while (info.next()) {
        if (info.value(1).toString().compare(QStringLiteral("Registro"), Qt::CaseInsensitive) == 0)
            return;
    }
    QSqlDatabase db = m_db.connection(kBankFile);
    if (!db.transaction())
        throw common::UserError(db.lastError().text(), kValtremonia6);
    try {
        common::TableDef def = bankDefinition();
        const QString fresh = QStringLiteral("RifaBase_numerada");
        // The bank is rebuilt under a temporary name, filled, and then swapped in. Only Numero1,
        // Num999, Num9999 and Num99999 are carried over, and Registro counts 1, 2, 3… in the old
        // rowid order.
        m_db.exec(kBankFile, def.createSql().replace(QStringLiteral("CREATE TABLE \"RifaBase\""),
                                                     QStringLiteral("CREATE TABLE \"%1\"").arg(fresh)));
        m_db.exec(kBankFile,
                  QStringLiteral("INSERT INTO \"%2\" (Registro, Numero1, Num999, Num9999, Num99999) "
                                 "SELECT row_number() OVER (ORDER BY rowid), Numero1, Num999, Num9999, "
                                 "Num99999 FROM %1")
                      .arg(table(), fresh));
        m_db.exec(kBankFile, QStringLiteral("DROP TABLE %1").arg(table()));
        m_db.exec(kBankFile, QStringLiteral("ALTER TABLE \"%1\" RENAME TO %2").arg(fresh, table()));
        data::commitOn(db, QString(), QStringLiteral("Não foi possível gravar o banco de números das rifas."),
                       kValtremonia6);
    } catch (...) {
        // Any failure rolls back the whole conversion, so the old table survives, and then the
        // error is rethrown.
        db.rollback();
        throw;
    }
}

int RaffleBank::recordCount()
{
    return intOf(m_db.exec(kBankFile, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())));
}

// True when the number of records in 1..n whose Numero1 equals Registro − 1 is exactly n. For
// example, n = 3 needs records 1, 2 and 3 holding 0, 1 and 2. With n = 0 it is trivially true, and
// records past n are not looked at.
bool RaffleBank::numbersComplete(int n)
{
    const int matching = intOf(m_db.exec(
        kBankFile,
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Registro BETWEEN 1 AND ? AND Numero1 = Registro - 1")
            .arg(table()),
        {n}));
    return matching == n;
}

bool RaffleBank::partnersComplete(const Block& block)
{
    if (!block.isValid() || !numbersComplete(block.size))
        return false;
    const QString column = data::Database::sqlName(block.partnerColumn);
    QSqlQuery q = m_db.exec(
        kBankFile,
        QStringLiteral("SELECT COUNT(%2), COUNT(DISTINCT %2), MIN(%2), MAX(%2) FROM %1 WHERE Registro "
                       "BETWEEN 1 AND ?")
            .arg(table(), column),
        {block.half});
    if (!q.next())
        return false;
    // The column must hold half non-null values, half of them distinct, with smallest value half
    // and largest top(). When top() − half + 1 equals half, these can only be each number of that
    // range once. Example: N = 10, H = 5 needs 5..9 spread over records 1..5.
    if (q.value(0).toInt() != block.half || q.value(1).toInt() != block.half ||
        q.value(2).toInt() != block.half || q.value(3).toInt() != block.top())
        return false;
    // COUNT of the column counts only non-null values, so any partner outside records 1..half
    // fails the check.
    const int outside = intOf(m_db.exec(
        kBankFile,
        QStringLiteral("SELECT COUNT(%2) FROM %1 WHERE Registro > ? OR Registro < 1").arg(table(), column),
        {block.half}));
    return outside == 0;
}

bool RaffleBank::holds(const Block& block, TicketType type)
{
    if (type == TicketType::TwoNumbers)
        return partnersComplete(block);
    return block.isValid() && numbersComplete(block.size);
}

// iota fills half consecutive values starting at half. Example: half 3 gives {3, 4, 5}, which are
// then shuffled.
std::vector<int> RaffleBank::partnerPermutation(const Block& block, std::mt19937& generator)
{
    std::vector<int> partners(std::size_t(block.half));
    std::iota(partners.begin(), partners.end(), block.half);
    std::shuffle(partners.begin(), partners.end(), generator);
    return partners;
}

Message RaffleBank::build(int sizeIndex, const Progress& progress)
{
    auto report = [&](int value, int maximum, int counter) {
        if (progress)
            progress(value, maximum, counter);
    };
    const Block block = blockAt(sizeIndex);
    // No block chosen: nothing is written and only the current record count is shown.
    if (!block.isValid())
        return platform::messages::message(Kind::Plain, QString::number(recordCount()));

    // A bank that already holds every number of the largest block keeps its records; only
    // the chosen partner column is drawn again.
    const bool reuse = numbersComplete(kLargestBlock);
    // This notice is returned only when the numbers, the largest block and its partners are all
    // already complete, so nothing is written.
    if (reuse && block.size == kLargestBlock && partnersComplete(block))
        return platform::messages::message(
            Kind::Plain,
            QStringLiteral(
                "A Base de dados para até 100.000 rifas já existe e não precisa apagar, para recriar"));

    // The bank's own connection: the bulk statements bind their integers through SQLite's
    // interface (150,000 rows; a QVariant a value took most of the build).
    data::Table bank(&m_db, kBankFile);
    QSqlDatabase db = m_db.connection(kBankFile);
    if (!db.transaction())
        throw common::UserError(
            QStringLiteral(
                "Falha na Abertura Exclusiva da Tabela (Tab_rifabase). Favor, se persistir o erro, "
                "feche o Programa e Reinicie a máquiina!\n\n") +
                db.lastError().text(),
            kValtremonia6);
    try {
        // Without complete numbers the bank is emptied and refilled with only block.size records.
        // A later build of a larger block therefore starts from scratch again.
        if (!reuse) {
            try {
                m_db.exec(kBankFile, QStringLiteral("DELETE FROM %1").arg(table()));
            } catch (const common::UserError& e) {
                throw common::UserError(
                    QStringLiteral(
                        "Falha na Abertura Exclusiva da Tabela (Tab_rifabase). Favor, se persistir o "
                        "erro, feche o Programa e Reinicie a máquiina!\n\n") +
                        e.text(),
                    kValtremonia6);
            }
            data::NativeStatement insert(
                bank, QStringLiteral("INSERT INTO %1 (Registro, Numero1) VALUES (?, ?)").arg(table()));
            for (int k = 1; k <= block.size; ++k) {
                insert.bind(1, k);
                insert.bind(2, k - 1);
                insert.exec();
                // Progress is reported every 500 records and at the last one. The value k − 1 is
                // the number just written, measured against top(), and the counter is -1.
                if (k % kProgressStep == 0 || k == block.size)
                    report(k - 1, block.top(), -1);
            }
        } else {
            // Reuse clears this block's partner column in every record before drawing again, so no
            // stale partner remains outside 1..half.
            m_db.exec(kBankFile, QStringLiteral("UPDATE %1 SET %2 = NULL")
                                     .arg(table(), data::Database::sqlName(block.partnerColumn)));
        }

        // One generator, seeded once, shuffles the partners: the same draw as drawing
        // unused partners one by one, without a look-up per draw.
        std::mt19937 generator{std::random_device{}()};
        const std::vector<int> partners = partnerPermutation(block, generator);
        data::NativeStatement update(bank, QStringLiteral("UPDATE %1 SET %2 = ? WHERE Registro = ?")
                                               .arg(table(), data::Database::sqlName(block.partnerColumn)));
        // The gauge restarts for the partners. The counter runs from half to 2·half: with half
        // 50,000 it goes 50,500, 51,000, and so on up to 100,000.
        report(0, block.half, block.half);
        for (int k = 1; k <= block.half; ++k) {
            update.bind(1, partners[std::size_t(k - 1)]);
            update.bind(2, k);
            update.exec();
            if (k % kProgressStep == 0 || k == block.half)
                report(k, block.half, block.half + k);
        }
        data::commitOn(db, QString(), QStringLiteral("Não foi possível gravar o banco de números das rifas."),
                       kValtremonia6);
    } catch (const data::NativeError& e) {
        // A row the bank refused: told under the raffles' caption, as every failure here.
        db.rollback();
        throw common::UserError(e.text(), kValtremonia6);
    } catch (...) {
        db.rollback();
        throw;
    }
    // The count is read after the commit, so it shows what the bank now holds.
    return platform::messages::message(Kind::Plain, QString::number(recordCount()));
}

QList<QSqlRecord> RaffleBank::tickets(const Block& block, int first, int last)
{
    // Rows come back in Registro order. For a one-number block the partner column may be null, so
    // Numero2 is then empty.
    return m_db.select(kBankFile, {},
                       QStringLiteral("SELECT Numero1, %2 AS Numero2 FROM %1 WHERE Registro BETWEEN ? AND ? "
                                      "ORDER BY Registro")
                           .arg(table(), data::Database::sqlName(block.partnerColumn)),
                       {first, last});
}

QString missingBlockText(const Block& block, TicketType type)
{
    return QStringLiteral("O Banco de Números da Rifa não contém o bloco %1%2. Pressione F10 e crie-o com o "
                          "botão RECRIAR antes de imprimir.")
        .arg(block.text, type == TicketType::TwoNumbers ? QStringLiteral(" com os 2º números") : QString());
}

Message checkTableReport(data::Database& database)
{
    if (!database.exists(kCheckFile))
        return platform::messages::message(
            Kind::Error,
            QStringLiteral("A tabela %1 não foi encontrada na pasta do programa; não há o que conferir.")
                .arg(kCheckFile),
            kValtremonia6);
    constexpr int kFirstRecord = 3972;
    constexpr int kFirstNumber = 8972;
    constexpr int kLastNumber = 9999;
    // OFFSET skips the first 3,971 rows in rowid order, so reading starts at record 3,972. SQLite
    // requires a LIMIT before OFFSET, and LIMIT -1 means no limit.
    QSqlQuery q = database.exec(kCheckFile,
                                QStringLiteral("SELECT Num9999 FROM %1 ORDER BY rowid LIMIT -1 OFFSET ?")
                                    .arg(data::Database::sqlName(kCheckFile)),
                                {kFirstRecord - 1});
    QStringList missing;
    // Each of the 1,028 numbers is compared with the row at its own position: record 3,972 must
    // hold 8,972, the next one 8,973, and so on. A single skipped value shifts every later row, so
    // all later numbers are listed as missing too.
    for (int n = kFirstNumber; n <= kLastNumber; ++n) {
        const bool has = q.next();
        if (!has || q.value(0).isNull() || q.value(0).toInt() != n)
            missing << QString::number(n);
    }
    if (missing.isEmpty())
        return platform::messages::message(Kind::Plain, QStringLiteral("encerrou!"));
    return platform::messages::message(Kind::Plain, QStringLiteral("Número que falta... ") +
                                                        missing.join(QStringLiteral(", ")) +
                                                        QStringLiteral("\n\nencerrou!"));
}

} // namespace raffles
