#include "platform/onelineedits.h"

#include <QLineEdit>
#include <QValidator>

namespace platform {

namespace {

// Takes every text and writes it on one line; the cursor keeps its place in the text.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString oneLine = asOneLine(input);
        if (oneLine != input) {
            pos = int(asOneLine(input.left(pos)).size());
            input = oneLine;
        }
        return Acceptable;
    }
};

} // namespace

QString asOneLine(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
        out.replace(c, QLatin1Char(' '));
    return out;
}

void keepOnOneLine(QLineEdit* edit)
{
    edit->setValidator(new OneLineValidator(edit));
}

void keepEditsOnOneLine(QWidget* window)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->validator() && edit->inputMask().isEmpty() && edit->echoMode() == QLineEdit::Normal)
            keepOnOneLine(edit);
    }
}

} // namespace platform
