#pragma once

#include "shell/cashbook/cashbook.h"
#include "ui_unt_contr_caixa.h"

#include <QDialog>
#include <optional>

class QMenu;

namespace data {
class Database;
}

namespace shell {

class TForm1Base;

// The cash book window: opens a named cash book of the program folder, adds, alters and
// deletes its entries of income and expense with their totals, creates and deletes books
// and prints the book's report. Books are known by their code: the list keeps each
// book's code beside its name. The window starts with no book open; printing and adding
// entries need one chosen in this showing of the window.
// Its components are in unt_contr_caixa.ui.
class TForm_caixa : public QDialog, public Ui::TForm_caixa
{
    Q_OBJECT
public:
    // `form` gives the current event's record (the name proposed for a new book).
    TForm_caixa(data::Database& programFolder, TForm1Base* form, QWidget* parent = nullptr);
    ~TForm_caixa() override;

    enum class EntryMode { Insert, Alter };

    // The open book's code, 0 when none is open.
    qint64 openBook() const { return m_book; }
    EntryMode entryMode() const { return m_mode; }
    // The entries the list shows, in its row order.
    const QList<CashEntry>& shownEntries() const { return m_entries; }
    QMenu* popupMenu() const { return m_menu; }

    void FormShow();
    void cmb_eventoChange();
    void BTN_NOVOCAIXAClick();
    void BTN_GRAVAR_EVENTOClick();
    void BTN_INCLUIRClick();
    void ALTERAR1Click();
    void EXCLUIR1Click();
    void BTN_EXCLUIRClick();
    void BTN_IMPRIMIRClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillBookList();
    // Reads the open book's entries into the list and its totals into the labels.
    void openCashBook();
    void closeEntries();
    void showTotals(const CashTotals& totals);
    void clearEntryLine();
    bool newBookChosen() const;
    // The entry of the list's selected row, if any.
    std::optional<CashEntry> selectedEntry() const;

    data::Database& m_db;
    TForm1Base* m_form;
    CashBookStore m_store;
    QMenu* m_menu;
    qint64 m_book = 0;
    EntryMode m_mode = EntryMode::Insert;
    // The entry that "ALTERAR" took into the entry line: the next "INCLUIR" rewrites it,
    // whatever row is selected by then.
    qint64 m_alteredEntry = 0;
    QList<CashEntry> m_entries;
};

} // namespace shell
