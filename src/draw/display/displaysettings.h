#pragma once

#include "platform/message.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace draw::display {

// What differs between the main program's local display and the external screen program,
// which is the same window: where the ball pictures live, the enlarged number's time when
// the timing file has no key, how the statistics panel follows the mouse by its title
// picture, and whether the window drives the draw.
struct DisplayVariant
{
    bool external = false;
    QString ballPicturesFolder; // relative to the program folder
    int enlargedSecondsWithoutKey = 2;
    QPoint statsPictureDrag;

    static DisplayVariant local();
    static DisplayVariant externalScreen();
};

// One colour set of ball pictures: the menu entry, the big and the small picture.
struct BallSet
{
    QString caption;
    QString big;
    QString small;
};
const QList<BallSet>& ballSets();

// The settings of section [CONFIG] of ConfigT.ini that the display reads at show.
struct DisplaySettings
{
    QString bigPicture;
    QString smallPicture;
    QString showStatistics = QStringLiteral("N");
    int statisticsLeft = 0;
    int statisticsTop = 0;
    QString showBorders;
    QString narrate;
    QString organiser;     // external screen
    QString organiserFont; // external screen
    bool fileFound = false;
};

inline const QString kConfigSection = QStringLiteral("CONFIG");

// Reads `configPath`. `keptLeft`/`keptTop` are the statistics position held so far (the
// defaults of its keys); `picturesFolder` is searched for the default big picture when the
// file is missing.
DisplaySettings readDisplaySettings(const QString& configPath, const QString& picturesFolder, int keptLeft,
                                    int keptTop);

// Seconds the enlarged number stays, from img_tmp.ini [TEMPO_IMAGEM] TEMPO: the variant's
// value when the key is missing or is not a whole number of at least one second, 8 when the
// file is missing.
int readEnlargedSeconds(const QString& imgTmpPath, const DisplayVariant& variant);

// The colour entry: the chosen set becomes the one in use only when both its pictures are
// in `picturesFolder`; otherwise the message names the missing file and nothing changes.
struct BallSetChoice
{
    bool accepted = false;
    BallSet set;
    platform::messages::Message refusal;
};
BallSetChoice chooseBallSet(int index, const QString& picturesFolder);

} // namespace draw::display
