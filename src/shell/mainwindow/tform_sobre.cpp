#include "shell/mainwindow/tform_sobre.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace shell {

Tform_sobre::Tform_sobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_sobre"));
    setWindowTitle(QStringLiteral("VALTREMONIA"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(246, 426);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xa6, 0xca, 0xf0)); // sky blue
    setPalette(pal);
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("VALTREMONIA 6.0.9"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(14, 12, 218, 34);
    title->setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(16);
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: #c0c0c0; background: transparent;"));

    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(14, 58, 218, 250);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setWordWrap(true);
    panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel->setMargin(10);
    panel->setStyleSheet(
        QStringLiteral("QLabel { background: #dcebfa; color: #102040; border: 1px solid #6080a0; }"));
    panel->setText(QStringLiteral(
        "<p style='font-size:13px'><b>Sistema de Gerenciamento de Bingos</b></p>"
        "<p style='font-size:12px'>Cadastro do evento, geração e impressão de cartelas, vendas, validação, "
        "sorteio eletrônico com conferência, rifas e ingressos.</p>"
        "<p style='font-size:12px'><b>Suporte e contato</b><br>"
        "Fale com o revendedor que instalou o sistema em seu computador.</p>"
        "<p style='font-size:11px'>Versão 6.0.9</p>"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(80, 325, 85, 30);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    if (parent) {
        const QRect p = parent->window()->frameGeometry();
        move(p.center() - rect().center());
    }
}

void Tform_sobre::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(8, 8, width() - 16, 42), 12, 12);
}

} // namespace shell
