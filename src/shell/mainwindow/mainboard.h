#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

namespace shell::mainboard {

// The pictures of the main window, drawn when the window is built: the background, the
// feature board with the icon and title of every feature (the hotspots lie over them), the
// lock picture, the close image and the menu icons.

// One feature as the board shows it: where its icon and its title lie (board coordinates).
struct FeatureArt
{
    QString icon; // "cadastro", "gerar", "confe" ...
    QRect iconRect;
    QString title; // empty for a feature without a title
    QRect titleRect;
    QString subtitle; // a short line under the title
};

const QList<FeatureArt>& features();

QPixmap background(const QSize& size);   // IMG_FUNDO
QPixmap featureBoard(const QSize& size); // img_fundoPadrao
QPixmap featureIcon(const QString& icon, const QSize& size);
QPixmap lockPicture(const QSize& size);
QPixmap closePicture(const QSize& size);
// Small icons of the menu entries ("caixa", "backup", "restaurar", "pontos", "video",
// "eventos", "qrcode", "sair", "ajuda", "sobre").
QPixmap menuIcon(const QString& icon);

} // namespace shell::mainboard
