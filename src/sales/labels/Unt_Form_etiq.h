#pragma once

#include "sales/labels/labelrecords.h"
#include "sales/labels/labelsheet.h"
#include "ui_Unt_Form_etiq.h"

#include <QDialog>
#include <functional>
#include <optional>

class QMenu;

namespace data {
class Database;
}

namespace sales::labels {

// What the label window needs of the program: the event's tables, the current model's
// card table, the event's series and the program folder (the guide LeiaEtiqueta.rtf).
struct LabelContext
{
    data::Database* eventDatabase = nullptr;
    QString cardTableFile;
    QString serie;
    QString programFolder;
};

// Tests answer the window's input box and picture dialog instead of the user.
using LabelInputSink = std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                                            const QString& value)>;
void setLabelInputSink(LabelInputSink sink);
using PictureChooser = std::function<QString(QWidget* parent)>;
void setPictureChooser(PictureChooser chooser);

// The label window: prints a sheet of sticky labels for a range of prepared cards, each
// with the card's QR code, its number and the series, in three sizes whose sheets (margins,
// columns, height, background picture and text colour) are kept in DimEtiq.db. Its
// components are in Unt_Form_etiq.ui.
class TForm_etiquetas : public QDialog, public Ui::TForm_etiquetas
{
    Q_OBJECT
public:
    explicit TForm_etiquetas(const LabelContext& context, QWidget* parent = nullptr);
    ~TForm_etiquetas() override;

    // The series caption printed above the series ("Série", "Edição" ...).
    QString NomeSerieEtiqueta;
    // The reference width of a label's content for the chosen size, in report pixels.
    int LarguraConteudoEtiqueta = 137;

    const LabelSheet& currentSheet() const { return m_sheet; }
    QMenu* seriesMenu() const { return m_seriesMenu; }

    void FormShow();
    void FormClose();
    void CMB_ESTILOChange();
    void AtivarModelo();
    void Button2Click();
    void Button1Click();
    void BTN_SALVARClick();
    void btn_cancelarClick();
    void Image57Click();
    void Tab_modeloAfterEdit();
    void Image54Click();
    void ed_imgFundoChange();
    void ed_imgFundoExit();
    void RDB_ImgFNormalClick();
    void RDB_ImgFExtendidaClick();
    void ColorBox2Select();
    void rocarNome1Click();
    void Button3Click();
    void Image5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LabelSize chosenSize() const;
    void showSheetInEditor();
    LabelSheet sheetFromEditor() const;
    void colourSample();
    // The file the path box names: a bare name (the print module's copy of the picture)
    // lies in the program folder.
    QString backgroundFile() const;
    void saveSheet();

    LabelContext m_context;
    LabelSheetStore m_store;
    LabelSheet m_sheet;
    LabelSettings m_opened;
    QMenu* m_seriesMenu;
    bool m_shown = false;
    bool m_fillingEditor = false;
};

// Opens the label window over the current event of the running program (the designer's
// menu entry "Gerar Etiquetas Com QRCode..." calls it).
void openLabelWindow(QWidget* parent);

} // namespace sales::labels
