/*
 * Builds and fills the report designs that print bingo cards at positions placed by hand in the
 * designer. A FreeFormConfig chosen by the model's count of numbers sets the grid shape and the
 * page options. The three design functions build pristine reports once, and FreeLayoutPrinter
 * copies them back before each run. A run reads the card rows, switches on the frames it needs,
 * moves each element to the layout row of its prize and chance, sets up the page and prepares the
 * report, optionally under a progress callback that can stop it. Elements are found by name, so
 * the names built here must match the names looked up later.
 */
#include "printing/freeprint.h"

#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "common/usererror.h"
#include "data/database.h"
#include "platform/programmode.h"
#include "report/wincolor.h"

#include <QScopeGuard>
#include <QSqlRecord>

namespace printing {

namespace {

using common::LayoutRow;
using common::LayoutRowKey;
using common::UserError;
using report::Element;

const QString kArial = QStringLiteral("Arial");

// The name suffix that keeps each page mode's elements apart: the config's own suffix for two per
// sheet, "_3P" for three per sheet, and none for one per sheet or None.
QString modeSuffix(const FreeFormConfig& config, PageMode mode)
{
    switch (mode) {
    case PageMode::TwoPerSheet:
        return config.twoPerSheetSuffix;
    case PageMode::ThreePerSheet:
        return QStringLiteral("_3P");
    default:
        return QString();
    }
}

// The barcode component of the print forms: interleaved 2 of 5 of Cod_barra, 67 x 26,
// bars 26 high starting 2 pixels in, no caption.
Element cardBarcode(const QString& name)
{
    Element e = Element::barcode(name, QStringLiteral("Cod_barra"), QRectF(0, 0, 67, 26), 26);
    e.barLeft = 2;
    // Stays off until placeCardMarks gives it a height of at least 1.
    e.enabled = false;
    return e;
}

Element picture(const QString& name, const QRectF& rect)
{
    // An empty picture, off until pictures() gives it an image.
    Element e = Element::image(name, rect, QImage(), false);
    e.enabled = false;
    return e;
}

// The elements every band carries: the background picture(s) first so that they print
// underneath, the number cells, the card numbers, codes and total label.
void addCommon(const FreeFormConfig& config, PageMode mode, report::Band& band, double cardNumberHeight)
{
    const QString sfx = modeSuffix(config, mode);
    // One cell per number in each frame. frameCount gives 15 frames for one per sheet and 6 for
    // the other modes, so a 25-number model puts 375 cells on the one-per-sheet band.
    for (int f = 1; f <= frameCount(mode); ++f) {
        for (int m = 1; m <= config.numbers; ++m) {
            // placeCells replaces this field with A<m> plus the chance suffix. The cells stay off
            // until Exibir_quadros switches their frame on.
            Element cell = Element::dataText(cellName(config, mode, f, m), common::CardModel::slotField(m, 1),
                                             QRectF(0, 0, 36, 33), report::fontPt(kArial, 20),
                                             Qt::AlignHCenter | Qt::AlignTop);
            cell.wordWrap = true;
            cell.enabled = false;
            // The first numbers of a grid (column B) print with two digits: "07".
            cell.minDigits = m <= 5 ? 2 : 0;
            band.add(cell);
        }
    }
    // Both card numbers show Cod_barra. Only their height differs by mode: 41 for one per sheet,
    // 37 for the others.
    const double cardWidth = 150;
    band.add(Element::dataText(QStringLiteral("DB_CART1") + sfx, QStringLiteral("Cod_barra"),
                               QRectF(0, 0, cardWidth, cardNumberHeight), report::fontPt(kArial, 24)));
    band.add(Element::dataText(QStringLiteral("DB_CART2") + sfx, QStringLiteral("Cod_barra"),
                               QRectF(0, 0, cardWidth, cardNumberHeight), report::fontPt(kArial, 24)));
    band.add(cardBarcode(QStringLiteral("cod_barra_cab") + sfx));
    band.add(cardBarcode(QStringLiteral("cod_barra_rod") + sfx));
    Element qr =
        Element::qrCode(QStringLiteral("QRDB_QRC1") + sfx, QStringLiteral("QRV"), QRectF(0, 0, 76, 57));
    qr.enabled = false;
    band.add(qr);
    Element cs = Element::dataText(QStringLiteral("QRDB_CS") + sfx, QStringLiteral("QRV"),
                                   QRectF(0, 0, 168, 20), report::fontPt(kArial, 12));
    cs.enabled = false;
    band.add(cs);
    // The text is a placeholder: placeCardMarks replaces it with "/" and the zero-padded total.
    Element total = Element::label(QStringLiteral("QRL_TotalPrep") + sfx, QStringLiteral("/0000000"),
                                   QRectF(0, 0, 80, 22), report::fontPt(kArial, 14), true);
    total.enabled = false;
    band.add(total);
}

// One small cell per number, in a single row, named L_A<m> plus the mode suffix. The layOut
// methods place and enable these cells, and the three-per-sheet design never gets them.
void addConferenceLine(const FreeFormConfig& config, PageMode mode, report::Band& band, double points)
{
    const QString sfx = modeSuffix(config, mode);
    for (int m = 1; m <= config.numbers; ++m) {
        Element e =
            Element::dataText(QStringLiteral("L_A%1").arg(m) + sfx, common::CardModel::slotField(m, 1),
                              QRectF(0, 0, 25, 25), report::fontPt(kArial, points), Qt::AlignHCenter);
        e.enabled = false;
        e.minDigits = m <= 5 ? 2 : 0;
        band.add(e);
    }
}

// The shared start of all three designs: zero margins, printIfEmpty set, and the same title.
report::Report baseReport(const QString& name)
{
    report::Report r;
    r.name = name;
    r.title = QStringLiteral("Visualização de Cartelas");
    r.margins = {0, 0, 0, 0};
    r.printIfEmpty = true;
    return r;
}

void setFontPoints(Element& e, double points)
{
    // A size of 0 or below leaves the design's font unchanged, so 0 in a layout row means "not
    // set".
    if (points > 0)
        e.font.setPointSizeF(points);
}

void setColor(Element& e, qint64 windowsColor)
{
    // When fromWindowsColor gives an invalid colour, the element keeps its design colour.
    const QColor c = report::fromWindowsColor(windowsColor);
    if (c.isValid())
        e.color = c;
}

int integerCaption(const QString& caption)
{
    bool ok = false;
    // Surrounding spaces are ignored. Anything else that is not an integer, empty text included,
    // throws a UserError that quotes the caption.
    const int value = caption.trimmed().toInt(&ok);
    if (!ok)
        throw UserError(QStringLiteral("'%1' não é um valor inteiro válido").arg(caption));
    return value;
}

LayoutRow rowOf(const designer::PrintRequest& request, const LayoutRowKey& key)
{
    // A request with no row lookup is treated like a missing row. Both throw, naming the prize,
    // the set and the key, so nothing prints with numbers that were never placed.
    std::optional<LayoutRow> row = request.row ? request.row(key) : std::nullopt;
    if (!row)
        throw UserError(
            QStringLiteral("Não há posições gravadas no Personalizador para o prêmio %1 do conjunto "
                           "%2 (%3). Posicione esse prêmio no Personalizador, grave e imprima "
                           "novamente.")
                .arg(key.premio)
                .arg(key.conjPr, key.describe()));
    return *row;
}

// The chance set the designer is editing, as a chance number (1..3).
int currentChance(const designer::PrintRequest& request)
{
    // Only the last character counts: a set ending in 2 or 3 gives that chance, and anything else,
    // empty included, gives 1.
    const QString set = request.conjuntoAtual;
    if (set.endsWith(QLatin1Char('2')))
        return 2;
    if (set.endsWith(QLatin1Char('3')))
        return 3;
    return 1;
}

void placeCells(const FreeFormConfig& config, report::Report& r, PageMode mode, int frame,
                const LayoutRow& row, const designer::PrintRequest& request, const QString& suffix)
{
    // In Bloco mode each number goes to a column and row of the layout's grid. In any other mode
    // the numbers lie in one line, dlMod2 apart from posColMod2: number 3 sits at posColMod2 + 2 *
    // dlMod2.
    const bool grid = request.modoConjNumero == QLatin1String("Bloco");
    for (int m = 1; m <= config.numbers; ++m) {
        Element& cell = r.element(cellName(config, mode, frame, m));
        // The field is A<m> with the chance suffix, so chance 2 cells read A1C2, A2C2 and so on.
        // Chance 1 and the two-per-sheet layout pass an empty suffix.
        cell.field = QStringLiteral("A%1").arg(m) + suffix;
        if (row.fonte)
            setFontPoints(cell, *row.fonte);
        setColor(cell, row.cor);
        if (grid) {
            const GridPlace at = config.place(m);
            // The grid place indexes row.col by its column and row.linha by its row, both
            // zero-based.
            cell.rect.moveTo(row.col[at.column], row.linha[at.row]);
        } else {
            cell.rect.moveTo(row.posColMod2 + (m - 1) * row.dlMod2, row.posLinMod2 + 5);
        }
    }
}

// The card-level marks every page mode prints the same way: the total of cards in play at
// `totalAt`, the two barcodes, and the security code as a QR code or as text.
void placeCardMarks(report::Report& r, const QString& sfx, const LayoutRow& row,
                    const designer::PrintRequest& request, const QPointF& totalAt)
{
    Element& total = r.element(QStringLiteral("QRL_TotalPrep") + sfx);
    // The total shows only when the row's usaTotalPrep is exactly "S".
    total.enabled = row.usaTotalPrep == QLatin1String("S");
    if (total.enabled) {
        total.rect.moveTo(totalAt);
        if (request.cartelaCabColor.isValid())
            total.color = request.cartelaCabColor;
        setFontPoints(total, row.tamFontTotalPrep);
        // The padding width is the total caption's length minus one, for its slash. An 8-character
        // caption and a totalCart of 250 give "/0000250". A totalCart that is not an integer
        // throws.
        const int digits = qMax(0, int(request.totalCaption.size()) - 1);
        total.text = QStringLiteral("/") + QStringLiteral("%1").arg(integerCaption(request.choice.totalCart),
                                                                    digits, 10, QLatin1Char('0'));
    }
    // A height below 1 switches the barcode off and leaves its rect as it is. Otherwise the
    // barcode moves to left, topPx, keeps its width, and takes that height for both its box and
    // its bars.
    auto barcode = [&](const QString& name, int height, int left, int topPx) {
        Element& b = r.element(name + sfx);
        b.enabled = height >= 1;
        if (b.enabled) {
            b.rect = QRectF(left, topPx, b.rect.width(), height);
            b.barHeight = height;
        }
    };
    barcode(QStringLiteral("cod_barra_cab"), row.nbarra1, row.codbarra1Col, row.codbarra1Lin);
    barcode(QStringLiteral("cod_barra_rod"), row.nbarra2, row.codbarra2Col, row.codbarra2Lin);
    Element& qr = r.element(QStringLiteral("QRDB_QRC1") + sfx);
    Element& cs = r.element(QStringLiteral("QRDB_CS") + sfx);
    // The security code prints as a QR code for "Q", as text for "C", and not at all for any other
    // value.
    qr.enabled = row.tipoSeg == QLatin1String("Q");
    cs.enabled = row.tipoSeg == QLatin1String("C");
    if (qr.enabled) {
        qr.rect.moveTo(row.qrvCsCol - 3, row.qrvCsLin + 5);
        // Only the sizes 85 and 72 change the QR code's size, to 23 and 19 mm square. Any other
        // value keeps the size from the design.
        if (row.tamQrv == 85)
            qr.setSizeMm(23, 23);
        else if (row.tamQrv == 72)
            qr.setSizeMm(19, 19);
    }
    if (cs.enabled) {
        cs.rect.moveTo(row.qrvCsCol, row.qrvCsLin + 6);
        setFontPoints(cs, row.tamFonteCs);
    }
}

} // namespace

// Five configurations, built once on the first call. Models other than 25, 24, 15 and 10 numbers
// fall back to the first one, which keeps FreeFormConfig's defaults and sets only its caption.
const FreeFormConfig& FreeFormConfig::of(int modelNumbers)
{
    static const FreeFormConfig forms[] = {
        [] {
            FreeFormConfig c;
            c.caption = QStringLiteral("Impressão de Personalização por posição manual");
            return c;
        }(),
        [] {
            FreeFormConfig c;
            c.numbers = 25;
            c.rowsPerColumn = 5;
            c.twoPerSheetSuffix = QStringLiteral("_P2");
            c.conferenceFontOne = 12;
            c.conferenceFontTwo = 9;
            c.totalLabelAdjusted = true;
            c.p3PictureTop = 22;
            c.caption = QStringLiteral("Impressão de Personalização por posição manual - 75X25");
            return c;
        }(),
        [] {
            FreeFormConfig c;
            c.numbers = 24;
            c.rowsPerColumn = 5;
            // The 24-number model leaves the centre of its 5 x 5 grid empty and has no
            // three-per-sheet form. Its page mode comes from the two-per-sheet flag alone.
            c.freeCentre = true;
            c.hasThreePerSheet = false;
            c.modeByFlagOnly = true;
            c.twoPerSheetSuffix = QStringLiteral("_P2");
            c.conferenceFontOne = 12;
            c.conferenceFontTwo = 9;
            c.setsMargins = false;
            c.caption = QStringLiteral("Impressão de Personalização por posição manual - 75X24");
            return c;
        }(),
        [] {
            FreeFormConfig c;
            c.numbers = 15;
            c.rowsPerColumn = 3;
            c.p3PictureTop = 22;
            c.caption = QStringLiteral("Impressão de Personalização por posição manual - 75X15");
            return c;
        }(),
        [] {
            FreeFormConfig c;
            c.numbers = 10;
            c.rowsPerColumn = 2;
            c.hasThreePerSheet = false;
            c.caption = QStringLiteral("Impressão de Personalização por posição manual - 60X10");
            return c;
        }(),
    };
    switch (modelNumbers) {
    case 25:
        return forms[1];
    case 24:
        return forms[2];
    case 15:
        return forms[3];
    case 10:
        return forms[4];
    default:
        return forms[0];
    }
}

GridPlace FreeFormConfig::place(int index) const
{
    int slot = index - 1;
    // Numbers 13 and 14 of a free-centre grid stand on rows 4 and 5 of column 3, and every
    // later number one place further on.
    if (freeCentre && slot >= 2 * rowsPerColumn + rowsPerColumn / 2)
        ++slot;
    // Slots fill column by column. With 5 rows per column, number 7 (slot 6) is column 1, row 1,
    // counting from zero. In a free-centre grid, number 13 (slot 12) moves to slot 13: column 2,
    // row 3.
    return {slot / rowsPerColumn, slot % rowsPerColumn};
}

PageMode pageMode(const FreeFormConfig& config, bool twoPerSheet, const QString& formato)
{
    // The format is not looked at here.
    if (config.modeByFlagOnly)
        return twoPerSheet ? PageMode::TwoPerSheet : PageMode::OnePerSheet;
    // One per sheet needs A4 or A5 without the flag. Two per sheet needs the flag and A5. P3 gives
    // three per sheet only where the config has it. Anything else, such as the flag with A4, is
    // None, for which Imprimir_cart lays nothing out.
    const bool a4 = formato == QLatin1String("A4");
    const bool a5 = formato == QLatin1String("A5");
    if (!twoPerSheet && (a4 || a5))
        return PageMode::OnePerSheet;
    if (twoPerSheet && a5)
        return PageMode::TwoPerSheet;
    if (formato == QLatin1String("P3") && config.hasThreePerSheet)
        return PageMode::ThreePerSheet;
    return PageMode::None;
}

int frameCount(PageMode mode)
{
    // None has no frames, so loops over its frames do nothing.
    switch (mode) {
    case PageMode::OnePerSheet:
        return 15;
    case PageMode::TwoPerSheet:
    case PageMode::ThreePerSheet:
        return 6;
    default:
        return 0;
    }
}

QString cellName(const FreeFormConfig& config, PageMode mode, int frame, int index)
{
    // Names follow P<frame>_C<column>_A<number><suffix>, the column counted from 1. In three per
    // sheet, frames 4 to 6 become P1_DT to P3_DT. For one per sheet, frame 2 and number 7 of a
    // 5-row grid give P2_C2_A7.
    const int column = config.place(index).column + 1;
    const QString framePart = mode == PageMode::ThreePerSheet && frame > 3
                                  ? QLatin1Char('P') + QString::number(frame - 3) + QLatin1String("_DT")
                                  : QLatin1Char('P') + QString::number(frame);
    return framePart + QLatin1String("_C") + QString::number(column) + QLatin1String("_A") +
           QString::number(index) + modeSuffix(config, mode);
}

QStringList frameCells(const FreeFormConfig& config, PageMode mode, int frame)
{
    QStringList names;
    for (int m = 1; m <= config.numbers; ++m)
        names << cellName(config, mode, frame, m);
    return names;
}

FrameSlot frameSlot(int frame, int chanceIndex, int totalPremios)
{
    FrameSlot s;
    // A chance index or prize count below 1 makes the frame number the prize, in set C0, with the
    // chance and suffix left as FrameSlot's defaults.
    if (chanceIndex < 1 || totalPremios < 1) {
        s.premio = frame;
        s.conjPr = QStringLiteral("C0");
        return s;
    }
    // Frames run prize by prize within each chance. With 3 prizes, frame 5 is chance 2, prize 2,
    // in set C2 with suffix C2. Chance 1 keeps an empty suffix.
    s.chance = (frame - 1) / totalPremios + 1;
    s.premio = (frame - 1) % totalPremios + 1;
    s.conjPr = QStringLiteral("C%1").arg(s.chance);
    s.suffix = s.chance > 1 ? QStringLiteral("C%1").arg(s.chance) : QString();
    return s;
}

report::Report designOnePerSheet(const FreeFormConfig& config)
{
    report::Report r = baseReport(QStringLiteral("QRP_IMPRI_POS"));
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    // The title lines of card images lie across the page, above the card, switched off
    // until images are rendered.
    report::Band header(QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, 0);
    // The image title lines come before the band, laid across the whole page width.
    Element zap1 = Element::label(QStringLiteral("QRL_TIT_ZAP1"),
                                  QStringLiteral("TÍTULO DO BINGO QUANDO GERADO IMAGEM ZAP"),
                                  QRectF(0, 43, 792, 27), report::fontPx(kArial, 21, true), false);
    zap1.alignment = Qt::AlignHCenter | Qt::AlignTop;
    zap1.enabled = false;
    header.add(zap1);
    Element zap2 =
        Element::label(QStringLiteral("QRL_TIT_ZAP2"),
                       QStringLiteral("TÍTULO MOSTRAR DATA - HORA - LOCAL EVENTO QUANDO GERADO IMAGEM"),
                       QRectF(0, 69, 792, 27), report::fontPx(kArial, 15), false);
    zap2.alignment = Qt::AlignHCenter | Qt::AlignTop;
    zap2.enabled = false;
    header.add(zap2);
    r.addBand(header);

    report::Band band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 1122);
    band.forceNewPage = true;
    // Both the A4 and A5 background pictures sit on the one-per-sheet band, and pictures() enables
    // whichever one gets an image.
    band.add(picture(QStringLiteral("QR_IMG_FUNDOA4"), QRectF(25, 27, 746, 1050)));
    band.add(picture(QStringLiteral("QR_IMG_FUNDOA5"), QRectF(32, 27, 502, 722)));
    addCommon(config, PageMode::OnePerSheet, band, 41);
    // The authentication code and its AUT caption exist only in this design. layOutOnePerSheet
    // shows them when the request asks for them.
    Element aut = Element::dataText(QStringLiteral("QRDB_AUT"), QStringLiteral("AutDigital"),
                                    QRectF(0, 0, 168, 20), report::fontPt(kArial, 9));
    aut.enabled = false;
    band.add(aut);
    Element autCaption = Element::label(QStringLiteral("QR_Aut"), QStringLiteral("AUT"), QRectF(0, 0, 27, 16),
                                        report::fontPt(kArial, 9));
    autCaption.enabled = false;
    band.add(autCaption);
    addConferenceLine(config, PageMode::OnePerSheet, band, config.conferenceFontOne);
    r.addBand(band);
    return r;
}

