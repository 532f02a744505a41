/*
 * Gives the page size and picture box for each format and disposition, and finds which printed
 * elements fall outside the page. blockElements and cardElements turn a layout row into named
 * points on the surface, converting stored values through layoutoffsets where the row holds
 * shifted fields. outsideThePage tests those points against the page, and outsideWarning turns the
 * names it finds into the user's warning.
 */
#include "designer/pagegeometry.h"

#include "designer/layoutoffsets.h"

namespace designer::pagegeometry {

QSize pageSize(const QString& format, int disposition)
{
    // P3 has one size whatever the disposition; for the other formats disposition 1 is landscape
    // and any other value portrait, and any format but A5 or P3 gets the A4 size.
    if (format == QLatin1String("P3"))
        return {379, 799};
    const bool landscape = disposition == 1;
    if (format == QLatin1String("A5"))
        return landscape ? QSize(802, 560) : QSize(563, 795);
    return landscape ? QSize(1117, 795) : QSize(802, 1129);
}

QRect pictureBox(const QString& format, int disposition)
{
    const bool landscape = disposition == 1;
    // P3's box also ignores the disposition.
    if (format == QLatin1String("P3"))
        return {26, 27, 330, 722};
    if (format == QLatin1String("A5"))
        return landscape ? QRect(28, 24, 730, 502) : QRect(28, 19, 510, 728);
    return landscape ? QRect(32, 32, 1052, 730) : QRect(25, 20, 746, 1051);
}

QStringList outsideThePage(const QSize& page, const QList<PlacedElement>& elements)
{
    QStringList names;
    // The sheet covers x from 0 to width - 1, so a point at x equal to the width is outside. A
    // name is listed once even when several of its points are outside, as with the two ends of a
    // "Linha" block.
    const QRect sheet(QPoint(0, 0), page);
    for (const PlacedElement& e : elements)
        if (!sheet.contains(e.at) && !names.contains(e.name))
            names << e.name;
    return names;
}

QList<PlacedElement> blockElements(const QString& blockName, const BlockPlaces& p)
{
    QList<PlacedElement> elements;
    if (p.linha) {
        // Only the first and last number are tested; when numbers is 0 or 1, last is 0 and both
        // points coincide.
        const int last = qMax(0, p.numbers - 1);
        elements << PlacedElement{blockName, {p.posColMod2, p.posLinMod2}}
                 << PlacedElement{blockName, {p.posColMod2 + last * p.espMod2, p.posLinMod2}};
        return elements;
    }
    // A column is off the page by its left, a row by its top.
    static const char* const kColumns = "BINGO";
    // Columns are named by the letters of kColumns and tested at y 0, so only their left counts;
    // rows are tested at x 0, so only their top counts, and only the rows in use are listed.
    for (int c = 0; c < 5; ++c)
        elements << PlacedElement{blockName + QStringLiteral(", coluna %1").arg(QLatin1Char(kColumns[c])),
                                  {p.colunas[c], 0}};
    for (int r = 0; r < p.rows; ++r)
        elements << PlacedElement{blockName + QStringLiteral(", linha %1").arg(r + 1), {0, p.linhas[r]}};
    return elements;
}

BlockPlaces placesOf(const common::LayoutRow& row, int modelNumbers, bool linha)
{
    BlockPlaces p;
    for (int i = 0; i < 5; ++i) {
        p.colunas[i] = layoutoffsets::toSurface(QStringLiteral("COL%1").arg(i + 1), row.col[i]);
        p.linhas[i] = layoutoffsets::toSurface(QStringLiteral("LINHA%1").arg(i + 1), row.linha[i]);
    }
    // The grid positions above are converted to surface values; the three "Linha" fields are
    // copied as stored.
    p.rows = common::layouttable::rowsInUse(modelNumbers);
    p.linha = linha;
    p.numbers = modelNumbers;
    p.posColMod2 = row.posColMod2;
    p.posLinMod2 = row.posLinMod2;
    p.espMod2 = row.dlMod2;
    return p;
}

QList<PlacedElement> cardElements(const common::LayoutRow& first, bool authentication)
{
    namespace off = layoutoffsets;
    QList<PlacedElement> elements;
    // An unset column reads as 0. Bar codes, the security element and the conference line are
    // listed only when the row turns them on: a bar code count above 0, Tipo_Seg "Q" or "C", and
    // Tipo_linha above 0.
    elements
        << PlacedElement{QStringLiteral("Número da cartela (cabeçalho)"),
                         {first.cabCol.value_or(0), off::toSurface(QStringLiteral("CAB_LIN"), first.cabLin)}}
        << PlacedElement{QStringLiteral("Número da cartela (rodapé)"),
                         {first.rodCol.value_or(0), off::toSurface(QStringLiteral("ROD_LIN"), first.rodLin)}};
    if (first.nbarra1 > 0)
        elements << PlacedElement{
            QStringLiteral("Código de Barra 1"),
            {first.codbarra1Col, off::toSurface(QStringLiteral("Codbarra1_Lin"), first.codbarra1Lin)}};
    if (first.nbarra2 > 0)
        elements << PlacedElement{
            QStringLiteral("Código de Barra 2"),
            {first.codbarra2Col, off::toSurface(QStringLiteral("Codbarra2_Lin"), first.codbarra2Lin)}};
    if (first.tipoSeg == QLatin1String("Q"))
        elements << PlacedElement{QStringLiteral("QrCode"), {first.qrvCsCol, first.qrvCsLin}};
    else if (first.tipoSeg == QLatin1String("C"))
        elements << PlacedElement{QStringLiteral("Código de Segurança (CS)"),
                                  {first.qrvCsCol, first.qrvCsLin}};
    if (first.tipoLinha > 0)
        elements << PlacedElement{QStringLiteral("Linha de Conferência"), {first.posLL, first.posCT}};
    // A zero or negative authentication position falls back to 70 and 40.
    if (authentication)
        elements << PlacedElement{
            QStringLiteral("Código da Autenticação"),
            {first.autDigCol > 0 ? first.autDigCol : 70, first.autDigLin > 0 ? first.autDigLin : 40}};
    return elements;
}

platform::messages::Message outsideWarning(const QStringList& names)
{
    // With no names the result is a default-constructed Message.
    if (names.isEmpty())
        return {};
    return platform::messages::message(
        platform::messages::Kind::Warning,
        QStringLiteral(
            "ATENÇÃO... Os elementos abaixo estão fora da página e não sairão impressos (ou sairão "
            "cortados):\n\n") +
            names.join(QLatin1Char('\n')) + QStringLiteral("\n\nCorrija a posição deles no Personalizador."),
        platform::messages::kValtremonia6);
}

platform::messages::Message pictureError(const QString& path)
{
    platform::messages::Message m;
    m.kind = platform::messages::Kind::Error;
    m.caption = platform::messages::kValtremonia;
    m.text = QStringLiteral("Houve um erro ao carregar essa imagem: ") + path +
             QStringLiteral(
                 "     Tente excluí-la do Personalizador indo ao menu Opçõe/Arte de Fundo/Remover imagem");
    return m;
}

} // namespace designer::pagegeometry
