#pragma once

#include "draw/drawfilewriter.h"
#include "ui_unt_telaexterna.h"

#include <QObject>
#include <QWidget>

namespace draw {

class TForm_conferencia;

// The conference window's link to the outside screens: the settings panel "CONFIGURAR
// TELA CHEIA EXTERNA" with its network and web activation, the round panel of the web
// screen, the mode icons, and the writer of the draw file. Its controls are laid out in
// their own form and placed on the conference window, which owns the link.
class TelaExterna : public QObject, public Ui::TelaExternaForms
{
    Q_OBJECT
public:
    explicit TelaExterna(TForm_conferencia* conferencia);
    ~TelaExterna() override;

    // Shows the settings panel on one page (0 network, 1 web).
    void abrirPainel(int page);
    // Shows the web screen's round panel (round number and prize name).
    void Img_InformRodadaClick();
    void Btn_AtivaRedeClick();
    void Btn_DesativaExternaClick();
    void btn_ativaWebClick();
    void Btn_DesativaWebClick();
    // Fills the edits from the settings and the icons from the modes (each showing).
    void FormShow();

    // Writes the draw file to the places of the modes that are on.
    void EnviarTelaExt(const QString& acao);
    // The network file's place; empty while the folder text is empty.
    QString networkFile() const;

    // The round number and prize of the round panel belong to the round they were confirmed
    // with (its row `codGrav` of the round record, in this event): kept with it, and given
    // back to the panel whenever that round is the conference's again (the window opened
    // anew, the round reactivated). restoreRoundData answers whether the round had them.
    void keepRoundData(qint64 codGrav);
    bool restoreRoundData(qint64 codGrav);

private:
    TForm_conferencia* m_conferencia;
    QWidget m_forms;
    DrawFileWriter m_writer;
};

} // namespace draw
