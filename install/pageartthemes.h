#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace install {

// Small festive figures, drawn from paths in a unit circle.
enum class Motif {
    Star,
    Heart,
    Flower,
    Blossom,
    Clover,
    Balloon,
    Pennant,
    Snowflake,
    Note,
    Leaf,
    Diamond,
    Egg,
    Ball,
    Sun,
    Crown,
    Coin,
    Burst,
    Moon
};

// What fills the ground of a header or a cover.
enum class Pattern { Dots, Stripes, Rays, Waves, Checks, Confetti, Scales, Zigzag, Scatter };

// How the letters B I N G O stand over the five columns of a cover.
enum class Lettering { Balls, Tiles, Outline, Pennants, Stars };

// What runs along the edges of a header and round the frame of a border.
enum class Trim { Dots, Candy, Beads, Zigzag, Rope, Checks, Motifs };

// The shape of the light cells under a cover's numbers.
enum class CellShape { Rounded, Round, Square };

// One theme of the page-art gallery: its colours and ornaments. A theme yields a header,
// a cover for every card model and a border that belong together.
struct PageArtTheme
{
    QString name;
    QColor main;   // the strong colour: frames, grounds, letters
    QColor second; // the colour the grounds run into
    QColor accent; // motifs, trims and highlights
    QColor paper;  // the light colour under texts and numbers
    Motif motif;
    Pattern pattern;
    Lettering lettering;
    Trim trim;
    CellShape cells = CellShape::Rounded;
    // Motifs, letters and confetti take every colour of a party instead of the accent.
    bool party = false;
};

// The themes in gallery order: theme i draws header i (1 to 18), cover i of every model
// (1 to 27) and border i (1 to 10).
const QList<PageArtTheme>& pageArtThemes();

// The colours of a party, for the themes that take them all.
const QList<QColor>& partyColours();

} // namespace install
