/*
 * Shows the sellers in a four-column table in the order SellerFile::byCode gives them and moves
 * the selection to the row SellerFile::findByName finds for the text typed in the search box.
 * Enter in that box, or a double click on the table, records the selected seller's code and name
 * and accepts the dialog. The caller reads chosenCode and chosenName once exec returns Accepted.
 */
#include "validator/unt_apoiovalidar.h"

#include <QHeaderView>

namespace validator {

TForm_ApoioValidar::TForm_ApoioValidar(const SellerFile& sellers, QWidget* parent)
    : QDialog(parent), m_list(sellers.byCode())
{
    setupUi(this);
    GridVendedor->setHorizontalHeaderLabels({QStringLiteral("CÓD"), QStringLiteral("NOME"),
                                             QStringLiteral("CIDADE"), QStringLiteral("DOCUMENTO")});
    GridVendedor->verticalHeader()->hide();
    // The grid rows are filled once, in the order of m_list, so a grid row number is also an index
    // into m_list for the dialog's whole life.
    GridVendedor->setRowCount(int(m_list.size()));
    for (int row = 0; row < m_list.size(); ++row) {
        const auto& s = m_list.at(row);
        const QStringList cells = {s.Codvend, s.Nome, s.Cidade, s.Documento};
        for (int col = 0; col < cells.size(); ++col)
            GridVendedor->setItem(row, col, new QTableWidgetItem(cells.at(col)));
    }
    GridVendedor->setColumnWidth(0, 50);
    GridVendedor->setColumnWidth(1, 250);
    GridVendedor->setColumnWidth(2, 170);
    GridVendedor->horizontalHeader()->setStretchLastSection(true);
    GridVendedor->resizeRowsToContents();
    connect(Ed_vendProc, &QLineEdit::textChanged, this, [this] { Ed_vendProcChange(); });
    connect(Ed_vendProc, &QLineEdit::returnPressed, this, [this] { Ed_vendProcKeyPress(); });
    connect(GridVendedor, &QTableWidget::cellDoubleClicked, this, [this] { GridVendedorDblClick(); });
}

void TForm_ApoioValidar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_ApoioValidar::FormShow()
{
    Ed_vendProc->setFocus();
    // An empty list has no row 0, so nothing is selected.
    if (!m_list.isEmpty())
        GridVendedor->selectRow(0);
}

void TForm_ApoioValidar::Ed_vendProcChange()
{
    const int row = SellerFile::findByName(m_list, Ed_vendProc->text());
    // A negative result means no match, and the earlier selection stays.
    if (row >= 0) {
        GridVendedor->selectRow(row);
        GridVendedor->scrollToItem(GridVendedor->item(row, 0));
    }
}

void TForm_ApoioValidar::choose()
{
    const int row = GridVendedor->currentRow();
    // With no current row (-1), for example when the list is empty, the dialog stays open.
    if (row < 0 || row >= m_list.size())
        return;
    const auto& s = m_list.at(row);
    bool ok = false;
    // For example " 0042 " gives 42, which is handed back as "42". A code that is not a whole
    // number, such as "A7", is handed back trimmed but otherwise unchanged.
    const qint64 n = s.Codvend.trimmed().toLongLong(&ok);
    m_code = ok ? QString::number(n) : s.Codvend.trimmed();
    m_name = s.Nome;
    accept();
}

void TForm_ApoioValidar::Ed_vendProcKeyPress()
{
    choose();
}

void TForm_ApoioValidar::GridVendedorDblClick()
{
    choose();
}

} // namespace validator
