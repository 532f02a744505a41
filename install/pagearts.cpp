#include "install/pagearts.h"

#include "common/cardmodel.h"
#include "install/pageartpainter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

namespace install {

namespace {

// The last numbers of the three galleries, as the standard models panel offers them.
constexpr int kLastHeader = 18;
constexpr int kLastCover = 27;
constexpr int kLastBorder = 10;

std::atomic<bool> draftGallery{false};

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    // At print resolution this quality keeps thin lines and small letters clean (the
    // brightness is kept at full resolution); an optimised encoding makes the files
    // smaller at no cost in the picture.
    writer.setQuality(92);
    writer.setOptimizedWrite(true);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

void setDraftGallery(bool draft)
{
    draftGallery = draft;
}

bool isDraftGallery()
{
    return draftGallery;
}

const QList<GalleryPicture>& pageArtGallery()
{
    static const QList<GalleryPicture> gallery = [] {
        const QList<PageArtTheme>& themes = pageArtThemes();
        Q_ASSERT(themes.size() >= kLastCover);
        QList<GalleryPicture> out;
        out.append({QStringLiteral("mod/cab0.jpg"), [] { return drawBlankHeader(); }});
        for (int n = 1; n <= kLastHeader; ++n)
            out.append({QStringLiteral("mod/cab%1.jpg").arg(n),
                        [theme = themes.at(n - 1), n] { return drawHeaderArt(theme, quint32(100 + n)); }});
        for (const common::CardModel& model : common::CardModel::all()) {
            const QString folder = QStringLiteral("mod/IMG_CAPA_%1/").arg(model.numbers);
            out.append({folder + QStringLiteral("Capa0.jpg"), [&model] { return drawBlankCover(model); }});
            for (int n = 1; n <= kLastCover; ++n)
                out.append(
                    {folder + QStringLiteral("Capa%1.jpg").arg(n), [theme = themes.at(n - 1), &model, n] {
                         return drawCoverArt(theme, model, quint32(1000 * model.numbers + n));
                     }});
            // The mini card of the four-in-one sheet, which the 75-ball models print, takes the
            // same covers with their cells where it prints its numbers.
            if (model.numbers == 10)
                continue;
            const QString mini = folder + QStringLiteral("MINI/");
            out.append(
                {mini + QStringLiteral("Capa0.jpg"), [&model] { return drawBlankFourInOneCover(model); }});
            for (int n = 1; n <= kLastCover; ++n)
                out.append(
                    {mini + QStringLiteral("Capa%1.jpg").arg(n), [theme = themes.at(n - 1), &model, n] {
                         return drawFourInOneCoverArt(theme, model, quint32(1000 * model.numbers + n));
                     }});
        }
        for (int n = 1; n <= kLastBorder; ++n)
            out.append({QStringLiteral("mod/borda%1.jpg").arg(n),
                        [theme = themes.at(n - 1), n] { return drawBorderArt(theme, quint32(200 + n)); }});
        return out;
    }();
    return gallery;
}

QList<QByteArray> encodeGalleryPictures(const QList<GalleryPicture>& pictures)
{
    // Each picture has its own painter and image, so they are drawn side by side.
    QList<QByteArray> files(pictures.size());
    QByteArray* out = files.data();
    QThreadPool pool;
    for (qsizetype i = 0; i < pictures.size(); ++i)
        pool.start([out, &pictures, i] { out[i] = jpeg(pictures.at(i).draw()); });
    pool.waitForDone();
    return files;
}

void drawGalleryPictures(const QList<GalleryPicture>& pictures,
                         const std::function<void(const GalleryPicture&, const QByteArray&)>& take)
{
    // A picture at print resolution is up to 25 MB while it is drawn: four at once keep
    // the drawing near its speed on every core while its memory stays that of a few.
    constexpr int kAtOnce = 4;
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, kAtOnce));
    QMutex taking;
    for (const GalleryPicture& picture : pictures) {
        pool.start([&picture, &take, &taking] {
            const QByteArray file = jpeg(picture.draw());
            QMutexLocker locker(&taking);
            take(picture, file);
        });
    }
    pool.waitForDone();
}

} // namespace install
