/*
 * Checks the print module's start-up folder. Each function looks for one marker file and returns
 * either an empty text, meaning the folder passes, or a refusal message that names the folder with
 * native separators.
 */
#include "printmodule/folderguard.h"

#include "data/fileresolver.h"

#include <QDir>

namespace printmodule {

QString mainProgramFolderRefusal(const QString& folder)
{
    // Without Event_ger.db the folder is not the main program's folder, so there is no refusal.
    if (!data::fileExists(folder, QStringLiteral("Event_ger.db")))
        return QString();
    return QStringLiteral(
               "O Módulo Compacto de Impressão foi aberto na pasta do programa Valtremonia (%1).\n\n"
               "Ele deve ser executado na pasta Valtremonia_Print, gravada pelo Valtremonia em "
               "\"Transferir Impressão p/ Outro Computador\". Nenhum arquivo desta pasta foi "
               "alterado.")
        .arg(QDir::toNativeSeparators(folder));
}

QString missingTransferRefusal(const QString& folder)
{
    // When the transfer's identifica.db is present the folder is usable; otherwise the refusal is
    // returned.
    if (data::fileExists(folder, QStringLiteral("identifica.db")))
        return QString();
    return QStringLiteral("O Módulo Compacto de Impressão não encontrou na pasta %1 os dados do bingo "
                          "(identifica.db) que o Valtremonia grava em \"Transferir Impressão p/ Outro "
                          "Computador\".\n\n"
                          "Ele deve ser executado na pasta Valtremonia_Print gravada por essa transferência, "
                          "com todos os arquivos dela. Nenhum arquivo desta pasta foi alterado.")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace printmodule
