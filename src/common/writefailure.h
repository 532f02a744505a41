#pragma once

#include <QString>

namespace common {

// What the user is told to do about a file that could not be written: on event day that is
// mostly a disk or pen drive that filled up, now and then a folder or drive that refuses
// writes. The system's own words for it (in English) go to the log, not to the user.
inline QString writeFailureAdvice()
{
    return QStringLiteral("Verifique se há espaço livre no disco (libere espaço, apagando ou movendo "
                          "arquivos que não são mais necessários) e se a pasta permite gravação, e tente "
                          "novamente.");
}

} // namespace common
