#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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

// The volumes mounted now, as the system lists them, or as a test lists them in their place.
QList<MountedVolume> mountedVolumes();
// Puts `volumes` in the place of the system's list (nullopt puts the system's back). They
// stand for the user's drives, whose folders a test makes in its scratch folder: that lies
// among the system's own folders (a memory file system under /dev), so userPlaces offers
// them without the rule that leaves the system's volumes out.
void setMountedVolumesForTesting(const std::optional<QList<MountedVolume>>& volumes);

// The drives among `places` (as userPlaces gave them): those that are the roots of volumes
// mounted now. A chooser reads them with its places, so that a drive pulled out before it is
// chosen is still known as a drive.
QStringList drivesAmong(const QStringList& places);

// A folder chosen to write into, and the drive it was chosen on: the root of the mounted
// volume that holds it among the places offered, or nothing (the home folder, a folder
// chosen by its path). A pen drive pulled out of a mount folder that stays (a fixed mount
// point) leaves that folder empty on this computer's disk, where files written "into the
// drive" would land: a folder on a drive is written only while that drive is mounted at its
// root, which is asked again at the moment of writing (mountedVolumes), never taken from the
// folder being there.
struct WritePlace
{
    // A folder on no drive.
    WritePlace(const QString& folder = {}) : folder(folder) {}
    WritePlace(const QString& folder, const QString& drive) : folder(folder), drive(drive) {}
    // The place of `folder` chosen among `drives` (drivesAmong): on the drive that holds it
    // (the deepest, where one is mounted inside another), else on none.
    static WritePlace among(const QString& folder, const QStringList& drives);

    QString folder;
    QString drive;
};

// Empty while `place` may be written: it lies on no drive, or its drive is mounted at its root
// now. Else why not, in the program's words, naming the drive: "a unidade ... não está mais
// conectada a este computador (...)", to follow the writer's own words of what was not done.
QString driveGoneReason(const WritePlace& place);

} // namespace platform
