#pragma once

#include "common/fixedrecord.h"
#include "platform/writeoutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace exchangefiles {

// The validator's record file (its store, and every export of it) and the sellers file that
// the main program writes for the validator. Both are files of fixed records (see
// common::FixedRecordFormat); this is where whole files of them are read and written.
inline const QString kRecordFileName = QStringLiteral("CartelasValidas.dat");
inline const QString kSellersFileName = QStringLiteral("TabVendedor.dat");

// What a whole file of fixed records held.
template <class Record> struct RecordFileContent
{
    bool exists = false;
    QList<Record> records;
    // Positions (0-based) of records with a length byte above its field's width.
    QList<int> damagedRecords;
    // Bytes of an incomplete last record.
    qsizetype trailingBytes = 0;
    // A digest of the bytes read: tells whether the file was rewritten since (see
    // fileFingerprint).
    QByteArray fingerprint;
    bool intact() const { return trailingBytes == 0 && damagedRecords.isEmpty(); }
};

using ValidRecordFile = RecordFileContent<common::TRegCartelaValida>;
using SellersFile = RecordFileContent<common::TRegVendedorExp>;

// Reads a record file. A missing file gives exists() false and no records; a file that
// cannot be read throws common::UserError naming it.
ValidRecordFile readValidRecordFile(const QString& path);
// Reads a sellers file, as above.
SellersFile readSellersFile(const QString& path);

// The digest of a file's bytes as RecordFileContent::fingerprint holds it; empty when the
// file is missing or cannot be read.
QByteArray fileFingerprint(const QString& path);

// The bytes of whole files.
QByteArray encodeValidRecords(const QList<common::TRegCartelaValida>& records);
QByteArray encodeSellers(const QList<common::TRegVendedorExp>& sellers);

// Writes the sellers file anew, in one step: the bytes go to a temporary file beside it
// that then replaces the file, so a failed write leaves no half file. Throws
// common::UserError with the drive's reason, naming the file. A file in place whose reaching
// the disk the drive did not confirm is written; the outcome says so.
platform::WriteOutcome writeSellersFile(const QString& path, const QList<common::TRegVendedorExp>& sellers);

} // namespace exchangefiles
