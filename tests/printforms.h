#pragma once

// The five free-layout print forms as the programs create them at start-up, made the
// designer's print handlers; freed with the fixture.

#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"

#include <QObject>

namespace testsupport {

struct PrintForms
{
    QObject owner;
    PrintForms()
    {
        new printing::TForm_impr_pos(&owner);
        new printing::TForm_impr_pos15(&owner);
        new printing::TForm_impr_pos24(&owner);
        new printing::TForm_impr_pos25(&owner);
        new printing::TForm_impr_pos10(&owner);
        printing::registerFreePrintHandlers();
    }
};

} // namespace testsupport
