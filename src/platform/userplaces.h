#pragma once

#include <QList>
#include <QObject>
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
    QString drive; // the mount folder of the volume that holds it
    // The mount of that volume: its device and, where the system tells it, the mount itself (a
    // volume mounted again is another, though the system may give it the same device number).
    quint64 volumeDevice = 0;
    quint64 device = 0; // the device of the folder's real location; 0 where none could be read
};

// Empty while `place` may be written: it lies on no drive, or its volume is mounted at the same
// folder now, ready, and the folder (and `landed`, a folder the writer made or opened on the
// drive, when given) lies on the device it was chosen on. Else why not, in the program's words,
// naming the drive: "a unidade ... não está mais conectada a este computador (...)", to follow
// the writer's own words of what was not done. A device that cannot be read counts as another.
QString driveGoneReason(const WritePlace& place, const QString& landed = {});

// Removes what a writer wrote where its drive no longer is (on this computer's disk, under the
// empty mount folder of a pen drive pulled out): the files `written`, then the folders `made`,
// the last made first, each only when nothing else is left in it. Empty when nothing of them is
// left there (what went with the drive is not there to remove); else what is left where, each
// with the system's reason for refusing its removal, in the program's words.
QString removeOffTheDrive(const QStringList& written, const QStringList& made);

// A place as the user chooses it, and the drives a chooser has known in its life. A folder
// that was a drive's at any moment of the chooser's life (the drive offered, shown or chosen
// on) stays that drive's: chosen or written while that drive is not mounted there, it is the
// drive's, gone, and never a plain folder of this computer's disk, which is what the empty
// mount folder of a pulled pen drive is.
// Every choice looks at the mounts of its moment, the same folder chosen again included: a
// pen pulled out and plugged back (another device) and chosen again is taken. The place
// written is the one chosen, bound to the device it was on; a folder chosen while its drive
// was not mounted, or on this computer's disk where a drive was mounted since, is judged as
// the mounts are at the moment of writing.
class PlaceChoice
{
public:
    // The places to offer now (userPlaces), their drives remembered.
    QStringList offer(bool writableOnly);
    // Remembers the drives among `places`, offered or shown now.
    void offered(const QStringList& places);
    // `folder` is chosen now.
    void choose(const QString& folder);
    // The place to write `folder` into now: as it was chosen (chosen now when it was not),
    // or as the mounts of this moment say where the rule above asks for them.
    WritePlace place(const QString& folder);

private:
    struct Drive
    {
        QString root;
        QString real;
        quint64 device = 0;
    };
    struct Judged
    {
        WritePlace place;
        bool absent = false; // on a drive this chooser knew, not mounted now
    };
    Judged judge(const QString& folder);
    void remember(const WritePlace& place);

    QList<Drive> m_drives;
    std::optional<WritePlace> m_place;
    bool m_chosenAbsent = false;
};

// Tells when the volumes mounted change (a pen drive plugged in or pulled out), for a chooser
// whose lists follow the mounts while it is open: from the system's own notice of a change of
// its table of mounts where it gives one, else from a look at the volumes every two seconds;
// and when a test puts its own list of volumes in place.
class MountWatch : public QObject
{
    Q_OBJECT
public:
    explicit MountWatch(QObject* parent = nullptr);
    ~MountWatch() override;

Q_SIGNALS:
    void changed();

private:
    void look();
    int m_file = -1;
    QStringList m_seen;
};

} // namespace platform
