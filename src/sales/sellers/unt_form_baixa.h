#pragma once

#include "sales/sellers/sellerstore.h"
#include "ui_unt_form_baixa.h"

#include <QDialog>
#include <functional>

namespace data {
class Database;
}

namespace sales::sellers {

class TForm_BaixaTelaApoio;

// The write-off list: the deliveries of one seller, chosen by code or by name, or of every
// seller, with the commission balance still owed; a double click writes one delivery off,
// and the general sales report prints from here. Its components are in unt_form_baixa.ui.
class TForm_baixa : public QDialog, public Ui::TForm_baixa
{
    Q_OBJECT
public:
    explicit TForm_baixa(data::Database& eventDatabase, QWidget* parent = nullptr);
    ~TForm_baixa() override;

    // The deliveries the grid shows, in its row order.
    const QList<Delivery>& shownDeliveries() const { return m_deliveries; }
    // Tests reach the write-off window while it is shown.
    std::function<void(TForm_BaixaTelaApoio&)> apoioShown;

    void FormShow();
    void ComboBox1Change();
    void Button3Click();
    void DBGrid1DblClick();
    void BitBtn17Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGrid();
    bool allChosen() const;

    SellerStore m_store;
    QList<Delivery> m_deliveries;
};

} // namespace sales::sellers
