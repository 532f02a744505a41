#include "sales/exchange/validatortransfer.h"

#include "common/cardmodel.h"
#include "common/fixedrecord.h"
#include "common/usererror.h"
#include "data/database.h"
#include "exchangefiles/exchangefiles.h"
#include "exchangefiles/transfersettings.h"
#include "exchangefiles/validations.h"
#include "generation/bankmark.h"
#include "generation/recreation.h"
#include "platform/durablefile.h"
#include "platform/writeoutcome.h"
#include "sales/sellertables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace sales::exchange {

namespace m = platform::messages;
using common::UserError;

const QString ValidatorTransfer::kFolderName = QStringLiteral("ValtremoniaValid");

namespace {

const QString kNoSellers = QStringLiteral("Não existe Vendedores cadastrado nesse projeto de Bingo atual. "
                                          "Favor vá ao Cadastro de Vendedores e inclua "
                                          "os vendedores desejados!");

const QString kNoDrive = QStringLiteral(
    "Não foi possível localizar um Pen-drive ou Unidade de HD externo válido na Letra da unidade que você "
    "informou. Você também poderá salvar na Unidade C:\\ e depois por essa Pasta Gerada no meio de "
    "Armazenamento que Desejar!");

// How the copy of one file ended.
struct Copied
{
    QString failure;            // why it was not written; empty when it was
    bool unconfirmed = false;   // written, but the drive did not confirm it
    QString reason = QString(); // the drive's own reason, for the advice that may follow it
};

// Copies one file into `folder` under its own name through platform::copyWhole: the
// bytes, read once, go to a temporary file there, are synced, compared with the source as the
// drive holds them, and only then replace an earlier copy, the folder synced after. The copy
// keeps the source's permissions (a program stays executable).
Copied copyChecked(const QString& source, const QString& folder)
{
    const QString name = QFileInfo(source).fileName();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1: não foi possível ler %2 (%3)")
                    .arg(name, QDir::toNativeSeparators(source), in.errorString())};
    in.close();
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    const platform::WriteOutcome outcome =
        platform::copyWhole(source, target, {QFile::permissions(source) | QFile::WriteOwner, true, {}});
    if (outcome.written())
        return {{}, outcome.unconfirmed()};
    // The reason says, in the program's words, which step the system refused and why.
    return {QStringLiteral("%1: não foi possível gravar em %2 (%3)")
                .arg(name, QDir::toNativeSeparators(folder), outcome.reason),
            false, outcome.reason};
}

} // namespace

QString ValidatorTransfer::programName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ValidadorValt.exe");
#else
    return QStringLiteral("ValidadorValt");
#endif
}

ValidatorTransfer::ValidatorTransfer(const Sources& sources) : m_sources(sources) {}

int ValidatorTransfer::writeSellersFile()
{
    const QString path = QDir(m_sources.programFolder).filePath(::exchangefiles::kSellersFileName);
    QList<common::TRegVendedorExp> sellers;
    QStringList tooHigh;
    if (m_sources.eventDatabase) {
        QSqlQuery q = m_sources.eventDatabase->exec(
            QString::fromLatin1(kSellersFile),
            QStringLiteral("SELECT Codvend, Nome, Documento, Cidade FROM cadVendedor ORDER BY Codvend"));
        while (q.next()) {
            const int code = q.value(0).toInt();
            if (code < 0 || code > 999) {
                tooHigh << QStringLiteral("%1 - %2").arg(code).arg(q.value(1).toString());
                continue;
            }
            sellers << common::TRegVendedorExp{common::sellerCodeText(code), q.value(1).toString(),
                                               q.value(2).toString(), q.value(3).toString()};
        }
    }
    if (!tooHigh.isEmpty())
        throw UserError(
            QStringLiteral("O arquivo de vendedores do Validador guarda códigos de até 3 dígitos (000 "
                           "a 999), e estes vendedores têm códigos maiores:\n\n%1\n\nMude o código "
                           "desses vendedores para números até 999, ou transfira só o Programa do "
                           "Validador.")
                .arg(tooHigh.join(QLatin1Char('\n'))),
            m::kValtremonia);
    if (sellers.isEmpty()) {
        // No file of another event's sellers may go along.
        if (const int error = QFileInfo::exists(path) ? platform::removeEntry(path) : 0; error != 0)
            throw UserError(QStringLiteral("Não foi possível apagar o arquivo de vendedores anterior %1: %2.")
                                .arg(QDir::toNativeSeparators(path), platform::refusalText(error)),
                            m::kValtremonia);
        return 0;
    }
    // The file here is what the transfer copies, checked against the bytes read from it: a
    // drive that does not confirm its folder here leaves it usable for the copy, and only
    // the copy on the chosen drive is told.
    QString reason;
    bool unconfirmed = false;
    if (!platform::writeWholeFile(path, ::exchangefiles::encodeSellers(sellers), {}, &reason, &unconfirmed) &&
        !unconfirmed)
        throw UserError(QStringLiteral("O arquivo de vendedores não pôde ser gravado: %1.").arg(reason),
                        m::kValtremonia);
    return int(sellers.size());
}

