#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

UrlOpener& opener()
{
    static UrlOpener handler;
    return handler;
}

} // namespace

bool openDocument(const QString& absolutePath)
{
    const QFileInfo info(absolutePath);
    if (!info.isAbsolute() || !info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool openUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const bool web =
        (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
    const bool folder = url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
    if (!url.isValid() || (!web && !folder))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener handler)
{
    opener() = std::move(handler);
}

} // namespace platform
