/*
 * Reads and defaults the settings the designer opens with, formats the prepared-card total
 * caption, decides two-page A5 printing, and stores the generation window's choice in an INI file
 * beside the program. The authentication part repeats the rules of the card-mark code in its own
 * OpeningSettings form. Each function stands alone and shares only the settings object passed in.
 */
#include "designer/designersettings.h"

#include "designer/layoutstore.h"
#include "platform/inifile.h"
#include "platform/settings.h"

#include <QDir>

namespace designer::designersettings {

OpeningSettings readOpening(platform::Settings& settings)
{
    OpeningSettings s;
    // Missing "C.A" creates both keys together, matching openAuthentication.
    if (!settings.contains(QStringLiteral("C.A"))) {
        settings.writeInteger(QStringLiteral("C.A"), 0);
        settings.writeInteger(QStringLiteral("MostrarAUT"), 1);
    }
    s.authenticationShown = settings.readInteger(QStringLiteral("C.A"), 0) == 1;
    if (s.authenticationShown) {
        s.authenticationItemCaption = QStringLiteral("Ocultar o Código da Autenticação da Validação");
        // Only 1 and 0 set the captions. Any other MostrarAUT value leaves both empty, so the
        // sample and its pop-up entry keep their design captions.
        if (settings.contains(QStringLiteral("MostrarAUT"))) {
            const int aut = settings.readInteger(QStringLiteral("MostrarAUT"), -1);
            if (aut == 1) {
                s.authenticationCaption = QStringLiteral("Aut0000000000");
                s.autItemCaption = QStringLiteral("Ocultar o nome AUT na Impressão");
            } else if (aut == 0) {
                s.authenticationCaption = QStringLiteral("0000000000");
                s.autItemCaption = QStringLiteral("Mostrar o nome AUT na Impressão");
            }
        }
    } else {
        s.authenticationItemCaption = QStringLiteral("Mostrar o Código da Autenticação da Validação");
    }
    s.grid = settings.boolOrCreate(QStringLiteral("Grade"), true);
    // A stored 8 reads as 6 and a stored 1 reads as 3.
    s.totalDigits = qBound(3, settings.integerOrCreate(QStringLiteral("FormatNumTotalPrep"), 3), 6);
    const QString modo = settings.readString(QStringLiteral("ConjNumeroMod"));
    // Both a missing value and a stored empty string read as "Bloco".
    s.modoConjNumero = modo.isEmpty() ? QStringLiteral("Bloco") : modo;
    return s;
}

QString totalCaption(const QString& preparedCards, int digits)
{
    // The width is a minimum. "20" with 3 digits gives "/020", while "12345" gives "/12345"
    // unchanged.
    return QLatin1Char('/') +
           QStringLiteral("%1").arg(parseWhole(preparedCards), digits, 10, QLatin1Char('0'));
}

bool usa2PaginasPorFolha(const platform::Settings& settings, int totalPremios, const QString& format)
{
    // All three must hold, and the tests are case-sensitive: "s" or format "a5" give false.
    return settings.readString(QStringLiteral("USAR_2P"), QStringLiteral("N")) == QLatin1String("S") &&
           settings.readInteger(QStringLiteral("Premio_2P"), 0) == totalPremios &&
           format == QLatin1String("A5");
}

QString dadosGerarImpPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("DadosGerarImp.ini"));
}

platform::WriteOutcome writeDadosGerarImp(const QString& programFolder,
                                          const generation::GenerationChoice& choice)
{
    const QString section = QStringLiteral("DadosTelaGerarImp");
    // The three indexes are written as decimal text in a single write call.
    return platform::IniFile(dadosGerarImpPath(programFolder))
        .writeStrings({{section, QStringLiteral("TIPO"), QString::number(choice.chance)},
                       {section, QStringLiteral("FORMATO"), QString::number(choice.formatIndex)},
                       {section, QStringLiteral("DISPOSICAO"), QString::number(choice.disposition)}});
}

} // namespace designer::designersettings
