#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Text in the Windows ANSI code page (windows-1252), the encoding of every text file and
// scrambled value the system exchanges with its Windows peers.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

} // namespace common
