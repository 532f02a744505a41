/*
 * Builds four A5C1 forms, for the numbers 20, 15, 25 and 24, in the same way: the base gets the
 * number, the kind and an object name matching the global pointer's. Each constructor stores the
 * form in its pointer, and each destructor resets that pointer only while it still names the form.
 */
#include "generation/unt_imp_mod_a5c1.h"

namespace generation {

TFORM_IMP_MOD_A5C1* FORM_IMP_MOD_A5C1 = nullptr;

TFORM_IMP_MOD_A5C1::TFORM_IMP_MOD_A5C1(QObject* parent)
    : StandardReportForm(20, StandardFormKind::A5C1, QStringLiteral("FORM_IMP_MOD_A5C1"), parent)
{
    FORM_IMP_MOD_A5C1 = this;
}

TFORM_IMP_MOD_A5C1::~TFORM_IMP_MOD_A5C1()
{
    // An older instance destroyed after a newer one was made leaves the newer one reachable.
    if (FORM_IMP_MOD_A5C1 == this)
        FORM_IMP_MOD_A5C1 = nullptr;
}

TFORM15_IMP_MOD_A5C1* FORM15_IMP_MOD_A5C1 = nullptr;

TFORM15_IMP_MOD_A5C1::TFORM15_IMP_MOD_A5C1(QObject* parent)
    : StandardReportForm(15, StandardFormKind::A5C1, QStringLiteral("FORM15_IMP_MOD_A5C1"), parent)
{
    FORM15_IMP_MOD_A5C1 = this;
}

TFORM15_IMP_MOD_A5C1::~TFORM15_IMP_MOD_A5C1()
{
    if (FORM15_IMP_MOD_A5C1 == this)
        FORM15_IMP_MOD_A5C1 = nullptr;
}

TFORM25_IMP_MOD_A5C1* FORM25_IMP_MOD_A5C1 = nullptr;

TFORM25_IMP_MOD_A5C1::TFORM25_IMP_MOD_A5C1(QObject* parent)
    : StandardReportForm(25, StandardFormKind::A5C1, QStringLiteral("FORM25_IMP_MOD_A5C1"), parent)
{
    FORM25_IMP_MOD_A5C1 = this;
}

TFORM25_IMP_MOD_A5C1::~TFORM25_IMP_MOD_A5C1()
{
    if (FORM25_IMP_MOD_A5C1 == this)
        FORM25_IMP_MOD_A5C1 = nullptr;
}

// Starts null; reading it before the form exists yields no form.
TFORM24_IMP_MOD_A5C1* FORM24_IMP_MOD_A5C1 = nullptr;

TFORM24_IMP_MOD_A5C1::TFORM24_IMP_MOD_A5C1(QObject* parent)
    : StandardReportForm(24, StandardFormKind::A5C1, QStringLiteral("FORM24_IMP_MOD_A5C1"), parent)
{
    FORM24_IMP_MOD_A5C1 = this;
}

TFORM24_IMP_MOD_A5C1::~TFORM24_IMP_MOD_A5C1()
{
    if (FORM24_IMP_MOD_A5C1 == this)
        FORM24_IMP_MOD_A5C1 = nullptr;
}

} // namespace generation