report::Report designTwoPerSheet(const FreeFormConfig& config)
{
    report::Report r = baseReport(QStringLiteral("QRP_IMPRI_POS2FOLHAS"));
    r.paper = report::Paper::A4Small;
    r.orientation = report::Orientation::Landscape;
    // Two columns of the A5 band on a landscape sheet. pageSetUp can turn this into one column on
    // a portrait sheet.
    r.columns = 2;
    report::Band band(QStringLiteral("DetailBand2_A5_HOR"), report::BandKind::Detail, 793);
    band.add(picture(QStringLiteral("QR_IMG_FUNDOA5") + config.twoPerSheetSuffix, QRectF(35, 32, 501, 722)));
    addCommon(config, PageMode::TwoPerSheet, band, 37);
    addConferenceLine(config, PageMode::TwoPerSheet, band, config.conferenceFontTwo);
    r.addBand(band);
    return r;
}

report::Report designThreePerSheet(const FreeFormConfig& config)
{
    report::Report r = baseReport(QStringLiteral("QRP_IMPRI_POS3P"));
    // A config without three per sheet gets only the bare base report, with no band.
    if (!config.hasThreePerSheet)
        return r;
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    report::Band band(QStringLiteral("QRBand_P3"), report::BandKind::Detail, 793);
    band.add(picture(QStringLiteral("QR_IMG_FUNDOP3"), QRectF(24, 29, 330, 730)));
    addCommon(config, PageMode::ThreePerSheet, band, 37);
    r.addBand(band);
    return r;
}

