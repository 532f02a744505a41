#pragma once

// A print-module folder written by the main program's transfer from a program folder
// written by the installation tool: the event there is given `prepared` cards (generated,
// coded and prepared, a few more left unprepared), a raffle model with a picture, and the
// transfer copies the folder the print module runs from. The transfer folder is made the
// program folder; settings stay in the test's own folder. With VALT_PRINTMODULE set, the
// built ValtPrint6 is the program the transfer carries.

#include "testsupport.h"

#include <QList>
#include <QString>

namespace testsupport {

struct TransferredEvent;

class TransferFolder
{
public:
    // `model` is 20, 25, 24, 15 or 10; `prepared` the event's prepared total; the cards
    // of `validated` are sold before the transfer.
    explicit TransferFolder(int model, int prepared = 0, const QList<int>& validated = {});
    // The same, the event's header and cover arts named as the main program stores them.
    TransferFolder(int model, int prepared, const QString& artCab, const QString& artCapa);

    QString path() const;
    QString file(const QString& name) const;
    // The installed main program folder it was made from.
    const ProgramFolder& programFolder() const { return m_program; }
    QString settingsPath() const { return m_program.settingsPath(); }

private:
    void write(TransferredEvent event);

    ProgramFolder m_program;
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace testsupport
