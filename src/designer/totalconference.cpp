/*
 * Decides the placement of the total-in-play label, the sample conference line and its save, and
 * the two-pages-per-sheet check box. Each function only computes a value or a message from what it
 * is given. Only storeTwoPerSheet writes the platform settings, and restoreTwoPerSheet reads them
 * through designersettings.
 */
#include "designer/totalconference.h"

#include "designer/designersettings.h"
#include "designer/layoutstore.h"
#include "platform/settings.h"

#include <algorithm>

namespace designer::totalconference {

using platform::messages::Kind;
using platform::messages::message;

namespace {

// The same refusal is shown when two per sheet is ticked with double or triple chance, and when
// such a print is attempted.
const QString kDoubleRefusal = QStringLiteral(
    "Você está usando impressão em Dupla ou Tripla Chances. Nessa Modalidde, não está disponível impressão "
    "em 2 "
    "folhas, mas poderá recortar uma Folha A4 ao meio e imprimir todas, e nesta forma, será muito mais fácil "
    "a "
    "ordenação das cartelas, fato que oomplica na maioria das vezes ao imprimir 2 cartelas em 1 folha!");

} // namespace

int chosenFontSize(const QString& text, int defaultSize)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Text is trimmed first. A non-numeric text, "0" or a negative value falls back to the
    // default, so " 12 " gives 12 and "" gives defaultSize.
    return ok && v > 0 ? v : defaultSize;
}

int ajusteTopoTotalPrep(int cabFontSize, int labelFontSize)
{
    // For example, a card number at 21 points and a label at 14 points differ by 7, so the label
    // drops 5 pixels; 16 against 14 gives 0.
    return cabFontSize - labelFontSize >= 3 ? 5 : 0;
}

QPoint totalLabelPos(const QRect& cab, int ajuste)
{
    // The label starts exactly at the card number's right edge (x + width) and at its top plus the
    // adjustment.
    return {cab.x() + cab.width(), cab.y() + ajuste};
}

QList<QPoint> conferenceCells(int modelNumbers, int left, int top, int spacing)
{
    QList<QPoint> cells;
    // Every cell sits on the same top; the cells are left + 0, left + s, up to left + (N - 1) x s.
    for (int k = 0; k < modelNumbers; ++k)
        cells << QPoint(left + k * spacing, top);
    return cells;
}

int maxConferenceSpacing(int modelNumbers, int pageWidth, int left, int cellWidth)
{
    if (modelNumbers < 2)
        return 0;
    // For example, a page 800 wide, cells 30 wide, left at 20 and 25 numbers give (800 - 30 - 20)
    // / 24 = 31. A negative result is clamped to 0, and fewer than two numbers leave no spacing.
    return std::max(0, (pageWidth - cellWidth - left) / (modelNumbers - 1));
}

bool conferenceOffered(const QString& format)
{
    return format != QLatin1String("P3");
}

ConferenceSave saveConference(int chanceIndex, bool used, const QString& top, const QString& left,
                              const QString& font, const QString& spacing)
{
    ConferenceSave out;
    // Any chance index above 0 refuses before a number is read, so nothing is checked or returned
    // in `values`.
    if (chanceIndex > 0) {
        out.refusal = message(
            Kind::Warning,
            QStringLiteral(
                "Linha de conferência não é permitido em cartelas com uso de Dupla/Tripla Chances. "
                "Lembrando que você pode confererir as cartelas que se manifestou como Ganhadora, através "
                "do painel de Conferência Direta, acesse a área de CONFERENCIA e click no botão(símbolo de "
                "uma tabela) \"Obter Conferêcia da Cartela\""),
            QStringLiteral("Linha de Conferência"));
        return out;
    }
    // Each text goes through parseWhole and the font through checkedFontSize under the conference
    // line's name, so a bad field stops here before `values` is filled.
    const int t = parseWhole(top);
    const int l = parseWhole(left);
    const int f = checkedFontSize(font, conferenceLineName());
    const int s = parseWhole(spacing);
    // These keys are the field names of block 1's row; Tipo_linha is 1 for a line in use, 0
    // otherwise.
    out.values = {{QStringLiteral("Tipo_linha"), used ? 1 : 0},
                  {QStringLiteral("Pos_CT"), t},
                  {QStringLiteral("Pos_LL"), l},
                  {QStringLiteral("Fonte_conf"), f},
                  {QStringLiteral("DL"), s}};
    return out;
}

TwoPerSheetChoice decideTwoPerSheet(int chanceIndex, const QString& format, bool ticked, int totalPremios)
{
    TwoPerSheetChoice c;
    // With double or triple chance the settings are never written and the flag stays false. A
    // refusal is produced only when the box was being ticked.
    if (chanceIndex >= 1) {
        if (ticked)
            c.message = message(Kind::Plain, kDoubleRefusal);
        return c;
    }
    // On A4 the box is refused the same way: a tick is explained, and an untick simply leaves the
    // flag false with nothing written.
    if (format == QLatin1String("A4")) {
        if (ticked)
            c.message =
                message(Kind::Plain,
                        QStringLiteral("Caso queira imprimir 2 folhas em uma página A4, antes de entrar no "
                                       "Personalizador você terá que escolher Outro Formato compatível, "
                                       "como o A5"));
        return c;
    }
    // Only single chance on a format other than A4 reaches here. Ticked stores "S" and the prize
    // total, unticked stores "N" and 0.
    c.writeSettings = true;
    c.flag = ticked;
    c.usar = ticked ? QStringLiteral("S") : QStringLiteral("N");
    c.premio = ticked ? totalPremios : 0;
    return c;
}

void storeTwoPerSheet(platform::Settings& settings, const TwoPerSheetChoice& choice)
{
    // A refused choice has writeSettings false and leaves both keys as they were.
    if (!choice.writeSettings)
        return;
    settings.writeString(QStringLiteral("USAR_2P"), choice.usar);
    settings.writeInteger(QStringLiteral("Premio_2P"), choice.premio);
}

bool restoreTwoPerSheet(const platform::Settings& settings, int totalPremios, const QString& format,
                        int chanceIndex)
{
    // Double and triple chance never restore two per sheet, whatever the settings hold.
    return chanceIndex == 0 && designersettings::usa2PaginasPorFolha(settings, totalPremios, format);
}

platform::messages::Message twoPerSheetPrintRefusal(int chanceIndex, bool twoPerSheet)
{
    // An empty message lets the print go on: nothing is refused unless two per sheet is on and the
    // chance index is above 0.
    if (!twoPerSheet || chanceIndex <= 0)
        return {};
    return message(Kind::Warning, kDoubleRefusal);
}

} // namespace designer::totalconference
