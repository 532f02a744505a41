#include "shell/events/interruptedruns.h"

#include "data/database.h"
#include "data/table.h"
#include "draw/roundstore.h"
#include "generation/recreation.h"
#include "shell/events/backup.h"
#include "shell/events/eventfolders.h"

#include <QDir>
#include <QFileInfo>

namespace shell::events {

namespace {

// The rows of the list of events, read on a connection of its own; false when the list
// cannot be read, and then no event folder may be taken for an unfinished one.
bool readRows(const QString& programFolder, QList<EventRow>* rows)
{
    const QString list = QStringLiteral("Event_ger.db");
    try {
        data::Database db(QStringLiteral("Sobras"));
        db.setFolder(programFolder);
        if (!db.exists(list))
            return false;
        data::Table table(&db, list);
        *rows = readEventList(table);
        table.close();
        db.disconnect();
        return true;
    } catch (const std::exception& e) {
        qWarning("%s: the list of events cannot be read: %s", qPrintable(programFolder), e.what());
        return false;
    }
}

} // namespace

QString recoverInterruptedRuns(const QString& programFolder)
{
    QStringList folders = {programFolder};
    const auto entries = QDir(programFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : entries) {
        if (isEventFolderName(f.fileName()) && !f.isSymLink())
            folders << f.absoluteFilePath();
    }

    QStringList said;
    for (const QString& folder : std::as_const(folders)) {
        const QString shown = QDir::toNativeSeparators(folder);
        bool discardedSaid = false;
        for (const QString& stage : stageFolders(folder)) {
            switch (recoverStageFolder(folder, stage)) {
            case StageOutcome::Completed:
                said << QStringLiteral(
                            "O programa foi encerrado no meio de uma restauração de backup na pasta %1. A "
                            "restauração foi concluída agora: todas as tabelas são as do backup.")
                            .arg(shown);
                break;
            case StageOutcome::Undone:
                said << QStringLiteral(
                            "O programa foi encerrado no meio de uma restauração de backup na pasta %1, que "
                            "não pôde ser concluída. Ela foi desfeita: todas as tabelas voltaram a ser as de "
                            "antes da restauração.")
                            .arg(shown);
                break;
            case StageOutcome::Kept:
                said
                    << QStringLiteral(
                           "O programa foi encerrado no meio de uma restauração de backup na pasta %1, que "
                           "não pôde ser concluída nem desfeita. As tabelas que faltam estão na pasta oculta "
                           "%2: não a apague. Verifique se a pasta permite gravação e abra o programa "
                           "novamente.")
                           .arg(shown, QDir::toNativeSeparators(stage));
                break;
            case StageOutcome::Stuck:
                said << QStringLiteral(
                            "O programa foi encerrado no meio de uma restauração de backup na pasta %1, que "
                            "não pôde ser concluída nem desfeita: a pasta oculta %2 tem arquivos que a "
                            "restauração não gravou, ou a sua lista de movimentos não pode ser lida. "
                            "Tabelas do evento retiradas pela restauração estão em %3: não apague essa "
                            "pasta antes de restaurar o backup novamente.")
                            .arg(shown, QDir::toNativeSeparators(stage),
                                 QDir::toNativeSeparators(asideFolder(stage)));
                break;
            case StageOutcome::Removed:
                // A restore killed before it moved anything: the organiser who saw it start
                // is told it left the tables as they were, once per folder.
                if (!discardedSaid)
                    said << QStringLiteral(
                                "O programa foi encerrado no meio de uma restauração de backup na pasta %1, "
                                "antes que ela mudasse qualquer arquivo. Nada foi alterado: todas as tabelas "
                                "continuam as de antes da restauração.")
                                .arg(shown);
                discardedSaid = true;
                break;
            case StageOutcome::Left:
                break;
            }
        }
    }

    removeDeadBackupParts(programFolder);

    // Event deletions a crash cut short are finished before the list is read below.
    if (const QString deletions = finishInterruptedDeletions(programFolder); !deletions.isEmpty())
        said << deletions;

    // After the restores: a restore of the default event may have put back the list itself.
    QList<EventRow> rows;
    if (readRows(programFolder, &rows))
        removeUnfinishedEventFolders(programFolder, rows);

    // After the restores too: a bank a restore put back is the one told.
    for (const QString& folder : std::as_const(folders)) {
        if (!QFileInfo(folder).isDir())
            continue;
        if (const QString recreations = generation::recreation::unfinishedRecreations(folder);
            !recreations.isEmpty())
            said << recreations;
        // A round's files left in write-ahead mode are plain files again before anything copies
        // or archives them; only a file that still cannot be settled is told.
        if (const QString rounds = draw::RoundStore::settleFilesLeftInWriteAhead(folder); !rounds.isEmpty())
            said << rounds;
    }
    return said.join(QStringLiteral("\n\n"));
}

} // namespace shell::events
