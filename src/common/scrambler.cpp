/*
 * Scrambles and unscrambles stored values with one byte map that is its own inverse, converting
 * text to and from Windows-1252 around it and checking counts for digits only.
 */
#include "common/scrambler.h"

#include "common/ansi.h"
#include "common/usererror.h"

namespace common {

// Applied twice it gives back the input, since key - (key - c - 1) - 1 = c: with key 0xE7 (231),
// '5' (53) becomes 177, and 177 becomes 53 again.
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

QString unscrambleCount(const QByteArray& stored, quint8 key, const QString& field)
{
    const QString plain = unscrambleText(stored, key);
    // An empty value passes as an empty text; only a character outside 0 to 9 raises the error.
    for (const QChar c : plain) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw UserError(
                QStringLiteral(
                    "O valor de %1 gravado no Cadastro do Bingo não é um número com a chave de "
                    "embaralhamento (ChaveEmbaralhar) desta instalação: os dados foram gravados com "
                    "outra chave. Nada foi gravado. Configure a mesma chave usada ao gravar os dados "
                    "e abra o programa novamente.")
                    .arg(field));
    }
    return plain;
}

} // namespace common