namespace {

QSqlQuery cardQuery(data::Database& bingoQz, int modelNumbers, int first, int last, bool unsoldOnly)
{
    const QString file = common::CardModel::byNumbers(modelNumbers).cardTableFile();
    // Selects the model's card rows from first to last inclusive, only those with Codigo_cab = 1,
    // ordered by card number. The bounds are bound parameters, and only the table name goes into
    // the text, through sqlName.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE Cartela >= ? AND Cartela <= ? AND Codigo_cab = 1")
                      .arg(data::Database::sqlName(file));
    if (unsoldOnly)
        sql += QStringLiteral(" AND (Validado = '' OR Validado IS NULL)");
    sql += QStringLiteral(" ORDER BY Cartela");
    return bingoQz.exec(file, sql, {first, last});
}

} // namespace

report::ColumnDataSet readCards(data::Database& bingoQz, int modelNumbers, int first, int last,
                                bool unsoldOnly)
{
    QSqlQuery q = cardQuery(bingoQz, modelNumbers, first, last, unsoldOnly);
    return report::ColumnDataSet(q);
}

// The same query as readCards, but each row is copied into a map keyed by column name, in query
// order.
QList<QVariantMap> loadCards(data::Database& bingoQz, int modelNumbers, int first, int last, bool unsoldOnly)
{
    QSqlQuery q = cardQuery(bingoQz, modelNumbers, first, last, unsoldOnly);
    QList<QVariantMap> rows;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantMap row;
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), rec.value(i));
        rows.append(row);
    }
    return rows;
}

