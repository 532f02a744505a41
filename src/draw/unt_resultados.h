#pragma once

#include "ui_unt_resultados.h"

#include <QDialog>

namespace draw {

class TForm_conferencia;
class ScoreCardsModel;

// The results window: the conference's MAIS PONTOS and MENOS PONTOS lists in large print,
// from which a listed card is checked; also the list of the cards of one statistics row.
class TForm_resultados : public QDialog, public Ui::TForm_resultados
{
    Q_OBJECT
public:
    explicit TForm_resultados(TForm_conferencia* conferencia, QWidget* parent = nullptr);
    ~TForm_resultados() override;

    void ChecarCartela1Click();
    // The statistics row of `score`: the prepared cards whose score on any grid is `score`.
    void VerPontuacao(const QString& score, const QString& total);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Fits the lists' columns to their texts, and the window to the columns of the lists it
    // shows, up to the width of its screen.
    void growToColumns();
    void pageShown(int page);
    TForm_conferencia* m_conferencia;
    ScoreCardsModel* m_statistics;
};

} // namespace draw
