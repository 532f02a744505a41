/*
 * Lays out and fills the recreation panel's card preview. showModelPanel hides every model frame,
 * deletes the labels it made before, then shows the frame of the model found by its number count
 * and builds one boxed label per grid position. showCard writes a record's bar code and one
 * chance's grid into those labels, so it relies on showModelPanel having run for the current
 * model.
 */
#include "generation/recreationpanel.h"

#include "common/cardmodel.h"

namespace generation {

RecreationPanel::RecreationPanel(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
}

void RecreationPanel::showModelPanel(int modelNumbers)
{
    for (QFrame* p : {Panel20, Panel25, Panel24, Panel15, Panel10})
        p->hide();
    // Each call rebuilds the labels; for an unknown model none are left, so showCard then sets
    // only the bar code.
    qDeleteAll(m_numbers);
    m_numbers.clear();
    m_panel = nullptr;
    const common::CardModel* model = common::CardModel::find(modelNumbers);
    if (!model)
        return;
    m_panel = modelNumbers == 25   ? Panel25
              : modelNumbers == 24 ? Panel24
              : modelNumbers == 15 ? Panel15
              : modelNumbers == 10 ? Panel10
                                   : Panel20;
    m_panel->move(500, modelNumbers == 24 || modelNumbers == 25 ? 89 : 94);
    m_panel->show();
    // Five columns; the grid positions run down each column.
    const int rows = (model->numbers + 4) / 5;
    const int cellW = (m_panel->width() - 10) / 5;
    const int cellH = qMin(36, (m_panel->height() - 10) / rows);
    for (int i = 0; i < model->numbers; ++i) {
        auto* text = new QLabel(m_panel);
        text->setObjectName(QStringLiteral("DBText_A%1").arg(i + 1));
        text->setAlignment(Qt::AlignCenter);
        text->setFrameShape(QFrame::Box);
        text->setStyleSheet(
            QStringLiteral("QLabel { background: white; font-weight: bold; font-size: 12pt; }"));
        text->setGeometry(5 + (i / rows) * cellW, 5 + (i % rows) * cellH, cellW - 2, cellH - 2);
        text->show();
        m_numbers.append(text);
    }
}

void RecreationPanel::showCard(const QSqlRecord& record, const QString& suffix)
{
    DBText1->setText(record.isEmpty() ? QString() : record.value(QStringLiteral("Cod_barra")).toString());
    for (int i = 0; i < m_numbers.size(); ++i) {
        const QVariant v =
            record.isEmpty() ? QVariant() : record.value(QStringLiteral("A%1%2").arg(i + 1).arg(suffix));
        // A null value (also a field the record lacks) or a zero shows as an empty cell.
        m_numbers[i]->setText(v.isNull() || v.toInt() == 0 ? QString() : QString::number(v.toInt()));
    }
}

} // namespace generation
