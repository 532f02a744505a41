/*
 * Keeps the user's list of extra tickets, each entry one number or two joined by "-", checks
 * entries against a block and a ticket type, writes the list into the repeated table for printing,
 * and reads and writes it as a .Rif text file. A RepeatedList holds the entry texts and a prepared
 * flag: add, remove, clear and assign each reset the flag, and only a prepare that commits sets
 * it. prepare parses every entry again, then empties the table and, for a list print, inserts the
 * entries numbered from 1 in Cod_num, which preparedTickets reads back by range. writeRif and
 * readRif share one windows-1252 line format.
 */
#include "raffles/repeatedlist.h"

#include "common/usererror.h"
#include "data/database.h"
#include "platform/durablefile.h"
#include "raffles/raffletables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>

namespace raffles {

using platform::messages::Kind;
using platform::messages::kValtremonia6;
using platform::messages::kValtremonia60;
using platform::messages::Message;

namespace {

const QRegularExpression& entryPattern()
{
    // Up to ten digits, optionally a dash and up to ten more, with no spaces or signs: "12-7"
    // gives 12 and 7, while "12-" and " 12" fail.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,10})(?:-(\\d{1,10}))?$"));
    return re;
}

Message outOfBlock()
{
    return platform::messages::message(
        Kind::Warning, QStringLiteral("Número informado fora do BLOCO DE BILHETE!"), kValtremonia6);
}

// Texts over 30 characters show their first 30 followed by "...", keeping the message short.
QString shortened(const QString& text)
{
    return text.size() > 30 ? text.left(30) + QStringLiteral("...") : text;
}

Message notWhole(const QString& field, const QString& typed)
{
    return platform::messages::message(
        Kind::Warning,
        QStringLiteral("O %1 \"%2\" não é um número inteiro. Informe somente algarismos, sem vírgula.")
            .arg(field, shortened(typed)),
        kValtremonia60);
}

bool isWhole(const QString& text)
{
    // At most ten digits, so the value always fits a qint64 through toLongLong; a sign, comma or
    // space fails.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,10}$"));
    return digits.match(text).hasMatch();
}

} // namespace

std::optional<RepeatedEntry> RepeatedList::parse(const QString& entry)
{
    const auto m = entryPattern().match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    RepeatedEntry e;
    // The pattern leaves only digits, so the conversion cannot fail; leading zeros vanish from the
    // number ("007" gives 7) while the stored entry text keeps them.
    e.first = m.captured(1).toLongLong();
    if (m.hasCaptured(2))
        e.second = m.captured(2).toLongLong();
    return e;
}

Message RepeatedList::add(const QString& first, const QString& second, TicketType type, const Block& block,
                          bool* focusSecond)
{
    // Cleared first, so the caller reads true only when the refusal below concerns the second
    // number.
    if (focusSecond)
        *focusSecond = false;
    const bool two = type == TicketType::TwoNumbers;
    // Checks run in order: missing first, missing second, first not whole, second not whole, then
    // the block range; the first failure is returned and nothing is appended.
    if (first.isEmpty())
        return platform::messages::message(Kind::Warning, QStringLiteral("Favor, informe o Número a Incluir"),
                                           kValtremonia60);
    // The second field is looked at only for two-number tickets; for one-number tickets it is
    // ignored even when filled.
    if (two && second.isEmpty()) {
        if (focusSecond)
            *focusSecond = true;
        return platform::messages::message(
            Kind::Warning, QStringLiteral("Favor, informe o 2º Número a Incluir"), kValtremonia60);
    }
    if (!isWhole(first))
        return notWhole(QStringLiteral("Número a Incluir"), first);
    if (two && !isWhole(second)) {
        if (focusSecond)
            *focusSecond = true;
        return notWhole(QStringLiteral("2º Número a Incluir"), second);
    }
    // Only the top is checked, since the digit pattern already rules out negatives: with block 0
    // (top 999), "1000" is refused. With no valid block any whole number of up to ten digits is
    // taken.
    if (block.isValid() && (first.toLongLong() > block.top() || (two && second.toLongLong() > block.top())))
        return outOfBlock();
    // Stored as the typed text, e.g. "5-12", not as parsed numbers; a duplicate is appended like
    // any other entry.
    m_entries.append(two ? first + QLatin1Char('-') + second : first);
    m_prepared = false;
    return {};
}

void RepeatedList::remove(int row)
{
    // A row outside the list is ignored and leaves the prepared flag as it was.
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries.removeAt(row);
    m_prepared = false;
}

void RepeatedList::clear()
{
    m_entries.clear();
    m_prepared = false;
}

void RepeatedList::assign(const QStringList& entries)
{
    // No check is done here; an entry that parse rejects makes the next prepare refuse the whole
    // list.
    m_entries = entries;
    m_prepared = false;
}

Message RepeatedList::formatCheck(TicketType type, Kind kind) const
{
    // Entries are judged only by whether they contain "-"; the first mismatch in list order ends
    // the scan.
    for (int i = 0; i < m_entries.size(); ++i) {
        const bool joined = m_entries.at(i).contains(QLatin1Char('-'));
        QString text;
        if (!joined && type == TicketType::TwoNumbers)
            text = QStringLiteral(
                "ATENÇÃO...Seu Bilhete é composto por 2 números e essa Lista de Números está no "
                "Formato para apenas 1 Número, sendo INCOMPATÍVEL");
        else if (joined && type == TicketType::OneNumber)
            text = QStringLiteral(
                "ATENÇÃO...Seu Bilhete é composto por 1 número e essa Lista de Números está no "
                "Formato para 2 Números, sendo INCOMPATÍVEL");
        // The message ends with the entry's position counted from 1 and its text, e.g. "(Número 3
        // da lista: 5-12)".
        if (!text.isEmpty())
            return platform::messages::message(
                kind, text + QStringLiteral("\n\n(Número %1 da lista: %2)").arg(i + 1).arg(m_entries.at(i)),
                kValtremonia6);
    }
    return {};
}

Message RepeatedList::prepare(data::Database& database, const Block& block, bool listOnly)
{
    QList<RepeatedEntry> parsed;
    // Every entry is parsed and range-checked before the database is touched, so a refusal returns
    // with the table and the prepared flag as they were.
    for (const QString& entry : std::as_const(m_entries)) {
        const auto e = parse(entry);
        if (!e)
            return notWhole(QStringLiteral("número da lista"), entry);
        if (block.isValid() && (e->first > block.top() || (e->second && *e->second > block.top())))
            return outOfBlock();
        parsed.append(*e);
    }
    // Cleared before any writing, so an exception thrown below leaves the list unprepared.
    m_prepared = false;
    QSqlDatabase db = database.connection(kRepeatedFile);
    const QString table = data::Database::sqlName(kRepeatedFile);
    // When the transaction cannot start, the error is thrown before anything is deleted.
    if (!db.transaction())
        throw common::UserError(db.lastError().text(), kValtremonia6);
    try {
        try {
            // A failure to empty the table is thrown again with the exclusive-opening notice in
            // front of the database's own text.
            database.exec(kRepeatedFile, QStringLiteral("DELETE FROM %1").arg(table));
        } catch (const common::UserError& e) {
            throw common::UserError(
                QStringLiteral(
                    "Falha na Abertura Exclusiva da Tabela (Tab_rifa_repetido). Favor, se persistir o "
                    "erro, feche o Programa e Reinicie a máquiina!\n\n") +
                    e.text(),
                kValtremonia6);
        }
        // With listOnly false no rows are inserted, so the commit leaves the table empty.
        if (listOnly) {
            QSqlQuery insert(db);
            if (!insert.prepare(
                    QStringLiteral("INSERT INTO %1 (Cod_num, Numero1, Numero2) VALUES (?, ?, ?)").arg(table)))
                throw common::UserError(insert.lastError().text(), kValtremonia6);
            for (int i = 0; i < parsed.size(); ++i) {
                // Cod_num runs 1..n in list order, the numbering that preparedTickets selects by
                // range.
                insert.bindValue(0, i + 1);
                insert.bindValue(1, parsed.at(i).first);
                // A one-number entry stores a null Numero2.
                insert.bindValue(2, parsed.at(i).second ? QVariant(*parsed.at(i).second) : QVariant());
                if (!insert.exec())
                    throw common::UserError(
                        QStringLiteral("Não foi possível gravar o número %1 da lista (%2):\n\n%3")
                            .arg(i + 1)
                            .arg(m_entries.at(i), insert.lastError().text()),
                        kValtremonia6);
            }
        }
        data::commitOn(db, QString(), QStringLiteral("Não foi possível gravar a lista de números das rifas."),
                       kValtremonia6);
    } catch (...) {
        db.rollback();
        throw;
    }
    // Set only once the commit has returned.
    m_prepared = true;
    return {};
}

QByteArray writeRif(const QStringList& entries)
{
    // Each entry is encoded as windows-1252 and ended by CR LF, the last one included; an empty
    // list gives empty bytes.
    QStringEncoder encoder("windows-1252");
    QByteArray out;
    for (const QString& e : entries) {
        out += QByteArray(encoder.encode(e));
        out += "\r\n";
    }
    return out;
}

platform::WriteOutcome saveRif(const QString& path, const QStringList& entries)
{
    // A confirmed write and a file in place whose reaching the disk went unconfirmed both return
    // the outcome; only a write that did not happen throws.
    const platform::WriteOutcome outcome = platform::writeWhole(path, writeRif(entries));
    if (outcome.written())
        return outcome;
    throw common::UserError(platform::refusedText(QStringLiteral("A lista não foi gravada."), outcome.reason),
                            kValtremonia6);
}

QStringList readRif(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    // Splitting on LF alone accepts both CR LF and LF files; a trailing CR is chopped from each
    // line below.
    QList<QByteArray> lines = bytes.split('\n');
    // The last line break ends the last line: it starts no entry.
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == "\r"))
        lines.removeLast();
    QStringList entries;
    // A blank or malformed line inside the file stops the whole load at its line number counted
    // from 1, so no partial list is ever returned.
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = decoder.decode(line);
        if (!RepeatedList::parse(text))
            throw common::UserError(
                QStringLiteral(
                    "A linha %1 do arquivo não é um número nem dois números unidos por \"-\" (%2). A lista "
                    "não foi carregada.")
                    .arg(i + 1)
                    .arg(text.size() > 30 ? text.left(30) + QStringLiteral("...") : text),
                kValtremonia6);
        entries << text;
    }
    return entries;
}

QString rifFileName(const QString& chosen)
{
    // The test ignores case: "lista.RIF" stays as it is, and "lista" becomes "lista.Rif".
    if (chosen.endsWith(QStringLiteral(".Rif"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".Rif");
}

QList<QSqlRecord> preparedTickets(data::Database& database, int first, int last)
{
    // first and last are inclusive Cod_num bounds, so 1 and 10 give the first ten entries of the
    // list, ordered by Cod_num.
    return database.select(
        kRepeatedFile, {},
        QStringLiteral("SELECT Numero1, Numero2 FROM %1 WHERE Cod_num BETWEEN ? AND ? ORDER BY "
                       "Cod_num")
            .arg(data::Database::sqlName(kRepeatedFile)),
        {first, last});
}

} // namespace raffles
