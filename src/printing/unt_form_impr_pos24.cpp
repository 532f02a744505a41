/*
 * Creates the model-24 free-layout print form and publishes it in the global pointer, which the
 * destructor resets only if it still points here.
 */
#include "printing/unt_form_impr_pos24.h"

namespace printing {

TForm_impr_pos24* Form_impr_pos24 = nullptr;

TForm_impr_pos24::TForm_impr_pos24(QObject* parent) : QObject(parent), engine(FreeFormConfig::of(24))
{
    setObjectName(QStringLiteral("Form_impr_pos24"));
    Form_impr_pos24 = this;
}

TForm_impr_pos24::~TForm_impr_pos24()
{
    if (Form_impr_pos24 == this)
        Form_impr_pos24 = nullptr;
}

} // namespace printing
