/*
 * Defines four A4C3 forms for the numbers 20, 15, 25 and 24, each passing its number and its own
 * object name to the shared base. Every form writes itself into its own global pointer on
 * construction and takes it back on destruction.
 */
#include "generation/unt_imp_mod_a4c3.h"

namespace generation {

TFORM_IMP_MOD_A4C3* FORM_IMP_MOD_A4C3 = nullptr;

TFORM_IMP_MOD_A4C3::TFORM_IMP_MOD_A4C3(QObject* parent)
    : StandardReportForm(20, StandardFormKind::A4C3, QStringLiteral("FORM_IMP_MOD_A4C3"), parent)
{
    FORM_IMP_MOD_A4C3 = this;
}

TFORM_IMP_MOD_A4C3::~TFORM_IMP_MOD_A4C3()
{
    // Compared before clearing: if another instance was built later, the pointer names that one
    // and must stay.
    if (FORM_IMP_MOD_A4C3 == this)
        FORM_IMP_MOD_A4C3 = nullptr;
}

TFORM15_IMP_MOD_A4C3* FORM15_IMP_MOD_A4C3 = nullptr;

TFORM15_IMP_MOD_A4C3::TFORM15_IMP_MOD_A4C3(QObject* parent)
    : StandardReportForm(15, StandardFormKind::A4C3, QStringLiteral("FORM15_IMP_MOD_A4C3"), parent)
{
    FORM15_IMP_MOD_A4C3 = this;
}

TFORM15_IMP_MOD_A4C3::~TFORM15_IMP_MOD_A4C3()
{
    if (FORM15_IMP_MOD_A4C3 == this)
        FORM15_IMP_MOD_A4C3 = nullptr;
}

TFORM25_IMP_MOD_A4C3* FORM25_IMP_MOD_A4C3 = nullptr;

TFORM25_IMP_MOD_A4C3::TFORM25_IMP_MOD_A4C3(QObject* parent)
    : StandardReportForm(25, StandardFormKind::A4C3, QStringLiteral("FORM25_IMP_MOD_A4C3"), parent)
{
    FORM25_IMP_MOD_A4C3 = this;
}

TFORM25_IMP_MOD_A4C3::~TFORM25_IMP_MOD_A4C3()
{
    if (FORM25_IMP_MOD_A4C3 == this)
        FORM25_IMP_MOD_A4C3 = nullptr;
}

// Set up as the 15 and 25 forms above are; only the number and the names differ.
TFORM24_IMP_MOD_A4C3* FORM24_IMP_MOD_A4C3 = nullptr;

TFORM24_IMP_MOD_A4C3::TFORM24_IMP_MOD_A4C3(QObject* parent)
    : StandardReportForm(24, StandardFormKind::A4C3, QStringLiteral("FORM24_IMP_MOD_A4C3"), parent)
{
    FORM24_IMP_MOD_A4C3 = this;
}

TFORM24_IMP_MOD_A4C3::~TFORM24_IMP_MOD_A4C3()
{
    if (FORM24_IMP_MOD_A4C3 == this)
        FORM24_IMP_MOD_A4C3 = nullptr;
}

} // namespace generation
