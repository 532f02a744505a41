// Backup and restore of an event whose five card tables hold 100,000 cards each, with
// three grids per card, security codes and buyers: the time of writing BackupBingo6.zip
// (with its checks and its copy to another folder), of `unzip -t` on it, and of the
// restore through its temporary folder. Each aims at less than 5 seconds. Beside the
// elapsed time it prints the processor time the program used, which a busy machine does
// not inflate.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "shell/events/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kCards = 100'000;

void fillCards(data::Database& db, const common::CardModel& model)
{
    db.createTable(common::cardtable::definition(model));
    QStringList columns = {QStringLiteral("Cartela"), QStringLiteral("Cod_barra"), QStringLiteral("QRV"),
                           QStringLiteral("Identifica"), QStringLiteral("Codigo_cab")};
    QStringList values = {QStringLiteral("i"), QStringLiteral("printf('%06d', i)"),
                          QStringLiteral("'CS/' || i || '-' || (abs(random()) % 1000)"),
                          QStringLiteral("'Comprador ' || i"), QStringLiteral("1")};
    for (int chance = 1; chance <= 3; ++chance)
        for (int slot = 1; slot <= model.numbers; ++slot) {
            columns << common::CardModel::slotField(slot, chance);
            values << QStringLiteral("abs(random()) % 75 + 1");
        }
    db.exec(model.cardTableFile(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                           "INSERT INTO %2 (%3) SELECT %4 FROM n")
                .arg(kCards)
                .arg(data::Database::sqlName(model.cardTableFile()), columns.join(','), values.join(',')));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir event, pen;
    {
        data::Database db(QStringLiteral("Bench"));
        db.setFolder(event.path());
        for (const auto& model : common::CardModel::all())
            fillCards(db, model);
        db.disconnect();
    }
    // The backup window archives the card tables under their at-rest names.
    qint64 bytes = 0;
    for (const auto& model : common::CardModel::all()) {
        data::renameNoOverwrite(event.path(), model.cardTableFile(), model.atRestFile());
        bytes += QFileInfo(QDir(event.path()).filePath(model.atRestFile())).size();
    }
    std::printf("five card tables of %d cards: %.1f MB\n", kCards, bytes / 1e6);

    QElapsedTimer clock;
    clock.start();
    std::clock_t cpu = std::clock();
    auto cpuSeconds = [&cpu] {
        const std::clock_t now = std::clock();
        const double s = double(now - cpu) / CLOCKS_PER_SEC;
        cpu = now;
        return s;
    };
    const auto files = shell::events::backupFiles(event.path());
    const auto out = shell::events::writeBackup(event.path(), files, event.path(), pen.path());
    const double backup = clock.nsecsElapsed() / 1e9;
    std::printf(
        "backup (archive, read-back check, verified copy): %.2f s (processor %.2f s), %s, archive %.1f MB\n",
        backup, cpuSeconds(), out.ok() ? "ok" : "FAILED", QFileInfo(out.copy).size() / 1e6);

    clock.restart();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), out.copy});
    unzip.waitForFinished(-1);
    std::printf("unzip -t: %.2f s, %s\n", clock.nsecsElapsed() / 1e9,
                unzip.exitCode() == 0 ? "no errors" : "ERRORS");

    clock.restart();
    cpuSeconds();
    {
        shell::events::StagedRestore staged(out.copy, event.path());
        staged.commit();
    }
    const double restore = clock.nsecsElapsed() / 1e9;
    std::printf(
        "restore (extract and check into a temporary folder, move into place): %.2f s (processor %.2f s)\n",
        restore, cpuSeconds());
    std::printf("target: each under 5 s: %s\n", backup < 5 && restore < 5 ? "met" : "NOT MET");
    return 0;
}
