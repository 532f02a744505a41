#include "draw/display/boardlayout.h"

namespace draw::display {

namespace {

// Normal board: pictures 91 x 90, labels 56 x 60.
constexpr int kPictureLeft[10] = {6, 98, 190, 282, 374, 466, 558, 650, 742, 834};
constexpr int kLabelLeft[10] = {25, 115, 207, 299, 392, 484, 574, 667, 759, 851};
constexpr int kPictureTop[8] = {7, 98, 189, 280, 371, 462, 553, 644};
constexpr int kLabelTop[8] = {23, 114, 205, 296, 387, 478, 568, 660};

// Beside the prize panel: pictures 81 x 80, labels 56 x 60.
constexpr int kPrizePictureLeft[10] = {56, 138, 220, 302, 384, 466, 548, 630, 712, 794};
constexpr int kPrizeLabelLeft[10] = {72, 152, 234, 316, 397, 481, 561, 644, 726, 808};
constexpr int kPrizePictureTop[8] = {87, 168, 249, 330, 411, 492, 573, 654};
constexpr int kPrizeLabelTop[8] = {95, 178, 259, 340, 421, 502, 582, 664};

// The strip's scoring gauge starts past the text of the "Globo Virtual" box and ends a few
// pixels before the F7 hint. Beside the prize the second row is 19 pixels high, between
// the first row's boxes and the ball entry row.
constexpr int kGaugeLeft = 100;
constexpr int kGaugeGap = 4;

} // namespace

BallPlace ballPlace(int ball, bool withPrize)
{
    const int c = (ball - 1) % kBallsPerRow;
    const int r = (ball - 1) / kBallsPerRow;
    if (ball < 1 || ball > 75)
        return {};
    if (withPrize)
        return {QRect(kPrizePictureLeft[c], kPrizePictureTop[r], 81, 80),
                QRect(kPrizeLabelLeft[c], kPrizeLabelTop[r], 56, 60)};
    return {QRect(kPictureLeft[c], kPictureTop[r], 91, 90), QRect(kLabelLeft[c], kLabelTop[r], 56, 60)};
}

QPoint boardOrigin(const QSize& screen)
{
    return {(screen.width() - kBoardSize.width()) / 2, (screen.height() - kBoardSize.height()) / 2};
}

StripLayout stripLayout(bool withPrize, int totalBalls)
{
    const int left = totalBalls == 60 ? 240 : 465;
    StripLayout s;
    if (withPrize) {
        s.strip = QRect(left, 654, 417, 80);
        s.entryRowTop = 41;
        s.rowPictureWidth = 410;
        s.rowPictureTop = 0;
        s.includeLeft = 126;
        s.removeLeft = 191;
        s.startLeft = 256;
        s.optionsLeft = 335;
        s.productLeft = 275;
        s.resultsHint = QPoint(276, 25);
        s.closeLeft = 394;
        s.gauge = QRect(kGaugeLeft, 23, s.resultsHint.x() - kGaugeGap - kGaugeLeft, 17);
    } else {
        s.strip = QRect(left, 644, 461, 90);
        s.entryRowTop = 50;
        s.rowPictureWidth = 455;
        s.rowPictureTop = 1;
        s.includeLeft = 126;
        s.removeLeft = 194;
        s.startLeft = 262;
        s.optionsLeft = 388;
        s.productLeft = 316;
        s.resultsHint = QPoint(320, 28);
        s.closeLeft = 438;
        s.gauge = QRect(kGaugeLeft, 24, s.resultsHint.x() - kGaugeGap - kGaugeLeft, 21);
    }
    return s;
}

QRect enlargedPanel(bool advertising)
{
    return QRect(293, 157, 325, advertising ? 385 : 225);
}

} // namespace draw::display
