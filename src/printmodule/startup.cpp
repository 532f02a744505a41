/*
 * Creates the print module's forms in a fixed order and reports progress from 10 to 100 through
 * the gauge callback. Every form except the main window is parented to owner.
 */
#include "printmodule/startup.h"

#include "generation/unt_imp_mod15_a4c1.h"
#include "generation/unt_imp_mod24_a4c1.h"
#include "generation/unt_imp_mod25_a4c1.h"
#include "generation/unt_imp_mod_a4c1.h"
#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "printmodule/valtprint.h"
#include "shell/dm_bingo.h"

namespace printmodule {

TForm1* createForms(QObject& owner, const std::function<void(int)>& gauge)
{
    // The data module comes first because the main window's creation already uses shell::dm.
    new shell::Tdm(&owner);
    gauge(10);
    auto* form1 = new TForm1;
    gauge(20);
    new printing::TForm_impr_pos(&owner);
    gauge(30);
    new printing::TForm_impr_pos15(&owner);
    gauge(40);
    new printing::TForm_impr_pos24(&owner);
    gauge(50);
    new printing::TForm_impr_pos25(&owner);
    gauge(60);
    new printing::TForm_impr_pos10(&owner);
    // Registered once all five free-layout forms exist, so the designer's print can reach each of
    // their engines.
    printing::registerFreePrintHandlers();
    gauge(70);
    new generation::TFORM_IMP_MOD_A4C1(&owner);
    gauge(75);
    new generation::TFORM24_IMP_MOD_A4C1(&owner);
    gauge(80);
    new generation::TFORM25_IMP_MOD_A4C1(&owner);
    gauge(90);
    new generation::TFORM15_IMP_MOD_A4C1(&owner);
    gauge(100);
    return form1;
}

} // namespace printmodule
