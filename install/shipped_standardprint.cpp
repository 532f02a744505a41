#include "common/usererror.h"
#include "install/installfile.h"
#include "install/pagearts.h"
#include "install/shippedarts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace install {

namespace {

// The gallery drawn once per process: a test that writes many program folders draws it
// only for the first.
QHash<QString, QByteArray>& drawnArts()
{
    static QHash<QString, QByteArray> drawn;
    return drawn;
}

QMutex& drawnArtsLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

const QStringList& shippedArts()
{
    static const QStringList names = [] {
        QStringList all;
        for (const GalleryPicture& picture : pageArtGallery())
            all << picture.name;
        all.sort();
        return all;
    }();
    return names;
}

void setDraftArts(bool draft)
{
    setDraftGallery(draft);
}

void writeShippedArts(const QString& folder, RewrittenFiles& rewritten)
{
    const QDir dir(folder);
    QList<GalleryPicture> missing;
    QHash<QString, QString> why; // of each picture written over one in place
    for (const GalleryPicture& picture : pageArtGallery()) {
        // A picture cut short by a full drive or a power cut is drawn again.
        QString notWhole;
        if (!isWhole(dir.filePath(picture.name), {}, &notWhole))
            missing << picture;
        if (!notWhole.isEmpty())
            why.insert(picture.name, notWhole);
    }
    if (missing.isEmpty())
        return;
    QHash<QString, QByteArray> files;
    {
        QMutexLocker locker(&drawnArtsLock());
        QList<GalleryPicture> toDraw;
        for (const GalleryPicture& picture : missing) {
            if (!drawnArts().contains(picture.name))
                toDraw << picture;
        }
        const QList<QByteArray> drawn = encodeGalleryPictures(toDraw);
        for (qsizetype i = 0; i < toDraw.size(); ++i)
            drawnArts().insert(toDraw.at(i).name, drawn.at(i));
        for (const GalleryPicture& picture : missing)
            files.insert(picture.name, drawnArts().value(picture.name));
    }
    // Every picture that can be written is; every one that could not is named.
    QStringList failures;
    for (const GalleryPicture& picture : missing) {
        const QString target = dir.filePath(picture.name);
        const QByteArray& bytes = files.value(picture.name);
        try {
            if (bytes.isEmpty())
                throw common::UserError(
                    QStringLiteral("Não foi possível desenhar %1").arg(QDir::toNativeSeparators(target)));
            if (!QDir().mkpath(QFileInfo(target).path()))
                throw common::UserError(QStringLiteral("Não foi possível criar a pasta %1")
                                            .arg(QDir::toNativeSeparators(QFileInfo(target).path())));
            // Whole or not at all: a picture cut short is never left under a gallery name.
            writeWhole(target, bytes);
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
            if (why.contains(picture.name))
                rewritten.append({picture.name, why.value(picture.name)});
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    throwFailures(failures);
}

} // namespace install
