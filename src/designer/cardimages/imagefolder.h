#pragma once

#include <QString>

namespace designer::cardimages {

// The folder of card images beside the program; it ships with the installation.
QString imageFolder(const QString& programFolder);

// "Cartela250.jpg" for card 250, in the image folder. One spelling for writing and reading.
QString imageFileName(int card);
QString imageFilePath(const QString& folder, int card);

// Deletes every file of the folder and leaves its sub-folders. Throws the error the user
// sees when the folder is missing or a file cannot be deleted, so that no image of an
// earlier run is taken for a new one.
void emptyImageFolder(const QString& folder);

} // namespace designer::cardimages
