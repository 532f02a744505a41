/*
 * Supplies the raffle and ticket window openers and hands them, with the label opener, to the main
 * window and the designer. Each opener builds its dialog on the stack, runs its show step and then
 * runs it modally.
 */
#include "printmodule/sharedwindows.h"

#include "designer/unt_pos.h"
#include "printmodule/valtprint.h"
#include "raffles/unt_Rifa.h"
#include "raffles/unt_bilhete.h"
#include "sales/labels/Unt_Form_etiq.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>

namespace printmodule {

void openRaffleWindow(QWidget* parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    raffles::TForm_rifa window(*shell::dm->Database1, shell::dm->programFolder(), parent);
    try {
        window.FormShow();
    } catch (...) {
        // If the show step throws, the wait cursor set above is removed before the exception goes
        // on; otherwise it stays set while the window opens.
        QApplication::restoreOverrideCursor();
        throw;
    }
    window.exec();
}

void openTicketWindow(QWidget* parent)
{
    raffles::TForm_bilhete window(*shell::dm->Database1, shell::dm->programFolder(),
                                  shell::Form1->TabelaCartelas, shell::Form1->TotalCartelas, parent);
    window.FormShow();
    window.exec();
}

void connectSharedWindows()
{
    TForm1::setRaffleWindowOpener(&openRaffleWindow);
    TForm1::setTicketWindowOpener(&openTicketWindow);
    designer::TForm_pos::setLabelWindowOpener(&sales::labels::openLabelWindow);
    designer::TForm_pos::setCardImagesOffered(false);
}

} // namespace printmodule
