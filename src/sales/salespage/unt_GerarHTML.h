#pragma once

#include "sales/salespage/pagecards.h"
#include "ui_unt_GerarHTML.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <optional>

class QWidget;

namespace sales {

// The cards of a lookup with their marks (ITEM = 1 when marked), as the window's list
// shows them: a mark box, then the card and its sale data.
class CDS_CartelasW : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<PageCardRow> rows);
    const QList<PageCardRow>& rows() const { return m_rows; }
    bool isMarked(int row) const { return m_marks.value(row); }
    // Toggles a row's mark; returns the new state.
    bool toggle(int row);
    QList<int> cards(bool markedOnly) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<PageCardRow> m_rows;
    QList<bool> m_marks;
};

// "GERAR PÁGINA HTML PARA VENDAS POR WHATSAPP": looks up the unsold cards of a block and
// writes the sales page HTML_W/VendoCartelas.html with them (or with the marked ones),
// the event's title, date and prizes and a buy form that sends the order to the
// organiser's phone through the messaging service.
class TForm_GerarHTML : public QDialog, public Ui::TForm_GerarHTML
{
    Q_OBJECT
public:
    explicit TForm_GerarHTML(QWidget* parent = nullptr);
    ~TForm_GerarHTML() override;

    void FormShow();
    void FormClose();
    void ObterDadosPremio();
    void Button1Click();
    void CDS_CartelasWAfterScroll();
    void DBGrid1CellClick(const QModelIndex& index);
    void DBGrid1DblClick(const QModelIndex& index);
    void Check_ApenasMarcasMouseUp();
    // False when the phone holds anything but digits (the user was told).
    bool Ed_TelefoneExit();
    void BTN_GERARClick();
    void BTN_ABRIRClick();
    void CopyFileToClipboard(const QString& path);

    CDS_CartelasW* model() const { return m_cards; }
    int marked() const { return m_marked; }
    // The path of the page.
    QString pagePath() const;

    // The card check of a double click; tests replace it.
    std::function<void(int cartela)> showCardCheck;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMarked(int count);
    void openCardCheck(int cartela);
    const common::CardModel& currentModel() const;
    CDS_CartelasW* m_cards = nullptr;
    int m_marked = 0;
    int m_keptAvailable = 0;
    // The block of the last lookup, whose cards the list holds.
    std::optional<CardBlock> m_lookupBlock;
    bool m_shown = false;
    bool m_closed = false;
    // The event's data read at show.
    QString m_title;
    QString m_date;
    QString m_time;
    int m_prizeCount = 0;
    QStringList m_prizeNames;
};

// Creates the window, shows it modally and frees it (the validation window's "Gerar
// Página HTML" after its own checks, see salesPageChanceRefusal).
void openSalesPageWindow(QWidget* parent);

} // namespace sales
