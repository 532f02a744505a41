#pragma once

#include <QList>
#include <QString>

namespace data {
class Database;
}
namespace platform {
class Settings;
}

namespace sales::labels {

// One label of the sheet: a card's security code (its QR code), its printed number, the
// series caption and the event's series. A blank label fills a used position of a partly
// used sheet and prints nothing.
struct LabelRecord
{
    QString qrcode;
    QString cartelaBarra;
    QString nomeNu;
    QString serie;
    QString nomeSerie;
    bool blank = false;
};

// The range of cards to label and the used positions to leave blank, as typed.
struct LabelRange
{
    int from = 1;
    int to = 10;
    int skipped = 0;
};

// Reads the window's three boxes: whole numbers, "from" not above "to", the used positions
// a whole number from 0 to 1000 (blank is 0). Throws common::UserError with the text the
// user reads.
LabelRange parseLabelRange(const QString& from, const QString& to, const QString& skipped);

// The labels of a range: the skipped blank labels first, then one label per prepared card
// of the range in card order. `cardTableFile` is the current model's card table. The
// series caption is cut to the 15 characters its field holds.
QList<LabelRecord> labelRecords(data::Database& eventDatabase, const QString& cardTableFile,
                                const LabelRange& range, const QString& serie, const QString& seriesCaption);

inline constexpr int kSeriesCaptionWidth = 15;

// The window's settings: the chosen size and the series caption.
struct LabelSettings
{
    int sizeIndex = 0;       // TamArtEtiq
    bool sizeStored = false; // whether TamArtEtiq existed when the window opened
    QString seriesCaption;   // NomeEdiSerEtiq

    // Reads both; writes the caption "Série" when it is missing.
    static LabelSettings read(platform::Settings& settings);
    // What the window's closing stores: the chosen size when the value existed at
    // opening, else 0.
    static void writeSizeOnClose(platform::Settings& settings, const LabelSettings& opened, int chosenIndex);
    static void writeSeriesCaption(platform::Settings& settings, const QString& caption);
};

} // namespace sales::labels
