#pragma once

#include "platform/message.h"

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

// Opens a document of the program folder with the desktop's default handler, by its
// absolute path and never through a shell. False when the file is missing or nothing
// could open it.
bool openDocument(const QString& absolutePath);

// Told when a file or folder that exists was not opened by any program: where it is, so
// that it can be opened by hand. A missing one is told as missing, with where it should be.
QString notOpenedText(const QString& absolutePath);

// Opens a file or folder as openDocument does and, when nothing opened it, tells the user
// so with notOpenedText. True when it was opened.
bool openDocumentOrTell(const QString& absolutePath, QWidget* parent,
                        const QString& caption = messages::kValtremonia);

// Opens a web page (http or https) or a local folder with the desktop's handler, never
// through a shell. False when the address is of another kind or nothing could open it.
bool openUrl(const QUrl& url);

// How long the desktop's opener is given to answer whether a program took a file (3 s);
// tests that start an opener which never answers lower it.
void setOpenerAnswerMs(int ms);

// Tests install a handler that receives what would be opened instead of the desktop;
// an empty handler gives the desktop back.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

} // namespace platform
