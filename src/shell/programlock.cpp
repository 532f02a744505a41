/*
 * Guards a program folder with a lock file so that only one running copy works on it at a time.
 * acquire checks with writeProblem that the folder can be written, clears an empty dead lock, then
 * tries the lock once without waiting; the destructor releases what acquire took.
 * heldByRunningProgram asks the same question from outside, taking and dropping a probe lock on
 * the same file. A stale time of zero makes a dead holder, never the lock's age, the only thing
 * that frees a lock.
 */
#include "shell/programlock.h"

#include "common/usererror.h"
#include "platform/lockfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace shell {

ProgramLock::ProgramLock(const QString& programFolder, const QString& programName)
    : m_folder(programFolder), m_programName(programName),
      m_lock(QDir(programFolder).filePath(QString::fromLatin1(kFileName)))
{
    // Only a dead holder makes a lock stale, never its age: a program may run for days.
    m_lock.setStaleLockTime(0);
}

ProgramLock::~ProgramLock()
{
    // Only a lock this object actually took is released; if acquire threw or never ran, nothing is
    // unlocked.
    if (m_lock.isLocked())
        m_lock.unlock();
}

QString ProgramLock::writeProblem(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    // A missing folder is reported first, so it is not mistaken for a full disk or a folder
    // without write permission.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("A pasta do programa %1 não foi encontrada.").arg(shown);
    // The XXXXXX is replaced by a unique suffix, so the probe never collides with an existing
    // file, and QTemporaryFile deletes it when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("gravacao_XXXXXX.tmp")));
    // All three steps must succeed. The flush makes a full disk fail here, and thanks to
    // short-circuiting, probe.error() holds the error of the step that failed.
    if (probe.open() && probe.write("ok", 2) == 2 && probe.flush())
        return QString();
    // The system answers a write on a full disk with a resource error; a disk so full that
    // not even the probe's name fits shows in its free space.
    const QStorageInfo volume(folder);
    // If the volume cannot be read (isValid false), only the resource error can select the
    // full-disk text.
    if (probe.error() == QFileDevice::ResourceError || (volume.isValid() && volume.bytesAvailable() == 0))
        return QStringLiteral(
                   "O disco da pasta do programa %1 está cheio. O Valtremonia guarda as tabelas do evento "
                   "nesta pasta e não pode trabalhar sem gravar nela: libere espaço no disco (apague ou "
                   "mova arquivos que não são mais necessários) e abra o programa novamente.")
            .arg(shown);
    // Any other failure, such as a denied permission, is reported as a folder that cannot be
    // written.
    return QStringLiteral(
               "A pasta do programa %1 não permite gravação. O Valtremonia guarda as tabelas do "
               "evento nesta pasta e não pode trabalhar sem gravar nela: libere a gravação da pasta "
               "(ou instale o programa em uma pasta onde possa gravar) e abra o programa novamente.")
        .arg(shown);
}

bool ProgramLock::heldByRunningProgram(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    // With no lock file, the answer comes without creating or touching anything in the folder.
    if (!QFileInfo::exists(path))
        return false;
    platform::removeEmptyDeadLock(path);
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    // The zero timeout means no waiting. Success means no running holder, so the probe lock is
    // dropped at once and the caller can take it.
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // Only LockFailedError means another live process holds the lock; any other error reports the
    // folder as not held.
    return probe.error() == QLockFile::LockFailedError;
}

void ProgramLock::acquire()
{
    // A second acquire on an already held lock does nothing.
    if (m_lock.isLocked())
        return;
    // The write test runs first, so a read-only or full folder gets its own message instead of the
    // generic one at the end.
    const QString problem = writeProblem(m_folder);
    if (!problem.isEmpty())
        throw common::UserError(problem);
    platform::removeEmptyDeadLock(m_lock.fileName());
    if (m_lock.tryLock(0))
        return;
    // A live holder gets the message that names the program and the folder where it is already
    // open.
    if (m_lock.error() == QLockFile::LockFailedError)
        throw common::UserError(
            QStringLiteral("O %1 já está aberto nesta pasta (%2). Use a janela que já está aberta ou "
                           "feche-a antes de abrir o programa novamente.")
                .arg(m_programName, QDir::toNativeSeparators(m_folder)));
    // Every remaining lock error, such as a permission or unknown error, is reported as a control
    // file that could not be created.
    throw common::UserError(
        QStringLiteral("Não foi possível criar o arquivo de controle %1 na pasta do programa "
                       "%2. Verifique se a pasta permite gravação.")
            .arg(QString::fromLatin1(kFileName), QDir::toNativeSeparators(m_folder)));
}

} // namespace shell
