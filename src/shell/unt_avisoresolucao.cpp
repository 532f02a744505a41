#include "shell/unt_avisoresolucao.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace shell {

namespace {

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 const QString& style, bool wrap = true)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setStyleSheet(style);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TForm_avisoResolucao::TForm_avisoResolucao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_avisoResolucao"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(599, 473);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    const QString white = QStringLiteral("color: white; font-family: Arial; font-size: 13px;");
    const QString aqua = QStringLiteral("color: #00ffff; font-family: Arial; font-size: 13px;");
    const QString yellow = QStringLiteral("<span style='color:#ffff00; font-weight:bold;'>%1</span>");

    auto* title =
        addLabel(this, QStringLiteral("Label1"), QStringLiteral(" ALERTA SOBRE RESOLUÇÃO DE VÍDEO  "),
                 QRect(2, 2, 595, 34),
                 QStringLiteral("background: #ff0000; color: white; font-family: Arial; font-size: 18px;"
                                " font-weight: bold;"),
                 false);
    title->setAlignment(Qt::AlignCenter);

    addLabel(
        this, QStringLiteral("Label2"),
        QStringLiteral("A Resolução de Vídeo/Tela identificada em seu Monitor não é a mais adequada para "
                       "trabalhar com o Valtremonia. Algumas TELAS nessa sua resolução atual podem aparacer "
                       "cortadas ou não mostrarem todos os elementos. "),
        QRect(16, 48, 567, 56), white);
    addLabel(
        this, QStringLiteral("Label3"),
        QStringLiteral("<span style='color:#ff00ff; font-weight:bold;'>Resolução Ideal: 1366 x 768</span>"
                       ".Caso seja inferior não ficará adequado para trabalhar. Caso seja superior, pode ser "
                       "usado e só as prévias de impressão em tela dará um pouco de divergência."),
        QRect(16, 110, 567, 56), white);
    addLabel(this, QStringLiteral("Label4"), QStringLiteral("Como Trocar a Resolução em seu Windows 10/11:"),
             QRect(16, 176, 567, 20), white + QStringLiteral(" font-weight: bold; font-size: 14px;"), false);
    addLabel(this, QStringLiteral("Label5"),
             QStringLiteral("1 - Clique com o %1 do mouse em um lugar livre da Área de Trabalho do Windows.")
                 .arg(yellow.arg(QStringLiteral("Botão Direito"))),
             QRect(16, 204, 567, 36), aqua);
    addLabel(this, QStringLiteral("Label6"),
             QStringLiteral("2 - No menu que aparecer, escolha %1.")
                 .arg(yellow.arg(QStringLiteral("Configurações de exibição"))),
             QRect(16, 244, 567, 20), aqua);
    addLabel(
        this, QStringLiteral("Label7"),
        QStringLiteral("3 - Em Resolução da tela, escolha %1 como mostra a figura abaixo, depois feche e "
                       "reabra o Valtremonia.")
            .arg(yellow.arg(QStringLiteral("1366 x 768"))),
        QRect(16, 270, 567, 36), aqua);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(16, 318, 267, 127);
    picture->setPixmap(drawDisplaySettingsPicture());

    Button2 = new QPushButton(QStringLiteral("Continuar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(440, 384, 141, 41);
    QFont bold = Button2->font();
    bold.setBold(true);
    Button2->setFont(bold);
    connect(Button2, &QPushButton::clicked, this, &TForm_avisoResolucao::Button2Click);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(440, 436, 17, 17);
    Lbl_avisoRes = addLabel(this, QStringLiteral("Lbl_avisoRes"), QStringLiteral("Nâo avisar mais..."),
                            QRect(460, 436, 121, 17), aqua, false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
}

void TForm_avisoResolucao::hideDontWarnAgain()
{
    CheckBox1->hide();
    Lbl_avisoRes->hide();
}

void TForm_avisoResolucao::Button2Click()
{
    if (CheckBox1->isChecked()) {
        platform::Settings settings;
        settings.writeInteger(QStringLiteral("AvisoRes"), 0);
    }
    accept();
}

void TForm_avisoResolucao::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(Qt::red, 2));
    p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
}

QPixmap drawDisplaySettingsPicture()
{
    QPixmap pix(267, 127);
    pix.fill(QColor(0xf3, 0xf3, 0xf3));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    // Title bar of a settings window.
    p.fillRect(QRect(0, 0, 267, 18), QColor(0x20, 0x20, 0x20));
    p.setPen(Qt::white);
    p.drawText(QRect(6, 0, 255, 18), Qt::AlignVCenter, QStringLiteral("Configurações de exibição"));
    // A monitor drawn at the left.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    p.setBrush(QColor(0x00, 0x78, 0xd7));
    p.drawRoundedRect(QRectF(12, 30, 74, 46), 3, 3);
    p.drawLine(49, 76, 49, 86);
    p.drawLine(36, 88, 62, 88);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 30, 74, 46), Qt::AlignCenter, QStringLiteral("1"));
    // The resolution chooser with the recommended value picked.
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRect(100, 28, 160, 16), Qt::AlignVCenter, QStringLiteral("Resolução da tela"));
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(QRectF(100, 48, 150, 20));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRect(106, 48, 130, 20), Qt::AlignVCenter, QStringLiteral("1366 x 768"));
    p.drawText(QRect(232, 48, 16, 20), Qt::AlignCenter, QStringLiteral("v"));
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawText(QRect(100, 72, 160, 14), Qt::AlignVCenter, QStringLiteral("(Recomendável)"));
    // The red ring that points the choice out.
    p.setPen(QPen(Qt::red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(94, 42, 162, 32));
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRect(100, 94, 160, 14), Qt::AlignVCenter, QStringLiteral("Orientação da tela"));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(100, 108, 150, 14));
    return pix;
}

} // namespace shell
