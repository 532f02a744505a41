#include "validator/inputbox.h"

#include <QInputDialog>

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
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    return ok ? answer : value;
}

} // namespace validator
