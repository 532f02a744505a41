#include "install/programfolder.h"

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "install/shippedarts.h"
#include "install/shippeddisplay.h"
#include "install/shippeddocuments.h"
#include "install/shippedtables.h"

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

void writeProgramFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw common::UserError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    for (const auto& sub : programSubfolders()) {
        if (!dir.mkpath(sub))
            throw common::UserError(
                QStringLiteral("Não foi possível criar a pasta %1").arg(dir.filePath(sub)));
    }

    data::Database db(QStringLiteral("install"));
    db.setFolder(folder);
    for (const ShippedTable& table : shippedTables()) {
        const QString finalName = table.atRestName.isEmpty() ? table.def.fileName : table.atRestName;
        if (data::fileExists(folder, finalName) || data::fileExists(folder, table.def.fileName))
            continue;
        db.createTable(table.def);
        if (table.fill)
            table.fill(db);
        db.closeFile(table.def.fileName);
        if (!table.atRestName.isEmpty())
            data::renameNoOverwrite(folder, table.def.fileName, table.atRestName);
    }
    db.disconnect();
    writeShippedDocuments(folder);
    writeDrawFiles(folder);
    writeRaffleFiles(folder);
    writeShippedArts(folder);
    writeDisplayFiles(folder);
}

QStringList copyPrograms(const QString& fromFolder, const QString& folder)
{
    QStringList copied;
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
        QFile::remove(target);
        if (QFile::copy(source, target)) {
            QFile::setPermissions(target, QFile::permissions(source));
            copied << p;
        }
    }
    return copied;
}

} // namespace install
