#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The places a chooser of drives offers: the user's home folder first, so that a machine with
// no pen drive still offers a place of the user's own, then the roots of the mounted volumes
// that are ready ("E:/" on Windows, the mount folders elsewhere), without the system's own
// volumes (the root "/", /proc, /sys, /dev, /run, /boot, /snap, /var, /tmp; a drive under
// /run/media is offered). `writableOnly` leaves out the volumes mounted read-only, for a
// chooser of where a file goes; one of where a file comes from offers them too. Paths as Qt
// writes them ("/").
QStringList userPlaces(bool writableOnly);

// A mounted volume as the system lists it.
struct MountedVolume
{
    QString root; // its mount folder, as the system names it
    bool ready = true;
    bool readOnly = false;
};

// The places among `volumes`, after `home`, as userPlaces chooses them.
QStringList userPlaces(bool writableOnly, const QString& home, const QList<MountedVolume>& volumes);

} // namespace platform
