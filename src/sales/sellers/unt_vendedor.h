#pragma once

#include "sales/sellers/sellerstore.h"
#include "ui_unt_vendedor.h"

#include <QDialog>
#include <functional>

class QMenu;

namespace data {
class Database;
}

namespace sales::sellers {

// The line typed into the "Localizar" box; tests install a sink that answers instead.
// The answer is nothing when the box is cancelled.
using InputSink = std::function<std::optional<QString>(const QString& caption, const QString& prompt)>;
void setInputSink(InputSink sink);

// The seller register: browse, add, change and delete the event's sellers, find one by
// code or by the beginning of its name, record the deliveries of cards to the current
// seller with the commission per card, and print the sellers' list and the deliveries.
// Its components are in unt_vendedor.ui.
class TForm_vendedor : public QDialog, public Ui::TForm_vendedor
{
    Q_OBJECT
public:
    explicit TForm_vendedor(data::Database& eventDatabase, QWidget* parent = nullptr);
    ~TForm_vendedor() override;

    // 1: "Incluir" appends a delivery; 0: it rewrites the delivery "ALTERAR" chose.
    int ModoInclusaoEntrega = 1;

    // The seller shown (0 when the register is empty).
    int currentCode() const { return m_current.code; }
    bool isEditing() const { return m_editing; }
    // The deliveries the grid shows, in its row order.
    const QList<Delivery>& shownDeliveries() const { return m_deliveries; }
    QMenu* deliveriesMenu() const { return m_menu; }
    QMenu* printMenu() const { return m_printMenu; }

    void FormShow();
    void Btn_novoClick();
    void btn_gravarClick();
    void btn_cancelarClick();
    void btn_excluirClick();
    void btn_localizarClick();
    void BTN_INCLUIRCARTClick();
    void ALTERAR1Click();
    void EXCLUIR1Click();
    void BitBtn19Click();
    void Imprimir_atualClick();
    void Imprimir_todosClick();
    void Imprimir_listaClick();
    // The navigator: 0 first, 1 prior, 2 next, 3 last.
    void navigate(int step);
    // Buttons of the two states.
    void LigarB2(bool editing, bool browsing);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSeller(const Seller& seller);
    void showSellerAt(int code);
    void fillDeliveries();
    void clearDeliveryLine();
    void startEditing();
    Seller typedSeller() const;

    SellerStore m_store;
    QMenu* m_menu;
    QMenu* m_printMenu;
    QList<Seller> m_sellers;
    Seller m_current;
    bool m_editing = false;
    bool m_inserting = false;
    bool m_filling = false;
    // The delivery "ALTERAR" took into the delivery line.
    qint64 m_alteredDelivery = 0;
    QList<Delivery> m_deliveries;
};

} // namespace sales::sellers
