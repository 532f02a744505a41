#include "designer/background.h"

#include "designer/pagegeometry.h"

#include <QFileInfo>
#include <QImageReader>

namespace designer {

Background loadBackground(const QString& path, const QString& mode)
{
    Background b;
    b.path = path;
    b.mode = mode;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return b;
    QImageReader reader(path);
    b.image = reader.read();
    if (b.image.isNull())
        b.error = pagegeometry::pictureError(path);
    return b;
}

} // namespace designer
