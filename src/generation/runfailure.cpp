#include "generation/runfailure.h"

#include "data/fileproblem.h"
#include "data/nativestatement.h"
#include "data/writegathering.h"
#include "generation/cardgenerator.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

namespace generation {

namespace m = platform::messages;

m::Message runFailureMessage(const std::exception& error, const QString& path)
{
    if (const auto* refusal = dynamic_cast<const RunRefusal*>(&error))
        return m::message(m::Kind::Plain, refusal->text());
    const auto* native = dynamic_cast<const data::NativeError*>(&error);
    int cause = native ? native->code() : 0;
    // Errors that came through another path carry no code: ask the file itself.
    if (!native || !(native->isBusy() || native->isReadOnly() || native->isDamaged()))
        cause = data::writeProblem(path);
    const QString file = QDir::toNativeSeparators(QFileInfo(path).fileName());
    const QString kept = QStringLiteral(" As cartelas geradas antes disso foram mantidas.");
    // A pen drive pulled out answers as a file moved (read-only), a refused write or a failed
    // read: the drive gone is told as such, naming it.
    if (data::driveGoneAt(path))
        return m::message(m::Kind::Warning, data::problemText(data::FileProblem::DriveGone, path) + kept,
                          m::kValtremonia60);
    if (cause == SQLITE_BUSY || cause == SQLITE_LOCKED)
        return m::message(
            m::Kind::Warning,
            QStringLiteral("O banco de cartelas (%1) está em uso por outro programa e não pôde ser "
                           "gravado.")
                    .arg(file) +
                kept + QStringLiteral(" Feche o outro programa e tente novamente."),
            m::kValtremonia60);
    if (cause == SQLITE_READONLY || cause == SQLITE_PERM)
        return m::message(m::Kind::Warning,
                          QStringLiteral("O banco de cartelas (%1) está protegido contra gravação (somente "
                                         "leitura).")
                                  .arg(file) +
                              kept + QStringLiteral(" Libere a gravação do arquivo e tente novamente."),
                          m::kValtremonia60);
    // A full disk (or a file the system lets grow no more) refuses the run's writes: the
    // step under way is rolled back and the bank is sound, so the user is sent to free
    // space, not to reinstall.
    const data::FileProblem refused = data::refusedWriteOf(error, path);
    // The bank may grow no more although the disk may have room (a size limit of the system
    // or the session, the largest file the drive takes): freeing space would not help.
    if (refused == data::FileProblem::DiskFull && data::refusedWriteErrno(path) == EFBIG)
        return m::message(
            m::Kind::Warning,
            QStringLiteral("O banco de cartelas (%1) chegou ao tamanho máximo que a unidade ou o "
                           "sistema aceita para um arquivo e não pôde ser gravado.")
                    .arg(file) +
                kept +
                QStringLiteral(" Coloque o evento em uma unidade que aceite arquivos maiores (ou "
                               "peça para aumentar o limite de tamanho de arquivo do sistema) e "
                               "tente novamente."),
            m::kValtremonia60);
    if (refused == data::FileProblem::DiskFull)
        return m::message(m::Kind::Warning,
                          QStringLiteral("O disco do banco de cartelas (%1) está cheio e o banco não pôde "
                                         "ser gravado.")
                                  .arg(file) +
                              kept +
                              QStringLiteral(" Libere espaço no disco (apague ou mova arquivos que não são "
                                             "mais necessários) e tente novamente."),
                          m::kValtremonia60);
    // The drive refused the write for another reason (it failed, or a pen drive was pulled
    // out): the step under way is rolled back the same way, and freeing space would not help.
    if (refused == data::FileProblem::RefusedWrite)
        return m::message(
            m::Kind::Warning,
            QStringLiteral("A unidade de disco recusou a gravação do banco de cartelas (%1).").arg(file) +
                kept +
                QStringLiteral(" Verifique se a unidade (disco ou pen drive) continua conectada e "
                               "funcionando e tente novamente."),
            m::kValtremonia60);
    const auto* user = dynamic_cast<const common::UserError*>(&error);
    const QString detail = user ? user->text() : QString::fromLocal8Bit(error.what());
    return m::message(
        m::Kind::Plain,
        QStringLiteral("ERRO. Talvez os dados tenham corrompido se persistir reinstale o programa e "
                       "gere novas cartelas e se ainda persistir, contate o fornecedor!") +
            QStringLiteral("\n\n") + detail);
}

} // namespace generation
