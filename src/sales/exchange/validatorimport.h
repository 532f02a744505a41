#pragma once

#include "exchangefiles/exchangefiles.h"
#include "platform/message.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace common {
class CardModel;
}
namespace data {
class Database;
}
namespace generation {
class RandomSource;
}

namespace sales::exchange {

// The import of a record file that the standalone validator exported: each record names a
// sold card with its buyer, chance and sale date, and the import registers it in the
// current card table as validated, optionally as one new closed validation batch.
//
// Each record is written on its own (a savepoint of its own inside the import's
// transaction): its card number is read as a whole number and bound, and the record takes
// effect only when exactly one prepared, unsold card changed. A record that cannot be
// written changes nothing and the import goes on with the next one.

// The choice of the file.
// A file name without ".dat" (in any case) is refused with the message the operator reads.
void checkRecordFileName(const QString& path);
// The file's own name carries "-OK": an earlier import renamed it.
bool wasImported(const QString& path);
// The question asked before such a file is imported again (Yes imports).
platform::messages::Message reimportQuestion();
// Reads the chosen file. A missing file is refused with the operator's message.
::exchangefiles::ValidRecordFile loadRecordFile(const QString& path);
// The name a fully imported file takes: "-OK" before the extension of its own name
// (L01.dat becomes L01-OK.dat), in its folder. A name that already ends so keeps it. Its
// note (L01.ini) is renamed with it (L01-OK.ini).
QString importedPath(const QString& path);

// What the note beside a record file (exchangefiles/exportnote.h) says of the card bank its
// validations were made for, against the event's bank of the model.
struct BankCheck
{
    enum class Verdict {
        ThisBingo, // made for the bank's mark now: imported as always
        Unchecked, // no note (an earlier version's export), no mark on either side, or a renewal
                   // that kept the cards (a restore, a lost mark): imported, with `text` told first
        Refused,   // another bingo's: a "Zerar" ended it, the cards got other numbers since,
                   // another event's bank, or a note that cannot be trusted; nothing is written
    };
    Verdict verdict = Verdict::ThisBingo;
    QString text; // what the operator reads (Unchecked, Refused)
};
// Reads the note of `recordFile` and the event's bank mark in `eventFolder` (only reads).
BankCheck checkBank(const QString& recordFile, const QString& eventFolder, const common::CardModel& model);

// How each record of an import went.
struct ImportOutcome
{
    int validated = 0;    // cards registered now
    int alreadySold = 0;  // cards that were validated before: left as they were
    int notPrepared = 0;  // cards of the table outside the active event
    int failed = 0;       // records that could not be read or written
    QStringList failures; // one line per failed record, saying which and why
    int batchId = 0;      // the new batch's row, 0 without one
    QString renamedTo;    // the file's new path once renamed
    QString renameFailure;

    bool complete() const { return failed == 0; }
};

// The batch position after `count` records must fit a card's Lote beside the name.
// Returns the name in capitals, or throws the operator's message: empty name, longer than
// 4 characters, positions that would be cut, a name already used.
QString checkImportBatchName(data::Database& db, const QString& typed, int records);

class ValidatorImport
{
public:
    // The gauge: records done.
    using Progress = std::function<void(int done)>;

    ValidatorImport(data::Database& db, QString cardFile);

    // Refuses a file with more records than the active event has prepared cards, before
    // anything is written.
    void checkPreparedCount(int records);

    // Writes the records. With a batch name (capitals, checked by checkImportBatchName)
    // a closed batch of that name is created, and each registered card takes the next
    // position in it; the batch's limit and count end as the cards registered.
    // A cut or damaged file's bad records count as failed.
    ImportOutcome run(const ::exchangefiles::ValidRecordFile& file, const QString& batchName,
                      generation::RandomSource& random, const Progress& progress = {});

private:
    data::Database& m_db;
    QString m_cardFile;
};

// Renames the imported file when nothing failed (outcome.renamedTo or renameFailure). With
// the fingerprint of the file as it was read for the import, a file rewritten since (the
// validator exported again under the same name) keeps its name: records it gained were
// never imported, and "-OK" would hide them.
void markImported(const QString& path, ImportOutcome& outcome, const QByteArray& importedFingerprint = {});

// The closing message of an import, with its counts.
platform::messages::Message closingMessage(const ImportOutcome& outcome);

} // namespace sales::exchange
