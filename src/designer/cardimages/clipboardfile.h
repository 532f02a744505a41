#pragma once

#include <QString>

namespace designer::cardimages {

// Puts one file on the clipboard as a list of file addresses, replacing what was there,
// so that the messaging client takes it as a pasted file. Throws the error the user sees
// when the file does not exist, so that nothing false is copied.
void CopyFileToClipboard(const QString& fileName);

} // namespace designer::cardimages
