/*
 * Publishes the one live form through a global pointer set on construction; the destructor clears
 * it only while it still points here.
 */
#include "generation/unt_imp_mod15_a4c1.h"

namespace generation {

TFORM15_IMP_MOD_A4C1* FORM15_IMP_MOD_A4C1 = nullptr;

TFORM15_IMP_MOD_A4C1::TFORM15_IMP_MOD_A4C1(QObject* parent)
    : StandardReportForm(15, StandardFormKind::A4C1, QStringLiteral("FORM15_IMP_MOD_A4C1"), parent)
{
    FORM15_IMP_MOD_A4C1 = this;
}

TFORM15_IMP_MOD_A4C1::~TFORM15_IMP_MOD_A4C1()
{
    if (FORM15_IMP_MOD_A4C1 == this)
        FORM15_IMP_MOD_A4C1 = nullptr;
}

} // namespace generation
