#include "designer/cardimages/imagefolder.h"

#include "common/usererror.h"

#include <QDir>
#include <QFile>

namespace designer::cardimages {

QString imageFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("CartelasIMG"));
}

QString imageFileName(int card)
{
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
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.remove())
            throw common::UserError(QStringLiteral("Não foi possível apagar o arquivo \"%1\": %2")
                                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
}

} // namespace designer::cardimages
