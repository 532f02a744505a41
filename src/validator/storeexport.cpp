#include "validator/storeexport.h"

#include "common/ansi.h"
#include "common/fixedrecord.h"
#include "common/usererror.h"
#include "exchangefiles/exportnote.h"
#include "platform/durablefile.h"
#include "platform/userplaces.h"
#include "validator/validstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace validator::storeexport {

using common::UserError;

namespace {
std::optional<QStringList> g_testDrives;

// The folder a drive entry stands for: "E:" is the root of drive E.
QString driveRoot(const QString& drive)
{
    if (drive.size() == 2 && drive.at(1) == QLatin1Char(':'))
        return drive + QLatin1Char('/');
    return drive;
}
namespace exportnote = exchangefiles::exportnote;

// Why an export of `bytes`, made for `bank`, may not replace the file at `target`: it holds
// other validations than these (another bank's, or not the start of these), which may be the
// only copy of their sales. Empty when it is an earlier export of the same validations.
QString otherValidations(const QString& target, QByteArrayView bytes, const QString& bank)
{
    QFile earlier(target);
    if (!earlier.open(QIODevice::ReadOnly))
        return QStringLiteral("que não pôde ser lido para conferir o que guarda (%1)")
            .arg(earlier.errorString());
    const QByteArray held = earlier.readAll();
    const qint64 records = held.size() / common::TRegCartelaValida::kSize;
    const QString count = QStringLiteral("%1 %2").arg(records).arg(
        records == 1 ? QStringLiteral("validação") : QStringLiteral("validações"));
    const exportnote::Found note = exportnote::read(target);
    // A note that does not match its file (or cannot be read) still says whose it was.
    if (note.state != exportnote::Found::State::Missing && note.note.bank != bank.trimmed())
        return QStringLiteral("com %1 %2 para outro banco de cartelas (outro bingo)")
            .arg(count, records == 1 ? QStringLiteral("feita") : QStringLiteral("feitas"));
    if (!bytes.startsWith(held))
        return QStringLiteral("com %1 que %2 o começo das validações desta exportação")
            .arg(count, records == 1 ? QStringLiteral("não é") : QStringLiteral("não são"));
    return {};
}

} // namespace

void setDrivesForTesting(const std::optional<QStringList>& drives)
{
    g_testDrives = drives;
}

QStringList availableDrives()
{
    if (g_testDrives)
        return *g_testDrives;
    return platform::userPlaces(true);
}

QString targetPath(const QString& drive, const QString& name)
{
    return QDir(driveRoot(drive)).filePath(QStringLiteral("BingoExporta/") + name + QStringLiteral(".dat"));
}

