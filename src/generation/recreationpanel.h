#pragma once

#include "ui_recreationpanel.h"

#include <QLabel>
#include <QList>
#include <QSqlRecord>
#include <QWidget>

namespace generation {

// The controls of the generation window's recreation panel ("RECRIAR NOVOS NÚMEROS PARA
// SUAS CARTELAS"): the rules text, the run button and its progress, the preview of one
// card of the current model and the backup and security-code buttons. The window's
// handlers act on them; the panel itself only lays out the preview.
class RecreationPanel : public QWidget, public Ui::RecreationPanel
{
    Q_OBJECT
public:
    explicit RecreationPanel(QWidget* parent = nullptr);

    // Shows the preview panel of the model (Panel20 ... Panel10) at its place and makes its
    // number texts, one per grid position, column by column.
    void showModelPanel(int modelNumbers);
    // Fills the preview with the grid of `record` named by `suffix` ("", "C2" or "C3"); an
    // empty record clears it.
    void showCard(const QSqlRecord& record, const QString& suffix);
    // The number texts of the preview, in grid order.
    const QList<QLabel*>& numberTexts() const { return m_numbers; }
    QFrame* modelPanel() const { return m_panel; }

private:
    QFrame* m_panel = nullptr;
    QList<QLabel*> m_numbers;
};

} // namespace generation
