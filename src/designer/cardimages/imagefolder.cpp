/*
 * Locates the card-image folder and its "Cartela<n>.jpg" files, empties the folder before a run,
 * and writes each image through the platform's whole-file write without syncing the folder. The
 * run then calls syncImageFolder once after its last image, so that the new names reach the drive
 * before any card is marked as sent.
 */
#include "designer/cardimages/imagefolder.h"

#include "common/usererror.h"
#include "platform/durablefile.h"
#include "platform/writeoutcome.h"

#include <QDir>
#include <QFile>

namespace designer::cardimages {

QString imageFolder(const QString& programFolder)
{
    // The folder is the "CartelasIMG" child of the given program folder.
    return QDir(programFolder).filePath(QStringLiteral("CartelasIMG"));
}

QString imageFileName(int card)
{
    // No padding: card 250 gives "Cartela250.jpg", unlike the six-digit text of the render list.
    return QStringLiteral("Cartela%1.jpg").arg(card);
}

QString imageFilePath(const QString& folder, int card)
{
    return QDir(folder).filePath(imageFileName(card));
}

void emptyImageFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw common::UserError(
            QStringLiteral("A pasta das imagens das cartelas \"%1\" não existe. Reinstale o programa ou crie "
                           "a pasta e gere as imagens novamente.")
                .arg(QDir::toNativeSeparators(folder)));
    // Hidden and System are added so those files are deleted too; Files alone leaves out
    // directories, so sub-folders and their contents stay.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        // The loop stops at the first file that cannot be removed; files removed before it stay
        // removed.
        if (!file.remove())
            throw common::UserError(QStringLiteral("Não foi possível apagar o arquivo \"%1\": %2")
                                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
}

void saveImageWhole(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // The picture goes into the shared write's own temporary file, unbuffered: a write the
    // drive refuses is told with the system's reason, naming the image's file (a picture that
    // cannot be encoded is thrown as it is).
    platform::WholeFile how;
    // The folder sync is left to syncImageFolder, so a run of many images syncs the folder once
    // instead of once per file.
    how.syncFolder = false;
    QString reason;
    bool unconfirmed = false;
    // The lambda passes the QFileDevice the platform write opens to the caller's writer as a plain
    // QIODevice.
    if (platform::writeWholeFile(
            path, [&write](QFileDevice& out) { return write(out); }, how, &reason, &unconfirmed))
        return;
    // The path goes only to the log with the reason; the user's message is built from the reason
    // by platform::refusedText.
    qWarning("%s: %s", qPrintable(path), qPrintable(reason));
    throw common::UserError(
        platform::refusedText(QStringLiteral("Não foi possível gravar a imagem da cartela."), reason));
}

void syncImageFolder(const QString& folder)
{
    if (!platform::syncFolder(folder))
        throw common::UserError(
            QStringLiteral("As imagens das cartelas foram gravadas na pasta %1, mas a unidade de disco não "
                           "confirmou a gravação: elas podem se perder se o computador for desligado agora, "
                           "e as cartelas não foram marcadas como enviadas. Verifique se a unidade continua "
                           "conectada e funcionando e gere as imagens novamente.")
                .arg(QDir::toNativeSeparators(folder)));
}

} // namespace designer::cardimages
