/*
 * The constructor publishes this form in a global pointer, and the destructor clears it unless a
 * later instance has since replaced it.
 */
#include "generation/unt_imp_mod25_a4c1.h"

namespace generation {

TFORM25_IMP_MOD_A4C1* FORM25_IMP_MOD_A4C1 = nullptr;

TFORM25_IMP_MOD_A4C1::TFORM25_IMP_MOD_A4C1(QObject* parent)
    : StandardReportForm(25, StandardFormKind::A4C1, QStringLiteral("FORM25_IMP_MOD_A4C1"), parent)
{
    FORM25_IMP_MOD_A4C1 = this;
}

TFORM25_IMP_MOD_A4C1::~TFORM25_IMP_MOD_A4C1()
{
    if (FORM25_IMP_MOD_A4C1 == this)
        FORM25_IMP_MOD_A4C1 = nullptr;
}

} // namespace generation
