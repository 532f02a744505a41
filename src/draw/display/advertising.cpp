/*
 * Pure helpers for the display's advertising. They turn the program and event folders into the
 * three picture folders, list the JPG files of a folder, step the sponsor index, draw a large
 * picture unlike the last one and find a per-ball picture. None of them holds state: the window
 * keeps the lists and the last indices and passes them back in on each call.
 */
#include "draw/display/advertising.h"

#include <QDir>
#include <QFileInfo>

namespace draw::display {

AdvertisingFolders AdvertisingFolders::of(const QString& programFolder, const QString& eventFolder)
{
    // An empty event folder means the program folder itself; otherwise the three Public subfolders
    // sit under programFolder/eventFolder.
    const QDir base(eventFolder.isEmpty() ? programFolder : QDir(programFolder).filePath(eventFolder));
    return {base.filePath(QStringLiteral("Public/imagem_menor")),
            base.filePath(QStringLiteral("Public/imagem_maior")),
            base.filePath(QStringLiteral("Public/Imagem_por_num"))};
}

QStringList listPictures(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        // The folder's own spelling may differ in case from the one asked for.
        const QDir parent = QFileInfo(folder).dir();
        const QString wanted = QFileInfo(folder).fileName();
        // Only the last path component is matched without regard to case, and the loop keeps the
        // last match it finds; the parent itself must exist as spelled.
        for (const QString& sub : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (sub.compare(wanted, Qt::CaseInsensitive) == 0)
                dir.setPath(parent.filePath(sub));
        }
        if (!dir.exists())
            return {};
    }
    QStringList out;
    // Sorted by name ignoring case, which is the order the sponsors turn in. Only a suffix equal
    // to jpg in any case counts, so .jpeg files are left out.
    const auto files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        if (f.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
            out << f.filePath();
    }
    return out;
}

int nextSponsorIndex(int index, int count, bool enlargedShown)
{
    if (count <= 0)
        return 0;
    // Example with count 3: index 2 gives 0 even while the enlarged number shows; index 0 gives 1,
    // or stays 0 while it shows.
    if (index >= count - 1)
        return 0;
    return enlargedShown ? index : index + 1;
}

int drawLargerPicture(int count, int previous, const std::function<int(int)>& random)
{
    if (count <= 0)
        return -1;
    if (count == 1)
        return 0;
    // Drawn among the others only, so that the draw always ends.
    int pick = random(count - 1);
    // Shifting picks at or above previous steps over it. Example: count 5 and previous 2 give
    // random(4) in 0..3, which maps to 0, 1, 3 or 4; with previous -1 nothing shifts.
    if (previous >= 0 && pick >= previous)
        ++pick;
    return pick;
}

PerBallSearch searchPerBallPicture(const QStringList& files, const QString& ball)
{
    PerBallSearch s;
    bool ok = false;
    const int wanted = ball.trimmed().toInt(&ok);
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        if (!name.contains(QLatin1Char('#')))
            continue;
        bool numeric = false;
        const int n = name.left(2).toInt(&numeric);
        // The first two characters must read as a number: "07#loja.jpg" gives 7, while
        // "7#loja.jpg" gives "7#" and is set aside as a bad name.
        if (!numeric || name.left(2).contains(QLatin1Char('#'))) {
            s.badNames << file;
            continue;
        }
        // A ball text that is not a number never matches. The break leaves the files after a match
        // unchecked, bad names included.
        if (ok && n == wanted) {
            s.match = file;
            break;
        }
    }
    return s;
}

} // namespace draw::display
