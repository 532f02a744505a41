#include "common/usererror.h"
#include "install/galleryrecord.h"
#include "install/installfile.h"
#include "install/pagearts.h"
#include "install/shippedarts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QtEndian>

namespace install {

namespace {

// The gallery drawn at screen resolution once per process: a test that writes many
// program folders draws it only for the first. Pictures drawn at print resolution are
// written as they are drawn and not kept.
QHash<QString, QByteArray>& draftDrawings()
{
    static QHash<QString, QByteArray> drawn;
    return drawn;
}

QMutex& draftDrawingsLock()
{
    static QMutex lock;
    return lock;
}

QString& builtGalleryFolder()
{
    static QString folder;
    return folder;
}

QString& builtDraftGalleryFolder()
{
    static QString folder;
    return folder;
}

// The gallery's pictures hold at least this many pixels for every inch a page prints them
// at, and say so in their files; those drawn for the screen say 96.
constexpr int kPrintPixelsPerInch = 300;

const QString kRedrawn = QStringLiteral("estava em resolução de tela, redesenhado em resolução de impressão");

// The pixels per inch a JPEG says it holds in its JFIF header (as the gallery's pictures
// do), 0 when it says none.
int declaredPixelsPerInch(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The start marker, the JFIF segment's marker and length, "JFIF\0", the version, the
    // unit (1 inch, 2 centimetre) and the horizontal density.
    const QByteArray head = f.read(16);
    if (head.size() < 16 || !head.startsWith("\xFF\xD8\xFF\xE0") || head.mid(6, 5) != QByteArray("JFIF\0", 5))
        return 0;
    const int density = qFromBigEndian<quint16>(head.constData() + 14);
    switch (head.at(13)) {
    case 1:
        return density;
    case 2:
        return qRound(density * 2.54);
    default:
        return 0;
    }
}

QByteArray sha256Of(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The screen-resolution files of `pictures`: taken from the gallery the build drew at
// that resolution where it holds them as its record says (the same bytes a drawing gives),
// else drawn where this process has not drawn them.
QHash<QString, QByteArray> draftFiles(const QList<GalleryPicture>& pictures)
{
    QMutexLocker locker(&draftDrawingsLock());
    const GalleryRecord built = builtDraftGalleryFolder().isEmpty()
                                    ? GalleryRecord()
                                    : GalleryRecord::read(builtDraftGalleryFolder());
    QList<GalleryPicture> toDraw;
    for (const GalleryPicture& picture : pictures) {
        if (draftDrawings().contains(picture.name))
            continue;
        const QByteArray sum = built.sha256(picture.name);
        if (!sum.isEmpty()) {
            const QByteArray file = bytesOf(QDir(builtDraftGalleryFolder()).filePath(picture.name));
            if (QCryptographicHash::hash(file, QCryptographicHash::Sha256) == sum) {
                draftDrawings().insert(picture.name, file);
                continue;
            }
        }
        toDraw << picture;
    }
    const QList<QByteArray> drawn = encodeGalleryPictures(toDraw);
    for (qsizetype i = 0; i < toDraw.size(); ++i)
        draftDrawings().insert(toDraw.at(i).name, drawn.at(i));
    QHash<QString, QByteArray> files;
    for (const GalleryPicture& picture : pictures)
        files.insert(picture.name, draftDrawings().value(picture.name));
    return files;
}

// Writes one picture of the gallery whole, readable by every user.
void writePicture(const QString& target, const std::function<void()>& write)
{
    if (!QDir().mkpath(QFileInfo(target).path()))
        throw common::UserError(QStringLiteral("Não foi possível criar a pasta %1")
                                    .arg(QDir::toNativeSeparators(QFileInfo(target).path())));
    // Whole or not at all: a picture cut short is never left under a gallery name.
    write();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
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

void setBuiltGallery(const QString& folder)
{
    builtGalleryFolder() = folder;
}

void setBuiltDraftGallery(const QString& folder)
{
    builtDraftGalleryFolder() = folder;
}

void writeShippedArts(const QString& folder, RewrittenFiles& rewritten)
{
    const QDir dir(folder);
    const bool draft = isDraftGallery();
    const QString recordPath = dir.filePath(GalleryRecord::fileName());
    QByteArray recordOnDrive = bytesOf(recordPath);
    const GalleryRecord recorded = GalleryRecord::parse(recordOnDrive);
    // The pictures the build drew at print resolution, with their own record.
    const GalleryRecord built =
        draft || builtGalleryFolder().isEmpty() ? GalleryRecord() : GalleryRecord::read(builtGalleryFolder());
    const QDir builtDir(builtGalleryFolder());

    // The pictures in place that the installation wrote, by the checksum it recorded for
    // them; one whose file now differs was replaced by the organiser, and stays (unless it
    // is what this run writes, below).
    GalleryRecord ours;
    QList<GalleryPicture> toWrite;
    QHash<QString, QString> why;      // of each picture written over one in place
    QList<GalleryPicture> unrecorded; // in place, and not in the record as they are
    QHash<QString, QByteArray> found;
    for (const GalleryPicture& picture : pageArtGallery()) {
        const QString path = dir.filePath(picture.name);
        QString notWhole;
        if (!QFileInfo::exists(path)) {
            toWrite << picture;
            continue;
        }
        // A picture cut short by a full drive or a power cut is written again.
        if (!isWhole(path, {}, &notWhole)) {
            toWrite << picture;
            why.insert(picture.name, notWhole);
            continue;
        }
        const QByteArray sum = sha256Of(path);
        if (sum.isEmpty() || recorded.sha256(picture.name) != sum) {
            unrecorded << picture;
            found.insert(picture.name, sum);
            continue;
        }
        ours.set(picture.name, sum);
        if (!draft && declaredPixelsPerInch(path) < kPrintPixelsPerInch) {
            toWrite << picture;
            why.insert(picture.name, kRedrawn);
        }
    }

    // What this run writes for each picture: the build's drawing where it has one, else
    // a drawing of its own.
    QList<GalleryPicture> toCopy;
    QList<GalleryPicture> toDraw;
    QSet<QString> copied;
    for (const GalleryPicture& picture : toWrite) {
        const QByteArray sum = built.sha256(picture.name);
        if (!sum.isEmpty() && sha256Of(builtDir.filePath(picture.name)) == sum) {
            toCopy << picture;
            copied.insert(picture.name);
        } else {
            toDraw << picture;
        }
    }
    const QHash<QString, QByteArray> drafts =
        draft ? draftFiles(toDraw + unrecorded) : QHash<QString, QByteArray>();
    // At print resolution, a picture in place that the build's record lacks is drawn to be
    // compared (the drawing is the same byte for byte on every run).
    QHash<QString, QByteArray> drawnSums;
    if (!draft) {
        QList<GalleryPicture> toCompare;
        for (const GalleryPicture& picture : unrecorded) {
            if (built.sha256(picture.name).isEmpty() && !found.value(picture.name).isEmpty())
                toCompare << picture;
        }
        drawGalleryPictures(toCompare, [&](const GalleryPicture& picture, const QByteArray& bytes) {
            if (!bytes.isEmpty())
                drawnSums.insert(picture.name, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        });
    }
    const auto sumWritten = [&](const QString& name) {
        if (draft)
            return QCryptographicHash::hash(drafts.value(name), QCryptographicHash::Sha256);
        const QByteArray sum = built.sha256(name);
        return sum.isEmpty() ? drawnSums.value(name) : sum;
    };
    // A picture with no record (one made before the record was kept), or whose record
    // names another file (an installation stopped between writing it and recording it), is
    // the installation's own when it is byte for byte what this run writes; any other is
    // the organiser's.
    for (const GalleryPicture& picture : unrecorded) {
        const QByteArray sum = found.value(picture.name);
        if (!sum.isEmpty() && sum == sumWritten(picture.name))
            ours.set(picture.name, sum);
    }

    QStringList failures;
    // The pictures about to be written are recorded first, so that a run stopped between
    // a picture and the record still knows the picture for its own. A picture redrawn keeps
    // its old checksum until the new one is in place, and the record takes the new one as
    // soon as it is: a run stopped in the middle of the pictures leaves each one it wrote
    // recorded (a picture written but not yet recorded is known by its bytes, above). The
    // record is written whole each time, a few tens of kilobytes; after each picture as a
    // step (synced, not read back, its folder not synced), the first and last time in full.
    bool lastWasStep = false;
    const auto writeRecord = [&](const GalleryRecord& record, bool step) {
        const QByteArray text = record.text();
        if (text == recordOnDrive && (step || !lastWasStep))
            return true;
        try {
            writePicture(recordPath, [&] {
                step ? writeInstalledStep(recordPath, text) : writeInstalledFile(recordPath, text);
            });
            recordOnDrive = text;
            lastWasStep = step;
            return true;
        } catch (const common::UserError& e) {
            // A step that fails is told by the last write, which writes what it lacked.
            if (!step)
                failures << e.text();
            return false;
        }
    };
    GalleryRecord before = ours;
    for (const GalleryPicture& picture : toWrite) {
        const QByteArray sum =
            draft || copied.contains(picture.name) ? sumWritten(picture.name) : QByteArray();
        if (ours.sha256(picture.name).isEmpty() && !sum.isEmpty())
            before.set(picture.name, sum);
    }
    GalleryRecord recordSoFar = before;
    if (!toWrite.isEmpty() && !writeRecord(before, false)) {
        // Pictures written without their record would be taken for the organiser's by
        // the next run: none is written.
        for (const GalleryPicture& picture : toWrite)
            failures << QStringLiteral("Não foi possível gravar %1: o registro %2 não foi gravado")
                            .arg(QDir::toNativeSeparators(dir.filePath(picture.name)),
                                 QDir::toNativeSeparators(recordPath));
        throwFailures(failures);
    }

    const auto written = [&](const GalleryPicture& picture, const QByteArray& sum) {
        ours.set(picture.name, sum);
        recordSoFar.set(picture.name, sum);
        writeRecord(recordSoFar, true);
        if (why.contains(picture.name))
            rewritten.append({picture.name, why.value(picture.name)});
    };
    for (const GalleryPicture& picture : toCopy) {
        const QString target = dir.filePath(picture.name);
        try {
            writePicture(target, [&] { copyInstalledFile(builtDir.filePath(picture.name), target); });
            written(picture, built.sha256(picture.name));
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    const auto writeDrawn = [&](const GalleryPicture& picture, const QByteArray& bytes) {
        const QString target = dir.filePath(picture.name);
        try {
            if (bytes.isEmpty())
                throw common::UserError(
                    QStringLiteral("Não foi possível desenhar %1").arg(QDir::toNativeSeparators(target)));
            writePicture(target, [&] { writeInstalledFile(target, bytes); });
            written(picture, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    };
    if (draft) {
        for (const GalleryPicture& picture : toDraw)
            writeDrawn(picture, drafts.value(picture.name));
    } else {
        // Drawn at print resolution a few at a time, each written as soon as it is drawn.
        drawGalleryPictures(toDraw, writeDrawn);
    }
    writeRecord(ours, false);
    throwFailures(failures);
}

} // namespace install
