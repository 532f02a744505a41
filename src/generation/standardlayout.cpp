#include "generation/standardlayout.h"

#include "common/eventrecord.h"
#include "common/pageartgeometry.h"
#include "generation/slotart.h"

#include <QFile>
#include <QMap>
#include <algorithm>

// The chance pictures live in a resource file of this library; a static library's
// resources are registered by hand, outside any namespace.
static void initStandardPrintResources()
{
    Q_INIT_RESOURCE(standardprint);
}

namespace generation {

namespace {

using report::Element;

bool isFiveByFive(const common::CardModel& model)
{
    return model.rows == 5;
}

bool isModelII(StandardFamily family)
{
    return family == StandardFamily::A4DoubleII || family == StandardFamily::A4TripleII;
}

bool isModelI(StandardFamily family)
{
    return family == StandardFamily::A4DoubleI || family == StandardFamily::A4TripleI ||
           family == StandardFamily::A5Double || family == StandardFamily::A5Triple;
}

bool isA5(StandardFamily family)
{
    return family == StandardFamily::A5Single || family == StandardFamily::A5Double ||
           family == StandardFamily::A5Triple;
}

// Rows of a page where each row lists its prizes; the blocks of a row stand centred.
QList<BlockSlot> rowsOf(const QList<int>& counts, int chance = 1, int firstPrize = 1, double firstRow = 0)
{
    QList<BlockSlot> plan;
    int prize = firstPrize;
    for (int r = 0; r < counts.size(); ++r) {
        const int k = counts[r];
        for (int i = 0; i < k; ++i)
            plan.append({chance, prize++, firstRow + r, i - (k - 1) / 2.0});
    }
    return plan;
}

// Single-chance rows per prize count.
QList<int> singleRows(StandardFamily family, int n)
{
    static const QMap<int, QList<int>> a4 = {{1, {1}},       {2, {1, 1}},    {4, {2, 2}},
                                             {5, {2, 1, 2}}, {6, {2, 2, 2}}, {7, {3, 1, 3}},
                                             {8, {3, 2, 3}}, {9, {3, 3, 3}}, {10, {3, 2, 2, 3}}};
    static const QMap<int, QList<int>> a5 = {{1, {1}},    {2, {1, 1}},    {3, {2, 1}},
                                             {4, {2, 2}}, {5, {2, 1, 2}}, {6, {2, 2, 2}}};
    return family == StandardFamily::A5Single ? a5.value(n) : a4.value(n);
}

// Model I: one section per chance, each holding every prize in the same rows.
QList<int> sectionRows(StandardFamily family, int n)
{
    if (family == StandardFamily::A4TripleI || family == StandardFamily::A5Triple)
        return {n};
    static const QMap<int, QList<int>> rows = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {2, 2}}, {5, {3, 2}}};
    return rows.value(n);
}

// Model II: one group per prize, its grids stacked; the groups stand as columns.
QList<BlockSlot> groupsOf(int chances, int firstPrize, int count, double firstRow, double shift = 0)
{
    QList<BlockSlot> plan;
    for (int g = 0; g < count; ++g) {
        for (int c = 1; c <= chances; ++c)
            plan.append({c, firstPrize + g, firstRow + c - 1, g - (count - 1) / 2.0 + shift});
    }
    return plan;
}

QString fieldOfPrize(int prize)
{
    return common::eventrecord::prizeFields().value(prize - 1);
}

// The page of a family: paper, where the header and the detail band stand and what the
// detail band holds around the blocks.
struct PageShape
{
    report::Paper paper = report::Paper::A4;
    bool landscape = false;
    double left = 38;
    double top = 19;
    double width = 718;
    double headerHeight = 99;
    double detailHeight = 963;
    double borderHeight = 880; // 0: no border slot
    QRectF blockArea;
    double captionHeight = 18;
    double titleFontPx = 19;
    double textFontPx = 12;
    bool stub = true;       // the A4 buyer's stub below the cut line
    bool shortStub = false; // the A5 buyer lines
    bool signature = true;
};

PageShape pageOf(StandardFamily family, int n, const common::CardModel& model)
{
    PageShape p;
    if (isLandscape(family, n, model)) {
        p.landscape = true;
        p.width = 1059;
        p.detailHeight = 640;
        p.borderHeight = 0;
        p.blockArea = QRectF(8, 30, 1043, 556);
        p.stub = false;
    } else if (isA5(family)) {
        p.paper = report::Paper::A5;
        p.left = 30;
        p.width = 499;
        p.headerHeight = 84;
        p.detailHeight = 660;
        p.borderHeight = 570;
        p.blockArea = QRectF(6, 30, 487, 476);
        p.captionHeight = 15;
        p.titleFontPx = 16;
        p.textFontPx = 10;
        p.stub = false;
        p.shortStub = true;
        p.signature = !(family == StandardFamily::A5Single && isFiveByFive(model));
    } else {
        p.blockArea = QRectF(8, 40, 702, 760);
    }
    if (family == StandardFamily::A4DoubleI || family == StandardFamily::A4TripleI ||
        family == StandardFamily::A4DoubleII || family == StandardFamily::A4TripleII)
        p.paper = report::Paper::A4Small;
    return p;
}

