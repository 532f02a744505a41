#pragma once

#include "designer/cardimages/cardlist.h"
#include "designer/cardimages/sentcards.h"
#include "designer/printrequest.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QLineEdit;
class QMenu;

namespace data {
class Database;
}
namespace Ui {
class Panel_GerarIMG;
}

namespace designer::cardimages {

// The designer's image panel: the list of cards to render as images for their buyers,
// the rendering run that writes them to CartelasIMG and marks them as sent, the preview
// with the buyer's phone, the copy to the clipboard and the send page, and on its second
// tab the list of cards marked as sent. The layout lives in panel_gerarimg.ui; the
// decisions are the plain functions of this folder.
class Panel_GerarIMG : public QFrame
{
    Q_OBJECT
public:
    // What the panel takes of the designer that hosts it.
    struct Host
    {
        int model = 0; // TForm1.ModeloAtual
        data::Database* database = nullptr;
        QString programFolder;
        // The print panel's fields: the card list, and the range DE and ATÉ.
        QLineEdit* cardList = nullptr;
        QLineEdit* de = nullptr;
        QLineEdit* ate = nullptr;
        std::function<PrintRequest()> printRequest;
        std::function<bool()> securityMarkShown; // any of the four security marks shows
        std::function<void()> savePending;
        std::function<void(quint8)> setImageMode; // ModoGerarImagem
        std::function<void(quint8)> setDragging;  // ArrastandoElemento
        std::function<void()> closePrintPanel;
        std::function<void()> closeDesigner;
    };

    explicit Panel_GerarIMG(const Host& host, QWidget* parent = nullptr);
    ~Panel_GerarIMG() override;

    Ui::Panel_GerarIMG* ui() const { return m_ui.get(); }
    const QList<RenderEntry>& entries() const { return m_entries; }

    // Fills the render list from the print panel and opens the panel.
    void Img_gerarImagemClick();
    // The rendering run.
    void BTN_SappClick();
    void ExcluirdaLista1Click();
    void Image70Click();
    void Label115Click();
    void Label117Click();

    // The preview, the clipboard and the send page.
    void MostrarCartelaSelec();
    void ListCartela_IMGClick();
    void img_copiar1Click();
    void BTN_WhatsClick();
    void Timer1Timer();
    void Image68Click();

    // The list of marked cards.
    void BitBtn1Click();
    void BitBtn3Click();
    void cmb_PesqImgCloseUp();
    void GerarNovamenteessaCartela1Click();
    void ExcluirdaListadeMarcadaEnviada1Click();

    QString AvisoPiscante;
    int IndiceImagemSelecionada = 0;
    QTimer Timer1;
    int timerTag = 0; // the blink counter

    // Whether the preview holds a picture.
    bool previewHasPicture() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEntries();
    void setEntries(const QList<int>& cards);
    QString imageOf(int index) const;
    void startNotice(const QString& which);
    void showSentList(const QList<SentCard>& cards);
    void clearPreview();
    int currentSentCard() const;
    bool messagingMode() const;

    std::unique_ptr<Ui::Panel_GerarIMG> m_ui;
    Host m_host;
    QList<RenderEntry> m_entries;
    QMenu* Pop_CartelasParaGerar = nullptr;
    QMenu* Pop_OpcaoGerEnviada = nullptr;
    bool m_dragging = false;
};

} // namespace designer::cardimages
