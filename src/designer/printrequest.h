#pragma once

#include "common/layoutrow.h"
#include "designer/printrange.h"
#include "generation/generationchoice.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace data {
class Database;
}

namespace designer {

// Everything a free-layout print form reads of the designer, handed over as one value
// when the organiser prints from the designer (or a card image is rendered).
struct PrintRequest
{
    int modelNumbers = 0;                // the card model: 20, 25, 24, 15 or 10
    generation::GenerationChoice choice; // the generation window's choosers and totals
    QString formato;                     // LBL_FORMATO: "A4", "A5" or "P3"
    int totalPremios = 0;                // LBL_PREMIO
    int numQuadros = 0;                  // blocks per card page
    bool twoPerSheet = false;            // Usa2PaginasPorFolha
    QString modoConjNumero;              // "Bloco" or "Linha"
    QString conjuntoAtual;               // the chance set being edited: "CONJ_1".."CONJ_3"

    // Background pictures of the three formats (null when none is shown) and their mode.
    QImage imagemA4, imagemA5, imagemP3;
    QString modoImagemFundo; // "E" = stretched

    // The sample top card number and the total-in-play label.
    QRect cartelaCab; // left, top, width, height on the surface
    QColor cartelaCabColor;
    QString totalCaption; // "/0020": digits after the "/" = digits printed
    int ajusteTopoTotalPrep = 0;
    // The authentication-code sample: printed while visible, "AUT" when its caption holds "Aut".
    bool autVisible = false;
    QString autCaption;

    // The range and options of the print panel.
    int de = 0;
    int ate = 0;
    bool naoValid = false;  // check_NaoValid: leave validated cards out
    bool imageMode = false; // ModoGerarImagem: lay out without a preview

    // The event database whose card table the print reads (the model's own table).
    QPointer<data::Database> database;

    // The layout row of a key; empty when the table has no such row.
    std::function<std::optional<common::LayoutRow>(const common::LayoutRowKey&)> row;
};

// The print form of each model registers the function that takes a request; the designer
// calls the one of the current model. A model without one prints nothing.
using PrintHandler = std::function<void(const PrintRequest&)>;
void setPrintHandler(int modelNumbers, PrintHandler handler);
PrintHandler printHandler(int modelNumbers);

} // namespace designer