// Largest cover of a block for the 75x20 grid of four rows; other grids keep the width
// and take the height their rows need.
QSizeF maxBlock(StandardFamily family, int n, const common::CardModel& model)
{
    QSizeF s;
    switch (family) {
    case StandardFamily::A4Single:
        s = n == 1 ? QSizeF(265, 249) : QSizeF(217, 201);
        break;
    case StandardFamily::A5Single:
        s = n == 1 ? QSizeF(217, 209) : QSizeF(177, 161);
        break;
    case StandardFamily::A4DoubleI:
        // On five-row cards these blocks print the cover at its own size, so they take the
        // size the covers are made for, that of the A4 single-chance blocks.
        s = n <= 2 ? (isFiveByFive(model) ? QSizeF(217, 201) : QSizeF(244, 230)) : QSizeF(179, 161);
        break;
    case StandardFamily::A4DoubleII:
        s = n == 1 ? QSizeF(244, 230) : QSizeF(179, 161);
        break;
    case StandardFamily::A4TripleI:
        s = n <= 2   ? QSizeF(244, 230)
            : n == 3 ? QSizeF(179, 161)
            : n == 4 ? QSizeF(167, 153)
                     : QSizeF(136, 145);
        break;
    case StandardFamily::A4TripleII:
        s = n == 1 ? QSizeF(206, 193) : QSizeF(188, 170);
        break;
    case StandardFamily::A5Double:
        s = n <= 2 ? QSizeF(178, 143) : QSizeF(145, 113);
        break;
    case StandardFamily::A5Triple:
        s = n == 1 ? QSizeF(178, 143) : n == 4 ? QSizeF(120, 136) : QSizeF(145, 113);
        break;
    }
    // The covers of three and five rows are that much shorter or taller than four rows'.
    const double rows4 = common::coverLayout(common::CardModel::byNumbers(20)).size.height();
    if (model.rows != 4)
        s.setHeight(qRound(s.height() * common::coverLayout(model).size.height() / rows4));
    return s;
}

// Covers drawn as the artist made them, from the block's top-left corner; the others are
// stretched over the block.
bool coverAtNaturalSize(StandardFamily family, int n, const common::CardModel& model)
{
    if (family == StandardFamily::A4Single)
        return n >= (model.numbers == 15 ? 3 : 2);
    if (family == StandardFamily::A4DoubleI)
        return n <= 2 && isFiveByFive(model);
    return false;
}

struct SlotNames
{
    QString header;
    QString border;
    QString cover(int prize, int chance) const
    {
        return coverPattern.arg(prize).arg(chance == 1 ? QString() : chanceSuffix.arg(chance));
    }
    QString coverPattern; // %1 block, %2 chance suffix
    QString chanceSuffix;
};

SlotNames slotNames(StandardFamily family, int n)
{
    const QString ns = QString::number(n);
    switch (family) {
    case StandardFamily::A4Single:
        return {"img_qr" + ns + "_cab", "QR_IMG_BORDAA5_" + ns, "img_qr" + ns + "_%1%2", "_C%1"};
    case StandardFamily::A5Single:
        return {"img_qra5_cab" + ns, "QR_IMG_BORDAA4_" + ns, "img_qra5_" + ns + "_%1%2", "_C%1"};
    case StandardFamily::A4DoubleI:
    case StandardFamily::A4TripleI:
        return {"img_qr" + ns + "P_cab", "QR_IMG_BORDAA4_" + ns + "P", "img_qrA4_" + ns + "P_%1%2", "_C%1"};
    case StandardFamily::A5Double:
    case StandardFamily::A5Triple:
        return {"img_qr" + ns + "P_cab_A5", "QR_IMG_BORDAA5_" + ns + "P", "img_qrA5_" + ns + "P_%1%2",
                "_C%1"};
    case StandardFamily::A4DoubleII:
    case StandardFamily::A4TripleII:
        return {"img_qr" + ns + "P_cab_MOD2", "QR_IMG_BORDAA4_" + ns + "P_MOD2", "img_qrA4_" + ns + "P_%1%2",
                "_%1"};
    }
    return {};
}

// A text of the event record; a text longer than its box prints smaller so that it stays
// inside it (the organiser's texts have any length).
Element eventText(const QString& name, const QString& field, const QRectF& rect, const QFont& font,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    Element e = Element::dataText(name, field, rect, font, alignment);
    e.dataSet = eventRecordName();
    e.shrinkToFit = true;
    return e;
}

