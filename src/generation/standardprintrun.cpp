/*
 * Runs the two standard prints of the generation window: the standard-model print and the
 * four-in-one sheet. Both first check that the context has a card model and an event database,
 * then check the typed range, read the prepared cards of that range and hand a prepared report to
 * the preview. The reports live in report forms obtained through ensureStandardForm and parented
 * to the application object. When arts are involved, loadArtsOrAsk reads them and lets the user go
 * on without those that could not be read, or stop.
 */
#include "generation/standardprintrun.h"

#include "data/fileresolver.h"
#include "generation/standardforms.h"
#include "generation/standardprint.h"
#include "platform/messages.h"
#include "platform/programmode.h"
#include "platform/termination.h"
#include "printing/mine1psn.h"
#include "printing/unt_form_impr_pos10.h"
#include "report/preview.h"

#include <QCoreApplication>
#include <memory>

namespace generation {

namespace msg = platform::messages;

namespace {

// Reads the arts; when some cannot be read, asks whether to print without them. The mini
// card of the four-in-one sheet takes its own picture of the cover where there is one.
bool loadArtsOrAsk(const StandardPrintContext& context, EventArts& arts, bool fourInOne = false)
{
    // Cover and border start as the names the event record stores; the header is always taken from
    // the record, further down.
    QString cover = context.eventRow.value(QStringLiteral("Art_capa")).toString();
    QString border = context.eventRow.value(QStringLiteral("Art_borda")).toString();
    // The print module takes the cover and the border that the transfer copied into its
    // own folder, whatever the event record names.
    if (platform::isPrintModule()) {
        // Each copied file replaces the recorded name only when it exists, so a print-module
        // folder without a copied cover still uses the cover the record names.
        if (data::fileExists(context.programFolder, QStringLiteral("Capa.jpg")))
            cover = data::resolvePath(context.programFolder, QStringLiteral("Capa.jpg"));
        if (data::fileExists(context.programFolder, QStringLiteral("Borda.jpg")))
            border = data::resolvePath(context.programFolder, QStringLiteral("Borda.jpg"));
    }
    // The mini cover is looked up after the print-module substitution, so it is searched beside
    // whichever cover was finally chosen.
    if (fourInOne)
        cover = fourInOneCoverArt(context.programFolder, cover);
    arts = loadEventArts(context.programFolder, context.eventRow.value(QStringLiteral("Art_cab")).toString(),
                         cover, border);
    // True when every art loaded, otherwise the user's answer to the question; false stops the
    // print before anything is previewed.
    return arts.missing.isEmpty() || msg::show(missingArtsQuestion(arts.missing), context.parent);
}

// The report forms are parented to the application object, not to the window that asked for the
// print.
QObject* formOwner()
{
    return QCoreApplication::instance();
}

} // namespace

bool printStandardModel(const StandardPrintContext& context)
{
    // Without a model or an event database the print returns false and shows no message.
    if (!context.model || !context.bingoQz)
        return false;
    // The range is checked against the prepared total as the window's label holds it; a label that
    // is not a whole number counts as 0.
    const QString rangeProblem = printRangeError(context.de, context.ate, context.choice.totalCart.toInt());
    if (!rangeProblem.isEmpty()) {
        msg::showMessage(rangeProblem, context.parent);
        return false;
    }
    // Format, prize count, chance and the model I/II choice together select at most one report
    // family and prize count.
    const auto selection =
        selectStandardReport(*context.model, context.choice.format, context.choice.totalPremio.toInt(),
                             context.choice.chance, context.modeloImpressao);
    if (!selection) {
        msg::warning(
            QStringLiteral("Não há Modelo Pré-pronto para essa escolha de formato, chance e quantidade de "
                           "prêmios do modelo %1. Nada foi impresso.")
                .arg(context.model->displayName),
            msg::kValtremonia6, context.parent);
        return false;
    }
    msg::information(
        QStringLiteral("Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode "
                       "demorar alguns Segundos/Minutos!"),
        msg::kValtremonia6, context.parent);
    // The session's end closed the notice: nothing is read or shown under the closed windows.
    if (platform::terminationRequested())
        return false;
    StandardReportForm* form =
        ensureStandardForm(context.model->numbers, formKindOf(selection->family), formOwner());
    // A missing form, or a form without a report of that name, ends the print with false and no
    // message.
    StandardReport* standard = form ? form->report(selection->reportName()) : nullptr;
    if (!standard)
        return false;
    // De and Até already passed the range check here, so both convert to whole numbers.
    const auto cards = printing::readPreparedCards(*context.bingoQz, *context.model, context.de.toInt(),
                                                   context.ate.toInt());
    EventArts arts;
    if (!loadArtsOrAsk(context, arts))
        return false;
    report::preview(prepareStandardPrint(*standard, cards, context.eventRow, arts), context.parent);
    return true;
}

bool printFourInOne(const StandardPrintContext& context, FourInOneSheet sheet, bool stub)
{
    if (!context.model || !context.bingoQz)
        return false;
    const QString rangeProblem = rangeError(context.de, context.ate);
    if (!rangeProblem.isEmpty()) {
        msg::showMessage(rangeProblem, context.parent);
        return false;
    }
    const int first = context.de.toInt();
    const int last = context.ate.toInt();
    // A model whose `numbers` is 10 has no with-art sheet: asking for it returns false without a
    // message.
    const bool sixty = context.model->numbers == 10;
    if (sheet == FourInOneSheet::WithArt && sixty)
        return false;
    const auto cards = printing::readPreparedCards(*context.bingoQz, *context.model, first, last);
    // A range without a prepared card would preview (and print) a blank sheet as if it were
    // the cards asked for.
    if (cards.size() == 0) {
        msg::showMessage(
            QStringLiteral(
                "Não há cartela preparada para este bingo entre a cartela %1 e a %2. Nada foi impresso.")
                .arg(first)
                .arg(last),
            context.parent);
        return false;
    }
    if (sheet == FourInOneSheet::NumbersOnly) {
        if (sixty) {
            // The numbers-only sheet of that model comes from the shared TForm_impr_pos10 form
            // when one exists; otherwise a temporary form held by `own` serves and lives until the
            // preview call has returned.
            std::unique_ptr<printing::TForm_impr_pos10> own;
            printing::TForm_impr_pos10* form = printing::Form_impr_pos10;
            if (!form) {
                own = std::make_unique<printing::TForm_impr_pos10>();
                form = own.get();
            }
            report::preview(form->prepareNumbersOnlySheet(*context.bingoQz, first, last, stub),
                            context.parent);
            return true;
        }
        StandardReportForm* form =
            ensureStandardForm(context.model->numbers, StandardFormKind::A4C1, formOwner());
        // The stub switch is set on the report before it is prepared, so the prepared pages
        // already follow it.
        printing::setStubEnabled(form->QRP_MINE_1P_SN, stub);
        report::preview(form->QRP_MINE_1P_SN.prepare(cards), context.parent);
        return true;
    }
    StandardReportForm* form =
        ensureStandardForm(context.model->numbers, StandardFormKind::A4C1, formOwner());
    EventArts arts;
    // Passing true makes the mini card use its own picture of the cover where there is one.
    if (!loadArtsOrAsk(context, arts, true))
        return false;
    report::preview(prepareFourInOne(form->QRP_MINE_1P, *context.model, cards, context.eventRow, arts),
                    context.parent);
    return true;
}

} // namespace generation
