// valt_gallery [--rascunho] <folder>
//
// Draws the page-art gallery at print resolution (at screen resolution with --rascunho,
// the one the tests' installations take) into a folder laid out as a program
// folder (mod/cab0.jpg, mod/IMG_CAPA_20/Capa0.jpg, ...), with the record of every
// picture's checksum (install/galleryrecord.h). The build runs it once, beside the
// installation tool, which then copies these pictures into a program folder instead of
// drawing them on every installation.
#include "install/galleryrecord.h"
#include "install/pagearts.h"
#include "platform/durablefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (!args.isEmpty() && args.first() == QLatin1String("--rascunho")) {
        args.removeFirst();
        install::setDraftGallery(true);
    }
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "uso: valt_gallery [--rascunho] <pasta>\n";
        return 2;
    }
    const QDir folder(args.first());
    // A record of an earlier drawing is taken away first: a drawing cut short by a failure
    // leaves no record, and the installation then draws the pictures itself.
    QFile::remove(folder.filePath(install::GalleryRecord::fileName()));
    install::GalleryRecord record;
    QStringList failures;
    install::drawGalleryPictures(
        install::pageArtGallery(), [&](const install::GalleryPicture& picture, const QByteArray& file) {
            const QString path = folder.filePath(picture.name);
            const QByteArray sum = QCryptographicHash::hash(file, QCryptographicHash::Sha256);
            QString reason = QStringLiteral("não foi desenhado");
            if (!file.isEmpty() && QDir().mkpath(QFileInfo(path).path()) &&
                platform::writeWholeFile(path, file, {{}, true, platform::checksum(file)}, &reason))
                record.set(picture.name, sum);
            else
                failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
        });
    QString reason;
    const QByteArray text = record.text();
    if (failures.isEmpty() && !platform::writeWholeFile(folder.filePath(install::GalleryRecord::fileName()),
                                                        text, {{}, true, platform::checksum(text)}, &reason))
        failures << QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(folder.filePath(install::GalleryRecord::fileName())), reason);
    if (!failures.isEmpty()) {
        err << "Não foi possível gravar a galeria:\n" << failures.join(QLatin1Char('\n')) << "\n";
        return 1;
    }
    return 0;
}
