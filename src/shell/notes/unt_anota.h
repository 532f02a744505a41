#pragma once

#include "shell/notes/notestore.h"
#include "ui_unt_anota.h"

#include <QDialog>
#include <memory>

class QPagedPaintDevice;

namespace data {
class Database;
}

namespace shell {

// The notes window: the installation's one formatted note (bold, underline,
// strike-through, coloured text), with cut, copy and paste of rich text, saving and
// printing on the default printer. A change shows the save image; saving, or closing the
// window, stores the note without a question.
// Its components are in unt_anota.ui.
class TForm_anota : public QDialog, public Ui::TForm_anota
{
    Q_OBJECT
public:
    TForm_anota(data::Database& programFolder, QWidget* parent = nullptr);
    ~TForm_anota() override;

    // True while the note has changes that are not stored (the table is editing).
    bool isEditing() const { return m_editing; }

    enum class Format { Bold, Underline, StrikeOut };
    // True when the whole selection (or, with nothing selected, the typing attributes at
    // the caret) carries the format.
    bool hasFormat(Format format) const;

    void FormShow();
    void Img_negritoClick();
    void img_sublinhadoClick();
    void img_riscadoClick();
    void ColorBox1Change();
    void img_recortarClick();
    void img_copiarClick();
    void img_colarClick();
    void Image14Click();
    void img_salvar_anotClick();
    void Image19Click();
    // Stores a changed note; false when it could not be stored and the user chose to stay.
    bool FormCloseQuery();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The default printer, ready to print a job titled `title`; null (after telling the
    // user) when there is none.
    virtual std::unique_ptr<QPagedPaintDevice> openPrinter(const QString& title);

private:
    void fillColours();
    void beginEdit();
    void showSaved(bool saved);
    void toggle(Format format);
    void restoreFormatImages();

    NoteStore m_store;
    bool m_editing = false;
    bool m_loading = false;
    bool m_closing = false;
};

} // namespace shell
