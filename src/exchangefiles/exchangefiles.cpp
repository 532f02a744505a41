/*
 * Reads and writes whole files of fixed records for the validator's record store and for the
 * sellers file. Both readers share one template: it hashes the raw bytes with SHA-256 to make the
 * fingerprint, hands the same bytes to common::scanFixedRecords, and turns each scanned field list
 * into a record. The encoders join each record's encode() output. fileFingerprint hashes the same
 * way, so a digest taken at read time can later be compared with a fresh one to tell whether the
 * file was rewritten.
 */
#include "exchangefiles/exchangefiles.h"

#include "common/usererror.h"
#include "platform/durablefile.h"
#include "platform/writeoutcome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchangefiles {

using common::TRegCartelaValida;
using common::TRegVendedorExp;

namespace {

QByteArray fingerprintOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

template <class Record> RecordFileContent<Record> readFile(const QString& path)
{
    RecordFileContent<Record> content;
    // A path that is not a regular file, a folder included, yields exists false and no records
    // rather than an error.
    if (!QFileInfo(path).isFile())
        return content;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw common::UserError(QStringLiteral("Não foi possível ler o arquivo %1.\n\n%2")
                                    .arg(QDir::toNativeSeparators(path), f.errorString()));
    content.exists = true;
    const QByteArray bytes = f.readAll();
    content.fingerprint = fingerprintOf(bytes);
    // Damaged records and an incomplete tail are passed on for the caller to judge through
    // intact(); they do not throw.
    const common::FixedRecordScan scan = common::scanFixedRecords(Record::format(), bytes);
    content.records.reserve(scan.records.size());
    for (const QStringList& fields : scan.records)
        content.records << Record::fromFields(fields);
    content.damagedRecords = scan.damagedRecords;
    content.trailingBytes = scan.trailingBytes;
    return content;
}

template <class Record> QByteArray encodeAll(const QList<Record>& records)
{
    QByteArray out;
    out.reserve(qsizetype(records.size()) * Record::format().recordSize());
    for (const Record& r : records)
        out += r.encode();
    return out;
}

} // namespace

QByteArray fileFingerprint(const QString& path)
{
    QFile f(path);
    // Unlike readFile, an unreadable file gives an empty digest here instead of throwing.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    return fingerprintOf(f.readAll());
}

ValidRecordFile readValidRecordFile(const QString& path)
{
    return readFile<TRegCartelaValida>(path);
}

SellersFile readSellersFile(const QString& path)
{
    return readFile<TRegVendedorExp>(path);
}

QByteArray encodeValidRecords(const QList<TRegCartelaValida>& records)
{
    return encodeAll(records);
}

QByteArray encodeSellers(const QList<TRegVendedorExp>& sellers)
{
    return encodeAll(sellers);
}

platform::WriteOutcome writeSellersFile(const QString& path, const QList<TRegVendedorExp>& sellers)
{
    const platform::WriteOutcome outcome = platform::writeWhole(path, encodeSellers(sellers));
    // Only a refused write throws; a written outcome is returned even when it reports that the
    // drive did not confirm the data reached the disk.
    if (outcome.written())
        return outcome;
    throw common::UserError(
        platform::refusedText(QStringLiteral("O arquivo de vendedores não foi gravado."), outcome.reason));
}

} // namespace exchangefiles
