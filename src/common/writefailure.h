#pragma once

#include <QString>

namespace common {

// What the user is told to do about a file that could not be written, where nothing says why
// (the settings store, whose library gives no reason): on event day that is mostly a disk or
// pen drive that filled up, now and then a folder or drive that refuses writes. A file written
// whole through platform/durablefile.h comes back with its reason in Portuguese, naming the
// file and saying what the drive did; its box tells that reason, with this advice only where
// it helps (platform::refusedText).
inline QString writeFailureAdvice()
{
    return QStringLiteral("Verifique se há espaço livre no disco (libere espaço, apagando ou movendo "
                          "arquivos que não são mais necessários) e se a pasta permite gravação, e tente "
                          "novamente.");
}

} // namespace common