void checkName(const QString& name)
{
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    bool bad = name.trimmed().isEmpty() || name.contains(QLatin1String("..")) ||
               name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')) ||
               name.startsWith(QLatin1Char(' ')) || name.size() > 200 || reserved.match(name).hasMatch() ||
               !common::ansiCanHold(name);
    for (QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            bad = true;
    if (bad)
        throw UserError(
            QStringLiteral("O nome [ %1 ] não serve como nome de arquivo. Informe só um nome simples, "
                           "sem barras, sem \"..\" e sem os caracteres \\ / : * ? \" < > |. "
                           "Ex.: CartelasValidas_01")
                .arg(name));
}

QString freeName(const QString& drive, const QString& name)
{
    static const QRegularExpression numbered(QStringLiteral("^(.*?)(\\d+)$"));
    const auto taken = [&drive](const QString& n) {
        const QString target = targetPath(drive, n);
        return QFileInfo::exists(target) || QFileInfo::exists(exportnote::pathFor(target));
    };
    if (!taken(name))
        return name;
    const auto match = numbered.match(name);
    const QString stem = match.hasMatch() ? match.captured(1) : name + QStringLiteral("_");
    const qsizetype width = match.hasMatch() ? match.captured(2).size() : 2;
    for (qint64 n = match.hasMatch() ? match.captured(2).toLongLong() + 1 : 2;; ++n) {
        const QString next = stem + QStringLiteral("%1").arg(n, int(width), 10, QLatin1Char('0'));
        if (!taken(next))
            return next;
    }
}

QString proposedName(const QString& drive, const QString& name, const QString& source, const QString& bank)
{
    const QString target = targetPath(drive, name);
    if (name.trimmed().isEmpty() || !QFileInfo(target).isFile())
        return name;
    QFile in(source);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    return otherValidations(target, bytes, bank).isEmpty() ? name : freeName(drive, name);
}

QString exportFile(const QString& source, const platform::WritePlace& place, const QString& name,
                   bool batchControlOn, platform::WriteOutcome* outcome, const QString& bank)
{
    const QString& drive = place.folder;
    if (drive.trimmed().isEmpty())
        throw UserError(QStringLiteral("Unidade para gravação não foi informada"));
    checkName(name);
    // The mount folder of a pen drive pulled out stays, an empty folder of this computer's
    // disk: nothing is written there in the drive's place, not even the export's folder.
    if (const QString gone = platform::driveGoneReason(place); !gone.isEmpty())
        throw UserError(
            QStringLiteral(
                "Não foi possível gravar o arquivo %1.dat: %2. Nada foi gravado. Conecte "
                "a unidade novamente, escolha de novo a pasta nela e exporte outra vez, ou escolha "
                "outra unidade.")
                .arg(name, gone));
    QDir root(driveRoot(drive));
    const QString folder = root.filePath(QStringLiteral("BingoExporta"));
    const bool made =
        root.exists() && !QFileInfo::exists(folder) && root.mkpath(QStringLiteral("BingoExporta"));
    if (!QFileInfo(folder).isDir())
        throw UserError(
            QStringLiteral("Não foi possível criar a pasta: %1BingoExporta na Unidade que você informou!")
                .arg(QDir::separator()));
    // The folder made or opened is asked of the drive, and so is the export before it is told
    // done: a drive pulled out since it was asked leaves them on this computer's disk, under the
    // empty mount folder, and what was written there is removed.
    const auto offTheDrive = [&](const QString& gone, const QString& written) {
        // What is left off the drive is told only once its removal was seen to fail or work.
        const QString left =
            platform::removeOffTheDrive(written.isEmpty() ? QStringList() : QStringList{written},
                                        made ? QStringList{folder} : QStringList());
        const QString fate =
            left.isEmpty()
                ? QStringLiteral("Nada desta exportação ficou gravado fora da unidade.")
                : QStringLiteral("O que foi gravado fora da unidade não pôde ser apagado e ficou neste "
                                 "computador: %1. Apague-o.")
                      .arg(left);
        return UserError(QStringLiteral("Não foi possível gravar o arquivo %1.dat: %2. %3 Conecte a unidade "
                                        "novamente, escolha de novo a pasta nela e exporte outra vez, ou "
                                        "escolha outra unidade.")
                             .arg(name, gone, fate));
    };
    if (const QString gone = platform::driveGoneReason(place, folder); !gone.isEmpty())
        throw offTheDrive(gone, {});
    const QString target = targetPath(drive, name);
    if (QFileInfo::exists(target) && batchControlOn)
        throw UserError(QStringLiteral(
            "Já existe nessa unidade que você escolheu para Gravar, um arquivo com esse mesmo nome e você "
            "está "
            "fazendo Validações com Controle por Lote, assim não é permitido salvar o arquivo como mesmo "
            "nome na "
            "mesma Unidade. Escolha outro nome ou apague o arquivo dessa Unidade e Volta a Exportar."));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Não foi possível ler o arquivo %1 para exportar.\n\n%2")
                            .arg(QFileInfo(source).fileName(), in.errorString()));
    // Mapped rather than read: the store of a large event holds tens of megabytes.
    QByteArray copy;
    QByteArrayView bytes;
    uchar* mapped = in.size() > 0 ? in.map(0, in.size()) : nullptr;
    if (mapped) {
        bytes = QByteArrayView(reinterpret_cast<const char*>(mapped), in.size());
    } else {
        copy = in.readAll();
        bytes = copy;
    }

    // A file of that name holding other validations (another bingo's, or not the start of
    // these) may be the only copy of their sales: it is never replaced by this export.
    if (QFileInfo(target).isFile()) {
        if (const QString held = otherValidations(target, bytes, bank); !held.isEmpty()) {
            if (mapped)
                in.unmap(mapped);
            throw UserError(
                QStringLiteral("Já existe na pasta %1 o arquivo %2.dat, %3. Ele não foi substituído: pode "
                               "ser a única cópia dessas vendas. Exporte com outro nome (o nome %4 está "
                               "livre), e importe aquele arquivo no Valtremonia antes de apagá-lo.")
                    .arg(QDir::toNativeSeparators(folder), name, held, freeName(drive, name)));
        }
    }

    // The note of the bank goes first, beside the file: an export without its note would be
    // taken for an earlier version's, whose bank cannot be checked. A failure of the records'
    // write puts back the note that was there.
    const QString notePath = exportnote::pathFor(target);
    std::optional<QByteArray> formerNote;
    if (QFile f(notePath); f.open(QIODevice::ReadOnly))
        formerNote = f.readAll();
    platform::WriteOutcome noteWritten;
    try {
        noteWritten = exportnote::write(target, exportnote::of(bytes, bank));
    } catch (const UserError& e) {
        if (mapped)
            in.unmap(mapped);
        throw UserError(
            QStringLiteral(
                "Não foi possível gravar o arquivo %1.dat na pasta %2 da unidade escolhida: o "
                "arquivo %3, que o acompanha e diz para qual banco de cartelas as validações foram "
                "feitas, não pôde ser gravado. Nada foi exportado.\n\n%4")
                .arg(name, QDir::toNativeSeparators(folder), QFileInfo(notePath).fileName(), e.text()));
    }

    // Written whole under a temporary name, synced, compared with the store as the drive
    // holds it, and only then named, the folder synced: "exported" means on the drive.
    const QByteArray meant = platform::checksum(bytes);
    QString reason;
    bool unconfirmed = false;
    const bool ok = platform::writeWholeFile(
        target, [&bytes](QFileDevice& out) { return out.write(bytes.data(), bytes.size()) == bytes.size(); },
        {{}, true, meant}, &reason, &unconfirmed);
    if (mapped)
        in.unmap(mapped);
    if (!ok) {
        qWarning("%s: %s", qPrintable(target), qPrintable(reason));
        // Only the folder's sync after the rename failed: the whole export is in place.
        if (!unconfirmed) {
            if (formerNote)
                (void)platform::writeWholeFile(notePath, *formerNote);
            else
                QFile::remove(notePath);
            throw UserError(platform::refusedText(
                QStringLiteral("Não foi possível gravar o arquivo %1.dat na pasta %2 da unidade escolhida.")
                    .arg(name, QDir::toNativeSeparators(folder)),
                reason,
                QStringLiteral("Nada foi alterado na unidade: uma exportação anterior com esse nome continua "
                               "como estava.")));
        }
    }
    if (noteWritten.unconfirmed() && !unconfirmed) {
        unconfirmed = true;
        reason = noteWritten.reason;
    }
    if (const QString gone = platform::driveGoneReason(place, folder); !gone.isEmpty()) {
        QFile::remove(notePath);
        throw offTheDrive(gone, target);
    }
    if (outcome)
        *outcome = {unconfirmed ? platform::WriteOutcome::State::Unconfirmed
                                : platform::WriteOutcome::State::Written,
                    unconfirmed ? reason : QString()};
    return target;
}

} // namespace validator::storeexport
