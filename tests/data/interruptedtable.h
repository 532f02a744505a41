#pragma once

// A table file left as a program killed in the middle of a long write leaves it: the rows
// committed before, the half-written pages of the transaction under way, and the journal
// beside the file. Made by the interrupted_writer program (its path in
// VALT_INTERRUPTED_WRITER), which is killed with SIGKILL once it has spilled pages.

#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>

namespace testsupport {

class InterruptedWriter
{
public:
    // Starts the writer on the table `table` of the file `path` and waits until it holds
    // its transaction open with pages spilled into the file. `committed` rows are
    // committed first: Cartela 1..n, Identifica "cartela n".
    bool start(const QString& path, const QString& table, int committed)
    {
        m_process.start(QStringLiteral(VALT_INTERRUPTED_WRITER), {path, table, QString::number(committed)});
        if (!m_process.waitForStarted())
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                qWarning("interrupted_writer: %s", m_process.readAllStandardError().constData());
                return false;
            }
        }
        return m_process.readLine().trimmed() == "spilled" &&
               QFile::exists(path + QStringLiteral("-journal"));
    }
    // The crash: the writer ends without a chance to finish or undo its transaction.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    ~InterruptedWriter() { kill(); }

private:
    QProcess m_process;
};

// Leaves `path` with the journal of an interrupted write over `committed` committed rows.
inline bool leaveInterruptedWrite(const QString& path, const QString& table, int committed)
{
    InterruptedWriter writer;
    if (!writer.start(path, table, committed))
        return false;
    writer.kill();
    return QFile::exists(path + QStringLiteral("-journal"));
}

} // namespace testsupport
