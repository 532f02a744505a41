#include "common/usererror.h"
#include "install/installfile.h"
#include "install/shippeddocuments.h"

#include <QDir>
#include <QFile>

// The documents live in a resource file of this library; a static library's resources are
// registered by hand.
static void initDocumentResources()
{
    Q_INIT_RESOURCE(documents);
}

namespace install {

const QStringList& shippedDocuments()
{
    static const QStringList names = {QStringLiteral("Ajuda.html"), QStringLiteral("inf_recria.rtf"),
                                      QStringLiteral("LeiaEtiqueta.rtf"), QStringLiteral("inf_import.rtf")};
    return names;
}

void writeShippedDocuments(const QString& folder)
{
    initDocumentResources();
    for (const QString& name : shippedDocuments()) {
        const QString target = QDir(folder).filePath(name);
        if (QFile::exists(target))
            continue;
        copyWhole(QStringLiteral(":/install/") + name, target);
    }
}

} // namespace install
