/*
 * Keeps the validated cards in one file of fixed-size records, with the set of card numbers it
 * holds kept in memory. open locks the folder against a second validator, checks an existing file
 * for a cut-off last record and for records with bad length bytes, saves a copy of a damaged file
 * and cuts its tail, then reopens the file unbuffered and builds the number set. append, remove,
 * moveToPrevious and erase change the file and then update the set to match. Reads go through
 * RecordView, which maps the whole records into memory instead of copying them, and failures reach
 * the operator as common::UserError.
 */
#include "validator/validstore.h"

#include "common/usererror.h"
#include "exchangefiles/exchangefiles.h"
#include "platform/durablefile.h"
#include "platform/lockfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace validator {

using common::TRegCartelaValida;
using common::UserError;

namespace {

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Builds "what name.\n\ndetail" from the file name only, so "Não foi possível abrir o arquivo"
// with a full path ending in CartelasValidas.dat reads "Não foi possível abrir o arquivo
// CartelasValidas.dat." followed by the detail.
UserError ioError(const QString& what, const QString& path, const QString& detail)
{
    return UserError(QStringLiteral("%1 %2.\n\n%3").arg(what, fileName(path), detail));
}

// A copy of a damaged file beside it, under a name that says when it was taken.
QString copyAside(const QString& path)
{
    const QFileInfo info(path);
    // The stamp goes down to the second, so two copies taken in the same second would get the same
    // name.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString copy = info.dir().filePath(info.completeBaseName() + QStringLiteral("-copia-") + stamp +
                                       QStringLiteral(".") + info.suffix());
    // The second copy in the same second gets "-copia-<stamp>-2", the next "-3", and so on, so no
    // earlier copy is overwritten.
    for (int n = 2; QFile::exists(copy); ++n)
        copy = info.dir().filePath(QStringLiteral("%1-copia-%2-%3.%4")
                                       .arg(info.completeBaseName(), stamp)
                                       .arg(n)
                                       .arg(info.suffix()));
    // A failed copy throws before the damaged file is touched, so a file is never corrected
    // without a copy beside it.
    if (!platform::copyWholeFile(path, copy, {{}, false, {}}))
        throw UserError(
            QStringLiteral("O arquivo %1 está danificado e não foi possível guardar uma cópia dele antes de "
                           "corrigi-lo. Nada foi alterado. Verifique o espaço e as permissões da pasta.")
                .arg(info.fileName()));
    return copy;
}

// The whole records of an open file, mapped into memory rather than copied: the store of a
// large event holds tens of megabytes.
class RecordView
{
public:
    explicit RecordView(QFile& file) : m_file(file)
    {
        // Rounds down to whole records: a file of 10 records plus 3 bytes gives a view of 10
        // records, and every reader ignores the partial tail.
        const qint64 size = file.size() - file.size() % ValidStore::kRecordSize;
        // With less than one whole record there is nothing to map, and bytes() stays empty.
        if (size <= 0)
            return;
        // A private (copy-on-write) mapping, so nothing done through it can change the file; the
        // code only reads it.
        m_map = file.map(0, size, QFileDevice::MapPrivateOption);
        if (m_map) {
            m_bytes = QByteArrayView(reinterpret_cast<const char*>(m_map), size);
        } else if (file.seek(0)) {
            m_copy = file.read(size);
            m_bytes = m_copy;
        }
        // A failed seek or short read leaves fewer bytes than expected, and the view refuses to
        // stand in for a whole file.
        if (m_bytes.size() != size)
            throw UserError(QStringLiteral("Não foi possível ler o arquivo %1.\n\n%2")
                                .arg(QFileInfo(file.fileName()).fileName(), file.errorString()));
    }
    // Unmaps through the same QFile, so a view must be destroyed before its file is closed or
    // replaced.
    ~RecordView()
    {
        if (m_map)
            m_file.unmap(m_map);
    }
    // Copying is refused because two copies would unmap the same region twice.
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;
    QByteArrayView bytes() const { return m_bytes; }

private:
    QFile& m_file;
    uchar* m_map = nullptr;
    QByteArray m_copy;
    QByteArrayView m_bytes;
};

} // namespace

