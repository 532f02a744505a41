#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace draw::display {

// The advertising pictures of the display: sponsor pictures in turn, a large picture drawn
// at random under the enlarged number, and a picture tied to a ball number.

// The folders bound when the window is activated, relative to the program folder.
struct AdvertisingFolders
{
    QString smaller; // sponsor pictures
    QString larger;  // large pictures under the enlarged number
    QString perBall; // pictures tied to a ball: "07#loja.jpg"

    // The current event's Public folder (`eventFolder` empty for the default event).
    static AdvertisingFolders of(const QString& programFolder, const QString& eventFolder);
};

// The "*.JPG" files of a folder (any case), by name; a missing folder lists none.
QStringList listPictures(const QString& folder);

// The sponsor picture shown after a six-second step: back to the first after the last,
// else the next one unless the enlarged number shows (then the same picture stays).
int nextSponsorIndex(int index, int count, bool enlargedShown);

// A large picture drawn among `count`, other than `previous` (-1: none yet). `random(n)`
// gives a number in 0..n-1. With one picture that one is shown again.
int drawLargerPicture(int count, int previous, const std::function<int(int)>& random);

// The per-ball picture search over the files of the folder, in list order: files whose
// name holds "#" are tried; one whose first two characters are not a number stops the
// one-second timer and the search goes on.
struct PerBallSearch
{
    QString match;        // the file whose name starts with the ball's number, or empty
    QStringList badNames; // "#" files without a number at the start, passed over
};
PerBallSearch searchPerBallPicture(const QStringList& files, const QString& ball);

} // namespace draw::display
