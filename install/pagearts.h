#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

namespace install {

// One picture of the page-art gallery of the standard print models: its name under the
// program folder and how it is drawn.
struct GalleryPicture
{
    QString name;
    std::function<QImage()> draw;
};

// The whole gallery, drawn from the themes: headers mod/cab0.jpg to mod/cab18.jpg,
// covers Capa0.jpg to Capa27.jpg in each card model's cover folder (and, for the mini
// card of the 75-ball models, in its sub-folder MINI) and borders
// mod/borda1.jpg to mod/borda10.jpg. Number 0 of the headers and covers is the "no art"
// picture.
const QList<GalleryPicture>& pageArtGallery();

// The pictures are drawn at print resolution unless set to draft (screen resolution).
void setDraftGallery(bool draft);
bool isDraftGallery();

// The pictures of `pictures` as JPG files, drawn on every core at once.
QList<QByteArray> encodeGalleryPictures(const QList<GalleryPicture>& pictures);

} // namespace install
