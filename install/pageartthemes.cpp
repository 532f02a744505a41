/*
 * Holds the fixed colour and ornament data the page-art painter draws from: the party palette and
 * the list of themes, each built once on first use in a function-local static and handed out by
 * reference. The position of a theme in the list is what ties it to its pictures, since the
 * gallery takes theme n-1 for header n, cover n and border n. Themes marked as party ones draw
 * their motifs, letters and confetti from the palette instead of their accent colour.
 */
#include "install/pageartthemes.h"

namespace install {

namespace {

// Spells each colour as one hexadecimal red-green-blue number, so the tables below stay one short
// call per colour.
QColor rgb(unsigned value)
{
    // The value is read as 0xRRGGBB, with alpha ignored and set to opaque: 0xe53935 gives red
    // 0xe5, green 0x39 and blue 0x35.
    return QColor::fromRgb(value);
}

} // namespace

// The order of the colours is the order a party theme cycles through them.
const QList<QColor>& partyColours()
{
    // A function-local static is built once even when several drawing threads ask for it first at
    // the same moment, as the gallery encoders do.
    static const QList<QColor> colours = {rgb(0xe53935), rgb(0xfb8c00), rgb(0xfdd835), rgb(0x43a047),
                                          rgb(0x1e88e5), rgb(0x8e24aa), rgb(0xec407a), rgb(0x00acc1)};
    // Callers get a reference to the one list, so nothing is copied on each call.
    return colours;
}

// A theme's index fixes which files it draws, so inserting or moving one changes the picture
// behind every later header, cover and border name. The gallery asserts that there are at least as
// many themes as covers, and there are 27 here, one for each cover. Entries that leave out the
// last two fields get rounded cells and no party colours.
const QList<PageArtTheme>& pageArtThemes()
{
    // The first ten also give the borders, the first eighteen the headers, so the
    // strongest trims and the best-known occasions come first.
    static const QList<PageArtTheme> themes = {
        {"Festa Junina", rgb(0xc62828), rgb(0xf9a825), rgb(0x1565c0), rgb(0xfff8e1), Motif::Pennant,
         Pattern::Checks, Lettering::Pennants, Trim::Motifs, CellShape::Rounded, true},
        {"Natal", rgb(0x1b5e20), rgb(0xb71c1c), rgb(0xffc107), rgb(0xfffdf5), Motif::Snowflake,
         Pattern::Scatter, Lettering::Balls, Trim::Candy, CellShape::Rounded},
        {"Noite Estrelada", rgb(0x1a237e), rgb(0x4a148c), rgb(0xffd54f), rgb(0xfffde7), Motif::Star,
         Pattern::Scatter, Lettering::Stars, Trim::Dots, CellShape::Round},
        {"Corações", rgb(0xc2185b), rgb(0xf06292), rgb(0xffffff), rgb(0xfff0f5), Motif::Heart,
         Pattern::Scatter, Lettering::Tiles, Trim::Beads, CellShape::Rounded},
        {"Carnaval", rgb(0x6a1b9a), rgb(0x00897b), rgb(0xffeb3b), rgb(0xfffff0), Motif::Diamond,
         Pattern::Confetti, Lettering::Balls, Trim::Zigzag, CellShape::Rounded, true},
        {"Trevo da Sorte", rgb(0x2e7d32), rgb(0x66bb6a), rgb(0xffca28), rgb(0xf1f8e9), Motif::Clover,
         Pattern::Checks, Lettering::Outline, Trim::Rope, CellShape::Round},
        {"Bingo Clássico", rgb(0x0d47a1), rgb(0xd32f2f), rgb(0xffc107), rgb(0xffffff), Motif::Ball,
         Pattern::Rays, Lettering::Balls, Trim::Checks, CellShape::Square, true},
        {"Primavera", rgb(0xad1457), rgb(0x7cb342), rgb(0xffee58), rgb(0xfdf6fa), Motif::Flower,
         Pattern::Scatter, Lettering::Tiles, Trim::Motifs, CellShape::Rounded, true},
        {"Oceano", rgb(0x01579b), rgb(0x00acc1), rgb(0xe0f7fa), rgb(0xf3fcff), Motif::Sun, Pattern::Waves,
         Lettering::Outline, Trim::Zigzag, CellShape::Round},
        {"Gala Dourada", rgb(0x212121), rgb(0x5d4037), rgb(0xd4af37), rgb(0xfffbea), Motif::Crown,
         Pattern::Stripes, Lettering::Tiles, Trim::Rope, CellShape::Square},
        {"Balões de Festa", rgb(0x0277bd), rgb(0x4fc3f7), rgb(0xffffff), rgb(0xf5fbff), Motif::Balloon,
         Pattern::Confetti, Lettering::Balls, Trim::Dots, CellShape::Rounded, true},
        {"Baile Musical", rgb(0x311b92), rgb(0x000000), rgb(0x80deea), rgb(0xf7f5ff), Motif::Note,
         Pattern::Waves, Lettering::Outline, Trim::Checks, CellShape::Rounded},
        {"Outono", rgb(0xbf360c), rgb(0xff8f00), rgb(0x6d4c41), rgb(0xfff3e0), Motif::Leaf, Pattern::Scatter,
         Lettering::Tiles, Trim::Beads, CellShape::Rounded},
        {"Inverno", rgb(0x4fc3f7), rgb(0x0288d1), rgb(0xffffff), rgb(0xf7fdff), Motif::Snowflake,
         Pattern::Scales, Lettering::Stars, Trim::Dots, CellShape::Round},
        {"Páscoa", rgb(0x8e7cc3), rgb(0xffe082), rgb(0x81c784), rgb(0xfffdf7), Motif::Egg, Pattern::Dots,
         Lettering::Balls, Trim::Zigzag, CellShape::Rounded, true},
        {"Ano Novo", rgb(0x0b0b2b), rgb(0x37474f), rgb(0xffd740), rgb(0xfffff5), Motif::Burst,
         Pattern::Confetti, Lettering::Stars, Trim::Dots, CellShape::Rounded, true},
        {"Girassol", rgb(0xf9a825), rgb(0x6d4c41), rgb(0x33691e), rgb(0xfffde7), Motif::Sun, Pattern::Rays,
         Lettering::Tiles, Trim::Beads, CellShape::Round},
        {"Solidariedade", rgb(0x00796b), rgb(0xef6c00), rgb(0xffffff), rgb(0xf0fbf9), Motif::Heart,
         Pattern::Stripes, Lettering::Outline, Trim::Motifs, CellShape::Rounded},
        {"Arco-íris", rgb(0x8e24aa), rgb(0xfdd835), rgb(0xffffff), rgb(0xffffff), Motif::Star, Pattern::Rays,
         Lettering::Balls, Trim::Candy, CellShape::Rounded, true},
        {"Xadrez Country", rgb(0xb71c1c), rgb(0x5d4037), rgb(0xffffff), rgb(0xfffaf2), Motif::Heart,
         Pattern::Checks, Lettering::Tiles, Trim::Checks, CellShape::Square},
        {"Lavanda", rgb(0x5e35b1), rgb(0xb39ddb), rgb(0xc5e1a5), rgb(0xfbf8ff), Motif::Blossom,
         Pattern::Scatter, Lettering::Outline, Trim::Beads, CellShape::Rounded},
        {"Cerejeira", rgb(0xd81b60), rgb(0x4e342e), rgb(0xf8bbd0), rgb(0xfff7fa), Motif::Blossom,
         Pattern::Waves, Lettering::Balls, Trim::Rope, CellShape::Round},
        {"Realeza", rgb(0x4a148c), rgb(0x880e4f), rgb(0xffd54f), rgb(0xfdf9ff), Motif::Crown, Pattern::Scales,
         Lettering::Stars, Trim::Candy, CellShape::Rounded},
        {"Moedas da Sorte", rgb(0x8d1c1c), rgb(0xe65100), rgb(0xffc400), rgb(0xfffaf0), Motif::Coin,
         Pattern::Dots, Lettering::Balls, Trim::Checks, CellShape::Round},
        {"Tropical", rgb(0x00897b), rgb(0xff7043), rgb(0xffee58), rgb(0xf4fff9), Motif::Leaf, Pattern::Zigzag,
         Lettering::Pennants, Trim::Zigzag, CellShape::Rounded, true},
        {"Noite de Lua", rgb(0x263238), rgb(0x1565c0), rgb(0xfff59d), rgb(0xf8fbff), Motif::Moon,
         Pattern::Scatter, Lettering::Outline, Trim::Dots, CellShape::Round},
        {"Arraial Azul", rgb(0x1565c0), rgb(0x2e7d32), rgb(0xffeb3b), rgb(0xfffff4), Motif::Pennant,
         Pattern::Zigzag, Lettering::Tiles, Trim::Candy, CellShape::Square, true},
    };
    // The gallery copies each theme it needs into its drawing function, so those functions do not
    // depend on this reference staying valid.
    return themes;
}

} // namespace install