ValidStore::~ValidStore()
{
    // The file is closed before the lock is released, so no other validator can take the folder
    // while this handle still writes.
    close();
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}

void ValidStore::lock(const QString& path)
{
    const QFileInfo info(path);
    // The lock sits beside the store under its base name: CartelasValidas.dat is guarded by
    // CartelasValidas.lck.
    const QString lockPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".lck"));
    // Opening the same store again keeps the lock already held.
    if (m_lock && m_lock->isLocked() && m_lock->fileName() == lockPath)
        return;
    m_lock = std::make_unique<QLockFile>(lockPath);
    // Only a dead holder makes the lock stale, never its age: a validator may run for days.
    m_lock->setStaleLockTime(0);
    platform::removeEmptyDeadLock(lockPath);
    // A timeout of 0 tries once and does not wait for the holder.
    if (m_lock->tryLock(0))
        return;
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    // LockFailedError means a living process holds the lock; any other error means the lock file
    // itself could not be made.
    if (m_lock->error() == QLockFile::LockFailedError)
        throw UserError(
            QStringLiteral("O Validador já está aberto nesta pasta (%1). Use a janela que já está "
                           "aberta ou feche-a antes de abrir o programa novamente.")
                .arg(folder));
    throw UserError(QStringLiteral("Não foi possível criar o arquivo de controle %1 na pasta %2. Verifique "
                                   "se a pasta permite gravação.")
                        .arg(QFileInfo(lockPath).fileName(), folder));
}

QString ValidStore::open(const QString& path)
{
    // Any earlier handle is released before the lock and the new path are taken.
    close();
    // The lock comes before the file is read or corrected, so no second validator writes to it
    // meanwhile.
    lock(path);
    m_path = path;
    QString report;
    if (QFileInfo::exists(path)) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            throw ioError(QStringLiteral("Não foi possível abrir o arquivo"), path, probe.errorString());
        const RecordView whole(probe);
        const qint64 fileSize = probe.size();
        // Only the length bytes are looked at here: the store may be large.
        const auto& format = TRegCartelaValida::format();
        const qsizetype size = format.recordSize();
        const QByteArrayView bytes = whole.bytes();
        common::FixedRecordScan scan;
        // The bytes past the last whole record: a file of 10 records plus 3 bytes gives 3.
        scan.trailingBytes = fileSize % size;
        // Records are counted from 0; the report below adds 1 so the operator sees the first
        // record as number 1.
        for (qsizetype at = 0, i = 0; at + size <= bytes.size(); at += size, ++i)
            if (format.isDamaged(bytes.sliced(at, size)))
                scan.damagedRecords << int(i);
        const qsizetype wholeRecords = bytes.size() / size;
        if (!scan.intact()) {
            // The copy is taken before any change, from the file as it was found.
            const QString copy = copyAside(path);
            QStringList found;
            if (scan.trailingBytes > 0)
                found << QStringLiteral(
                             "o final do arquivo tem um registro incompleto de %1 bytes, que foi retirado")
                             .arg(scan.trailingBytes);
            if (!scan.damagedRecords.isEmpty())
                found << QStringLiteral(
                             "%1 registro(s) têm campos com tamanho inválido (o primeiro é o de número %2) "
                             "e foram mantidos como estão")
                             .arg(scan.damagedRecords.size())
                             .arg(scan.damagedRecords.first() + 1);
            // Only a cut-off tail is removed, by writing back just the whole records; records with
            // bad length bytes are kept as they are.
            if (scan.trailingBytes > 0) {
                QString reason;
                if (!platform::writeWholeFile(
                        path,
                        [&bytes](QFileDevice& out) {
                            return out.write(bytes.data(), bytes.size()) == bytes.size();
                        },
                        {}, &reason))
                    throw ioError(QStringLiteral("Não foi possível corrigir o arquivo"), path, reason);
            }
            // The damage is reported, not thrown, so the store still opens. With 10 records plus 3
            // bytes the report counts 10 complete cards, and that count includes any damaged
            // records.
            report =
                QStringLiteral("O arquivo %1 estava danificado: %2. As %3 cartelas completas foram mantidas. "
                               "Uma cópia do arquivo como estava foi guardada em %4.")
                    .arg(fileName(path), found.join(QStringLiteral("; ")))
                    .arg(wholeRecords)
                    .arg(fileName(copy));
        }
    }
    // The probe and its view are gone by now, so the store is opened again on the corrected file.
    reopen();
    indexCards();
    return report;
}

