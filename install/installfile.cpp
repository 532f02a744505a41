#include "install/installfile.h"

#include "common/usererror.h"
#include "platform/durablefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace install {

namespace {

common::UserError notWritten(const QString& path, const QString& reason)
{
    return common::UserError(
        QStringLiteral("Não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

// Whether a picture or sound that begins as its format begins (as the shipped one does)
// also ends as its format says. A file that does not begin so is another kind of file the
// organiser put there (a PNG saved as ".jpg", a text): it is not a cut copy of ours, and
// counts as whole.
bool endsAsItsFormatSays(QFile& f, const QString& suffix)
{
    const qint64 size = f.size();
    auto bytesAt = [&f](qint64 at, int n) { return f.seek(at) ? f.read(n) : QByteArray(); };
    auto beginsWith = [&](const QByteArray& signature) {
        const QByteArray head = bytesAt(0, int(signature.size()));
        return signature.startsWith(head);
    };
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        // Inside the compressed data every 0xFF byte is followed by 0 or a restart marker:
        // the end marker appears only where the picture ends.
        return !beginsWith(QByteArray("\xFF\xD8\xFF")) ||
               (size > 4 && bytesAt(size - 2, 2) == QByteArray("\xFF\xD9"));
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

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (!platform::writeWholeFile(
            path, bytes, {{}, true, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)}, &reason))
        throw notWritten(path, reason);
}

void copyWhole(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw common::UserError(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(QDir::toNativeSeparators(source), in.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in) || !in.seek(0))
        throw common::UserError(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(QDir::toNativeSeparators(source), in.errorString()));
    QString reason;
    const bool written = platform::writeWholeFile(target, in, {{}, true, hash.result()}, &reason);
    if (in.error() != QFileDevice::NoError)
        throw common::UserError(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(QDir::toNativeSeparators(source), in.errorString()));
    if (!written)
        throw notWritten(target, reason);
}

bool isWhole(const QString& path, const QString& shipped)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() == 0)
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png") ||
        suffix == QLatin1String("wav") || shipped.isEmpty())
        return endsAsItsFormatSays(f, suffix);
    QFile original(shipped);
    if (!original.open(QIODevice::ReadOnly))
        return true;
    return original.size() == f.size() && original.readAll() == f.readAll();
}

void throwFailures(const QStringList& failures)
{
    if (!failures.isEmpty())
        throw common::UserError(failures.join(QLatin1Char('\n')));
}

} // namespace install
