#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace draw {

// How this computer reaches the client's shared folder: by its network name "\\computer\folder"
// (Windows), or where the share is mounted on this computer (elsewhere).
enum class ShareAccess { NetworkName, MountedFolder };
ShareAccess shareAccess();

// The folder of the client computer where the external screen runs: "\\computer\folder" by
// network name; else the mounted share's path (the folder text itself when it is a full
// path, else the share mounted under /mnt/<computer>/<folder>).
QString shareFolder(const QString& computer, const QString& folder, ShareAccess access = shareAccess());

// The external screen program's file name in the program folder and on the share.
QString screenProgramName(ShareAccess access = shareAccess());

// The refusal of a folder text that is empty or names a drive or a network path, or nullopt.
std::optional<QString> folderTextRefusal(const QString& folder);

// Fills the share for the external screen: creates every missing folder (Public and its
// three picture folders, Img_Bolas), copies the fourteen ball pictures where they are
// missing, and replaces Public\img_tmp.ini and the screen program. Names are matched on
// both sides without regard to case. Returns what failed (empty when all went well).
QStringList prepareShare(const QString& programFolder, const QString& share);

// The built-in instructions of the network page.
QString networkInstructions(ShareAccess access = shareAccess());
QString activationSuccessText(ShareAccess access = shareAccess());
QString activationFailureText(const QString& share, const QStringList& failures,
                              ShareAccess access = shareAccess());

} // namespace draw
