#pragma once

#include <QString>
#include <functional>

class QIODevice;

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

// Writes a card image through `write`, which writes the picture into the file it is given
// (a temporary beside `path`) and answers whether the file took all of it; the file takes
// `path` only once it is whole and its bytes on the drive (platform::writeWholeFile): a disk
// that fills up half-way leaves no cut image under the card's name (a buyer would be sent
// it), and an image of an earlier run stays as it was. The folder is not synced here: a run
// syncs it once, after its last image (syncImageFolder). Throws the error the user sees,
// naming the image's file, the drive's reason and what to do.
void saveImageWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

// Puts the names of the images written into `folder` on the drive, before their cards are
// marked as sent: a power cut after the marks finds every marked card's image. Throws the
// error the user sees when the drive does not confirm it.
void syncImageFolder(const QString& folder);

} // namespace designer::cardimages