void ValidStore::reopen()
{
    m_file.setFileName(m_path);
    // Unbuffered: each record goes to the disk as it is written, so that a write the disk
    // refuses is seen at once and cut off again. Bytes left in a buffer after a failed flush
    // would keep the file from being cut and reach it later, once space was freed, as cards
    // of a validation the operator was told had failed.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw ioError(QStringLiteral("Não foi possível abrir ou criar o arquivo"), m_path,
                      m_file.errorString());
}

void ValidStore::close()
{
    if (m_file.isOpen())
        m_file.close();
}

qint64 ValidStore::recordCount() const
{
    // Counts only whole records, the same way RecordView does.
    return m_file.isOpen() ? m_file.size() / kRecordSize : 0;
}

void ValidStore::ensureOpen() const
{
    if (!m_file.isOpen())
        throw UserError(
            QStringLiteral("Não foi possivel localizar o arquivo de base de dados de cartelas válidas "
                           "denominado: CartelasValidas.dat"),
            QStringLiteral("VALTREMONIA"));
}

void ValidStore::indexCards()
{
    m_cards.clear();
    const RecordView view(m_file);
    const QByteArrayView bytes = view.bytes();
    const auto& format = TRegCartelaValida::format();
    m_cards.reserve(bytes.size() / kRecordSize);
    for (qsizetype at = 0; at < bytes.size(); at += kRecordSize) {
        // A record whose number comes back negative is left out of the set, so it can never refuse
        // a card.
        const qint64 n = format.number(bytes.sliced(at, kRecordSize), 0);
        if (n >= 0)
            m_cards.insert(n);
    }
}

QList<TRegCartelaValida> ValidStore::records() const
{
    ensureOpen();
    const RecordView view(m_file);
    const QByteArrayView bytes = view.bytes();
    QList<TRegCartelaValida> out;
    out.reserve(bytes.size() / kRecordSize);
    for (qsizetype at = 0; at < bytes.size(); at += kRecordSize)
        out << TRegCartelaValida::decode(bytes.sliced(at, kRecordSize));
    return out;
}

qint64 ValidStore::cardNumber(const QString& text)
{
    // Accepts only decimal digits after trimming: " 12 " and "007" give 12 and 7, while "-5", "1a"
    // and an empty text give -1. Digits too many for qint64 also give -1, because toLongLong
    // fails.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : -1;
}

const QSet<qint64>& ValidStore::cardNumbers() const
{
    ensureOpen();
    return m_cards;
}

void ValidStore::append(const QList<TRegCartelaValida>& records)
{
    ensureOpen();
    // Writing starts at the end of the last whole record, so a partial tail left by an earlier
    // failure is written over.
    const qint64 before = m_file.size() - m_file.size() % kRecordSize;
    bool ok = m_file.seek(before);
    for (qsizetype i = 0; ok && i < records.size(); ++i)
        ok = m_file.write(records.at(i).encode()) == kRecordSize && m_file.flush();
    if (!ok) {
        // The system's own words (a full disk, a removed drive) go to the log; the operator
        // is told what to do.
        qWarning("%s: %s", qPrintable(m_path), qPrintable(m_file.errorString()));
        // Cuts the file back to where the validation began, so none of its cards stay; this is why
        // the file is opened unbuffered.
        m_file.resize(before);
        throw ioError(QStringLiteral("Não foi possível gravar a validação no arquivo"), m_path,
                      QStringLiteral("Nenhuma cartela dessa validação foi gravada. Verifique se há espaço "
                                     "livre no disco (libere espaço, apagando ou movendo arquivos que não "
                                     "são mais necessários) e se a pasta permite gravação, e valide "
                                     "novamente."));
    }
    // The number set is updated only after every record reached the file.
    for (const auto& r : records) {
        const qint64 n = cardNumber(r.Cartela);
        if (n >= 0)
            m_cards.insert(n);
    }
}

