/*
 * Sets the global pointer to the newest form and passes 20 and kind A4C1 to the base; destruction
 * clears the pointer only if it still names this form.
 */
#include "generation/unt_imp_mod_a4c1.h"

namespace generation {

TFORM_IMP_MOD_A4C1* FORM_IMP_MOD_A4C1 = nullptr;

TFORM_IMP_MOD_A4C1::TFORM_IMP_MOD_A4C1(QObject* parent)
    : StandardReportForm(20, StandardFormKind::A4C1, QStringLiteral("FORM_IMP_MOD_A4C1"), parent)
{
    FORM_IMP_MOD_A4C1 = this;
}

TFORM_IMP_MOD_A4C1::~TFORM_IMP_MOD_A4C1()
{
    if (FORM_IMP_MOD_A4C1 == this)
        FORM_IMP_MOD_A4C1 = nullptr;
}

} // namespace generation
