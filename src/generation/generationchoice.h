#pragma once

#include <QString>

namespace generation {

// The print choice of the generation window as the designer and the print forms read it:
// the chance of the cards to print, the page format and disposition, and the event's
// prepared cards and prizes of the current model.
struct GenerationChoice
{
    int chance = -1;      // CMB_TIPO: 0 single ("Tradicional"), 1 double, 2 triple, -1 none
    QString format;       // Cmb_formato: "A4", "A5", "P3" or empty
    int formatIndex = -1; // "A4" 0, "A5" 1, "P3" 2, -1 none
    // CMB_DISPOSICAO item index: with "A4" and "A5" 0 "Vertical" (portrait), 1 "Horizontal"
    // (landscape); "P3" offers "Horizontal" alone at index 0, which the print forms print
    // on a portrait sheet (three landscape cards one above the other); -1 none.
    int disposition = -1;
    QString totalCart;   // Lbl_totalCart: prepared cards ("-1" right after the bank was deleted)
    QString totalPremio; // Lbl_TotalPremio: prizes

    // The page is printed landscape.
    bool landscape() const { return disposition == 1; }
};

} // namespace generation
