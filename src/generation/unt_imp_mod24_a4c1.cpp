/*
 * Keeps a global pointer to the latest form built; destruction resets it to null only when that
 * pointer still names this instance.
 */
#include "generation/unt_imp_mod24_a4c1.h"

namespace generation {

TFORM24_IMP_MOD_A4C1* FORM24_IMP_MOD_A4C1 = nullptr;

TFORM24_IMP_MOD_A4C1::TFORM24_IMP_MOD_A4C1(QObject* parent)
    : StandardReportForm(24, StandardFormKind::A4C1, QStringLiteral("FORM24_IMP_MOD_A4C1"), parent)
{
    FORM24_IMP_MOD_A4C1 = this;
}

TFORM24_IMP_MOD_A4C1::~TFORM24_IMP_MOD_A4C1()
{
    if (FORM24_IMP_MOD_A4C1 == this)
        FORM24_IMP_MOD_A4C1 = nullptr;
}

} // namespace generation
