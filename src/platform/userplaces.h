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
    // The system's number of the device mounted there (what the system tells of its root
    // folder); 0 where the list does not say, and mountedVolumes then reads it from the root.
    quint64 device = 0;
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

// A folder chosen to write into, and the drive it was chosen on: the mounted volume that holds
// the folder's real location (links followed, a bind of a folder of a drive included), and the
// device that location was on, as the mounts were at the moment it was chosen, however it was
// chosen (offered, typed, browsed). A pen drive pulled out of a mount folder that stays (a fixed
// mount point) leaves that folder empty on this computer's disk, where files written "into the
// drive" would land: a folder on a drive is written only while the same volume is mounted at the
// same folder and the folder lies on the same device, which is asked again at the moment of
// writing, never taken from the folder being there.
struct WritePlace
{
    // A folder on no drive: nothing is asked of it.
    WritePlace(const QString& folder = {}) : folder(folder) {}
    // The place of `folder` as the volumes are mounted now (mountedVolumes): on the deepest
    // volume that holds its real location, else on none. A folder that does not exist yet is
    // where its nearest existing folder is.
    static WritePlace of(const QString& folder);

    QString folder;
    QString drive;            // the mount folder of the volume that holds it
    quint64 volumeDevice = 0; // the device of that volume, as the list of mounts told it
    quint64 device = 0;       // the device of the folder's real location; 0 where none could be read
};

// Empty while `place` may be written: it lies on no drive, or its volume is mounted at the same
// folder now, ready, and the folder (and `landed`, a folder the writer made or opened on the
// drive, when given) lies on the device it was chosen on. Else why not, in the program's words,
// naming the drive: "a unidade ... não está mais conectada a este computador (...)", to follow
// the writer's own words of what was not done. A device that cannot be read counts as another.
QString driveGoneReason(const WritePlace& place, const QString& landed = {});

// A place as the user chooses it: its drive is found from the mounts of the moment each folder
// is chosen, and kept for that folder, so that a drive pulled out after the choice is still
// known as the drive it was.
class PlaceChoice
{
public:
    // `folder` is chosen now.
    void choose(const QString& folder);
    // The place of `folder`: as it was found when chosen, else as the mounts are now.
    WritePlace place(const QString& folder);

private:
    std::optional<WritePlace> m_place;
};

} // namespace platform
