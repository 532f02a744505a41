/*
 * Takes a typed security code, finds the prepared card that holds it through checkSecurityCode,
 * and shows that card's number, lot, digital code and the numbers of its three grids. Each card
 * model, keyed by its count of numbers per card, has its own panel in the form. The three
 * CardPicture grids and their captions are built into that panel on first use and cached by that
 * count. CMB_TIPO sets how many of the three grids the panel's width shows, and Button1Click runs
 * the check and passes the result to AtivarNum to paint the cells.
 */
#include "draw/unt_conf_qrcs.h"

#include "common/cardmodel.h"
#include "draw/cardcheck.h"
#include "draw/cardpicture.h"
#include "platform/messages.h"
#include "shell/tform1base.h"

#include <QKeyEvent>

namespace draw {

namespace m = platform::messages;

TForm_Conf_QrCodCS::TForm_Conf_QrCodCS(int prepared, QWidget* parent) : QDialog(parent), m_prepared(prepared)
{
    setupUi(this);
    setFixedSize(size());
    CMB_TIPO->setCurrentIndex(0);
    connect(CMB_TIPO, &QComboBox::activated, this, &TForm_Conf_QrCodCS::CMB_TIPOSelect);
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button1Click(); }, this); });
    // Enter in the edit does nothing: only the button runs the check.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
}

// Any count other than 20, 25, 24 and 15 falls back to Panel_10, so an unknown model still gets a
// panel.
QWidget* TForm_Conf_QrCodCS::panelOf(int modelNumbers) const
{
    switch (modelNumbers) {
    case 20:
        return Panel_20;
    case 25:
        return Panel_25;
    case 24:
        return Panel_24;
    case 15:
        return Panel_15;
    default:
        return Panel_10;
    }
}

// The array has 26 slots, so the count indexes it directly. Each group starts 272 pixels right of
// the one before, so group 2 starts at 8 + 2*272 = 552. Its heading sits at y 0, the picture at y
// 20 and the caption 4 pixels under the picture.
QList<CardPicture*> TForm_Conf_QrCodCS::pictures(int n)
{
    if (m_pictures[n].isEmpty()) {
        const auto& model = common::CardModel::byNumbers(n);
        QWidget* panel = panelOf(n);
        const QStringList captions = {"CHANCE ÚNICA", "CHANCE DUPLA", "CHANCE TRIPLA"};
        const QStringList sets = {"", "C2", "C3"};
        for (int g = 0; g < 3; ++g) {
            const int left = 8 + g * 272;
            auto* above = new QLabel(QStringLiteral("NÚMEROS ORIGINAIS ENCONTRADOS"), panel);
            above->setGeometry(left, 0, 260, 18);
            above->setAlignment(Qt::AlignCenter);
            above->setStyleSheet(QStringLiteral("font: bold 11px \"Arial\";"));
            CardPicture::Look look{QColor(150, 150, 150),
                                   Qt::black,
                                   Qt::white,
                                   QColor(110, 110, 110),
                                   Qt::black,
                                   52,
                                   46,
                                   30,
                                   40,
                                   32,
                                   27};
            auto* pic = new CardPicture(model, look, QStringLiteral("QRCS_%1%2_").arg(n).arg(sets[g]), panel);
            pic->move(left, 20);
            auto* below = new QLabel(captions[g], panel);
            below->setGeometry(left, 24 + pic->height(), 260, 18);
            below->setAlignment(Qt::AlignCenter);
            below->setStyleSheet(QStringLiteral("font: bold 12px \"Arial\";"));
            m_pictures[n] << pic;
        }
    }
    return m_pictures[n];
}

void TForm_Conf_QrCodCS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CMB_TIPO->setCurrentIndex(0);
    CMB_TIPOSelect();
    ED_CODCS->setFocus();
}

// Index 0 shows 275 pixels at left 274, index 1 shows 546 at 148, and index 2 shows all three
// grids in 820 at 18. qBound turns an index of -1 (no selection) into 0.
void TForm_Conf_QrCodCS::CMB_TIPOSelect()
{
    const auto& model = shell::activeCardModel();
    for (int n : {20, 25, 24, 15, 10})
        panelOf(n)->hide();
    pictures(model.numbers);
    QWidget* panel = panelOf(model.numbers);
    static const int widths[3] = {275, 546, 820};
    static const int lefts[3] = {274, 148, 18};
    const int i = qBound(0, CMB_TIPO->currentIndex(), 2);
    panel->setGeometry(lefts[i], 175, widths[i], 330);
    panel->show();
}

// The shared table is pointed at the active model's card file before every check, so it reads that
// model's cards.
void TForm_Conf_QrCodCS::Button1Click()
{
    const auto& model = shell::activeCardModel();
    // The edit shows the typed code in capitals, also when the check refuses it.
    ED_CODCS->setText(ED_CODCS->text().toUpper());
    auto* table = shell::Form1->Tab_numcart;
    table->setTableName(model.cardTableFile());
    const SecurityCodeResult result = checkSecurityCode(*table, model, m_prepared, ED_CODCS->text());
    LBL_CodAutDig->setText(result.autDigital);
    Lbl_lote->setText(result.lote);
    // The cells are repainted even when the code is not found, so no earlier card stays on screen
    // behind the warning.
    AtivarNum(result);
    if (!result.found)
        m::warning(securityCodeNotFound(), m::kValtremonia6, this);
}

// A grid or cell missing from the result shows 00. Cells of a found card are painted yellow and
// any others grey.
void TForm_Conf_QrCodCS::AtivarNum(const SecurityCodeResult& result)
{
    const auto& model = shell::activeCardModel();
    LBL_NUMCART->setText(result.cardNumber);
    const auto pics = pictures(model.numbers);
    const QString color =
        result.found ? QStringLiteral("rgb(255,255,0)") : QStringLiteral("rgb(192,192,192)");
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < pics[g]->cells().size(); ++i) {
            QLabel* cell = pics[g]->cells()[i];
            cell->setText(result.grids.value(g).value(i, QStringLiteral("00")));
            cell->setStyleSheet(
                QStringLiteral("color: %1; font: bold 27px \"Arial\"; background: transparent;").arg(color));
        }
    }
}

} // namespace draw