// The three designs are built once per printer. resetToDesign then copies them into the working
// reports that each run changes.
FreeLayoutPrinter::FreeLayoutPrinter(const FreeFormConfig& config)
    : m_config(config), m_design1(designOnePerSheet(config)), m_design2(designTwoPerSheet(config)),
      m_design3(designThreePerSheet(config))
{
    resetToDesign();
}

// Undoes every change of an earlier run, so positions, enabled flags and page set-up never carry
// over from one print to the next.
void FreeLayoutPrinter::resetToDesign()
{
    QRP_IMPRI_POS = m_design1;
    QRP_IMPRI_POS2FOLHAS = m_design2;
    QRP_IMPRI_POS3P = m_design3;
}

report::Report* FreeLayoutPrinter::reportOf(PageMode mode)
{
    switch (mode) {
    case PageMode::OnePerSheet:
        return &QRP_IMPRI_POS;
    case PageMode::TwoPerSheet:
        return &QRP_IMPRI_POS2FOLHAS;
    case PageMode::ThreePerSheet:
        return &QRP_IMPRI_POS3P;
    // None has no report, and callers check for null.
    default:
        return nullptr;
    }
}

// Switches the number cells of frames 1 to count on or off, capped at the mode's frame count. A
// request whose mode is None changes nothing.
void FreeLayoutPrinter::Exibir_quadros(const designer::PrintRequest& request, bool enabled, int count)
{
    const PageMode mode = pageMode(m_config, request.twoPerSheet, request.formato);
    report::Report* r = reportOf(mode);
    if (!r)
        return;
    for (int f = 1; f <= count && f <= frameCount(mode); ++f)
        r->setEnabled(frameCells(m_config, mode, f), enabled);
}

