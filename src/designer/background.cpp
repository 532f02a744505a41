/*
 * Loads a page's background picture, looking up a bare file name in the program folder, and keeps
 * the stored path and mode even when the file is missing or unreadable.
 */
#include "designer/background.h"

#include "data/fileresolver.h"
#include "designer/pagegeometry.h"

#include <QFileInfo>
#include <QImageReader>

namespace designer {

Background loadBackground(const QString& path, const QString& mode, const QString& programFolder)
{
    Background b;
    b.path = path;
    b.mode = mode;
    QString file = path;
    // Only a name with no folder part is looked up; a path with any folder is used as given.
    if (!path.isEmpty() && !programFolder.isEmpty() && QFileInfo(path).fileName() == path)
        file = data::resolvePath(programFolder, path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return b;
    QImageReader reader(file);
    b.image = reader.read();
    if (b.image.isNull())
        b.error = pagegeometry::pictureError(file);
    return b;
}

} // namespace designer
