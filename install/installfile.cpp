#include "install/installfile.h"

#include "common/usererror.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace install {

namespace {

// The whole-file write's reason names the file itself ("não foi possível gravar X inteiro:
// ..."): it is told as the sentence it is; a reason that does not name it gets the name first.
common::UserError notWritten(const QString& path, const QString& reason)
{
    const QString name = QDir::toNativeSeparators(path);
    if (reason.contains(name) && !reason.isEmpty())
        return common::UserError(reason.at(0).toUpper() + reason.mid(1));
    return common::UserError(QStringLiteral("Não foi possível gravar %1: %2").arg(name, reason));
}

// Whether the JPEG in `b` (from its start marker on) holds its image data and the end
// marker after it. The segments before the image data are stepped over by their lengths:
// the camera data of a phone's picture holds a thumbnail with an end marker of its own.
// Inside the image data every 0xFF byte is followed by 0, a restart marker or another
// 0xFF, so the end marker is found by reading it; bytes after the end marker (phones and
// cameras add some) are no part of the picture. A file cut short runs out of bytes before
// the end marker. Bytes that break the format where a marker must stand are not what a
// cut leaves: such a file is the organiser's own, and counts as whole.
bool jpegHoldsItsEnd(const uchar* b, qint64 size)
{
    qint64 pos = 2;
    bool inImageData = false;
    while (pos < size) {
        if (inImageData) {
            const auto* ff = static_cast<const uchar*>(std::memchr(b + pos, 0xFF, size_t(size - pos)));
            if (!ff || ff + 1 >= b + size)
                return false;
            const uchar next = ff[1];
            pos = ff - b + 1;
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF)
                continue;
            --pos;
            inImageData = false;
        }
        if (b[pos] != 0xFF)
            return true;
        while (pos < size && b[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        const uchar marker = b[pos++];
        if (marker == 0xD9)
            return true;
        // Markers that stand alone, without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (pos + 2 > size)
            return false;
        const int length = qFromBigEndian<quint16>(b + pos);
        if (length < 2)
            return true;
        pos += length;
        // The start of a scan: its image data follows its header.
        if (marker == 0xDA)
            inImageData = true;
    }
    return false;
}

// Whether a picture or sound that begins as its format begins (as the shipped one does)
// also holds all its format says it holds. A file that does not begin so is another kind
// of file the organiser put there (a PNG saved as ".jpg", a text): it is not a cut copy of
// ours, and counts as whole.
bool endsAsItsFormatSays(QFile& f, const QString& suffix)
{
    const qint64 size = f.size();
    auto bytesAt = [&f](qint64 at, int n) { return f.seek(at) ? f.read(n) : QByteArray(); };
    auto beginsWith = [&](const QByteArray& signature) {
        const QByteArray head = bytesAt(0, int(signature.size()));
        return signature.startsWith(head);
    };
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        if (!beginsWith(QByteArray("\xFF\xD8\xFF")))
            return true;
        if (size < 4)
            return false;
        if (const uchar* mapped = f.map(0, size)) {
            const bool whole = jpegHoldsItsEnd(mapped, size);
            f.unmap(const_cast<uchar*>(mapped));
            return whole;
        }
        const QByteArray all = bytesAt(0, int(std::min<qint64>(size, std::numeric_limits<int>::max())));
        return jpegHoldsItsEnd(reinterpret_cast<const uchar*>(all.constData()), all.size());
    }
    if (suffix == QLatin1String("png")) {
        static const QByteArray end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
        return !beginsWith(QByteArray("\x89PNG\r\n\x1A\n")) || (size > 20 && bytesAt(size - 12, 12) == end);
    }
    if (suffix == QLatin1String("wav")) {
        if (!beginsWith(QByteArray("RIFF")))
            return true;
        const QByteArray header = bytesAt(0, 12);
        return header.size() == 12 && header.mid(8, 4) == "WAVE" &&
               qint64(qFromLittleEndian<quint32>(header.constData() + 4)) + 8 <= size;
    }
    return true;
}

} // namespace

void writeInstalledFile(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (!platform::writeWholeFile(path, bytes, {{}, true, platform::checksum(bytes)}, &reason))
        throw notWritten(path, reason);
}

void writeInstalledStep(const QString& path, const QByteArray& bytes)
{
    QString reason;
    platform::WholeFile how;
    how.syncFolder = false;
    if (!platform::writeWholeFile(path, bytes, how, &reason))
        throw notWritten(path, reason);
}

void copyInstalledFile(const QString& source, const QString& target)
{
    // Read once: the bytes in memory are written and are what the copy on the drive is
    // compared with.
    // A source that cannot be read is told in the program's words, not the system library's.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw common::UserError(
            QStringLiteral(
                "Não foi possível ler %1: o arquivo não existe ou não pode ser aberto para leitura")
                .arg(QDir::toNativeSeparators(source)));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw common::UserError(
            QStringLiteral("Não foi possível ler %1: a leitura do arquivo falhou antes do fim")
                .arg(QDir::toNativeSeparators(source)));
    QString reason;
    if (!platform::writeWholeFile(target, bytes, {{}, true, platform::checksum(bytes)}, &reason))
        throw notWritten(target, reason);
}

bool isWhole(const QString& path, const QString& shipped, QString* why)
{
    const auto notWhole = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return notWhole(QStringLiteral("não pôde ser lido"));
    if (f.size() == 0)
        return notWhole(QStringLiteral("estava vazio"));
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png") ||
        suffix == QLatin1String("wav") || shipped.isEmpty())
        return endsAsItsFormatSays(f, suffix) || notWhole(QStringLiteral("estava cortado"));
    QFile original(shipped);
    if (!original.open(QIODevice::ReadOnly))
        return true;
    return (original.size() == f.size() && original.readAll() == f.readAll()) ||
           notWhole(QStringLiteral("diferia do arquivo da instalação"));
}

void throwFailures(const QStringList& failures)
{
    if (!failures.isEmpty())
        throw common::UserError(failures.join(QLatin1Char('\n')));
}

} // namespace install