void FreeLayoutPrinter::pictures(const designer::PrintRequest& request)
{
    const bool landscape = request.choice.landscape();
    const bool stretch = request.modoImagemFundo == QLatin1String("E");
    // Each picture is switched off first and turned back on only when its image is not null, so a
    // run without an image leaves no picture from an earlier run. Stretch is set when
    // modoImagemFundo is "E".
    auto give = [&](report::Report& r, const QString& name, const QImage& image, std::optional<QRectF> rect) {
        Element* e = r.find(name);
        if (!e)
            return;
        e->enabled = false;
        if (image.isNull())
            return;
        e->picture = image;
        e->stretch = stretch;
        if (rect)
            e->rect = *rect;
        e->enabled = true;
    };
    give(QRP_IMPRI_POS, QStringLiteral("QR_IMG_FUNDOA4"), request.imagemA4,
         landscape ? QRectF(32, 34, 1052, 730) : QRectF(25, 27, 746, 1050));
    give(QRP_IMPRI_POS, QStringLiteral("QR_IMG_FUNDOA5"), request.imagemA5,
         landscape ? QRectF(30, 28, 730, 502) : QRectF(32, 27, 502, 722));
    // The two-per-sheet picture keeps its size (set by the page set-up) and moves to 35, 32.
    const QString a5two = QStringLiteral("QR_IMG_FUNDOA5") + m_config.twoPerSheetSuffix;
    // The element is looked up first to read its current size. A design that lacks it is skipped.
    if (Element* e = QRP_IMPRI_POS2FOLHAS.find(a5two))
        give(QRP_IMPRI_POS2FOLHAS, a5two, request.imagemA5, QRectF(QPointF(35, 32), e->rect.size()));
    give(QRP_IMPRI_POS3P, QStringLiteral("QR_IMG_FUNDOP3"), request.imagemP3,
         QRectF(24, m_config.p3PictureTop, 330, 730));
}

