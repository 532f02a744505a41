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
    int disposition =
        -1; // CMB_DISPOSICAO: with A4 and A5 0 "Vertical", 1 "Horizontal"; with P3 0 "Horizontal"
    QString dispositionText;
    QString totalCart;   // Lbl_totalCart: prepared cards ("-1" right after the bank was deleted)
    QString totalPremio; // Lbl_TotalPremio: prizes

    bool landscape() const { return dispositionText == QLatin1String("Horizontal"); }
};

} // namespace generation
