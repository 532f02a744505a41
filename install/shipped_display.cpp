#include "common/usererror.h"
#include "data/fileresolver.h"
#include "install/installfile.h"
#include "install/shippeddisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// The ball pictures live in a resource file of this static library, registered by hand.
static void initDisplayArts()
{
    Q_INIT_RESOURCE(display_arts);
}

namespace install {

// The full-screen display's files: the seven colour sets of ball pictures, big and small,
// in mod/IMG_BOLAS, and the enlarged number's timing in Public/img_tmp.ini. An existing
// whole file is never replaced, so the organiser's own pictures and timing stay; a picture
// cut short is written again.
void writeDisplayFiles(const QString& folder, RewrittenFiles& rewritten)
{
    initDisplayArts();
    const QDir target(folder);
    QStringList failures;
    QDirIterator it(QStringLiteral(":/install/mod/IMG_BOLAS"), QDir::Files);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString name = QStringLiteral("mod/IMG_BOLAS/") + it.fileName();
        QString why;
        if (isWhole(data::resolvePath(folder, name), {}, &why))
            continue;
        try {
            if (!target.mkpath(QStringLiteral("mod/IMG_BOLAS")))
                throw common::UserError(
                    QStringLiteral("Não foi possível criar a pasta %1")
                        .arg(QDir::toNativeSeparators(target.filePath(QStringLiteral("mod/IMG_BOLAS")))));
            // A cut file under another spelling of its name is replaced under that spelling.
            const QString path =
                data::fileExists(folder, name) ? data::resolvePath(folder, name) : target.filePath(name);
            copyInstalledFile(source, path);
            QFile::setPermissions(path,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            if (!why.isEmpty())
                rewritten.append({target.relativeFilePath(path), why});
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    if (!data::fileExists(folder, QStringLiteral("Public/img_tmp.ini"))) {
        target.mkpath(QStringLiteral("Public"));
        try {
            // The INI file as the display writes it, written as every file this tool ships is.
            writeInstalledFile(target.filePath(QStringLiteral("Public/img_tmp.ini")),
                               "[TEMPO_IMAGEM]\r\nTEMPO=8\r\n");
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    throwFailures(failures);
}

} // namespace install
