/*
 * Maps a card model's number count (20, 15, 25 or 24) and a StandardFormKind to its standard
 * report form. standardForm looks up the form that already exists for that pair,
 * ensureStandardForm constructs one under `owner` when the lookup finds none, and
 * createOnDemandForms and freeOnDemandForms create and delete the A5 single-, double- and
 * triple-chance forms as a group.
 */
#include "generation/standardforms.h"

#include "generation/unt_imp_mod15_a4c1.h"
#include "generation/unt_imp_mod24_a4c1.h"
#include "generation/unt_imp_mod25_a4c1.h"
#include "generation/unt_imp_mod_a4c1.h"
#include "generation/unt_imp_mod_a4c2.h"
#include "generation/unt_imp_mod_a4c3.h"
#include "generation/unt_imp_mod_a5c1.h"

namespace generation {

namespace {

// Chooses among four existing form pointers, one per model. Each keeps its own form type and
// converts to the common base on return; any other count, such as 10, gives nullptr.
template <typename Form20, typename Form15, typename Form25, typename Form24>
StandardReportForm* pick(int modelNumbers, Form20* f20, Form15* f15, Form25* f25, Form24* f24)
{
    switch (modelNumbers) {
    case 20:
        return f20;
    case 15:
        return f15;
    case 25:
        return f25;
    case 24:
        return f24;
    default:
        return nullptr;
    }
}

// Same mapping as pick, but constructs a new form of the matching type with `owner` as its QObject
// parent; any other count gives nullptr and creates nothing.
template <typename Form20, typename Form15, typename Form25, typename Form24>
StandardReportForm* make(int modelNumbers, QObject* owner)
{
    switch (modelNumbers) {
    case 20:
        return new Form20(owner);
    case 15:
        return new Form15(owner);
    case 25:
        return new Form25(owner);
    case 24:
        return new Form24(owner);
    default:
        return nullptr;
    }
}

} // namespace

StandardReportForm* standardForm(int modelNumbers, StandardFormKind kind)
{
    switch (kind) {
    case StandardFormKind::A4C1:
        return pick(modelNumbers, FORM_IMP_MOD_A4C1, FORM15_IMP_MOD_A4C1, FORM25_IMP_MOD_A4C1,
                    FORM24_IMP_MOD_A4C1);
    case StandardFormKind::A5C1:
        return pick(modelNumbers, FORM_IMP_MOD_A5C1, FORM15_IMP_MOD_A5C1, FORM25_IMP_MOD_A5C1,
                    FORM24_IMP_MOD_A5C1);
    case StandardFormKind::A4C2:
        return pick(modelNumbers, FORM_IMP_MOD_A4C2, FORM15_IMP_MOD_A4C2, FORM25_IMP_MOD_A4C2,
                    FORM24_IMP_MOD_A4C2);
    case StandardFormKind::A4C3:
        return pick(modelNumbers, FORM_IMP_MOD_A4C3, FORM15_IMP_MOD_A4C3, FORM25_IMP_MOD_A4C3,
                    FORM24_IMP_MOD_A4C3);
    }
    // Reached only for a kind value outside the four enumerators.
    return nullptr;
}

StandardReportForm* ensureStandardForm(int modelNumbers, StandardFormKind kind, QObject* owner)
{
    // An existing form is returned as it is; only a missing one is constructed below.
    if (StandardReportForm* form = standardForm(modelNumbers, kind))
        return form;
    switch (kind) {
    case StandardFormKind::A4C1:
        return make<TFORM_IMP_MOD_A4C1, TFORM15_IMP_MOD_A4C1, TFORM25_IMP_MOD_A4C1, TFORM24_IMP_MOD_A4C1>(
            modelNumbers, owner);
    case StandardFormKind::A5C1:
        return make<TFORM_IMP_MOD_A5C1, TFORM15_IMP_MOD_A5C1, TFORM25_IMP_MOD_A5C1, TFORM24_IMP_MOD_A5C1>(
            modelNumbers, owner);
    case StandardFormKind::A4C2:
        return make<TFORM_IMP_MOD_A4C2, TFORM15_IMP_MOD_A4C2, TFORM25_IMP_MOD_A4C2, TFORM24_IMP_MOD_A4C2>(
            modelNumbers, owner);
    case StandardFormKind::A4C3:
        return make<TFORM_IMP_MOD_A4C3, TFORM15_IMP_MOD_A4C3, TFORM25_IMP_MOD_A4C3, TFORM24_IMP_MOD_A4C3>(
            modelNumbers, owner);
    }
    return nullptr;
}

void createOnDemandForms(int modelNumbers, QObject* owner)
{
    // For 10, make would return nullptr for every kind, so leaving here skips the three lookups.
    if (modelNumbers == 10)
        return;
    for (StandardFormKind kind : {StandardFormKind::A5C1, StandardFormKind::A4C2, StandardFormKind::A4C3})
        ensureStandardForm(modelNumbers, kind, owner);
}

void freeOnDemandForms()
{
    // Deleting a null pointer does nothing, so kinds never created are passed over; the A4
    // single-chance forms are not touched.
    for (int model : {20, 15, 25, 24}) {
        for (StandardFormKind kind : {StandardFormKind::A5C1, StandardFormKind::A4C2, StandardFormKind::A4C3})
            delete standardForm(model, kind);
    }
}

} // namespace generation
