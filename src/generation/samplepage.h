#pragma once

#include "common/cardmodel.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace generation {

// Where the prize pictures of the standard models panel's sample page stand: one picture
// per number block of the page the choice prints, in the arrangement of its standard
// report, so that the organiser sees roughly how the cover art will repeat on a card.
struct SamplePagePlan
{
    // In picture order: prizes 1 to n of chance 1, then those of chance 2 and chance 3.
    QList<QRect> covers;
    // On the double- and triple-chance pages, the title of each chance at the top left of its rows.
    QList<QRect> chanceTitles;
};

// The size of the fifteen pictures of the triple-chance sample page: smaller with five
// prizes, so that five stand side by side.
QSize tripleSampleCoverSize(int prizes);

// The plan for the card model, page format ("A4"/"A5"), prize count and chance (0 single,
// 1 double, 2 triple) inside `area`, the part of the sample page below its header. More
// prizes than the sample page of the chance shows (ten single, five double or triple) are
// shown as that many.
SamplePagePlan samplePagePlan(const common::CardModel& model, const QString& format, int prizes, int chance,
                              const QRect& area);

// The pictures each sample page holds: 10 single, 10 double, 15 triple.
int samplePictureCount(int chance);

} // namespace generation