Element caption(const QString& name, const QString& text, const QRectF& rect, double px)
{
    Element e = Element::label(name, text, rect, report::fontPx(QStringLiteral("Arial"), px, true), false);
    e.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return e;
}

// The height of a line of the page's texts against their pixel size: their ascent and
// descent together, a little more.
constexpr double kLineHeight = 1.15;

QFont times(double px)
{
    return report::fontPx(QStringLiteral("Times New Roman"), px);
}

report::Band pageHeader(const PageShape& p, bool cardInHeader, const QString& headerSlot)
{
    report::Band band(QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, p.headerHeight);
    const double w = p.width;
    const double h = p.headerHeight;
    const double px = p.textFontPx;
    band.add(Element::image(headerSlot, QRectF(0, 0, w, h), QImage(), true));
    // The event's two lines stand clear above the header's bottom trim, printed at the
    // band's height.
    const double trim = common::kHeaderTrimHeight * h / common::kHeaderArtHeight;
    const double row2 = h - trim - 3 - (px + 6);
    const double row1 = row2 - (px + 8);
    // The title: room for two lines, so that the longest title prints whole, between the
    // ends where the header art has its motifs and below its top trim. Its lines end 1 mm
    // above the tallest letters of the promoter's row (accented capitals reach the top of
    // the row's line, which stands centred in the row); a title that needs more room than
    // that prints smaller.
    const double titleTop = 9 * h / common::kHeaderArtHeight;
    const double rowInkTop = row1 + (px + 6 - kLineHeight * (px + 1)) / 2;
    const double titleBottom = std::min(titleTop + 2.4 * p.titleFontPx, rowInkTop - report::mmToPx(1));
    const double ends = common::kHeaderEndWidth * h / common::kHeaderArtHeight + 4;
    Element title = eventText(QStringLiteral("QRDBText_TITULO"), QStringLiteral("TITULO"),
                              QRectF(ends, titleTop, w - 2 * ends, titleBottom - titleTop),
                              report::fontPx(QStringLiteral("Bookman Old Style"), p.titleFontPx, true),
                              Qt::AlignHCenter | Qt::AlignTop);
    title.wordWrap = true;
    band.add(title);
    const double labelW = px * 9.5;
    const double rightX = w - (cardInHeader ? 430 : 16 * px);
    band.add(caption(QStringLiteral("QRLabel_PROMOVIDO"), QStringLiteral("PROMOVIDO POR:"),
                     QRectF(10, row1, labelW, px + 6), px));
    band.add(eventText(QStringLiteral("QRDBText_PROMOVIDO"), QStringLiteral("PROMOVIDO"),
                       QRectF(10 + labelW, row1, rightX - labelW - 16, px + 6), times(px + 1)));
    band.add(caption(QStringLiteral("QRLabel_LOCAL"), QStringLiteral("LOCAL:"),
                     QRectF(10, row2, px * 4.2, px + 6), px));
    band.add(eventText(QStringLiteral("QRDBText_Local"), QStringLiteral("Local"),
                       QRectF(10 + px * 4.2, row2, rightX - px * 4.2 - 16, px + 6), times(px + 1)));
    band.add(caption(QStringLiteral("QRLabel_DATA"), QStringLiteral("DATA:"),
                     QRectF(rightX, row1, px * 4, px + 6), px));
    band.add(eventText(QStringLiteral("QRDBText_REALIZAR"), QStringLiteral("REALIZAR"),
                       QRectF(rightX + px * 4, row1, px * 7, px + 6), times(px + 1)));
    band.add(caption(QStringLiteral("QRLabel_HORA"), QStringLiteral("HORA:"),
                     QRectF(rightX, row2, px * 4, px + 6), px));
    band.add(eventText(QStringLiteral("QRDBText_HORARIO"), QStringLiteral("HORARIO"),
                       QRectF(rightX + px * 4, row2, px * 7, px + 6), times(px + 1)));
    if (cardInHeader) {
        const double x = w - 200;
        band.add(caption(QStringLiteral("QRLabel_CARTELA"), QStringLiteral("CARTELA Nº"),
                         QRectF(x, row1, 90, px + 6), px));
        band.add(Element::dataText(QStringLiteral("QRDBText_Cod_barra_cab"), QStringLiteral("Cod_barra"),
                                   QRectF(x + 90, row1, 100, px + 6), report::fontPx("Arial", px + 2, true),
                                   Qt::AlignLeft | Qt::AlignVCenter));
        band.add(caption(QStringLiteral("QRLabel_VALOR_cab"), QStringLiteral("VALOR:"),
                         QRectF(x, row2, 60, px + 6), px));
        band.add(eventText(QStringLiteral("QRDBText_Valor_cab"), QStringLiteral("Valor"),
                           QRectF(x + 60, row2, 120, px + 6), times(px + 1)));
    }
    return band;
}

