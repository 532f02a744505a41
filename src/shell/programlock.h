#pragma once

#include <QLockFile>
#include <QString>

namespace shell {

// The lock a running program holds on its program folder, so that a second copy on the
// same folder refuses to start instead of renaming the tables from under the first. The
// refusal names the program, the main program or the print module, that is open there.
// The lock is a file in the program folder, held for the program's life; a lock left by
// a process that no longer runs (a crash, a kill) is taken over.
class ProgramLock
{
public:
    static constexpr const char* kFileName = "Valtremonia.lck";

    explicit ProgramLock(const QString& programFolder,
                         const QString& programName = QStringLiteral("Valtremonia"));
    ~ProgramLock();

    // Tests that the folder can be written, then takes the lock. Throws common::UserError
    // with the Portuguese text when the folder cannot be written or another copy of the
    // program holds the lock.
    void acquire();
    bool isLocked() const { return m_lock.isLocked(); }

    // The test that a folder can be written: a file is created in it and removed again.
    // Returns the Portuguese text telling the user, or an empty text when it can.
    static QString writeProblem(const QString& folder);

    // Whether a running program holds the lock of `folder`. A lock left by a process that
    // no longer runs is not held (and is cleared here); a folder without a lock is not held.
    static bool heldByRunningProgram(const QString& folder);

private:
    QString m_folder;
    QString m_programName;
    QLockFile m_lock;
};

} // namespace shell
