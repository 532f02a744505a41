#pragma once

#include "common/cardmodel.h"
#include "generation/generationchoice.h"
#include "generation/standardlayout.h"
#include "platform/message.h"
#include "report/preparedreport.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace generation {

// The report that a print choice selects: its family and prize count.
struct StandardSelection
{
    StandardFamily family = StandardFamily::A4Single;
    int prizes = 0;
    QString reportName() const { return standardReportName(family, prizes); }
};

// Selects the standard report for the page format ("A4"/"A5"), prize count, chance
// (0 single, 1 double, 2 triple) and the model I/II choice (above 1: model II). Nothing
// for any other combination.
std::optional<StandardSelection> selectStandardReport(const common::CardModel& model, const QString& format,
                                                      int prizes, int chance, int modeloImpressao);

// The refusals of "Modelos Pré-prontos", in the order they are checked; an empty message
// lets the panel open.
platform::messages::Message checkOpenStandardModels(const common::CardModel& model,
                                                    const GenerationChoice& choice,
                                                    const QString& eventState);

// The range check of "De" and "Até": the notice that stops the print, or empty. A text
// that is not a whole number is refused with its own notice.
QString rangeError(const QString& de, const QString& ate);
// As rangeError, and the range against the prepared total.
QString printRangeError(const QString& de, const QString& ate, int prepared);

// Art paths as the event record keeps them: a file inside the program folder relative to
// it (so that the folder can move), any other file absolute.
QString storedArtPath(const QString& programFolder, const QString& file);
// The file a stored art path names, resolved against the program folder.
QString resolveArtPath(const QString& programFolder, const QString& stored);

// The gallery of page arts under the program folder, as relative names: headers 0 to 18,
// the model's covers 0 to 27 (number 0 of both is the blank "no art") and borders 1 to 10.
constexpr int kLastHeaderArt = 18;
constexpr int kLastCoverArt = 27;
constexpr int kBorderArts = 10;
QString headerArtFile(int number);
QString coverArtFile(const common::CardModel& model, int number);
QString borderArtFile(int number);
// The cover the mini card of the four-in-one sheet prints for a stored cover: the picture of
// the same name in the folder "MINI" beside it, made with its cells where that sheet prints
// its numbers, when there is one; otherwise the stored cover itself.
QString fourInOneCoverArt(const QString& programFolder, const QString& storedCover);
// The number of the gallery file (first to last) that a stored art path names, or -1 when
// it names none.
int galleryNumber(const QString& programFolder, const QString& stored,
                  const std::function<QString(int)>& fileOf, int first, int last);

// The three arts of the event, read for a print. A stored name whose file is missing or
// cannot be read as a picture is listed in `missing` and its slots stay empty.
struct EventArts
{
    QImage header;
    QImage cover;
    QImage border;
    QStringList missing; // the files as the user knows them
};
EventArts loadEventArts(const QString& programFolder, const QString& artCab, const QString& artCapa,
                        const QString& artBorda);
// The question that offers to print without the arts that could not be read.
platform::messages::Message missingArtsQuestion(const QStringList& missing);

// The event record's texts as the pages print them (price with two decimals, the date as
// "dd/mm/yy", the time as hh:mm).
QVariantMap eventTexts(const QVariantMap& eventRow);

// Fills the art slots of the report and runs it over the cards.
report::PreparedReport prepareStandardPrint(StandardReport& standard, const QList<QVariantMap>& cards,
                                            const QVariantMap& eventRow, const EventArts& arts);
report::PreparedReport prepareStandardPrint(StandardReport& standard, const report::DataSet& cards,
                                            const QVariantMap& eventRow, const EventArts& arts);
// Fills the art slots of the four-in-one mini card of `model` and runs it over the cards.
report::PreparedReport prepareFourInOne(report::Report& mini, const common::CardModel& model,
                                        const report::DataSet& cards, const QVariantMap& eventRow,
                                        const EventArts& arts);

} // namespace generation
