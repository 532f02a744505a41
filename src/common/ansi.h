#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Text in the Windows ANSI code page (windows-1252), the encoding of every text file and
// scrambled value the system exchanges with its Windows peers.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

// Every letter in capitals, the accented ones too ("são paulo/sp" gives "SÃO PAULO/SP"):
// the one upper-casing of typed names and of the filters that look for them. A letter whose
// capital windows-1252 cannot hold (µ) is kept as it is.
QString upperCaseLetters(const QString& text);

} // namespace common