// The number cells of one grid over its block, column by column in slot order, each
// centred on its cell of the cover wherever the page prints the cover; the free centre of
// the 75x24 card stays empty.
void addNumbers(report::Band& band, const common::CardModel& model, int chance, const QRectF& block,
                bool coverAtOwnSize, const QString& prefix)
{
    const common::CoverLayout& layout = common::coverLayout(model);
    const QRectF cover = coverPlacement(block, model, coverAtOwnSize);
    const double k = cover.width() / layout.size.width();
    const int rows = model.rows;
    const double px = std::min(27.0, layout.numberPx * k);
    const QFont font = report::fontPx(QStringLiteral("Arial"), px);
    for (int column = 1; column <= 5; ++column) {
        const int first = model.firstSlotOfColumn(column);
        const int count = model.perColumn.value(column - 1);
        for (int i = 0; i < count; ++i) {
            int row = i;
            if (count < rows && i >= rows / 2)
                ++row; // the free centre
            const int slot = first + i;
            const QRectF c = layout.cellRect(column - 1, row);
            const QRectF cell(cover.left() + c.left() * k, cover.top() + c.top() * k, c.width() * k,
                              c.height() * k);
            Element e =
                Element::dataText(prefix + QString::number(slot), common::CardModel::slotField(slot, chance),
                                  cell, font, Qt::AlignCenter);
            band.add(e);
        }
    }
}

QString prizeLabel(int prize)
{
    return QString::number(prize) + QStringLiteral("º)");
}

QImage chancePicture(int chance)
{
    initStandardPrintResources();
    QImage image(QStringLiteral(":/generation/images/chance%1.png").arg(chance));
    return image;
}

} // namespace

const QList<StandardFamily>& allStandardFamilies()
{
    static const QList<StandardFamily> families = {StandardFamily::A4Single,  StandardFamily::A5Single,
                                                   StandardFamily::A4DoubleI, StandardFamily::A4DoubleII,
                                                   StandardFamily::A4TripleI, StandardFamily::A4TripleII,
                                                   StandardFamily::A5Double,  StandardFamily::A5Triple};
    return families;
}

int chancesOf(StandardFamily family)
{
    switch (family) {
    case StandardFamily::A4Single:
    case StandardFamily::A5Single:
        return 1;
    case StandardFamily::A4DoubleI:
    case StandardFamily::A4DoubleII:
    case StandardFamily::A5Double:
        return 2;
    default:
        return 3;
    }
}

int maxPrizes(StandardFamily family, const common::CardModel& model)
{
    switch (family) {
    case StandardFamily::A4Single:
        return isFiveByFive(model) ? 9 : 10;
    case StandardFamily::A5Single:
        return 6;
    case StandardFamily::A5Triple:
        return 4;
    default:
        return 5;
    }
}

QString standardReportName(StandardFamily family, int prizes)
{
    const QString n = QString::number(prizes);
    switch (family) {
    case StandardFamily::A4Single:
        return "QR_IMP_COLOR_A" + n;
    case StandardFamily::A5Single:
        return "QR_IMP_COLOR2_A" + n;
    case StandardFamily::A4DoubleI:
        return "QR_IMP_C2_A4_" + n;
    case StandardFamily::A4DoubleII:
        return "QR_IMP_C2_A4_" + n + "_MOD2";
    case StandardFamily::A4TripleI:
        return "QR_IMP_C3_A4_" + n;
    case StandardFamily::A4TripleII:
        return "QR_IMP_C3_A4_" + n + "_MOD2";
    case StandardFamily::A5Double:
        return "QR_IMP_C2_A5_" + n;
    case StandardFamily::A5Triple:
        return "QR_IMP_C3_A5_" + n;
    }
    return {};
}

QString standardReportTitle(StandardFamily family, int prizes)
{
    QString kind;
    switch (family) {
    case StandardFamily::A4Single:
        kind = QStringLiteral("Chance Única - A4");
        break;
    case StandardFamily::A5Single:
        kind = QStringLiteral("Chance Única - A5");
        break;
    case StandardFamily::A4DoubleI:
        kind = QStringLiteral("Chance Dupla - A4 - Modelo I");
        break;
    case StandardFamily::A4DoubleII:
        kind = QStringLiteral("Chance Dupla - A4 - Modelo II");
        break;
    case StandardFamily::A4TripleI:
        kind = QStringLiteral("Chance Tripla - A4 - Modelo I");
        break;
    case StandardFamily::A4TripleII:
        kind = QStringLiteral("Chance Tripla - A4 - Modelo II");
        break;
    case StandardFamily::A5Double:
        kind = QStringLiteral("Chance Dupla - A5");
        break;
    case StandardFamily::A5Triple:
        kind = QStringLiteral("Chance Tripla - A5");
        break;
    }
    return QStringLiteral("Cartelas %1 - %2 %3")
        .arg(kind)
        .arg(prizes)
        .arg(prizes == 1 ? QStringLiteral("Prêmio") : QStringLiteral("Prêmios"));
}

