#pragma once

#include "designer/printrequest.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace printing {
class FreeLayoutPrinter;
}

namespace designer::cardimages {

// The event's title and its place, time and date line, printed across the top of card
// images whose page has no background picture.
struct TitleLines
{
    QString title;     // TForm1.TituloEvento
    QString placeDate; // TForm1.LocalDataEvento
};

// Fills and switches on QRL_TIT_ZAP1 and QRL_TIT_ZAP2 on the form's one-card report when
// the request has no A4 or A5 background picture: at left 0, 520 pixels wide with 14 and
// 10 points on "A5", 792 wide with 16 and 11 points otherwise. True when it switched them on.
bool MostrarTitSeNaoUsaImagem(printing::FreeLayoutPrinter& engine, const PrintRequest& request,
                              const TitleLines& titles);
// Switches the title labels off on the forms, so that printing never shows them.
void Desabilita_TitZap(const QList<printing::FreeLayoutPrinter*>& engines);

// The print forms created at start-up (those that exist), and the one of a card model.
QList<printing::FreeLayoutPrinter*> freeLayoutEngines();
printing::FreeLayoutPrinter* engineOf(int modelNumbers);

// Why a layout cannot give card images (two or three cards per sheet); empty when it can.
QString imageRefusal(const PrintRequest& request);

// What to render: the designer's print request (layout, pictures, the unsold-only option,
// the event database), the cards in the order wanted and the folder of the files.
struct CardImageJob
{
    PrintRequest request;
    QList<int> cards;
    QString folder;
    // The title lines, for pages without a background picture; none when empty.
    std::optional<TitleLines> titles;
    // The print form; null takes the form of the request's card model.
    printing::FreeLayoutPrinter* engine = nullptr;
    // Called after each group of files is written with the cards done so far.
    std::function<void(int done, int total)> progress;
    // The folder's files are deleted first (emptyImageFolder), so that it holds this run's
    // images only; only when some card of the job has a row to draw.
    bool emptyFolder = false;
};

struct RenderedCard
{
    int card = 0;
    QString file;
};

struct CardImageRun
{
    QList<RenderedCard> rendered; // in the order of the job's cards
    QList<int> skipped;           // cards whose hand-over printed no card: no file
};

// Renders each card of the job as a JPEG file "Cartela<n>.jpg" in the folder, exactly as
// it prints one card per sheet: every card is handed to the print form on its own, and a
// hand-over whose page holds no card (not prepared, or left out by the unsold-only option)
// makes no file. Each file is named from the card drawn on its page; each file's bytes are
// synced as it is written, and the folder once after the last. `run` is filled once the
// folder is synced, so that after an error (thrown as the text the user sees) it tells which
// files exist and are on the drive (none when the folder's sync failed). The title labels
// are off on every form afterwards, also after an error. Nothing is marked here.
void renderCardImages(const CardImageJob& job, CardImageRun& run);
CardImageRun renderCardImages(const CardImageJob& job);

} // namespace designer::cardimages
