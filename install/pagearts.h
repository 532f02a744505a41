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

// Draws `pictures` a few at a time (one a core, at most four at once) and hands each, as
// a JPG file (empty when it could not be encoded), to `take` as soon as it is drawn. The
// calls come from the drawing threads, one at a time and in no set order, and a drawing
// waits while another picture is taken: however many pictures there are, only a few are
// held at once, so that drawing the gallery at print resolution stays light.
void drawGalleryPictures(const QList<GalleryPicture>& pictures,
                         const std::function<void(const GalleryPicture&, const QByteArray&)>& take);

} // namespace install
