/*
 * Creates the model-15 free-layout print form and publishes it in the global pointer, which the
 * destructor resets only if it still points here.
 */
#include "printing/unt_form_impr_pos15.h"

namespace printing {

TForm_impr_pos15* Form_impr_pos15 = nullptr;

TForm_impr_pos15::TForm_impr_pos15(QObject* parent) : QObject(parent), engine(FreeFormConfig::of(15))
{
    setObjectName(QStringLiteral("Form_impr_pos15"));
    Form_impr_pos15 = this;
}

TForm_impr_pos15::~TForm_impr_pos15()
{
    if (Form_impr_pos15 == this)
        Form_impr_pos15 = nullptr;
}

} // namespace printing
