/*
 * Builds, once per window, a sample-card report for each of the five card models (15, 20, 24, 25
 * and 10 numbers) and shows the chosen one over the first ten cards of that model's card table.
 * Each report has a header band with the model's description lines under a rule, and a detail band
 * that draws the card frame and lays one data field over each number slot, plus the card code.
 * reportOf maps a number count to its member report, sampleCards reads the cards, prepare joins
 * the two, and previewModel opens tab_cab and shows the result.
 */
#include "shell/unt_modelobingos.h"

#include "common/cardmodel.h"
#include "data/database.h"
#include "data/table.h"
#include "report/output.h"
#include "report/preview.h"
#include "shell/dm_bingo.h"
#include "shell/modelart.h"

namespace shell {

namespace {

// Size of the drawn card frame; number cells are computed for this size, so the image and the
// fields stay aligned only if both use it.
constexpr QSize kCardSize(330, 250);

} // namespace

// Model 10 gets four lines, the others three; an unknown count gets none, leaving the header band
// with only its rule.
QStringList modelDescription(int model)
{
    const QString pratica =
        QStringLiteral("NA PRÁTICA VOCÊ PODERÁ CRIAR CARTELAS PERSONALIZADA COM SUA ART OU USAR ");
    const QString premios =
        QStringLiteral("MODELOS PRÉ-PRONTOS. PODERÁ TAMBÉM FAZER CARTELAS COM ATÉ 15 PRÊMIOS.");
    switch (model) {
    case 15:
        return {QStringLiteral("MODELO COM 15 NÚMEROS ( VARIANDO DE 1 A 75 )"), pratica, premios};
    case 20:
        return {QStringLiteral("MODELO COM 20 NÚMEROS ( VARIANDO DE 1 A 75 )"), pratica, premios};
    case 24:
        return {QStringLiteral("MODELO COM 24 NÚMEROS ( VARIANDO DE 1 A 75 )"), pratica, premios};
    case 25:
        return {QStringLiteral("MODELO COM 25 NÚMEROS ( VARIANDO DE 1 A 75 )"), pratica, premios};
    case 10:
        return {QStringLiteral("MODELO COM 10 NÚMEROS ( VARIANDO DE 1 A 60 )"),
                QStringLiteral("NA PRÁTICA VOCÊ PODERÁ CRIAR CARTELAS PERSONALIZADA COM SUA ART."),
                QStringLiteral(
                    "OBS.:SOMENTE DISPONÍVEL PARA CRIAR VIA PERSONALIZADOR. NÃO HA MODELOS PRÉ-PRONTOS."),
                QStringLiteral("TAMBÉM FAZ CARTELAS COM ATÉ 15 PRÊMIOS.")};
    default:
        return {};
    }
}

// The five reports are built in the initializer list, so buildReport must work before dm's table
// is opened; tab_cab needs dm->Database1 to exist already.
TForm_ModeloBingos::TForm_ModeloBingos(QObject* parent)
    : QObject(parent), QR_IMP_MODELO15(buildReport(15)), QR_IMP_MODELO20(buildReport(20)),
      QR_IMP_MODELO24(buildReport(24)), QR_IMP_MODELO25(buildReport(25)), QR_IMP_MODELO10(buildReport(10))
{
    tab_cab = new data::Table(dm->Database1, QStringLiteral("identifica.DB"), this);
}

TForm_ModeloBingos::~TForm_ModeloBingos()
{
    tab_cab->close();
}

report::Report* TForm_ModeloBingos::reportOf(int model)
{
    switch (model) {
    case 15:
        return &QR_IMP_MODELO15;
    case 20:
        return &QR_IMP_MODELO20;
    case 24:
        return &QR_IMP_MODELO24;
    case 25:
        return &QR_IMP_MODELO25;
    case 10:
        return &QR_IMP_MODELO10;
    default:
        return nullptr;
    }
}

// Uses byNumbers without a check, so it is called only with the five known counts.
report::Report TForm_ModeloBingos::buildReport(int model)
{
    const common::CardModel& m = common::CardModel::byNumbers(model);
    report::Report r;
    r.name = QStringLiteral("QR_IMP_MODELO") + QString::number(model);
    r.title = QStringLiteral("Modelo de Cartela ") + m.displayName;
    r.paper = report::Paper::A4;
    r.margins = {10, 10, 10, 10};
    r.columns = 2;

    report::Band header(QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader, 120);
    const QStringList lines = modelDescription(model);
    // Lines sit 24 px apart from y = 10; with model 10's four lines the last spans 82 to 102, just
    // above the rule at 112 inside the 120-px band.
    for (int i = 0; i < lines.size(); ++i) {
        auto label = report::Element::label(
            QStringLiteral("QRLabel%1").arg(i + 1), lines.at(i), QRectF(8, 10 + i * 24, 700, 20),
            report::fontPx(QStringLiteral("Arial"), i == 0 ? 16 : 12, i == 0), false);
        header.add(label);
    }
    header.add(report::Element::line(QStringLiteral("QRShape1"), report::LineDirection::Horizontal,
                                     QRectF(0, 112, 718, 4), QPen(Qt::black, 2)));
    r.addBand(header);

    report::Band detail(QStringLiteral("DetailBand1"), report::BandKind::Detail, 300);
    // The frame is placed at (10, 10), which is why every number cell below is translated by the
    // same offset.
    detail.add(report::Element::image(QStringLiteral("QRImage1"), QRectF(QPointF(10, 10), QSizeF(kCardSize)),
                                      modelart::cardFrame(model, kCardSize), true));
    const QFont numberFont = report::fontPx(QStringLiteral("Arial"), model == 10 ? 30 : 22, true);
    // Walks columns 1 to 5, each holding perColumn[c - 1] slots that start at
    // firstSlotOfColumn(c); each slot's field name comes from slotField, so a card record must
    // carry those columns.
    for (int c = 1; c <= 5; ++c) {
        const int first = m.firstSlotOfColumn(c);
        for (int i = 0; i < m.perColumn.at(c - 1); ++i) {
            const QString field = common::CardModel::slotField(first + i, 1);
            const QRectF cell = modelart::cardCell(model, kCardSize, modelart::rowOfNumber(model, c, i), c)
                                    .translated(10, 10);
            auto number = report::Element::dataText(QStringLiteral("QRDB") + field, field, cell, numberFont);
            number.alignment = Qt::AlignCenter;
            detail.add(number);
        }
    }
    const QFont small = report::fontPx(QStringLiteral("Arial"), 12, true);
    // Footer items start at y 266, below the frame's bottom edge at 260 and inside the 300-px
    // detail band.
    detail.add(report::Element::label(QStringLiteral("QRLabelCartela"), QStringLiteral("Nº Cartela:"),
                                      QRectF(12, 266, 80, 18), small));
    detail.add(report::Element::dataText(QStringLiteral("QRDBCod_barra"), QStringLiteral("Cod_barra"),
                                         QRectF(92, 266, 80, 18), small));
    const QString soft = (model == 15 || model == 10) ? QStringLiteral("[Soft: Valtremonia 6.0]")
                                                      : QStringLiteral("[Soft: Valtremonia 5.0]");
    auto tag = report::Element::label(QStringLiteral("QRLabelSoft"), soft, QRectF(190, 268, 150, 16),
                                      report::fontPx(QStringLiteral("Arial"), 10), false);
    tag.alignment = Qt::AlignRight | Qt::AlignTop;
    tag.color = QColor(0x60, 0x60, 0x60);
    detail.add(tag);
    r.addBand(detail);
    return r;
}

// find, unlike byNumbers, may fail: an unknown count yields no cards instead of a query.
QList<QSqlRecord> TForm_ModeloBingos::sampleCards(int model)
{
    const common::CardModel* m = common::CardModel::find(model);
    if (!m)
        return {};
    const QString file = m->cardTableFile();
    // The bounds 1 and 10 are inclusive, so at most ten cards come back in card order; a table
    // with fewer holds fewer pages.
    return dm->Database1->select(
        file, {},
        QStringLiteral("SELECT * FROM %1 WHERE Cartela >= ? AND Cartela <= ? ORDER BY Cartela")
            .arg(data::Database::sqlName(file)),
        {1, 10});
}

report::PreparedReport TForm_ModeloBingos::prepare(int model)
{
    report::Report* r = reportOf(model);
    if (!r)
        return {};
    const report::SqlRecordDataSet cards(sampleCards(model));
    return r->prepare(cards);
}

// An unknown model returns before anything is prepared or opened. The pages are laid out before
// tab_cab is opened.
void TForm_ModeloBingos::previewModel(int model, QWidget* parent)
{
    if (!reportOf(model))
        return;
    const report::PreparedReport pages = prepare(model);
    tab_cab->open();
    report::preview(pages, parent);
}

} // namespace shell
