#include "common/usererror.h"
#include "install/installfile.h"
#include "install/shippedarts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The arts live in a resource file of this library; a static library's resources are
// registered by hand.
static void initArtResources()
{
    Q_INIT_RESOURCE(arts);
}

namespace install {

const QStringList& shippedArts()
{
    static const QStringList names = [] {
        initArtResources();
        QStringList found;
        QDirIterator it(QStringLiteral(":/install/mod"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next().mid(QStringLiteral(":/install/").size());
        found.sort();
        return found;
    }();
    return names;
}

void writeShippedArts(const QString& folder)
{
    for (const QString& name : shippedArts()) {
        const QString target = QDir(folder).filePath(name);
        if (QFile::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).path()))
            throw common::UserError(QStringLiteral("Não foi possível criar a pasta %1")
                                        .arg(QDir::toNativeSeparators(QFileInfo(target).path())));
        copyWhole(QStringLiteral(":/install/") + name, target);
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

} // namespace install
