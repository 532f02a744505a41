/*
 * Creates the model-25 free-layout print form and publishes it in the global pointer, which the
 * destructor resets only if it still points here.
 */
#include "printing/unt_form_impr_pos25.h"

namespace printing {

TForm_impr_pos25* Form_impr_pos25 = nullptr;

TForm_impr_pos25::TForm_impr_pos25(QObject* parent) : QObject(parent), engine(FreeFormConfig::of(25))
{
    setObjectName(QStringLiteral("Form_impr_pos25"));
    Form_impr_pos25 = this;
}

TForm_impr_pos25::~TForm_impr_pos25()
{
    if (Form_impr_pos25 == this)
        Form_impr_pos25 = nullptr;
}

} // namespace printing
