#pragma once

#include "generation/generationchoice.h"
#include "platform/writeoutcome.h"

#include <QString>

namespace platform {
class Settings;
}

namespace designer {

// What the designer's opening restores from the settings key, creating the values that
// are missing with their defaults.
struct OpeningSettings
{
    bool authenticationShown = false; // "C.A" = 1
    QString authenticationCaption;    // empty: the sample keeps its design caption
    QString authenticationItemCaption;
    QString autItemCaption; // the AUT item of the sample's pop-up menu; empty: as designed
    bool grid = true;       // "Grade"
    int totalDigits = 3;    // "FormatNumTotalPrep", 3 to 6
    QString modoConjNumero; // "Bloco" or "Linha"
};

namespace designersettings {

// The design caption of the authentication-code sample.
inline const QString kAutDesignCaption = QStringLiteral("Aut:0000000000");

// Reads (and creates where missing) the values the opening uses.
OpeningSettings readOpening(platform::Settings& settings);

// "/" + the prepared cards with at least `digits` digits ("/020"); a count that is no
// whole number is the conversion error.
QString totalCaption(const QString& preparedCards, int digits);

// Two card pages per sheet: "USAR_2P" is "S", "Premio_2P" equals the prize count and the
// format is "A5". Missing values read as "N" and 0.
bool usa2PaginasPorFolha(const platform::Settings& settings, int totalPremios, const QString& format);

// Writes the generation window's chance, format and disposition indexes to
// DadosGerarImp.ini in the program folder (section DadosTelaGerarImp), in one replacement of
// the file. A refusal throws with the drive's reason; indexes in place whose reaching the disk
// the drive did not confirm are returned so.
[[nodiscard]] platform::WriteOutcome writeDadosGerarImp(const QString& programFolder,
                                                        const generation::GenerationChoice& choice);
// DadosGerarImp.ini in the program folder.
QString dadosGerarImpPath(const QString& programFolder);

} // namespace designersettings
} // namespace designer
