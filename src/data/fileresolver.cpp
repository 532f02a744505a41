#include "data/fileresolver.h"

#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace data {

static QString resolveOne(const QString& folder, const QString& entry)
{
    QDir dir(folder);
    if (dir.exists(entry))
        return dir.filePath(entry);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const auto& n : names) {
        if (n.compare(entry, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    }
    return dir.filePath(entry);
}

QString resolvePath(const QString& folder, const QString& name)
{
    QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    const QStringList parts = QString(name)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const auto& part : parts)
        path = resolveOne(path, part);
    return QDir::cleanPath(path);
}

bool fileExists(const QString& folder, const QString& name)
{
    return QFileInfo::exists(resolvePath(folder, name));
}

QStringList spellingsOf(const QString& folder, const QString& name)
{
    QStringList found;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const auto& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            found << n;
    }
    return found;
}

bool renameNoOverwrite(const QString& folder, const QString& from, const QString& to)
{
    const QString source = resolvePath(folder, from);
    if (!QFileInfo::exists(source))
        return false;
    const QString existingTarget = resolvePath(folder, to);
    if (QFileInfo::exists(existingTarget)) {
        // A target that is the source itself under another case is a change of spelling.
        if (QFileInfo(existingTarget) != QFileInfo(source))
            return false;
    }
    const QString target = QFileInfo(source).dir().filePath(QFileInfo(to).fileName());
    return QFile::rename(source, target);
}

bool copyFile(const QString& fromFolder, const QString& fromName, const QString& toFolder,
              const QString& toName, bool replace)
{
    const QString source = resolvePath(fromFolder, fromName);
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QString existing = resolvePath(toFolder, toName);
    if (QFileInfo::exists(existing)) {
        if (!replace)
            return false;
        // A read-only file is replaced as the copy always replaced it; a link is replaced
        // itself, and what it leads to is left alone.
        if (!QFileInfo(existing).isSymLink())
            QFile::setPermissions(existing, QFile::permissions(existing) | QFile::WriteOwner);
    }
    // The copy takes the name only once it is whole and on the drive, and the name itself is
    // on the drive before this returns: a copy to a pen drive is there when the user is told.
    return platform::writeWholeFile(existing, in, {QFile::permissions(source), replace, {}});
}

bool removeFile(const QString& folder, const QString& name)
{
    const QString path = resolvePath(folder, name);
    return QFileInfo::exists(path) && QFile::remove(path);
}

} // namespace data
