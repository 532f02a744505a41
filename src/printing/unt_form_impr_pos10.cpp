/*
 * Builds the model-10 print form with its free-layout engine and its numbers-only sheet, publishes
 * it in the global pointer, and prepares that sheet from a range of prepared cards.
 */
#include "printing/unt_form_impr_pos10.h"

#include "printing/mine1psn.h"
#include "report/dataset.h"

namespace printing {

TForm_impr_pos10* Form_impr_pos10 = nullptr;

TForm_impr_pos10::TForm_impr_pos10(QObject* parent)
    : QObject(parent), engine(FreeFormConfig::of(10)), QRP_MINE_1P_SN(mine1PSnReport())
{
    setObjectName(QStringLiteral("Form_impr_pos10"));
    Form_impr_pos10 = this;
}

TForm_impr_pos10::~TForm_impr_pos10()
{
    if (Form_impr_pos10 == this)
        Form_impr_pos10 = nullptr;
}

report::PreparedReport TForm_impr_pos10::prepareNumbersOnlySheet(data::Database& bingoQz, int first, int last,
                                                                 bool stub)
{
    // The stub choice is set on the form's own sheet before preparing, so it also stays in force
    // for later prints.
    setStubEnabled(QRP_MINE_1P_SN, stub);
    return QRP_MINE_1P_SN.prepare(readPreparedCards(bingoQz, common::CardModel::byNumbers(10), first, last));
}

} // namespace printing
