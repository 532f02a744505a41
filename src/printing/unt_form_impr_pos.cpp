/*
 * Creates the model-20 free-layout print form and publishes it in the global pointer, which the
 * destructor clears only while it still points here.
 */
#include "printing/unt_form_impr_pos.h"

namespace printing {

TForm_impr_pos* Form_impr_pos = nullptr;

TForm_impr_pos::TForm_impr_pos(QObject* parent) : QObject(parent), engine(FreeFormConfig::of(20))
{
    setObjectName(QStringLiteral("Form_impr_pos"));
    Form_impr_pos = this;
}

TForm_impr_pos::~TForm_impr_pos()
{
    if (Form_impr_pos == this)
        Form_impr_pos = nullptr;
}

} // namespace printing
