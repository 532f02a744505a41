/*
 * Lists sellers from cadVendedor in a four-column table: all of them at first, then, as the search
 * text changes, only those whose Nome begins with the upper-cased text, with the first row
 * selected. A double click, or Return or Enter in the table, copies the current row's Codvend into
 * the line edit the caller passed and accepts the dialog. The Down key in the search edit moves
 * the focus into the table, and each time the dialog is shown the focus goes to the search edit.
 */
#include "sales/validation/unt_apoiovalid.h"

#include "data/database.h"
#include "platform/messages.h"
#include "sales/sellertables.h"

#include <QKeyEvent>
#include <QSqlQuery>

namespace sales::validation {

QString likePrefix(const QString& prefix)
{
    // Backslashes are doubled first so the escapes added next for % and _ are not doubled
    // themselves; "A_B" becomes "A\_B%", which matches "A_BC" but not "AXB".
    QString p = prefix;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}

TForm_ApoioValidar::TForm_ApoioValidar(data::Database& db, QLineEdit* codeField, QWidget* parent)
    : QDialog(parent), m_db(db), m_codeField(codeField)
{
    setupUi(this);
    DBG_LISTA->setColumnCount(4);
    DBG_LISTA->setHorizontalHeaderLabels({QStringLiteral("Codvend"), QStringLiteral("Nome"),
                                          QStringLiteral("Endereço"), QStringLiteral("Cidade")});
    DBG_LISTA->setColumnWidth(0, 70);
    DBG_LISTA->setColumnWidth(1, 220);
    DBG_LISTA->setColumnWidth(2, 170);
    connect(Ed_vendProc, &QLineEdit::textChanged, this,
            [this](const QString& t) { platform::guarded([&] { fill(t); }, this); });
    connect(DBG_LISTA, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    Ed_vendProc->installEventFilter(this);
    DBG_LISTA->installEventFilter(this);
    fill();
}

void TForm_ApoioValidar::fill(const QString& initials)
{
    const QString file = QString::fromLatin1(kSellersFile);
    // Only the filtered query has ORDER BY Nome; the full list comes in whatever order the
    // database returns its rows.
    QSqlQuery q =
        initials.isEmpty()
            ? m_db.exec(file, QStringLiteral("SELECT Codvend, Nome, \"Endereço\", Cidade FROM cadVendedor"))
            : m_db.exec(file,
                        QStringLiteral("SELECT Codvend, Nome, \"Endereço\", Cidade FROM cadVendedor WHERE "
                                       "Nome LIKE ? ESCAPE '\\' ORDER BY Nome"),
                        {likePrefix(initials.toUpper())});
    // Rows are rebuilt from scratch on every keystroke, so the table always matches the latest
    // search text.
    DBG_LISTA->setRowCount(0);
    while (q.next()) {
        const int row = DBG_LISTA->rowCount();
        DBG_LISTA->insertRow(row);
        for (int c = 0; c < 4; ++c)
            DBG_LISTA->setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
    }
    if (DBG_LISTA->rowCount() > 0)
        DBG_LISTA->selectRow(0);
}

void TForm_ApoioValidar::choose()
{
    const int row = DBG_LISTA->currentRow();
    // With no current row, or a row without a code cell, the field keeps its text and the dialog
    // stays open.
    if (row < 0 || !DBG_LISTA->item(row, 0))
        return;
    m_codeField->setText(DBG_LISTA->item(row, 0)->text());
    accept();
}

bool TForm_ApoioValidar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Ed_vendProc && key == Qt::Key_Down) {
            DBG_LISTA->setFocus();
            return true;
        }
        if (watched == DBG_LISTA && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_ApoioValidar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ed_vendProc->setFocus();
}

} // namespace sales::validation
