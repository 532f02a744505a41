#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a document of the program folder with the desktop's default handler, by its
// absolute path and never through a shell. False when the file is missing or nothing
// could open it.
bool openDocument(const QString& absolutePath);

// Opens a web page (http or https) or a local folder with the desktop's handler, never
// through a shell. False when the address is of another kind or nothing could open it.
bool openUrl(const QUrl& url);

// Tests install a handler that receives what would be opened instead of the desktop;
// an empty handler gives the desktop back.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

} // namespace platform
