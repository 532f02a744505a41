#include "generation/samplepage.h"

#include "generation/standardlayout.h"

#include <algorithm>

namespace generation {

namespace {

constexpr int kTitleHeight = 14;
constexpr int kLargestCover = 150;

// The family whose arrangement the sample page follows, and the prize count it shows.
StandardFamily sampleFamily(const common::CardModel& model, const QString& format, int chance, int& prizes)
{
    const bool a5 = format == QLatin1String("A5");
    StandardFamily family = StandardFamily::A4Single;
    if (chance == 1)
        family = a5 ? StandardFamily::A5Double : StandardFamily::A4DoubleI;
    else if (chance == 2)
        family = a5 ? StandardFamily::A5Triple : StandardFamily::A4TripleI;
    else
        family = a5 ? StandardFamily::A5Single : StandardFamily::A4Single;
    // A prize count the A5 page has no room for is shown as the A4 page shows it.
    if (prizes > maxPrizes(family, model)) {
        if (family == StandardFamily::A5Single)
            family = StandardFamily::A4Single;
        else if (family == StandardFamily::A5Triple)
            family = StandardFamily::A4TripleI;
        else if (family == StandardFamily::A5Double)
            family = StandardFamily::A4DoubleI;
    }
    // The sample page shows at most ten single blocks (nine on the 5x5 cards) and five
    // prizes of two or three chances.
    prizes = std::clamp(prizes, 1, maxPrizes(family, model));
    return family;
}

// Width over height of a cover for the card model's grid.
double coverAspect(const common::CardModel& model)
{
    switch (model.rows) {
    case 5:
        return 0.9;
    case 4:
        return 1.08;
    default:
        return 1.35;
    }
}

} // namespace

QSize tripleSampleCoverSize(int prizes)
{
    return prizes >= 5 ? QSize(67, 63) : QSize(85, 75);
}

int samplePictureCount(int chance)
{
    return chance == 2 ? 15 : 10;
}

SamplePagePlan samplePagePlan(const common::CardModel& model, const QString& format, int prizes, int chance,
                              const QRect& area)
{
    SamplePagePlan out;
    if (chance < 0 || chance > 2)
        return out;
    int n = prizes;
    const StandardFamily family = sampleFamily(model, format, chance, n);
    QList<BlockSlot> plan = blockPlan(family, n, model);
    if (plan.isEmpty())
        return out;
    // Picture order: by chance, then by prize.
    std::stable_sort(plan.begin(), plan.end(), [](const BlockSlot& a, const BlockSlot& b) {
        return a.chance != b.chance ? a.chance < b.chance : a.prize < b.prize;
    });
    const int chances = chance + 1;
    double minRow = plan.first().row, maxRow = minRow, minCol = plan.first().column, maxCol = minCol;
    for (const BlockSlot& s : plan) {
        minRow = std::min(minRow, s.row);
        maxRow = std::max(maxRow, s.row);
        minCol = std::min(minCol, s.column);
        maxCol = std::max(maxCol, s.column);
    }
    const double rowsSpan = maxRow - minRow + 1;
    const double colsSpan = maxCol - minCol + 1;
    const int titles = chances > 1 ? chances * kTitleHeight : 0;

    QSize cover;
    double stepX = 0, stepY = 0;
    if (chance == 2) {
        // The triple page's pictures keep their own size; the gap shrinks to fit five.
        cover = tripleSampleCoverSize(n);
        const double room = colsSpan > 1 ? (area.width() - colsSpan * cover.width()) / (colsSpan - 1) : 8;
        stepX = cover.width() + std::clamp(room, 0.0, 8.0);
        stepY = cover.height() + 4;
    } else {
        const double aspect = coverAspect(model);
        const double fitW = area.width() / colsSpan - 8;
        const double fitH = (area.height() - titles) / rowsSpan - 6;
        const int w = int(std::min({fitW, fitH * aspect, double(kLargestCover)}));
        cover = QSize(w, int(w / aspect));
        stepX = cover.width() + 8;
        stepY = cover.height() + 6;
    }
    const double height = rowsSpan * stepY + titles;
    const double top = area.top() + std::max(0.0, (area.height() - height) / 2);
    const double centreX = area.left() + area.width() / 2.0;
    const double sectionRows = rowsSpan / chances;
    for (const BlockSlot& s : plan) {
        const double x = centreX + (s.column - (minCol + maxCol) / 2) * stepX - cover.width() / 2.0;
        const double y = top + (s.row - minRow) * stepY + (chances > 1 ? s.chance * kTitleHeight : 0);
        out.covers.append(QRect(QPoint(qRound(x), qRound(y)), cover));
    }
    if (chances > 1) {
        for (int c = 1; c <= chances; ++c) {
            const double y = top + (c - 1) * (sectionRows * stepY + kTitleHeight);
            out.chanceTitles.append(QRect(area.left(), qRound(y), 70, kTitleHeight));
        }
    }
    return out;
}

} // namespace generation
