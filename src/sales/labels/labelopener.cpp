/*
 * Opens the label window modally with the event database and program folder, adding the main
 * form's card table and first-row series only when that form exists.
 */
#include "sales/labels/Unt_Form_etiq.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

namespace sales::labels {

void openLabelWindow(QWidget* parent)
{
    LabelContext context;
    context.eventDatabase = shell::dm->Database1;
    context.programFolder = shell::dm->programFolder();
    if (shell::Form1) {
        context.cardTableFile = shell::Form1->TabelaCartelas;
        context.serie = shell::Form1->tabIdent->firstRow().value(QStringLiteral("Serie")).toString();
    }
    TForm_etiquetas window(context, parent);
    window.exec();
}

} // namespace sales::labels