bool isLandscape(StandardFamily family, int prizes, const common::CardModel& model)
{
    if (family == StandardFamily::A4TripleII)
        return prizes >= 4;
    if (family == StandardFamily::A4DoubleII)
        return prizes >= 4 && isFiveByFive(model);
    return false;
}

QList<BlockSlot> blockPlan(StandardFamily family, int n, const common::CardModel& model)
{
    if (n < 1 || n > maxPrizes(family, model))
        return {};
    if (family == StandardFamily::A4Single && n == 3)
        return {{1, 1, 0, -1}, {1, 2, 1, 0}, {1, 3, 2, 1}}; // stepping diagonally
    if (family == StandardFamily::A4Single || family == StandardFamily::A5Single)
        return rowsOf(singleRows(family, n));
    if (isModelI(family)) {
        const QList<int> rows = sectionRows(family, n);
        QList<BlockSlot> plan;
        for (int c = 1; c <= chancesOf(family); ++c)
            plan += rowsOf(rows, c, 1, (c - 1) * rows.size());
        return plan;
    }
    const int chances = chancesOf(family);
    if (isLandscape(family, n, model) || n <= 2)
        return groupsOf(chances, 1, n, 0);
    if (family == StandardFamily::A4DoubleII) {
        if (n == 3) // staggered: groups 1 and 3 on the left, group 2 on the right between them
            return groupsOf(2, 1, 1, 0, -0.5) + groupsOf(2, 2, 1, 1, 0.5) + groupsOf(2, 3, 1, 2, -0.5);
        const int firstLine = n == 4 ? 2 : 3; // groups on the upper half of the page
        return groupsOf(2, 1, firstLine, 0) + groupsOf(2, firstLine + 1, n - firstLine, 2);
    }
    // Triple model II with three prizes: three columns, the middle one half a block lower.
    return groupsOf(3, 1, 1, 0, -1) + groupsOf(3, 2, 1, 0.5, 0) + groupsOf(3, 3, 1, 0, 1);
}

QString blockRows(const QList<BlockSlot>& plan)
{
    QMap<double, int> rows;
    for (const auto& slot : plan)
        ++rows[slot.row];
    QStringList counts;
    for (int c : rows)
        counts << QString::number(c);
    return counts.join(QLatin1Char('-'));
}

