#pragma once

// Leaves a table file as a write killed in the middle leaves it: a sqlite3 process with a
// page cache of two pages runs `update` inside a transaction, so that its changed pages
// spill into the file, and is killed (SIGKILL) before the commit. The rollback journal
// that undoes them lies beside the file (`<file>-journal`). True when it does.

#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>
#include <sys/types.h>

namespace testsupport {

inline bool killMidWrite(const QString& tableFile, const QString& update)
{
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), tableFile});
    if (!writer.waitForStarted())
        return false;
    writer.write("PRAGMA cache_size=2;\nBEGIN;\n" + update.toUtf8() + ";\nSELECT 'pronto';\n");
    while (!writer.readAllStandardOutput().contains("pronto"))
        if (!writer.waitForReadyRead(30000))
            return false;
    ::kill(pid_t(writer.processId()), SIGKILL);
    writer.waitForFinished();
    return QFile::exists(tableFile + QStringLiteral("-journal"));
}

} // namespace testsupport
