#include "designer/cardimages/imagefolder.h"

#include "common/usererror.h"
#include "platform/durablefile.h"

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

void saveImageWhole(const QString& path, const std::function<void(const QString&)>& write)
{
    const auto refuse = [&] {
        return common::UserError(
            QStringLiteral(
                "Não foi possível gravar a imagem %1. Verifique se há espaço livre no disco e se "
                "a pasta permite gravação (libere espaço, apagando ou movendo arquivos que não são "
                "mais necessários) e gere as imagens novamente.")
                .arg(QDir::toNativeSeparators(path)));
    };
    QString reason;
    try {
        // The picture's writer writes the file by its name: the shared write's temporary
        // file, which it then syncs and renames over an image of an earlier run in one step.
        platform::WholeFile how;
        how.syncFolder = false;
        if (platform::writeWholeFile(
                path,
                [&write](QFileDevice& out) {
                    write(out.fileName());
                    return true;
                },
                how, &reason))
            return;
    } catch (const common::UserError& e) {
        reason = e.text();
    }
    qWarning("%s: %s", qPrintable(path), qPrintable(reason));
    throw refuse();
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
