// A backup or a restore run in a process of its own, for the tests that kill it in the middle:
//   backup_worker backup <event folder> <program folder> <destination>
//       prints "FILE <n>" after each file taken into the archive and "DONE" at the end;
//   backup_worker restore <archive> <event folder> <stop>
//       prints "STAGED" once the archive is extracted, "MOVED <n>" once the list of moves is
//       written (0) and after each move; at the move numbered <stop> (or, with "staged",
//       once extracted) it waits to be killed;
//   backup_worker delete <program folder> <event folder name>
//       deletes the event as its manager does, its folder and its row of the list of
//       events, printing "DELETING" before it starts and "DONE" at the end.
#include "data/database.h"
#include "data/table.h"
#include "shell/events/backup.h"
#include "shell/events/eventfolders.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void waitToBeKilled()
{
    for (;;)
        QThread::sleep(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args.at(1) == QLatin1String("backup")) {
            shell::events::writeBackup(
                args.at(2), shell::events::backupFiles(args.at(2)), args.at(3), args.at(4),
                [](int done, const QString&) { say("FILE " + QByteArray::number(done)); });
            say("DONE");
            return 0;
        }
        if (args.size() == 5 && args.at(1) == QLatin1String("restore")) {
            const QString stop = args.at(4);
            shell::events::StagedRestore staged(args.at(2), args.at(3));
            say("STAGED");
            if (stop == QLatin1String("staged"))
                waitToBeKilled();
            staged.commit([&stop](int moved) {
                say("MOVED " + QByteArray::number(moved));
                if (QString::number(moved) == stop)
                    waitToBeKilled();
            });
            say("DONE");
            return 0;
        }
        if (args.size() == 4 && args.at(1) == QLatin1String("delete")) {
            data::Database db(QStringLiteral("Lista"));
            db.setFolder(args.at(2));
            data::Table list(&db, QStringLiteral("Event_ger.db"));
            say("DELETING");
            shell::events::deleteEvent(list, args.at(2), args.at(3));
            say("DONE");
            return 0;
        }
    } catch (const std::exception& e) {
        say(QByteArray("ERRO ") + e.what());
        return 2;
    }
    say("uso: backup_worker backup|restore|delete ...");
    return 1;
}
