#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace install {

// The record a folder keeps of the gallery pictures the installation wrote there: each
// picture's path under the folder and the SHA-256 of its file as written, one line each
// as sha256sum writes them ("<hex>  <path>"), so that `sha256sum -c` run in the folder
// checks it. A picture whose file still has its recorded checksum is one the installation
// wrote; one that differs, or has none, may be the organiser's own.
class GalleryRecord
{
public:
    // Where a folder keeps its record, relative to the folder.
    static QString fileName();

    // The record kept in `folder`; empty when there is none. A line that is not a checksum
    // and a path is left out.
    static GalleryRecord read(const QString& folder);
    static GalleryRecord parse(const QByteArray& text);

    // The recorded checksum of a picture (raw bytes), empty when it has none.
    QByteArray sha256(const QString& picture) const;
    void set(const QString& picture, const QByteArray& sha256);
    void remove(const QString& picture);
    bool isEmpty() const;

    // The record's text, its lines in the order of the paths.
    QByteArray text() const;

private:
    QMap<QString, QByteArray> m_sums;
};

} // namespace install
