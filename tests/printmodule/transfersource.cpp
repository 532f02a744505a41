/*
 * Prepares a main-program folder as if the main program had set up an event, then runs its print
 * transfer. writeTransferFolder restores the tables' working names and writes the event row. It
 * then generates, codes, prepares and optionally validates the cards, or stores inactive totals
 * when nothing is prepared. Next it gives the first raffle model a picture written outside the
 * folder, closes the tables, installs the print module program and runs sales::PrintTransfer into
 * place.
 */
#include "transfersource.h"

#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "generation/cardgenerator.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "generation/securitycode.h"
#include "platform/settings.h"
#include "raffles/raffletables.h"
#include "sales/transfer/printtransfer.h"
#include "shell/atrest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace testsupport {

// These are the four quadrant colours of the raffle picture, in the order writeRafflePicture
// paints them.
const QList<QColor>& rafflePictureColours()
{
    static const QList<QColor> colours{QColor(220, 20, 20), QColor(20, 160, 40), QColor(30, 50, 210),
                                       QColor(240, 200, 20)};
    return colours;
}

namespace {

// The picture the organiser chose for the raffle, kept outside the program folder as a
// user's picture would be.
QString writeRafflePicture(const QString& folder)
{
    // The 240 x 160 image is split into four 120 x 80 quadrants: top left c[0], top right c[1],
    // bottom left c[2], bottom right c[3].
    QImage picture(240, 160, QImage::Format_RGB32);
    {
        // The painter sits in its own scope so that painting ends before the image is saved.
        QPainter p(&picture);
        const auto& c = rafflePictureColours();
        p.fillRect(0, 0, 120, 80, c[0]);
        p.fillRect(120, 0, 120, 80, c[1]);
        p.fillRect(0, 80, 120, 80, c[2]);
        p.fillRect(120, 80, 120, 80, c[3]);
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("bicicleta.jpg"));
    // JPG at quality 95 is lossy, so the saved colours are close to the list's, not exact.
    if (!picture.save(path, "JPG", 95))
        throw common::UserError(QStringLiteral("A imagem %1 não foi gravada").arg(path));
    return path;
}

void installProgram(const QString& programFolder, const QString& built)
{
    const QString target = QDir(programFolder).filePath(sales::PrintTransfer::programName());
    // A program already in the folder is kept; a later call neither copies nor rewrites it.
    if (QFile::exists(target))
        return;
    if (!built.isEmpty()) {
        if (!QFile::copy(built, target))
            throw common::UserError(QStringLiteral("%1 não foi copiado").arg(built));
    } else {
        // With no built program given, a shell script that exits 0 takes the program's name.
        QFile stand(target);
        if (!stand.open(QIODevice::WriteOnly))
            throw common::UserError(QStringLiteral("%1 não foi gravado").arg(target));
        stand.write("#!/bin/sh\nexit 0\n");
    }
    // The owner's execute, read and write rights are added to the file's existing permissions.
    QFile::setPermissions(target, QFile(target).permissions() | QFile::ExeOwner | QFile::ReadOwner |
                                      QFile::WriteOwner);
}

} // namespace

QString writeTransferFolder(const QString& programFolder, const QString& place, const TransferredEvent& event)
{
    const common::CardModel& model = common::CardModel::byNumbers(event.model);
    // The main program runs: its tables carry their working names.
    shell::atrest::restoreWorkingNames(programFolder);
    // The same key scrambles the prize total below and is handed to CardPreparation.
    const quint8 key = platform::Settings::scramblerKey();
    {
        data::Database db(QStringLiteral("transfersource"));
        db.setFolder(programFolder);
        data::Table ident(&db, QStringLiteral("identifica.DB"));
        // The model's per-model prize-total field is set to "1", scrambled with the key.
        QVariantMap eventRow = {{QStringLiteral("ModeloB"), model.displayName},
                                {model.perModelField(QStringLiteral("Total_premio")),
                                 common::scrambleText(QStringLiteral("1"), key)}};
        if (!event.artCab.isEmpty())
            eventRow.insert(QStringLiteral("Art_cab"), event.artCab);
        if (!event.artCapa.isEmpty())
            eventRow.insert(QStringLiteral("Art_capa"), event.artCapa);
        ident.updateFirstRow(eventRow);

        data::Table cards(&db, model.cardTableFile());
        // The generated cards number prepared + unprepared, but only when some are to be prepared;
        // otherwise none are generated.
        const int total = event.prepared > 0 ? event.prepared + event.unprepared : 0;
        if (total > 0) {
            // The fixed seed gives the same grids on every run, while the security codes come from
            // SecureRandom.
            generation::SeededRandom grids(20261214);
            generation::CardGenerator(cards, model.numbers, grids).run(1, 0, total);
            generation::SecureRandom codes;
            generation::SecurityCodePass(cards, model.numbers, codes).run();
            generation::PrepareRequest request;
            request.quantity = QString::number(event.prepared);
            request.prepared = QStringLiteral("0");
            request.prizes = QStringLiteral("1");
            request.bankSize = total;
            const auto result = generation::CardPreparation(cards, ident, model, key).prepare(request);
            // Anything short of a prepared result with exactly `prepared` cards aborts the folder.
            if (result.status != generation::PrepareResult::Status::Prepared ||
                result.total != event.prepared)
                throw common::UserError(QStringLiteral("As cartelas não foram preparadas"));
            // The cards listed in validated are marked sold (Validado = 'Sim') after preparation.
            for (int card : event.validated)
                cards.exec(QStringLiteral("UPDATE %1 SET \"Validado\"='Sim' WHERE \"Cartela\"=?")
                               .arg(cards.sqlName()),
                           {card});
        } else {
            // With no prepared cards, the event's totals are stored as 0 with the status
            // "Inativo".
            generation::EventTotals::store(ident, model, key, 0, QStringLiteral("Inativo"));
        }

        // The first raffle model prints the organiser's picture as its basic picture.
        db.exec(raffles::kModelsFile,
                QStringLiteral("UPDATE %1 SET \"Imagem_rifa\"=?, \"Imagem_tipo\"=1 WHERE rowid=(SELECT "
                               "MIN(rowid) FROM %1)")
                    .arg(data::Database::sqlName(raffles::kModelsFile)),
                {writeRafflePicture(QDir(place).filePath(QStringLiteral("imagens")))});
        // The tables are closed and the database disconnected before the program is installed and
        // the transfer reads the folder.
        cards.close();
        ident.close();
        db.disconnect();
    }
    installProgram(programFolder, event.printModule);

    sales::PrintTransfer transfer({programFolder, programFolder, &model, nullptr});
    // The returned path is the print module's folder that the transfer writes under place.
    return transfer.run(place).folder;
}

} // namespace testsupport