StandardReport buildStandardReport(StandardFamily family, int n, const common::CardModel& model)
{
    const QList<BlockSlot> plan = blockPlan(family, n, model);
    const PageShape p = pageOf(family, n, model);
    const SlotNames names = slotNames(family, n);
    StandardReport out;
    report::Report& r = out.report;
    r.name = standardReportName(family, n);
    r.title = standardReportTitle(family, n);
    r.paper = p.paper;
    r.orientation = p.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    r.margins.left = report::pxToMm(p.left);
    r.margins.top = report::pxToMm(p.top);
    r.printIfEmpty = true;
    out.headerSlot = names.header;
    out.modelNumbers = model.numbers;
    out.prizeTextPx = qRound(p.captionHeight - 4);
    r.addBand(pageHeader(p, p.landscape, names.header));

    report::Band band(QStringLiteral("DetailBand1"), report::BandKind::Detail, p.detailHeight);
    band.forceNewPage = true;
    const double w = p.width;
    const double px = p.textFontPx;
    if (p.borderHeight > 0) {
        out.borderSlot = names.border;
        band.add(Element::image(names.border, QRectF(0, 0, w, p.borderHeight), QImage(), true));
    }
    // The top line: series, card number and price. On a page with a border it stands
    // inside the border's frame, clear of its top edge and its corners.
    const double frame = p.borderHeight > 0 ? (isA5(family) ? 14 : 22) : 0;
    const double lineY = std::max(p.blockArea.top() - px - 14, frame);
    const double inset = p.borderHeight > 0 ? 8 : 0;
    band.add(caption(QStringLiteral("QRLabel_SERIE"), QStringLiteral("SÉRIE:"),
                     QRectF(20 + inset, lineY, px * 4.2, px + 6), px));
    band.add(eventText(QStringLiteral("QRDBText_Serie"), QStringLiteral("Serie"),
                       QRectF(20 + inset + px * 4.2, lineY, px * 8, px + 6), times(px + 1)));
    band.add(caption(QStringLiteral("QRLabel_CARTELA_det"), QStringLiteral("CARTELA:"),
                     QRectF(w / 2 - px * 6, lineY, px * 6, px + 6), px));
    band.add(Element::dataText(QStringLiteral("QRDBText_Cod_barra"), QStringLiteral("Cod_barra"),
                               QRectF(w / 2, lineY, px * 7, px + 6), report::fontPx("Arial", px + 2, true),
                               Qt::AlignLeft | Qt::AlignVCenter));
    band.add(caption(QStringLiteral("QRLabel_VALOR"), QStringLiteral("VALOR:R$"),
                     QRectF(w - inset - px * 14, lineY, px * 6, px + 6), px));
    band.add(eventText(QStringLiteral("QRDBText_Valor"), QStringLiteral("Valor"),
                       QRectF(w - inset - px * 8, lineY, px * 7, px + 6), times(px + 1)));

    // The blocks: each a cover, its number cells and its caption strip, fitted into the
    // block area at most at the family's block size.
    double minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    for (int i = 0; i < plan.size(); ++i) {
        const auto& s = plan[i];
        minRow = i ? std::min(minRow, s.row) : s.row;
        maxRow = i ? std::max(maxRow, s.row) : s.row;
        minCol = i ? std::min(minCol, s.column) : s.column;
        maxCol = i ? std::max(maxCol, s.column) : s.column;
    }
    QRectF area = p.blockArea;
    // Blocks and their captions stand inside the border's frame.
    if (p.borderHeight > 0)
        area.adjust(isA5(family) ? 8 : 12, 0, isA5(family) ? -8 : -12, 0);
    const bool sections = isModelI(family) && chancesOf(family) > 1;
    if (sections)
        area.setLeft(area.left() + 24); // room for the chance pictures at the left edge
    const double gapX = isA5(family) ? 6 : 10;
    const double gapY = isA5(family) ? 3 : 5;
    const double capH = p.captionHeight;
    const QSizeF most = maxBlock(family, n, model);
    const double rowsSpan = maxRow - minRow + 1;
    const double colsSpan = maxCol - minCol + 1;
    const double stepX = std::min(most.width() + gapX, area.width() / colsSpan);
    // A caption has the room of two lines under (or over) its cover, so that a long prize
    // wraps rather than printing too small to read.
    const double capRoom = capH + 8;
    // A caption's lines keep about a line's height (2 mm) from every cover but their own,
    // so that a wrapped prize never runs onto the next row's cover and reads with its own.
    constexpr double clearOfCovers = 8;
    // Under a caption, the next row stands that clear of it.
    const double rowGap = rowsSpan > 1 ? std::max(gapY, clearOfCovers + 1) : gapY;
    // Where the page has the height, a line's room more between a caption and the next
    // row, so that the caption reads with its own cover.
    const double stepY = std::min(most.height() + capRoom + rowGap + capH, area.height() / rowsSpan);
    // Blocks a little narrower apart than the family's gap keep their full width with a
    // smaller gap, of 4 pixels at least (three covers at their own size across an A4 page).
    const double spare = stepX - most.width();
    const double bw = spare >= 4 ? most.width() : std::min(most.width(), stepX - gapX);
    double bh = std::min(most.height(), stepY - capRoom - rowGap);
    // A cover drawn at its own size keeps it where a one-line caption leaves the room (its
    // caption then keeps to one line clear of the next row).
    if (coverAtNaturalSize(family, n, model) && stepY - capH - gapY >= most.height() - 0.5)
        bh = most.height();
    const double top = area.top() + (area.height() - rowsSpan * stepY) / 2;
    const double centreX = area.center().x() - (minCol + maxCol) / 2 * stepX;
    // A cover keeps its own size only where the block has the size the covers are drawn
    // for; in any other block it is scaled with its proportions, and the numbers follow
    // its cells.
    const bool natural =
        coverAtNaturalSize(family, n, model) && bw >= most.width() - 0.5 && bh >= most.height() - 0.5;
    const bool captionAbove = isModelII(family);
    const QString prizeOrdinal = QStringLiteral("%1_%2");
    // Where each cover prints; its caption stands against it.
    QList<QRectF> covers;
    for (const BlockSlot& s : plan) {
        const double x = centreX + s.column * stepX - bw / 2;
        const double y = top + (s.row - minRow) * stepY + (captionAbove ? capRoom : 0);
        const QRectF block(qRound(x), qRound(y), qRound(bw), qRound(bh));
        covers << coverPlacement(block, model, natural);
        const QString coverName = names.cover(s.prize, s.chance);
        Element cover = Element::image(coverName, block, QImage(), !natural);
        cover.topLeft = natural;
        band.add(cover);
        out.coverSlots << coverName;
        const QString id = prizeOrdinal.arg(s.prize).arg(s.chance);
        addNumbers(band, model, s.chance, block, natural, QStringLiteral("QRDBText_%1_").arg(id));
    }
    // The room of a caption: from its cover to the next cover above or below it (or the
    // block area's edge), and across from its cover's left to the next cover beside it,
    // everywhere clear of the other covers.
    const double lineTop = lineY + px + 6;
    const auto captionRoom = [&](int i) {
        const QRectF& own = covers.at(i);
        double from = captionAbove ? std::max(lineTop, area.top()) : own.bottom() + 1;
        double to = captionAbove ? own.top() - 1 : p.blockArea.bottom();
        // Up to the covers above or below, over the width from `left` to `right`.
        const auto upToCovers = [&](double left, double right) {
            for (int j = 0; j < covers.size(); ++j) {
                const QRectF& other = covers.at(j);
                if (j == i || other.right() <= left - clearOfCovers || other.left() >= right + clearOfCovers)
                    continue;
                if (captionAbove && other.bottom() <= own.top())
                    from = std::max(from, other.bottom() + clearOfCovers);
                else if (!captionAbove && other.top() >= own.bottom())
                    to = std::min(to, other.top() - clearOfCovers);
            }
        };
        upToCovers(own.left(), own.right());
        // Up to three lines where the page has the height.
        const double most = 3 * 1.15 * (capH - 4) + 2;
        if (to - from > most) {
            if (captionAbove)
                from = to - most;
            else
                to = from + most;
        }
        // Across from the cover's left up to the next cover beside the caption's lines; in
        // from the left where the cover beside stands closer than the gap.
        double left = own.left();
        double right = area.right();
        for (int j = 0; j < covers.size(); ++j) {
            const QRectF& other = covers.at(j);
            if (j == i || other.bottom() <= from - clearOfCovers || other.top() >= to + clearOfCovers)
                continue;
            if (other.left() >= own.right())
                right = std::min(right, other.left() - clearOfCovers);
            else if (other.right() <= own.left())
                left = std::max(left, other.right() + clearOfCovers);
        }
        right = std::max(right, own.center().x());
        // The lines wider than the cover stay clear of the covers under (or over) them too.
        upToCovers(left, right);
        return QRectF(left, from, right - left, std::max(0.0, to - from));
    };
    const QFont capFont = report::fontPx(QStringLiteral("Arial"), capH - 4, true);
    for (int i = 0; i < plan.size(); ++i) {
        const BlockSlot& s = plan.at(i);
        const QRectF& cover = covers.at(i);
        const QString id = prizeOrdinal.arg(s.prize).arg(s.chance);
        if (captionAbove && s.chance > 1) {
            Element t = Element::label(
                QStringLiteral("QRLabel_CHANCE_%1").arg(id), QStringLiteral("CHANCE %1").arg(s.chance),
                QRectF(cover.left(), cover.top() - capH, cover.width(), capH), capFont, false);
            t.alignment = Qt::AlignCenter;
            band.add(t);
            continue;
        }
        // The label and the prize's text on the caption's first line under the cover, or its
        // last line over it; the print fits their size to the texts (prepareStandardPrint).
        const QRectF room = captionRoom(i);
        const Qt::Alignment side = captionAbove ? Qt::AlignBottom : Qt::AlignTop;
        const double labelW = capH * 2;
        const QRectF labelRect(room.left(), captionAbove ? room.bottom() - capH : room.top(), labelW, capH);
        Element label = Element::label(QStringLiteral("QRLabel_PREMIO_%1").arg(id), prizeLabel(s.prize),
                                       labelRect, capFont, false);
        label.alignment = Qt::AlignLeft | side;
        band.add(label);
        Element text = eventText(QStringLiteral("QRDBText_PREMIO_%1").arg(id), fieldOfPrize(s.prize),
                                 room.adjusted(labelW, 0, 0, 0),
                                 report::fontPx(QStringLiteral("Arial"), capH - 4), Qt::AlignLeft | side);
        band.add(text);
    }
    if (sections) {
        const double sectionRows = rowsSpan / chancesOf(family);
        for (int c = 1; c <= chancesOf(family); ++c) {
            const double sy = top + (c - 1) * sectionRows * stepY + (sectionRows * stepY - 76) / 2;
            band.add(Element::image(QStringLiteral("QRImage_CHANCE%1").arg(c),
                                    QRectF(area.left() - 24, sy, 17, 76), chancePicture(c), true));
        }
    }

    // The event's organiser and footer, and the signature.
    const double footY = p.blockArea.bottom() + 4;
    const double side = p.borderHeight > 0 ? 24 : 10; // clear of the border's frame
    band.add(eventText(QStringLiteral("QRDBText_ORGANIZACAO"), QStringLiteral("ORGANIZAÇÃO"),
                       QRectF(side, footY, w - 2 * side, px + 6), times(px + 1), Qt::AlignCenter));
    band.add(eventText(QStringLiteral("QRDBText_RODAPE"), QStringLiteral("RODAPÉ"),
                       QRectF(side, footY + px + 6, w - 2 * side, px + 6), times(px + 1), Qt::AlignCenter));
    if (p.signature) {
        Element sig =
            Element::label(QStringLiteral("QRLabel_SOFT"), QStringLiteral("[Soft: Valtremonia 6.0]"),
                           QRectF(w - side - 150, footY + 2 * (px + 6), 150, 12),
                           report::fontPx(QStringLiteral("Arial"), 9), false);
        sig.alignment = Qt::AlignRight | Qt::AlignVCenter;
        band.add(sig);
    }
    const QPen dashed(Qt::black, 1, Qt::DashLine);
    auto blank = [&band](const QString& name, double x1, double x2, double y) {
        band.add(Element::line(name, report::LineDirection::Horizontal, QRectF(x1, y, x2 - x1, 2)));
    };
    if (p.stub) {
        const double cutY = p.borderHeight + 6;
        band.add(Element::line(QStringLiteral("QRShape_CORTE"), report::LineDirection::Horizontal,
                               QRectF(0, cutY, w, 2), dashed));
        const double y1 = cutY + 14, y2 = cutY + 46;
        band.add(caption(QStringLiteral("QRLabel_COMPRADOR"), QStringLiteral("COMPRADOR:"),
                         QRectF(10, y1, 86, 18), 11));
        blank(QStringLiteral("QRShape_COMPRADOR"), 98, 440, y1 + 15);
        band.add(
            caption(QStringLiteral("QRLabel_FONE"), QStringLiteral("FONE"), QRectF(450, y1, 40, 18), 11));
        blank(QStringLiteral("QRShape_FONE"), 490, 590, y1 + 15);
        band.add(caption(QStringLiteral("QRLabel_NCARTELA"), QStringLiteral("Nº Cartela:"),
                         QRectF(598, y1, 74, 18), 11));
        band.add(Element::dataText(QStringLiteral("QRDBText_Cod_barra_stub"), QStringLiteral("Cod_barra"),
                                   QRectF(672, y1, 46, 18), report::fontPx("Arial", 11, true),
                                   Qt::AlignLeft | Qt::AlignVCenter));
        band.add(caption(QStringLiteral("QRLabel_ENDERECO"), QStringLiteral("ENDEREÇO:"),
                         QRectF(10, y2, 80, 18), 11));
        blank(QStringLiteral("QRShape_ENDERECO"), 92, 440, y2 + 15);
        band.add(caption(QStringLiteral("QRLabel_CIDADE"), QStringLiteral("CIDADE:"), QRectF(450, y2, 58, 18),
                         11));
        blank(QStringLiteral("QRShape_CIDADE"), 510, 708, y2 + 15);
    } else if (p.shortStub) {
        const double cutY = p.borderHeight + 4;
        band.add(Element::line(QStringLiteral("QRShape_CORTE"), report::LineDirection::Horizontal,
                               QRectF(0, cutY, w, 2), dashed));
        const double y1 = cutY + 10, y2 = cutY + 36;
        band.add(caption(QStringLiteral("QRLabel_COMPRADOR"), QStringLiteral("Comprador:"),
                         QRectF(6, y1, 66, 16), 10));
        blank(QStringLiteral("QRShape_COMPRADOR"), 72, 290, y1 + 13);
        band.add(
            caption(QStringLiteral("QRLabel_FONE"), QStringLiteral("Tel:"), QRectF(296, y1, 26, 16), 10));
        blank(QStringLiteral("QRShape_FONE"), 322, 400, y1 + 13);
        band.add(caption(QStringLiteral("QRLabel_NCARTELA"), QStringLiteral("Cart.:"),
                         QRectF(406, y1, 36, 16), 10));
        band.add(Element::dataText(QStringLiteral("QRDBText_Cod_barra_stub"), QStringLiteral("Cod_barra"),
                                   QRectF(442, y1, 56, 16), report::fontPx("Arial", 10, true),
                                   Qt::AlignLeft | Qt::AlignVCenter));
        band.add(
            caption(QStringLiteral("QRLabel_ENDERECO"), QStringLiteral("End:"), QRectF(6, y2, 30, 16), 10));
        blank(QStringLiteral("QRShape_ENDERECO"), 36, 290, y2 + 13);
        band.add(caption(QStringLiteral("QRLabel_CIDADE"), QStringLiteral("Cidade:"), QRectF(296, y2, 44, 16),
                         10));
        blank(QStringLiteral("QRShape_CIDADE"), 340, 493, y2 + 13);
    }
    r.addBand(band);
    return out;
}

} // namespace generation
