#pragma once

#include "platform/message.h"
#include "platform/writeoutcome.h"
#include "raffles/raffleblocks.h"

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <optional>

namespace data {
class Database;
}

namespace raffles {

// One entry of the repeated list: one number, or two joined by "-", digits as typed.
struct RepeatedEntry
{
    qint64 first = 0;
    std::optional<qint64> second;
};

// The list of extra (repeated) tickets: ordered text entries, duplicates allowed, as the
// user typed or loaded them. Every entry held is well formed; a change marks the list
// unprepared until it is written into Rifa_rep.DB again.
class RepeatedList
{
public:
    const QStringList& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool isPrepared() const { return m_prepared; }
    void setUnprepared() { m_prepared = false; }

    // "INCLUIR": the typed first and second numbers (the second only for two-number
    // tickets) checked against the block (none chosen: no top). Returns the message that
    // refuses them, or an empty message once the entry is appended. `focusSecond` tells
    // which field the refusal concerns.
    platform::messages::Message add(const QString& first, const QString& second, TicketType type,
                                    const Block& block, bool* focusSecond = nullptr);
    // Removes entry `row`; any other row does nothing.
    void remove(int row);
    void clear();
    // Replaces the list (a loaded file).
    void assign(const QStringList& entries);

    // The format check against the ticket type: every entry, naming the first that does
    // not fit. Empty when the list fits (an empty list fits).
    platform::messages::Message formatCheck(TicketType type, platform::messages::Kind kind) const;

    // Writes the list into Rifa_rep.DB in one transaction after checking every entry
    // against the block; `listOnly` false empties the table without writing the entries
    // (a block print). Returns the refusal (nothing written, the table as it was), or an
    // empty message with the list marked prepared. Throws common::UserError when the
    // table cannot be written; the table is then as it was and the list unprepared.
    platform::messages::Message prepare(data::Database& database, const Block& block, bool listOnly);

    // The entries' numbers.
    static std::optional<RepeatedEntry> parse(const QString& entry);

private:
    QStringList m_entries;
    bool m_prepared = false;
};

// The ".Rif" list file: windows-1252, one entry per line, each ended by CR LF.
QByteArray writeRif(const QStringList& entries);
// Saves the list file at `path` whole (platform/durablefile.h). A file the drive refused
// throws common::UserError with the drive's reason, naming the file, an earlier file of that
// name kept; a file in place whose reaching the disk the drive did not confirm is saved, and
// returned so for the window to tell.
[[nodiscard]] platform::WriteOutcome saveRif(const QString& path, const QStringList& entries);
// The entries of a list file (CR LF or LF). Throws common::UserError naming the first line
// that is not one number or two joined by "-"; blank lines at the end are ignored.
QStringList readRif(const QByteArray& bytes);
// The path a list is saved under: ".Rif" appended unless the name already ends in it
// (in any case).
QString rifFileName(const QString& chosen);

// Rows of the prepared list `first`..`last` (Cod_num): Numero1 and Numero2.
QList<QSqlRecord> preparedTickets(data::Database& database, int first, int last);

} // namespace raffles
