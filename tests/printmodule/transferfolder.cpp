/*
 * Both constructors fill a TransferredEvent and pass it to write. write takes the print module to
 * carry from VALT_PRINTMODULE, writes the transfer from the installed program folder into the
 * temporary directory, and then makes the resulting folder the application's program folder.
 */
#include "transferfolder.h"

#include "platform/application.h"
#include "transfersource.h"

#include <QDir>

namespace testsupport {

TransferFolder::TransferFolder(int model, int prepared, const QList<int>& validated)
{
    TransferredEvent event;
    event.model = model;
    event.prepared = prepared;
    event.validated = validated;
    write(event);
}

TransferFolder::TransferFolder(int model, int prepared, const QString& artCab, const QString& artCapa)
{
    TransferredEvent event;
    event.model = model;
    event.prepared = prepared;
    event.artCab = artCab;
    event.artCapa = artCapa;
    write(event);
}

void TransferFolder::write(TransferredEvent event)
{
    // When the variable is unset, this stays empty, and installProgram then writes a shell script
    // that exits 0.
    event.printModule = qEnvironmentVariable("VALT_PRINTMODULE");
    m_path = writeTransferFolder(m_program.path(), m_dir.path(), event);
    platform::Application::setProgramFolder(m_path);
}

QString TransferFolder::path() const
{
    return m_path;
}

QString TransferFolder::file(const QString& name) const
{
    return QDir(path()).filePath(name);
}

} // namespace testsupport
