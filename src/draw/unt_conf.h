#pragma once

#include "draw/cardcheck.h"
#include "ui_unt_conf.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace draw {

class CardPicture;

// The card-check window: one card of the current model with the numbers of one chance,
// the called ones in aqua, how many it still lacks and its sale data. The same window
// serves as the round's statistics panel (Panel_Est).
class TForm_conf : public QDialog, public Ui::TForm_conf
{
    Q_OBJECT
public:
    explicit TForm_conf(QWidget* parent = nullptr);
    ~TForm_conf() override;

    static const QColor kSilver, kAqua;

    // The grid of a model (made on first use), shown at its place; the others hidden.
    CardPicture* showModelPanel(const common::CardModel& model);
    CardPicture* picture(int modelNumbers) const;
    // Shows a filled check; `complete` false shows only the header and sale data of a
    // check that failed.
    void showCheck(const common::CardModel& model, const CardCheck& check, bool complete);
    // Fills the window with card `cartela` of the current model for the chance chosen in
    // CMB_TIPO (the first when none is); the numbers for which `isCalled` holds show as
    // called. The chance list and F7 then show cards the same way. Throws
    // common::UserError when the card is not in the bank; the window shows its header then.
    void showCard(const QString& cartela, std::function<bool(int)> isCalled);

    // F7 asks for a card number through this (tests answer it); cancelling gives "0".
    std::function<QString()> askCardNumber;
    // The statistics clock: the round's running time.
    const QElapsedTimer* roundClock = nullptr;
    QTimer Timer1;
    // A statistics row's button: score and total of the row (the results window comes
    // with the recorded rounds).
    std::function<void(const QString& score, const QString& total)> VerEstatistica;

    void Timer1Timer();
    void CMB_TIPOCloseUp();
    void F7();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* panelOf(int modelNumbers) const;
    std::function<bool(int)> m_isCalled;
    CardPicture* m_pictures[26] = {};
};

// One card's check with no ball called, modal: the sales windows show a card's numbers
// through it. `chanceIndex` chooses the grid shown first (-1: the first grid).
void showCardCheck(qint64 card, int chanceIndex, QWidget* parent);

} // namespace draw
