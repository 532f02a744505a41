/*
 * Keeps the gallery's checksum record as a map from each picture's path to its 32-byte SHA-256.
 * read and parse build it from sha256sum-style lines, text writes it back, and the map orders the
 * lines by path.
 */
#include "install/galleryrecord.h"

#include <QDir>
#include <QFile>
#include <QList>

namespace install {

QString GalleryRecord::fileName()
{
    return QStringLiteral("mod/galeria.sha256");
}

GalleryRecord GalleryRecord::read(const QString& folder)
{
    QFile f(QDir(folder).filePath(fileName()));
    // A missing or unreadable record reads as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.readAll());
}

GalleryRecord GalleryRecord::parse(const QByteArray& text)
{
    GalleryRecord record;
    for (const QByteArray& line : text.split('\n')) {
        // "<64 hex digits>  <path>"; sha256sum's binary mark '*' before the path is read too.
        if (line.size() < 67 || line.at(64) != ' ' || (line.at(65) != ' ' && line.at(65) != '*'))
            continue;
        const QByteArray sum = QByteArray::fromHex(line.left(64));
        // fromHex skips bad characters, so only a round trip proves 64 hex digits; upper case
        // passes. A repeated path keeps its last line.
        if (sum.size() != 32 || sum.toHex() != line.left(64).toLower())
            continue;
        record.m_sums.insert(QString::fromUtf8(line.mid(66)), sum);
    }
    return record;
}

QByteArray GalleryRecord::sha256(const QString& picture) const
{
    return m_sums.value(picture);
}

void GalleryRecord::set(const QString& picture, const QByteArray& sha256)
{
    m_sums.insert(picture, sha256);
}

void GalleryRecord::remove(const QString& picture)
{
    m_sums.remove(picture);
}

bool GalleryRecord::isEmpty() const
{
    return m_sums.isEmpty();
}

QByteArray GalleryRecord::text() const
{
    QByteArray out;
    for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it)
        out += it.value().toHex() + "  " + it.key().toUtf8() + '\n';
    return out;
}

} // namespace install
