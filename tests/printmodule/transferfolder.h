#pragma once

// A folder laid out as the main program's transfer writes it for the print module, made
// from a program folder written by the installation tool: the card table of one model
// under its at-rest name (only the prepared cards), that model's layout table, the event
// record with its model and prepared total, the raffle bank as "Rifabase.xml" and the
// raffle, ticket and label tables that the installation holds. The transfer folder is made
// the program folder; settings stay in the test's own folder.

#include "testsupport.h"

#include <QString>

namespace testsupport {

class TransferFolder
{
public:
    // `model` is 20, 25, 24, 15 or 10; `prepared` the event's prepared total.
    explicit TransferFolder(int model, int prepared = 0);

    QString path() const;
    QString file(const QString& name) const;
    // The installed main program folder it was made from.
    const ProgramFolder& programFolder() const { return m_program; }
    QString settingsPath() const { return m_program.settingsPath(); }

    // Copies a file into the folder under `name`.
    void put(const QString& source, const QString& name) const;

private:
    ProgramFolder m_program;
    QTemporaryDir m_dir;
};

} // namespace testsupport
