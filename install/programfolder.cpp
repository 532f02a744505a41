#include "install/programfolder.h"

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "install/installfile.h"
#include "install/shippedarts.h"
#include "install/shippeddisplay.h"
#include "install/shippeddocuments.h"
#include "install/shippedtables.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace install {

const QStringList& programSubfolders()
{
    static const QStringList folders = {"mod",
                                        "tmp",
                                        "narracao",
                                        "CartelasIMG",
                                        "Public",
                                        "Public/imagem_maior",
                                        "Public/imagem_menor",
                                        "Public/Imagem_por_num"};
    return folders;
}

namespace {

// The text of a failure, whatever its kind.
QString failureText(const std::exception& e)
{
    const auto* user = dynamic_cast<const common::UserError*>(&e);
    return user ? user->text() : QString::fromLocal8Bit(e.what());
}

// The hidden folder the tables are written in before they take their names in the program
// folder. A table stands under its name only once it is whole, so that a run killed in the
// middle of one leaves it here, where the next run clears it away and writes it anew,
// instead of under its name, where it would be taken for a table already installed.
const QString kStageFolder = QStringLiteral(".instalacao");

// Writes one shipped table in the stage folder, checks it and moves it to its name (its
// at-rest name where it has one) in the program folder. A table that could not be written
// whole is removed again.
void writeTable(data::Database& db, const QString& stage, const QString& folder, const ShippedTable& table)
{
    const QString path = QDir(stage).filePath(table.def.fileName);
    const QString finalName = table.atRestName.isEmpty() ? table.def.fileName : table.atRestName;
    try {
        db.createTable(table.def);
        if (table.fill)
            table.fill(db);
        db.closeFile(table.def.fileName);
        if (!data::fileQuickCheckOk(path) || data::hasInterruptedWrite(path))
            throw common::UserError(QStringLiteral("A tabela %1 não foi gravada por inteiro")
                                        .arg(QDir::toNativeSeparators(path)));
        if (!QFile::rename(path, QDir(folder).filePath(finalName)))
            throw common::UserError(QStringLiteral("Não foi possível gravar %1 em %2")
                                        .arg(table.def.fileName, QDir::toNativeSeparators(folder)));
    } catch (const std::exception& e) {
        db.closeFile(table.def.fileName);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw common::UserError(failureText(e));
    }
}

} // namespace

void writeProgramFolder(const QString& folder, RewrittenFiles* rewritten)
{
    RewrittenFiles unused;
    RewrittenFiles& rewrites = rewritten ? *rewritten : unused;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw common::UserError(
            QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(folder)));
    // Everything that can be written is; what could not is named, one line each.
    QStringList failures;
    for (const auto& sub : programSubfolders()) {
        if (!dir.mkpath(sub))
            failures << QStringLiteral("Não foi possível criar a pasta %1")
                            .arg(QDir::toNativeSeparators(dir.filePath(sub)));
    }

    // What a killed run left in the stage folder is only ever half of a table.
    QDir stageDir(dir.filePath(kStageFolder));
    const bool staged = (!stageDir.exists() || stageDir.removeRecursively()) && dir.mkpath(kStageFolder);
    data::Database db(QStringLiteral("install"));
    if (staged)
        db.setFolder(stageDir.path());
    for (const ShippedTable& table : shippedTables()) {
        const QString finalName = table.atRestName.isEmpty() ? table.def.fileName : table.atRestName;
        if (data::fileExists(folder, finalName) || data::fileExists(folder, table.def.fileName))
            continue;
        if (!staged) {
            failures << QStringLiteral("A tabela %1 não foi gravada: não foi possível preparar a pasta %2")
                            .arg(table.def.fileName, QDir::toNativeSeparators(stageDir.path()));
            continue;
        }
        try {
            writeTable(db, stageDir.path(), folder, table);
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    db.disconnect();
    // The tables' names in the program folder are on the drive before they count as written.
    if (!platform::syncFolder(folder))
        failures << QStringLiteral("A pasta %1 não pôde ser gravada no disco")
                        .arg(QDir::toNativeSeparators(folder));
    if (staged && !stageDir.removeRecursively())
        failures << QStringLiteral("Não foi possível remover a pasta %1")
                        .arg(QDir::toNativeSeparators(stageDir.path()));
    for (const auto write :
         {writeShippedDocuments, writeDrawFiles, writeRaffleFiles, writeShippedArts, writeDisplayFiles}) {
        try {
            write(folder, rewrites);
        } catch (const std::exception& e) {
            failures << failureText(e);
        }
    }
    if (!failures.isEmpty())
        throw common::UserError(QStringLiteral("A pasta do programa %1 não foi gravada por inteiro:\n%2")
                                    .arg(QDir::toNativeSeparators(folder), failures.join(QLatin1Char('\n'))));
}

QStringList copyPrograms(const QString& fromFolder, const QString& folder)
{
    QStringList copied;
    QStringList failures;
    const QStringList programs = {"Valtremonia", "ValtPrint6", "ValidadorValt", "Miravonte"};
    for (const auto& p : programs) {
        QString source;
        for (const auto& candidate : {QDir(fromFolder).filePath(p), QDir(fromFolder).filePath(p + "/" + p),
                                      QDir(fromFolder).filePath(p + ".exe")}) {
            if (QFileInfo(candidate).isFile() && QFileInfo(candidate).isExecutable()) {
                source = candidate;
                break;
            }
        }
        if (source.isEmpty())
            continue;
        const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
        try {
            // The older copy is replaced only once the new one is complete.
            copyInstalledFile(source, target);
            if (!QFile::setPermissions(target, QFile::permissions(source)) || !platform::syncFile(target))
                throw common::UserError(QStringLiteral("Não foi possível tornar %1 executável")
                                            .arg(QDir::toNativeSeparators(target)));
            copied << p;
        } catch (const common::UserError& e) {
            failures << QStringLiteral("O programa %1 não foi copiado. %2").arg(p, e.text());
        }
    }
    if (!failures.isEmpty())
        throw common::UserError(failures.join(QLatin1Char('\n')));
    return copied;
}

} // namespace install
