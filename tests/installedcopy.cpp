#include "installedcopy.h"

#include "install/programfolder.h"
#include "install/shippedarts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testsupport {

namespace {

QString installedFolder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        // A run of the suite writes one folder for all its tests before the first starts.
        const QString shared = qEnvironmentVariable("VALT_TEST_INSTALLED_FOLDER");
        if (!shared.isEmpty() && QFileInfo(shared).isDir())
            return shared;
        const QString p = QDir(dir.path()).filePath(QStringLiteral("programa"));
        // The fixtures print no art at paper resolution: they take the gallery drawn for
        // the screen, which is quick to draw and to copy for every test.
        install::setDraftArts(true);
        install::writeProgramFolder(p);
        return p;
    }();
    return path;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            qFatal("could not copy %s to %s", qPrintable(entry.filePath()), qPrintable(target));
    }
}

} // namespace

void copyInstalledFolder(const QString& to)
{
    copyFolder(installedFolder(), to);
}

} // namespace testsupport
