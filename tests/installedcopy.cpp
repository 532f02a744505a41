#include "installedcopy.h"

#include "install/programfolder.h"
#include "install/shippedarts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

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
        installArtsAsTheTestsToolDoes();
        install::writeProgramFolder(p);
        return p;
    }();
    return path;
}

// Copies the folder's files and sub-folders, their permissions with them, into `to`. The
// standard library's copy takes a few system calls a file, where a copy through Qt's files
// takes a dozen: with a copy for every test, that was a good share of the suite's time.
void copyFolder(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(to).toStdString()), error);
    if (!error)
        std::filesystem::copy(std::filesystem::path(QFile::encodeName(from).toStdString()),
                              std::filesystem::path(QFile::encodeName(to).toStdString()),
                              std::filesystem::copy_options::recursive, error);
    if (error)
        qFatal("could not copy %s to %s: %s", qPrintable(from), qPrintable(to), error.message().c_str());
}

} // namespace

void installArtsAsTheTestsToolDoes()
{
    install::setDraftArts(true);
    const QString tool = qEnvironmentVariable("VALT_INSTALLER");
    if (!tool.isEmpty())
        install::setBuiltDraftGallery(QFileInfo(tool).dir().filePath(QStringLiteral("galeria-rascunho")));
}

void copyInstalledFolder(const QString& to)
{
    copyFolder(installedFolder(), to);
}

} // namespace testsupport
