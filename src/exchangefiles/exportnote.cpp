/*
 * Reads and writes the INI note kept beside an exported record file. of() builds a note from the
 * file's bytes: the trimmed bank, the count of whole records and the hex checksum. write() stores
 * that note with the current time. read() rebuilds the note from the record file's current bytes
 * and compares the record count and checksum with the stored ones, so a note copied beside another
 * file, or a file changed after export, comes back Damaged with a message naming both files.
 */
#include "exchangefiles/exportnote.h"

#include "common/fixedrecord.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchangefiles::exportnote {

namespace {
const QString kSection = QStringLiteral("EXPORTACAO");
const QString kBank = QStringLiteral("BANCO");
const QString kRecords = QStringLiteral("REGISTROS");
const QString kChecksum = QStringLiteral("SOMA");
const QString kWhen = QStringLiteral("DATA");
} // namespace

QString pathFor(const QString& recordFile)
{
    const QFileInfo info(recordFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts, so "semana1.v2.dat" gives "semana1.v2.ini"; a name without a dot
    // just gets ".ini" appended.
    return info.dir().filePath((dot < 0 ? name : name.left(dot)) + QStringLiteral(".ini"));
}

ExportNote of(QByteArrayView bytes, const QString& bank)
{
    // Integer division counts only whole records, so a cut-short last record is left out of the
    // count but still goes into the checksum.
    return {bank.trimmed(), qint64(bytes.size()) / common::TRegCartelaValida::kSize,
            platform::checksum(bytes).toHex()};
}

Found read(const QString& recordFile)
{
    Found found;
    const QString notePath = pathFor(recordFile);
    if (!QFileInfo::exists(notePath))
        return found;
    // From here on every early return reports Damaged; only the full match at the end sets Read.
    found.state = Found::State::Damaged;
    const QString name = QDir::toNativeSeparators(notePath);
    const QString dat = QFileInfo(recordFile).fileName();
    QFile note(notePath);
    if (!note.open(QIODevice::ReadOnly)) {
        found.damage = QStringLiteral("O arquivo %1, que diz para qual banco de cartelas as validações de %2 "
                                      "foram feitas, não pôde ser lido (%3).")
                           .arg(name, dat, note.errorString());
        return found;
    }
    // The open only probes whether the file can be read, so that its error string can be shown;
    // the values are then read through IniFile.
    note.close();
    const platform::IniFile ini(notePath);
    bool countRead = false;
    found.note.bank = ini.readString(kSection, kBank).trimmed();
    found.note.records = ini.readString(kSection, kRecords).trimmed().toLongLong(&countRead);
    found.note.checksum = ini.readString(kSection, kChecksum).trimmed().toLatin1();
    // The bank key must exist but may be empty (validations begun under no mark); the count must
    // parse and the checksum must be present.
    if (!ini.valueExists(kSection, kBank) || !countRead || found.note.checksum.isEmpty()) {
        found.damage = QStringLiteral("O arquivo %1, que diz para qual banco de cartelas as validações de %2 "
                                      "foram feitas, está danificado (faltam dados nele).")
                           .arg(name, dat);
        return found;
    }
    QFile records(recordFile);
    if (!records.open(QIODevice::ReadOnly)) {
        found.damage = QStringLiteral("O arquivo %1 não pôde ser lido (%2).")
                           .arg(QDir::toNativeSeparators(recordFile), records.errorString());
        return found;
    }
    const QByteArray bytes = records.readAll();
    // A read the drive refuses is told by the system's reason, never as a file changed since.
    if (records.error() != QFileDevice::NoError) {
        found.damage = QStringLiteral("O arquivo %1 não pôde ser lido (%2).")
                           .arg(QDir::toNativeSeparators(recordFile), records.errorString());
        return found;
    }
    // The note's own bank is passed in, so only the record count and checksum can differ; the bank
    // is not compared.
    const ExportNote actual = of(bytes, found.note.bank);
    if (actual.checksum != found.note.checksum || actual.records != found.note.records) {
        found.damage = QStringLiteral("O arquivo %1, que diz para qual banco de cartelas as validações foram "
                                      "feitas, não é o de %2: %2 tem %3 registro(s) e foi alterado depois "
                                      "da exportação que gravou %1 (com %4 registro(s)).")
                           .arg(name, dat)
                           .arg(actual.records)
                           .arg(found.note.records);
        return found;
    }
    found.state = Found::State::Read;
    return found;
}

platform::WriteOutcome write(const QString& recordFile, const ExportNote& note)
{
    return platform::IniFile(pathFor(recordFile))
        .writeAnew({{kSection, kBank, note.bank},
                    {kSection, kRecords, QString::number(note.records)},
                    {kSection, kChecksum, QString::fromLatin1(note.checksum)},
                    {kSection, kWhen, QDateTime::currentDateTime().toString(Qt::ISODate)}});
}

} // namespace exchangefiles::exportnote