void ValidatorTransfer::writeSettings()
{
    // As the sellers file: only the copy on the chosen drive is told.
    ::exchangefiles::transfer::write(
        QDir(m_sources.programFolder).filePath(::exchangefiles::transfer::kFileName), m_sources.model,
        m_sources.preparedCount, m_sources.scramblerKey);
}

ValidatorTransfer::Outcome ValidatorTransfer::run(const platform::WritePlace& place, Kind kind)
{
    const QString& chosenFolder = place.folder;
    // The event's folder, which keeps its card banks' marks and notes.
    const QString eventFolder =
        m_sources.eventDatabase ? m_sources.eventDatabase->folder() : m_sources.programFolder;
    const common::CardModel* model = common::CardModel::find(m_sources.model);
    // A recreation left unfinished left a broken bank: the settings sent would be those of
    // that bank, in place of the earlier folder's.
    if (const QString refusal = generation::recreation::refusalWhileUnfinished(
            eventFolder,
            QStringLiteral("A transferência do Validador NÃO foi feita, e nenhum arquivo foi alterado"));
        !refusal.isEmpty())
        throw UserError(refusal, m::kValtremonia);
    if (kind == Kind::None)
        throw UserError(QStringLiteral("Favor informar o TIPO a transferir!"));
    if (chosenFolder.trimmed().isEmpty())
        throw UserError(QStringLiteral("Unidade não foi informada"));
    const QDir program(m_sources.programFolder);
    const QString executable = program.filePath(programName());
    if (!QFileInfo(executable).isFile())
        throw UserError(
            QStringLiteral("O programa do Validador (%1) não foi encontrado na pasta do programa %2. "
                           "Reinstale o Valtremonia e repita a transferência.")
                .arg(programName(), QDir::toNativeSeparators(m_sources.programFolder)),
            m::kValtremonia);
    // Settings of no prepared card are no settings the validator can start on.
    if (m_sources.preparedCount <= 0)
        throw UserError(
            QStringLiteral("A transferência do Validador NÃO foi feita: não há cartelas preparadas no "
                           "banco de cartelas %1 deste evento, e o Validador não teria cartela alguma "
                           "a validar. Prepare as cartelas na tela de Geração de Cartelas "
                           "(\"Preparar\") e repita a transferência. Nenhum arquivo foi gravado.")
                .arg(model ? model->displayName : QString::number(m_sources.model)),
            m::kValtremonia);

    Outcome out;
    if (kind == Kind::ProgramAndSellers) {
        out.sellers = writeSellersFile();
        if (out.sellers == 0)
            out.notices << m::message(m::Kind::Warning, kNoSellers, m::kValtremonia);
    }
    writeSettings();
    // The mark of the bank the settings come from goes with them; a bank without one (made by
    // an earlier version) takes it now.
    const QString bank =
        model ? generation::bankmark::ensure(eventFolder, *model,
                                             QStringLiteral("A transferência do Validador NÃO foi feita."))
              : QString();

    // The mount folder of a pen drive pulled out stays, an empty folder of this computer's disk:
    // nothing is written there in the drive's place.
    if (const QString gone = platform::driveGoneReason(place); !gone.isEmpty())
        throw UserError(
            QStringLiteral("A transferência do Validador NÃO foi feita: %1. Nada foi gravado nela. "
                           "Conecte a unidade novamente, escolha de novo a pasta nela e repita a "
                           "transferência, ou escolha outro local.")
                .arg(gone),
            m::kValtremonia);
    const QFileInfo chosen(chosenFolder);
    if (!chosen.isDir())
        throw UserError(kNoDrive);
    const QString folder = QDir(chosen.absoluteFilePath()).filePath(kFolderName);
    out.folder = folder;
    const QFileInfo existing(folder);
    if (existing.exists() && !existing.isDir())
        throw UserError(
            QStringLiteral("Já existe um arquivo chamado %1 em %2: não foi possível criar a pasta "
                           "do Validador. Escolha outro local.")
                .arg(kFolderName, QDir::toNativeSeparators(chosen.absoluteFilePath())),
            m::kValtremonia);
    const bool made = !existing.exists();
    if (made) {
        if (const int error = platform::makeFolder(folder); error != 0)
            throw UserError(
                QStringLiteral("Não foi possível criar a pasta %1 em %2: %3. Verifique se o local permite "
                               "gravação (um Pen-drive protegido contra gravação, uma pasta só de "
                               "leitura) e escolha outro local.")
                    .arg(kFolderName, QDir::toNativeSeparators(chosen.absoluteFilePath()),
                         platform::refusalText(error)),
                m::kValtremonia);
    }

    // The folder made or opened is asked of the drive, and so is the transfer before it is told
    // done: a drive pulled out since it was asked leaves them on this computer's disk, under the
    // empty mount folder, and what was written there is removed (the folder, when this transfer
    // made it; else the files it copied).
    const auto offTheDrive = [&](const QString& gone, const QStringList& copied) {
        // What is left off the drive is told only once its removal was seen to fail or work:
        // the files this transfer wrote, then the folder when it made it, never what else is in it.
        QStringList paths;
        for (const QString& name : copied)
            paths << QDir(folder).filePath(name);
        const QString left = platform::removeOffTheDrive(paths, made ? QStringList{folder} : QStringList());
        const QString fate =
            left.isEmpty()
                ? QStringLiteral("Nada desta transferência ficou gravado fora da unidade.")
                : QStringLiteral("O que foi gravado fora da unidade não pôde ser apagado e ficou neste "
                                 "computador: %1. Apague-o.")
                      .arg(left);
        return UserError(
            QStringLiteral("A transferência do Validador NÃO foi feita: %1. %2 Conecte a unidade "
                           "novamente, escolha de novo a pasta nela e repita a transferência, "
                           "ou escolha outro local.")
                .arg(gone, fate),
            m::kValtremonia);
    };
    if (const QString gone = platform::driveGoneReason(place, folder); !gone.isEmpty())
        throw offTheDrive(gone, {});

    // The files go in this order, and the first refusal stops the transfer: no settings of
    // this transfer reach a folder whose program is still the earlier one. The box names
    // what was written before the refusal and what was left as it was.
    QStringList written;
    QStringList unconfirmed;
    QStringList sources = {executable};
    if (kind == Kind::ProgramAndSellers && out.sellers > 0)
        sources << program.filePath(::exchangefiles::kSellersFileName);
    sources << program.filePath(::exchangefiles::transfer::kFileName);
    const auto refused = [&](const QString& failure, const QString& reason, qsizetype next) {
        QStringList left;
        for (qsizetype i = next; i < sources.size(); ++i)
            left << QFileInfo(sources[i]).fileName();
        QString text =
            QStringLiteral("A transferência do Validador não foi concluída. Não foi possível gravar "
                           "na pasta %1:\n\n%2")
                .arg(QDir::toNativeSeparators(folder), failure);
        if (!written.isEmpty())
            text += QStringLiteral("\n\nJá foram gravados nela: %1.").arg(written.join(QStringLiteral(", ")));
        if (!left.isEmpty())
            text += QStringLiteral("\n\nNão foram gravados, e continuam como estavam: %1.")
                        .arg(left.join(QStringLiteral(", ")));
        if (const QString advice = platform::refusalAdvice(reason); !advice.isEmpty())
            text += QStringLiteral("\n\n") + advice;
        if (!unconfirmed.isEmpty())
            text += QStringLiteral("\n\n") + platform::unconfirmedText(unconfirmed, folder);
        return UserError(text, m::kValtremonia);
    };
    // Validations the folder keeps stay as they are. Those of this bank go on without a word;
    // of any other (another event's, or of no bank known), the operator is told how many and
    // what becomes of them. Those of a validator that noted no transfer were made under the
    // configValid.sys found here, which this transfer replaces: it is noted first.
    namespace v = ::exchangefiles::validations;
    const v::TransferSettings now{m_sources.model, m_sources.preparedCount, bank};
    v::Kept kept = v::read(folder);
    if (kept.any()) {
        if (!kept.begunUnder) {
            kept.begunUnder =
                v::readTransferSettings(QDir(folder).filePath(::exchangefiles::transfer::kFileName));
            if (kept.begunUnder) {
                try {
                    if (v::noteBegunUnder(folder, *kept.begunUnder).unconfirmed())
                        unconfirmed << v::kSettingsFileName;
                } catch (const UserError& e) {
                    throw refused(e.text(), {}, 0);
                }
            }
        }
        if (!v::continuesUnder(kept.begunUnder, now)) {
            // This event's bank renewed since (a "Zerar", a restore ...) is told as such, not as
            // another event's.
            if (model && kept.begunUnder && kept.begunUnder->model == now.model)
                kept.endedBy =
                    generation::bankmark::renewalEnding(eventFolder, *model, kept.begunUnder->bank);
            out.notices << m::message(m::Kind::Warning, v::otherTransferText(kept, now), m::kValtremonia);
        }
    }
    // No sellers are sent: a sellers file of another event may not stay beside the program.
    // It goes first, so that a refusal leaves every file as it was.
    if (kind == Kind::ProgramAndSellers && out.sellers == 0) {
        const QString stale = QDir(folder).filePath(::exchangefiles::kSellersFileName);
        if (const int error = QFileInfo::exists(stale) ? platform::removeEntry(stale) : 0; error != 0)
            throw refused(
                QStringLiteral("%1: não foi possível apagar o arquivo de vendedores anterior em %2 (%3)")
                    .arg(::exchangefiles::kSellersFileName, QDir::toNativeSeparators(folder),
                         platform::refusalText(error)),
                platform::refusalText(error), 0);
    }
    // The bank goes beside the settings before they are copied: a transfer that stops before
    // configValid.sys is replaced leaves the earlier settings under this bank, whose
    // validations then go on under neither, rather than this bank's settings under the earlier
    // bank's validations.
    try {
        if (v::noteTransferredBank(folder, bank, kept.endedBy,
                                   kept.begunUnder ? kept.begunUnder->bank : QString())
                .unconfirmed() &&
            !unconfirmed.contains(v::kSettingsFileName))
            unconfirmed << v::kSettingsFileName;
    } catch (const UserError& e) {
        throw refused(e.text(), {}, 0);
    }
    written << v::kSettingsFileName;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString name = QFileInfo(sources[i]).fileName();
        const Copied copied = copyChecked(sources[i], folder);
        if (!copied.failure.isEmpty())
            throw refused(copied.failure, copied.reason, i + 1);
        written << name;
        if (copied.unconfirmed)
            unconfirmed << name;
    }
    if (const QString gone = platform::driveGoneReason(place, folder); !gone.isEmpty())
        throw offTheDrive(gone, written);
    // Files in place whose folder the drive did not confirm: written, and told so.
    const QString unconfirmedText =
        unconfirmed.isEmpty() ? QString() : platform::unconfirmedText(unconfirmed, folder);
    if (!unconfirmed.isEmpty()) {
        // Every file is in place: the transfer is done, with the drive's word missing.
        out.success = m::message(m::Kind::Warning, unconfirmedText, m::kValtremonia);
        return out;
    }
    out.success =
        m::message(m::Kind::Plain,
                   QStringLiteral("Dados gravados com Sucesso na Unidade escolhida, favor verificar se a "
                                  "pasta   [ ValtremoniaValid ] foi criada na unidade que foi Gravada!"),
                   m::kValtremonia);
    return out;
}

} // namespace sales::exchange
