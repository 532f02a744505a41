/*
 * Puts an existing, readable image file on the system clipboard as a single file URL, for pasting
 * into another program.
 */
#include "designer/cardimages/clipboardfile.h"

#include "common/usererror.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace designer::cardimages {

void CopyFileToClipboard(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Checked first, so the clipboard keeps what it held when the file is missing.
    if (!info.isFile() || !info.isReadable())
        throw common::UserError(
            QStringLiteral("A imagem \"%1\" não foi encontrada. Gere a imagem da cartela novamente.")
                .arg(QDir::toNativeSeparators(fileName)));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw common::UserError(QStringLiteral("Não pode alocar na memória."));
    // setMimeData takes ownership of the QMimeData, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(info.absoluteFilePath())});
    clipboard->setMimeData(mime);
}

} // namespace designer::cardimages
