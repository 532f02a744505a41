#pragma once

// A table file that cannot be written for part of a test, as a user meets it: held for
// writing by another program (a sqlite3 process inside BEGIN IMMEDIATE), or lying in a
// folder made read-only. ok() is false where that cannot be done here; release() gives
// the table back.

#include "readonlyfolder.h"

#include <QFileInfo>
#include <QProcess>
#include <optional>

namespace testsupport {

class UnwritableTable
{
public:
    enum class Way { HeldByAnotherProgram, ReadOnlyFolder };

    UnwritableTable(const QString& tableFile, Way way)
    {
        if (way == Way::ReadOnlyFolder) {
            m_folder.emplace(QFileInfo(tableFile).path());
            m_ok = m_folder->ok();
            return;
        }
        m_holder.start(QStringLiteral("sqlite3"), {tableFile});
        m_ok = m_holder.waitForStarted() && m_holder.write("BEGIN IMMEDIATE;\nSELECT 'held';\n") > 0 &&
               m_holder.waitForReadyRead(10000);
    }
    ~UnwritableTable() { release(); }
    UnwritableTable(const UnwritableTable&) = delete;
    UnwritableTable& operator=(const UnwritableTable&) = delete;

    bool ok() const { return m_ok; }

    void release()
    {
        m_folder.reset();
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.closeWriteChannel();
            if (!m_holder.waitForFinished(10000))
                m_holder.kill();
            m_holder.waitForFinished();
        }
    }

private:
    std::optional<ReadOnlyFolder> m_folder;
    QProcess m_holder;
    bool m_ok = false;
};

} // namespace testsupport
