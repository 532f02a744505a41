/*
 * Copies the four shipped documents from this library's resources into the program folder. Each
 * file in place that isWhole accepts against its resource copy stays. Any other is copied again,
 * with the reason noted in `rewritten`. Failures are collected and reported together at the end.
 */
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

void writeShippedDocuments(const QString& folder, RewrittenFiles& rewritten)
{
    // Registration must come before any ":/install/" path can be opened.
    initDocumentResources();
    QStringList failures;
    for (const QString& name : shippedDocuments()) {
        const QString target = QDir(folder).filePath(name);
        const QString source = QStringLiteral(":/install/") + name;
        QString why;
        if (isWhole(target, source, &why))
            continue;
        try {
            copyInstalledFile(source, target);
            // An empty reason means no file was in place, so only files written over are reported.
            if (!why.isEmpty())
                rewritten.append({name, why});
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    throwFailures(failures);
}

} // namespace install
