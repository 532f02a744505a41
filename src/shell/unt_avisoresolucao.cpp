/*
 * A frameless notice built from its designer form and centred on the primary screen's available
 * area. The menu calls hideDontWarnAgain before showing it. "Continuar" stores AvisoRes = 0 only
 * when the box is ticked, then accepts.
 */
#include "shell/unt_avisoresolucao.h"

#include "platform/settings.h"
#include "shell/shellimages.h"

#include <QGuiApplication>
#include <QScreen>

namespace shell {

TForm_avisoResolucao::TForm_avisoResolucao(QWidget* parent) : QDialog(parent)
{
    initShellImages();
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    connect(Button2, &QPushButton::clicked, this, &TForm_avisoResolucao::Button2Click);
    // Centred on the desktop, whatever window asked for it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Example: an available area 1366 wide with a 500 px dialog puts the left edge at left +
        // 433.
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
    // If the box is unticked, the setting is left as it was.
    if (CheckBox1->isChecked()) {
        platform::Settings settings;
        settings.writeInteger(QStringLiteral("AvisoRes"), 0);
    }
    accept();
}

} // namespace shell
