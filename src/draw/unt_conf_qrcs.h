#pragma once

#include "ui_unt_conf_qrcs.h"

#include <QDialog>

namespace common {
class CardModel;
}

namespace draw {

class CardPicture;
struct SecurityCodeResult;

// The security-code check: the prepared card that holds the typed code, with the numbers
// of all its grids, to compare with the card a player presents.
class TForm_Conf_QrCodCS : public QDialog, public Ui::TForm_Conf_QrCodCS
{
    Q_OBJECT
public:
    // `prepared` is the conference's count of prepared cards.
    explicit TForm_Conf_QrCodCS(int prepared, QWidget* parent = nullptr);

    void CMB_TIPOSelect();
    void Button1Click();
    void AtivarNum(const SecurityCodeResult& result);
    // The three card pictures of the current model's panel (made on first use).
    QList<CardPicture*> pictures(int modelNumbers);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* panelOf(int modelNumbers) const;
    int m_prepared;
    QList<CardPicture*> m_pictures[26];
};

} // namespace draw
