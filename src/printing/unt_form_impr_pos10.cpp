#include "printing/unt_form_impr_pos10.h"

namespace printing {

TForm_impr_pos10* Form_impr_pos10 = nullptr;

TForm_impr_pos10::TForm_impr_pos10(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Form_impr_pos10"));
    Form_impr_pos10 = this;
}

TForm_impr_pos10::~TForm_impr_pos10()
{
    if (Form_impr_pos10 == this)
        Form_impr_pos10 = nullptr;
}

} // namespace printing