// Serves both one per sheet and three per sheet, which differ in their suffix and in the parts
// checked by mode. Each frame takes the layout row of its own prize and chance, while the
// card-level marks come from frame 1's row only.
void FreeLayoutPrinter::layOutOnePerSheet(const designer::PrintRequest& request, int blocks,
                                          report::Report& r, PageMode mode)
{
    const QString sfx = modeSuffix(m_config, mode);
    const int chanceIndex = request.choice.chance;
    const int premios = request.totalPremios;
    const QString fmt = request.choice.format;
    for (int k = 1; k <= blocks; ++k) {
        const FrameSlot slot = frameSlot(k, chanceIndex, premios);
        const LayoutRow row =
            rowOf(request, LayoutRowKey::of(premios, slot.premio, fmt, qMax(chanceIndex, 0), slot.chance));
        if (k == 1) {
            // Card numbers.
            Element& top = r.element(QStringLiteral("DB_CART1") + sfx);
            Element& bottom = r.element(QStringLiteral("DB_CART2") + sfx);
            if (row.tfonte)
                setFontPoints(top, *row.tfonte);
            if (row.tfonte2)
                setFontPoints(bottom, *row.tfonte2);
            setColor(top, row.corCr);
            setColor(bottom, row.corCr);
            top.rect.moveTo(row.cabCol.value_or(0) - 4, row.cabLin);
            bottom.rect.moveTo(row.rodCol.value_or(0), row.rodLin);
            const double topOfCard = top.rect.top();

            // Total of cards in play, after the top card number as the designer shows it; the
            // barcodes and the security code.
            const int drop = m_config.totalLabelAdjusted && mode == PageMode::OnePerSheet
                                 ? request.ajusteTopoTotalPrep
                                 : 0;
            placeCardMarks(
                r, sfx, row, request,
                QPointF(request.cartelaCab.left() + request.cartelaCab.width() - 5, topOfCard + drop));

            // Authentication code, one card per sheet only.
            if (mode == PageMode::OnePerSheet) {
                Element& aut = r.element(QStringLiteral("QRDB_AUT"));
                Element& autCaption = r.element(QStringLiteral("QR_Aut"));
                aut.enabled = request.autVisible;
                // The caption shows only when the code does and autCaption contains "Aut". It sits
                // one caption width (27) to the left of the code.
                autCaption.enabled = request.autVisible && request.autCaption.contains(QLatin1String("Aut"));
                if (request.autVisible) {
                    aut.rect.moveTo(row.autDigCol + 27, row.autDigLin + 6);
                    autCaption.rect.moveTo(aut.rect.left() - 27, aut.rect.top());
                }
            }
        }
        // Every block's row was already looked up above, and a missing row throws, but frames past
        // frameCount have no cells to place.
        if (k <= frameCount(mode))
            placeCells(m_config, r, mode, k, row, request, slot.suffix);
    }

    // Three per sheet has no conference line, so it ends here.
    if (mode != PageMode::OnePerSheet)
        return;
    // Conference line: from prize 1 of the chance set the designer is editing.
    const LayoutRow row =
        rowOf(request, LayoutRowKey::of(premios, 1, fmt, qMax(chanceIndex, 0), currentChance(request)));
    for (int m = 1; m <= m_config.numbers; ++m) {
        Element& e = r.element(QStringLiteral("L_A%1").arg(m));
        // The line shows when tipoLinha is 1 or more. The numbers are spaced dl apart, starting at
        // posLL.
        e.enabled = row.tipoLinha >= 1;
        e.rect.moveTo(row.posLL + (m - 1) * row.dl, row.posCT + 5);
        setFontPoints(e, row.fonteConf);
    }
}