bool ValidStore::remove(qint64 card)
{
    ensureOpen();
    const auto& format = TRegCartelaValida::format();
    qsizetype found = -1;
    bool heldTwice = false;
    QString reason;
    // The new file is written beside the store and replaces it in one step.
    const bool written = platform::writeWholeFile(
        m_path,
        [&](QFileDevice& out) {
            {
                const RecordView view(m_file);
                const QByteArrayView bytes = view.bytes();
                for (qsizetype at = 0; at < bytes.size(); at += kRecordSize) {
                    if (format.number(bytes.sliced(at, kRecordSize), 0) != card)
                        continue;
                    // A second match stops the scan; only the first matching record is left out of
                    // the new file.
                    if (found >= 0) {
                        heldTwice = true; // an older store may hold "7" and "007"
                        break;
                    }
                    found = at;
                }
                // Returning false writes nothing, so a card the store does not hold leaves the
                // file unchanged and the call returns false without throwing.
                if (found < 0)
                    return false;
                const QByteArrayView before = bytes.first(found);
                const QByteArrayView after = bytes.sliced(found + kRecordSize);
                if (out.write(before.data(), before.size()) != before.size() ||
                    out.write(after.data(), after.size()) != after.size())
                    return false;
            }
            // The open handle is given up only for the replacement itself.
            m_file.close();
            return true;
        },
        {}, &reason);
    // The handle is closed only once the new file is fully written, and it is reopened whether or
    // not the replacement succeeded.
    if (!m_file.isOpen())
        reopen();
    if (found < 0)
        return false;
    if (!written)
        throw ioError(QStringLiteral("Não foi possível retirar a cartela do arquivo"), m_path, reason);
    // When the number was held twice, another record still holds it, so it stays in the set.
    if (!heldTwice)
        m_cards.remove(card);
    return true;
}

void ValidStore::moveToPrevious(const QString& previousPath)
{
    ensureOpen();
    const QString failure =
        QStringLiteral("Não foi possível realizar o procedimento. Favor fechar o programa e "
                       "reabra e tente novamente1!");
    {
        const RecordView view(m_file);
        const QByteArrayView bytes = view.bytes();
        // An empty store leaves the previous store as it was.
        if (bytes.isEmpty())
            return;
        // The copy is written beside the previous store and checked, as the drive holds it,
        // before it replaces it; only then is the store emptied.
        platform::WholeFile how;
        // The checksum of the current bytes goes with the write, so the copy is checked as the
        // drive holds it.
        how.checksum = platform::checksum(bytes);
        QString reason;
        if (!platform::writeWholeFile(
                previousPath,
                [&bytes](QFileDevice& out) { return out.write(bytes.data(), bytes.size()) == bytes.size(); },
                how, &reason))
            throw UserError(failure + QStringLiteral("\n\n") + reason);
    }
    // The store is emptied only after the copy has replaced the previous store; if emptying fails,
    // the cards stay in both files.
    if (!m_file.resize(0))
        throw UserError(failure + QStringLiteral("\n\n") + m_file.errorString());
    m_cards.clear();
}

void ValidStore::erase()
{
    close();
    m_cards.clear();
    // A file that is already missing counts as erased.
    if (QFile::exists(m_path) && !QFile::remove(m_path)) {
        const QString detail = QFile(m_path).errorString();
        // When the file cannot be removed, the store is reopened and indexed again, so the window
        // goes on with the cards it had.
        reopen();
        indexCards();
        throw ioError(QStringLiteral("Não foi possível apagar o arquivo"), m_path, detail);
    }
    // No store is left to guard: the next validator on the folder starts a new one.
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}

QList<TRegCartelaValida> ValidStore::readFile(const QString& path)
{
    QFile f(path);
    // Opening the file first gives the system's own error text for an unreadable path; the store
    // itself is not touched.
    if (!f.open(QIODevice::ReadOnly))
        throw ioError(QStringLiteral("Não foi possível abrir o arquivo"), path, f.errorString());
    f.close();
    return exchangefiles::readValidRecordFile(path).records;
}

} // namespace validator
