#pragma once

#include "draw/display/unt_telacheia.h"
#include "drawscreen/screenpoll.h"
#include "ui_unt_telacheiaexterna.h"

#include <QTimer>

namespace drawscreen {

// The external screen program's window: the full-screen display in its external variant,
// brought up to date from the draw file every two seconds, with the winners panel, the
// organiser's name and the screen's own options.
class TelaCheiaExterna : public draw::TForm_telacheia
{
    Q_OBJECT
public:
    explicit TelaCheiaExterna(QWidget* parent = nullptr);

    // One poll of the draw file, applied to the window. Skipped while a poll runs, while the
    // screen is being cleared, or while a message box or question of the screen is open.
    void TForm_telacheia_LerJson();
    void TForm_telacheia_MostrarNumAtualAmpliado(const QString& ball);
    // Applies one poll's result.
    void apply(const PollResult& result);

    // Handlers (public so that tests drive them as the user would).
    void Image2Click(); // the winners panel's close picture
    void limparDadosEntry();
    void mostrarNomeEntry();
    void tamanhoFonteEntry();
    void ocultarNomeEntry();
    void lbl_opcoesClick();

    // The extra components: the winners panel and the strip's own elements.
    Ui::TelaCheiaExterna Extra;
    QAction* Limpar_dados = nullptr;
    QAction* Mostrar_nome = nullptr;
    QAction* Tamanho_fonte = nullptr;
    QAction* Ocultar_nome = nullptr;

    ScreenPoll Poll;
    QTimer Timer2;
    // The pixel size the organiser's name is drawn at now.
    int organiserShownPixels() const;
    // Tests shorten the pause before the board is cleared.
    int ClearPauseMs = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startUp(QShowEvent* event);
    void startChecks();
    void applyBoardSize(int totalBalls);
    void placeStripElements(bool withPrize);
    void setOrganiserFont(int pixels);
    void fitOrganiserName();
    void writeSetting(const QString& key, const QString& value);
    QString setting(const QString& key, const QString& fallback) const;

    int m_organiserPixels = 27;      // the size chosen for the organiser's name
    int m_organiserShownPixels = 27; // the size it is drawn at, smaller when it must fit
    bool m_polling = false;
    bool m_clearing = false;
    bool m_closeAfterClearing = false; // closed while the screen was being cleared
    bool m_started = false;
};

} // namespace drawscreen