// Takes rows for chance 1 only, since Imprimir_cart refuses other chances in this mode, and places
// at most six frames.
void FreeLayoutPrinter::layOutTwoPerSheet(const designer::PrintRequest& request, int blocks)
{
    report::Report& r = QRP_IMPRI_POS2FOLHAS;
    const QString sfx = m_config.twoPerSheetSuffix;
    const int premios = request.totalPremios;
    const QString fmt = request.choice.format;
    for (int k = 1; k <= blocks && k <= 6; ++k) {
        const LayoutRow row = rowOf(request, LayoutRowKey::of(premios, k, fmt, 0, 1));
        if (k == 1) {
            Element& top = r.element(QStringLiteral("DB_CART1") + sfx);
            Element& bottom = r.element(QStringLiteral("DB_CART2") + sfx);
            if (row.tfonte)
                setFontPoints(top, *row.tfonte);
            if (row.tfonte2)
                setFontPoints(bottom, *row.tfonte2);
            setColor(top, row.corCr);
            setColor(bottom, row.corCr);
            top.rect.moveTo(row.cabCol.value_or(0), row.cabLin);
            bottom.rect.moveTo(row.rodCol.value_or(0), row.rodLin - 6);

            placeCardMarks(r, sfx, row, request,
                           QPointF(request.cartelaCab.left() + request.cartelaCab.width(), top.rect.top()));
        }
        // An empty suffix: the cells read the plain A<m> fields.
        placeCells(m_config, r, PageMode::TwoPerSheet, k, row, request, QString());
    }
    // Conference line: from the page's first row.
    const LayoutRow row = rowOf(request, LayoutRowKey::of(premios, 1, fmt, 0, 1));
    for (int m = 1; m <= m_config.numbers; ++m) {
        Element& e = r.element(QStringLiteral("L_A%1").arg(m) + sfx);
        e.enabled = row.tipoLinha >= 1;
        e.rect.moveTo(row.posLL + (m - 1) * row.dl, row.posCT + 5);
        setFontPoints(e, row.fonteConf);
    }
}

void FreeLayoutPrinter::pageSetUp(const designer::PrintRequest& request, PageMode mode)
{
    const QString format = request.choice.format;
    // Disposition 1 sets the one-per-sheet report to landscape. For two per sheet with a format
    // other than A4, it instead makes a portrait sheet of one column, with a 560-high band and the
    // picture resized to 722 x 501. Disposition 0 sets the one-per-sheet report to portrait, and
    // other values keep the design's orientation.
    if (request.choice.disposition == 1) {
        if (format == QLatin1String("A4") || mode != PageMode::TwoPerSheet) {
            QRP_IMPRI_POS.orientation = report::Orientation::Landscape;
        } else {
            // Two landscape A5 cards one above the other on a portrait sheet.
            QRP_IMPRI_POS2FOLHAS.orientation = report::Orientation::Portrait;
            QRP_IMPRI_POS2FOLHAS.columns = 1;
            if (report::Band* band = QRP_IMPRI_POS2FOLHAS.band(QStringLiteral("DetailBand2_A5_HOR")))
                band->height = 560;
            if (Element* e =
                    QRP_IMPRI_POS2FOLHAS.find(QStringLiteral("QR_IMG_FUNDOA5") + m_config.twoPerSheetSuffix))
                e->rect.setSize(QSizeF(722, 501));
        }
    } else if (request.choice.disposition == 0) {
        QRP_IMPRI_POS.orientation = report::Orientation::Portrait;
    }
    // The one-per-sheet paper follows the format: A5 for "A5" and A4 for anything else.
    QRP_IMPRI_POS.paper = format == QLatin1String("A5") ? report::Paper::A5 : report::Paper::A4;
    if (m_config.setsMargins) {
        QRP_IMPRI_POS.margins.top = 0;
        QRP_IMPRI_POS.margins.left = 0;
        QRP_IMPRI_POS2FOLHAS.margins.top = 0;
        QRP_IMPRI_POS2FOLHAS.margins.left = 0;
    }
    // The three-per-sheet report prints in three columns.
    if (m_config.hasThreePerSheet) {
        QRP_IMPRI_POS3P.margins.top = 0;
        QRP_IMPRI_POS3P.columns = 3;
    }
}

