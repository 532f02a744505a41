#pragma once

#include "sales/sellers/sellerstore.h"
#include "ui_Unt_BaixaTelaApoio.h"

#include <QDialog>
#include <functional>

namespace sales::sellers {

// The write-off of one delivery: how many of the delivered cards the seller sold, the
// return date, the commission paid and its date. The commission paid is proposed as the
// sold cards' commission when the sold count is left. Its components are in
// Unt_BaixaTelaApoio.ui.
class TForm_BaixaTelaApoio : public QDialog, public Ui::TForm_BaixaTelaApoio
{
    Q_OBJECT
public:
    // `afterWrite` runs once the write-off is stored (the list that opened the window
    // reads its rows and balance again).
    TForm_BaixaTelaApoio(SellerStore& store, const Delivery& delivery, std::function<void()> afterWrite,
                         QWidget* parent = nullptr);
    ~TForm_BaixaTelaApoio() override;

    // Leaving "QUANTAS VENDEU": the commission paid becomes sold x commission per card.
    void Rx_qutExit();
    void Btn_confirmaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SellerStore& m_store;
    Delivery m_delivery;
    std::function<void()> m_afterWrite;
};

} // namespace sales::sellers
