#include "platform/onelineedits.h"

#include <QLineEdit>
#include <QValidator>

namespace platform {

namespace {

// The text without the halves of characters that an edit's width cut in two: a character
// outside the basic plane takes two code units, and an edit that keeps N units cuts it
// after the first when a paste runs past N.
QString withoutCutCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

// Takes every text and writes it on one line of whole characters; the cursor keeps its
// place in the text.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString oneLine = withoutCutCharacters(asOneLine(input));
        if (oneLine != input) {
            pos = int(withoutCutCharacters(asOneLine(input.left(pos))).size());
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
