/*
 * Defines four forms of kind A4C2 that differ only in the number and object name they give the
 * shared base. Each has its own global pointer, set when an instance is built and cleared when
 * that same instance is destroyed.
 */
#include "generation/unt_imp_mod_a4c2.h"

namespace generation {

TFORM_IMP_MOD_A4C2* FORM_IMP_MOD_A4C2 = nullptr;

TFORM_IMP_MOD_A4C2::TFORM_IMP_MOD_A4C2(QObject* parent)
    : StandardReportForm(20, StandardFormKind::A4C2, QStringLiteral("FORM_IMP_MOD_A4C2"), parent)
{
    FORM_IMP_MOD_A4C2 = this;
}

TFORM_IMP_MOD_A4C2::~TFORM_IMP_MOD_A4C2()
{
    // Checked first so that an older instance dying after a newer one was built leaves the newer
    // one's registration in place.
    if (FORM_IMP_MOD_A4C2 == this)
        FORM_IMP_MOD_A4C2 = nullptr;
}

// Null until its form is built, so a caller must test it before use.
TFORM15_IMP_MOD_A4C2* FORM15_IMP_MOD_A4C2 = nullptr;

TFORM15_IMP_MOD_A4C2::TFORM15_IMP_MOD_A4C2(QObject* parent)
    : StandardReportForm(15, StandardFormKind::A4C2, QStringLiteral("FORM15_IMP_MOD_A4C2"), parent)
{
    FORM15_IMP_MOD_A4C2 = this;
}

TFORM15_IMP_MOD_A4C2::~TFORM15_IMP_MOD_A4C2()
{
    if (FORM15_IMP_MOD_A4C2 == this)
        FORM15_IMP_MOD_A4C2 = nullptr;
}

TFORM25_IMP_MOD_A4C2* FORM25_IMP_MOD_A4C2 = nullptr;

TFORM25_IMP_MOD_A4C2::TFORM25_IMP_MOD_A4C2(QObject* parent)
    : StandardReportForm(25, StandardFormKind::A4C2, QStringLiteral("FORM25_IMP_MOD_A4C2"), parent)
{
    FORM25_IMP_MOD_A4C2 = this;
}

TFORM25_IMP_MOD_A4C2::~TFORM25_IMP_MOD_A4C2()
{
    if (FORM25_IMP_MOD_A4C2 == this)
        FORM25_IMP_MOD_A4C2 = nullptr;
}

TFORM24_IMP_MOD_A4C2* FORM24_IMP_MOD_A4C2 = nullptr;

TFORM24_IMP_MOD_A4C2::TFORM24_IMP_MOD_A4C2(QObject* parent)
    : StandardReportForm(24, StandardFormKind::A4C2, QStringLiteral("FORM24_IMP_MOD_A4C2"), parent)
{
    FORM24_IMP_MOD_A4C2 = this;
}

TFORM24_IMP_MOD_A4C2::~TFORM24_IMP_MOD_A4C2()
{
    if (FORM24_IMP_MOD_A4C2 == this)
        FORM24_IMP_MOD_A4C2 = nullptr;
}

} // namespace generation
