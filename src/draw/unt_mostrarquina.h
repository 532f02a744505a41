#pragma once

#include "ui_unt_mostrarquina.h"

#include <QDialog>

namespace data {
class Table;
}

namespace draw {

class ConferenceEngine;

// The quina window: the cards that completed five numbers in a line, and the operator's
// decision on how the round goes on. It cannot be closed unanswered, except at the end of the
// session.
class TForm_mostrarquina : public QDialog, public Ui::TForm_mostrarquina
{
    Q_OBJECT
public:
    TForm_mostrarquina(data::Table& cards, const ConferenceEngine& engine, QWidget* parent = nullptr);

    // The answer: true when the round goes on with quina play ("Sim").
    bool goOn() const { return m_goOn; }
    int tag() const { return m_tag; }

    void Button4Click();
    void dbgrid_quinaDblClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_tag = 0;
    bool m_goOn = false;
    QString m_unreadNames; // why the cards' names could not be read; told once shown
};

} // namespace draw