report::PreparedReport FreeLayoutPrinter::Imprimir_cart(const designer::PrintRequest& request, int blocks,
                                                        const report::DataSet& cards)
{
    // P3 is refused for a mode-by-flag model whether the request's formato or choice.format names
    // it. All checks run before the layout.
    if (m_config.modeByFlagOnly &&
        (request.formato == QLatin1String("P3") || request.choice.format == QLatin1String("P3")))
        throw UserError(QStringLiteral("Este modelo de cartela não tem impressão de três cartelas por folha "
                                       "(formato P3). Escolha o formato A4 ou A5 na geração e imprima "
                                       "novamente."));
    const PageMode mode = pageMode(m_config, request.twoPerSheet, request.formato);
    if (mode == PageMode::TwoPerSheet && request.choice.chance > 0)
        throw UserError(
            QStringLiteral("Duas cartelas por folha só podem ser impressas com chance Tradicional. "
                           "Desmarque a opção de 2 páginas por folha para imprimir cartelas "
                           "Dupla ou Tripla chance."));
    // Two and three per sheet hold six frames each. For example, 8 blocks on three per sheet
    // throws, naming 8, 3 and 6.
    if ((mode == PageMode::TwoPerSheet || mode == PageMode::ThreePerSheet) && blocks > frameCount(mode))
        throw UserError(
            QStringLiteral("Esta cartela tem %1 quadros de números, mas a impressão de %2 cartelas "
                           "por folha comporta no máximo %3. Reduza o número de prêmios ou imprima "
                           "uma cartela por folha.")
                .arg(blocks)
                .arg(mode == PageMode::TwoPerSheet ? 2 : 3)
                .arg(frameCount(mode)));

    // The order matters: pageSetUp runs last and resizes the two-per-sheet picture that pictures()
    // has just placed.
    pictures(request);
    if (mode == PageMode::OnePerSheet || mode == PageMode::ThreePerSheet)
        layOutOnePerSheet(request, blocks, *reportOf(mode), mode);
    else if (mode == PageMode::TwoPerSheet)
        layOutTwoPerSheet(request, blocks);
    pageSetUp(request, mode);

    // Image mode always prepares the one-per-sheet report, whatever the page mode.
    if (request.imageMode)
        return QRP_IMPRI_POS.prepare(cards);
    report::Report* r = reportOf(mode);
    // None gives an empty prepared report.
    if (!r)
        return {};
    if (!m_progress)
        return r->prepare(cards);
    // Preparing under progress gives nothing when the run is stopped. m_stopped then tells the
    // progress overload of print to return nullopt instead of the empty report returned here.
    std::optional<report::PreparedReport> prepared = r->prepare(cards, *m_progress);
    m_stopped = !prepared;
    return prepared ? std::move(*prepared) : report::PreparedReport();
}

// Reads the model's cards from de to ate in the request's database and prints them through the
// three-argument print.
report::PreparedReport FreeLayoutPrinter::print(const designer::PrintRequest& request)
{
    if (!request.database)
        throw UserError(QStringLiteral("O banco de dados do evento não está aberto."));
    // The print module prints validated cards too: its folder holds the sold cards' table.
    const bool unsoldOnly = request.naoValid && !platform::isPrintModule();
    const report::ColumnDataSet cards =
        readCards(*request.database, m_config.numbers, request.de, request.ate, unsoldOnly);
    // A range without a card to print would preview (and print) a blank sheet as if it were
    // the cards asked for.
    if (cards.size() == 0 && !request.imageMode)
        throw UserError(
            QStringLiteral("Não há cartela %1 para este bingo entre a cartela %2 e a %3. Nada foi impresso.")
                .arg(unsoldOnly ? QStringLiteral("preparada e ainda não validada")
                                : QStringLiteral("preparada"))
                .arg(request.de)
                .arg(request.ate));
    return print(request, cards);
}

std::optional<report::PreparedReport> FreeLayoutPrinter::print(const designer::PrintRequest& request,
                                                               const report::PrepareProgress& progress)
{
    // m_progress is set only for this call. The scope guard clears it even when a UserError leaves
    // print, so a later print without progress does not reuse it.
    m_progress = &progress;
    m_stopped = false;
    const auto done = qScopeGuard([this] { m_progress = nullptr; });
    report::PreparedReport prepared = print(request);
    if (m_stopped)
        return std::nullopt;
    return prepared;
}

report::PreparedReport FreeLayoutPrinter::print(const designer::PrintRequest& request,
                                                const report::DataSet& cards,
                                                const std::function<void(FreeLayoutPrinter&)>& beforeRun)
{
    // Every print goes through here: reset to the designs, switch every frame off, switch
    // numQuadros frames on, let beforeRun adjust the working reports, and then lay out and
    // prepare.
    const int blocks = request.numQuadros;
    resetToDesign();
    Exibir_quadros(request, false, 15);
    Exibir_quadros(request, true, blocks);
    if (beforeRun)
        beforeRun(*this);
    return Imprimir_cart(request, blocks, cards);
}

} // namespace printing
