/*
 * Maps the standard report families onto the four form kinds and builds the reports of a form.
 * familiesOf is the one table of that mapping; formKindOf searches it kind by kind, so a family
 * listed under no kind falls back to A4C1. The constructor makes one report per family and prize
 * count, keyed by standardReportName, and gives the A4C1 form its two four-in-one sheets as well.
 */
#include "generation/standardreportform.h"

#include "printing/mine1psn.h"

namespace generation {

QList<StandardFamily> familiesOf(StandardFormKind kind)
{
    switch (kind) {
    case StandardFormKind::A4C1:
        return {StandardFamily::A4Single};
    case StandardFormKind::A5C1:
        return {StandardFamily::A5Single};
    case StandardFormKind::A4C2:
        return {StandardFamily::A5Double, StandardFamily::A4DoubleI, StandardFamily::A4DoubleII};
    case StandardFormKind::A4C3:
        return {StandardFamily::A5Triple, StandardFamily::A4TripleI, StandardFamily::A4TripleII};
    }
    // Reached only for a value outside the four enumerators: such a kind holds no families.
    return {};
}

StandardFormKind formKindOf(StandardFamily family)
{
    for (StandardFormKind kind :
         {StandardFormKind::A4C1, StandardFormKind::A5C1, StandardFormKind::A4C2, StandardFormKind::A4C3}) {
        if (familiesOf(kind).contains(family))
            return kind;
    }
    // A family listed under no kind lands on the A4 single-chance form.
    return StandardFormKind::A4C1;
}

StandardReportForm::StandardReportForm(int modelNumbers, StandardFormKind kind, const QString& name,
                                       QObject* parent)
    : QObject(parent), m_model(&common::CardModel::byNumbers(modelNumbers)), m_kind(kind)
{
    setObjectName(name);
    // Each family gets reports for prize counts 1 up to its maxPrizes for the model; for example a
    // maximum of 3 gives three reports, and a maximum below 1 gives none.
    for (StandardFamily family : familiesOf(kind)) {
        for (int n = 1; n <= maxPrizes(family, *m_model); ++n)
            m_reports.insert(standardReportName(family, n), buildStandardReport(family, n, *m_model));
    }
    if (kind == StandardFormKind::A4C1) {
        QRP_MINE_1P = printing::mine1PReport(modelNumbers);
        QRP_MINE_1P_SN = printing::mine1PSnReport(modelNumbers);
    }
}

StandardReport* StandardReportForm::report(const QString& name)
{
    auto it = m_reports.find(name);
    // The pointer points into this form's own map, so it stays usable only while the form exists.
    return it == m_reports.end() ? nullptr : &it.value();
}

} // namespace generation
