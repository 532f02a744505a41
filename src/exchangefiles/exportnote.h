#pragma once

#include "platform/writeoutcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace exchangefiles {

// The note that goes beside a validator export: the record file "semana1.dat" keeps its fixed
// format, and "semana1.ini" beside it says which card bank mark (generation/bankmark.h) its
// validations were made for, with the file's record count and checksum, so that the import
// can tell an ended bingo's validations, or those made before the cards got other numbers,
// from this bingo's, and a note that does not belong to the file beside it from one that
// does. The note is an INI file of the settings layer, written whole.
namespace exportnote {

struct ExportNote
{
    QString bank;        // the mark; empty when the validations were begun under no known mark
    qint64 records = 0;  // whole records of the file
    QByteArray checksum; // platform::checksum of the file's bytes, in hex
};

// The note's path for a record file: its name with ".ini" in place of its extension.
QString pathFor(const QString& recordFile);

// The note of a record file holding `bytes`, made for `bank`.
ExportNote of(QByteArrayView bytes, const QString& bank);

// What the import finds beside a record file.
struct Found
{
    enum class State {
        Missing, // no note: an earlier version's export, or the note not copied with the file
        Damaged, // a note that cannot be read, or that is not the note of the file beside it
        Read,
    };
    State state = State::Missing;
    ExportNote note;
    QString damage; // Damaged: why, naming the note
};
Found read(const QString& recordFile);

// Writes the note for `recordFile` whole. Throws common::UserError naming the file and the
// drive's reason when it cannot be written.
platform::WriteOutcome write(const QString& recordFile, const ExportNote& note);

} // namespace exportnote
} // namespace exchangefiles
