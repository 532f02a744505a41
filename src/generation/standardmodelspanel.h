#pragma once

#include "generation/standardprintrun.h"
#include "ui_standardmodelspanel.h"

#include <QMenu>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

namespace data {
class Table;
}

namespace generation {

// The standard models panel of the generation window ("Modelos Pré-prontos"): the header,
// cover and border arts of the event with a sample page, and the print strip with the
// card range, the one-prize menu (the four-in-one sheets) and the model I/II menu.
//
// The art choice is written to the event record at once. The panel lives as long as the
// generation window, so the F7 stub condition of the numbers-only sheet ends with it.
class StandardModelsPanel : public QWidget, public Ui::StandardModelsPanel
{
    Q_OBJECT
public:
    explicit StandardModelsPanel(QWidget* parent = nullptr);

    // What the panel reads of the window and the event when it acts.
    std::function<StandardPrintContext()> context;
    // The event record the art choice is written to.
    data::Table* eventTable = nullptr;
    // The window's print start and its model I/II entries.
    std::function<void()> startPrint;
    std::function<void()> chooseModelI;
    std::function<void()> chooseModelII;

    QMenu* Pop_opcao_1P;
    QAction* IMPRIMIROMODELOCRIADO1;
    QAction* C1;
    QAction* SemNdaCartelanoCanhoto1;
    QMenu* Pop_opcao_MOD2;
    QAction* MenuItem5;
    QAction* MenuItem6;

    // Shows the choosers and the sample page for the event's stored arts (step 15 of the
    // opening); false when no chance is chosen (the sample page stays hidden).
    bool open();
    // True while F7 has switched the stub number off in this generation window.
    bool stubOff() const { return Pop_opcao_1P->property("Tag").toInt() == 1; }

    void img_avanca_cabClick();
    void img_retro_cabClick();
    void Image18Click();
    void Image17Click();
    void Button3Click();
    void Button4Click();
    void cmb_bordaSelect(int index);
    void OpenDialog1Accept(const QString& file);
    void Num_art_gravada();
    void Button1Click();
    void IMPRIMIROMODELOCRIADO1Click();
    void C1Click();
    void SemNdaCartelanoCanhoto1Click();
    void Edit3KeyDown(int key);
    // The art check of the print start: false, after its message, when a chooser shows an
    // art that was not stored.
    bool artChoiceStored();
    // Redraws the sample page of the chosen chance from the stored arts.
    void refreshSample();
    // Lays out the prize pictures of the shown sample page for the prize count and the
    // chance, each showing the stored cover.
    void Mostrar_capas();
    // Sizes the fifteen prize pictures of the triple-chance sample page.
    void Ajuste_tam_quadro_5p();
    // The sample page of a chance (0 single, 1 double, 2 triple).
    QFrame* samplePage(int chance) const;

    // The prize pictures of the three sample pages, made from their counts:
    // img_p1..img_p10, img_p1_c2..img_p10_c2, img_p1_c3..img_p15_c3.
    QList<QLabel*> img_p;
    QList<QLabel*> img_p_c2;
    QList<QLabel*> img_p_c3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StandardPrintContext currentContext() const;
    QString programFolder() const;
    QString artPath(const QString& relative) const;
    // Writes an art choice to the event record; false, after telling why, when it cannot.
    bool storeArt(const QString& field, const QString& relativeOrAbsolute);
    void showHeader(int number);
    void showCover(int number);
    // The print module has no art galleries: the choosers show the header and cover that the
    // transfer copied into its folder, the ones its prints use, without arrows, numbers or
    // "Usar Esse Modelo", since there is nothing to choose from.
    void showTransferredArts();
    bool sixtyOnePrize() const;
    const QList<QLabel*>& prizePictures(int chance) const;
    // The stored art of a field as a picture; empty when none is stored or it cannot be read.
    QPixmap storedArt(const StandardPrintContext& c, const QString& field) const;
};

} // namespace generation
