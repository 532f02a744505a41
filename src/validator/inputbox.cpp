/*
 * Routes the operator's text question and folder choice through the installed sink when one is
 * set, otherwise through the real dialogs.
 */
#include "validator/inputbox.h"

#include "platform/textprompt.h"

#include <QFileDialog>

namespace validator {

namespace {
InputSink g_sink;
FolderSink g_folderSink;
} // namespace

void setInputSink(InputSink sink)
{
    g_sink = std::move(sink);
}

QString inputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& value)
{
    if (g_sink)
        return g_sink(caption, prompt, value);
    // A cancelled box yields no value, and value_or gives the default back.
    return platform::askText(parent, caption, prompt, value).value_or(value);
}

void setFolderSink(FolderSink sink)
{
    g_folderSink = std::move(sink);
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    if (g_folderSink)
        return g_folderSink(caption, start);
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

} // namespace validator
