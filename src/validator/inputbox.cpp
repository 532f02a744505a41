#include "validator/inputbox.h"

#include "platform/textprompt.h"

namespace validator {

namespace {
InputSink g_sink;
}

void setInputSink(InputSink sink)
{
    g_sink = std::move(sink);
}

QString inputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& value)
{
    if (g_sink)
        return g_sink(caption, prompt, value);
    return platform::askText(parent, caption, prompt, value).value_or(value);
}

} // namespace validator
