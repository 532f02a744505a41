#include "common/scrambler.h"

#include "common/ansi.h"

namespace common {

QByteArray TForm1_Embaralhar(const QByteArray& text, quint8 key)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(quint8(key - quint8(text.at(i)) - 1));
    return out;
}

QByteArray scrambleText(const QString& plain, quint8 key)
{
    return TForm1_Embaralhar(toAnsi(plain), key);
}

QString unscrambleText(const QByteArray& stored, quint8 key)
{
    return fromAnsi(TForm1_Embaralhar(stored, key));
}

} // namespace common
