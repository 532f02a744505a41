#include "pendrive.h"
#include "platform/durablefile.h"
#include "platform/userplaces.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using platform::MountedVolume;

Q_DECLARE_METATYPE(QList<MountedVolume>)

// The places the choosers of drives offer, from the volumes the system lists.
class TestUserPlaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void places_data()
    {
        QTest::addColumn<QList<MountedVolume>>("volumes");
        QTest::addColumn<bool>("writableOnly");
        QTest::addColumn<QStringList>("places");
        const QString home = QStringLiteral("/home/ana");
        const MountedVolume pen{QStringLiteral("/media/ana/PEN"), true, false};
        const MountedVolume disc{QStringLiteral("/media/ana/CDROM"), true, true};
        QTest::newRow("the home folder first, then a pen drive")
            << QList<MountedVolume>{pen} << true << QStringList{home, pen.root};
        QTest::newRow("a read-only volume, for where a file goes")
            << QList<MountedVolume>{disc, pen} << true << QStringList{home, pen.root};
        QTest::newRow("a read-only volume, for where a file comes from")
            << QList<MountedVolume>{disc, pen} << false << QStringList{home, disc.root, pen.root};
        QTest::newRow("the temporary folder and other system mounts")
            << QList<MountedVolume>{{QStringLiteral("/tmp")},
                                    {QStringLiteral("/run/user/1000")},
                                    {QStringLiteral("/var/lib/docker")},
                                    {QStringLiteral("/boot/efi")},
                                    {QStringLiteral("/dev/shm")},
                                    pen}
            << true << QStringList{home, pen.root};
        QTest::newRow("the system's root, writable when run as root")
            << QList<MountedVolume>{{QStringLiteral("/")}, pen} << true << QStringList{home, pen.root};
        QTest::newRow("a drive mounted under /run/media")
            << QList<MountedVolume>{{QStringLiteral("/run/media/ana/PEN")}} << true
            << QStringList{home, QStringLiteral("/run/media/ana/PEN")};
        QTest::newRow("a volume not ready")
            << QList<MountedVolume>{{QStringLiteral("/media/ana/EMPTY"), false, false}, pen} << false
            << QStringList{home, pen.root};
        QTest::newRow("a volume listed twice, and the home folder as a volume")
            << QList<MountedVolume>{pen, pen, {home}} << true << QStringList{home, pen.root};
    }
    void places()
    {
        QFETCH(QList<MountedVolume>, volumes);
        QFETCH(bool, writableOnly);
        QFETCH(QStringList, places);
        QCOMPARE(platform::userPlaces(writableOnly, QStringLiteral("/home/ana"), volumes), places);
    }

    // A folder chosen on a drive is known by the mounted volume that holds its real location, as
    // the mounts are at the moment it is chosen (not as the window that offers it read them when
    // it opened), however it was chosen: offered, typed, through a link, through a bind of a
    // folder of the drive. It is written only while that volume is mounted at the same folder,
    // as the list of mounts says at the moment of writing: the folder being there says nothing
    // (the mount folder of a pen drive pulled out stays, empty). Folders are made in a scratch
    // folder; the lists name them relative to it.
    void driveOfAChosenFolder_data()
    {
        QTest::addColumn<QList<MountedVolume>>("opened"); // the volumes as the window opened
        QTest::addColumn<QList<MountedVolume>>("chosen"); // the volumes as the folder is chosen
        QTest::addColumn<QString>("folder");              // the folder chosen
        QTest::addColumn<QList<MountedVolume>>("now");    // the volumes at the moment of writing
        QTest::addColumn<QString>("landed");              // a folder the writer made in it, or none
        QTest::addColumn<QString>("drive");               // the drive the folder is known on
        QTest::addColumn<bool>("gone");
        const MountedVolume pen{QStringLiteral("media/PEN")};
        const MountedVolume disk{QStringLiteral("media/DISCO")};
        const MountedVolume inner{QStringLiteral("media/DISCO/PEN")};
        const QList<MountedVolume> none;
        const QList<MountedVolume> in{pen};
        QTest::newRow("offered: the drive's root, mounted")
            << in << in << pen.root << in << QString() << pen.root << false;
        QTest::newRow("offered: the drive's root, pulled out")
            << in << in << pen.root << none << QString() << pen.root << true;
        QTest::newRow("offered: a folder of the drive, pulled out")
            << in << in << QStringLiteral("media/PEN/EVENTO") << none << QString() << pen.root << true;
        QTest::newRow("typed after the window opened, the pen plugged in since, pulled out")
            << none << in << QStringLiteral("media/PEN/EVENTO") << none << QString() << pen.root << true;
        QTest::newRow("typed after the window opened, the pen still in")
            << none << in << QStringLiteral("media/PEN/EVENTO") << in << QString() << pen.root << false;
        QTest::newRow("typed, a folder of the drive not made yet")
            << in << in << QStringLiteral("media/PEN/NOVA/PASTA") << none << QString() << pen.root << true;
        QTest::newRow("through a link into the pen, pulled out")
            << in << in << QStringLiteral("home/ana/pen") << none << QString() << pen.root << true;
        QTest::newRow("through a link to a folder of the pen, still in")
            << in << in << QStringLiteral("home/ana/evento-link") << in << QString() << pen.root << false;
        // A bind shows a folder of the pen elsewhere: the same device, mounted at another folder.
        const MountedVolume penOf7{pen.root, true, false, 7};
        const MountedVolume bind{QStringLiteral("home/ana/bind"), true, false, 7};
        QTest::newRow("a bind of a folder of the drive, mounted")
            << in << QList<MountedVolume>{penOf7, bind} << QStringLiteral("home/ana/bind/SUB")
            << QList<MountedVolume>{penOf7, bind} << QString() << bind.root << false;
        QTest::newRow("a bind of a folder of the drive, taken away")
            << in << QList<MountedVolume>{penOf7, bind} << QStringLiteral("home/ana/bind/SUB")
            << QList<MountedVolume>{penOf7} << QString() << bind.root << true;
        QTest::newRow("another device mounted at the drive's folder")
            << in << QList<MountedVolume>{penOf7} << QStringLiteral("media/PEN/EVENTO")
            << QList<MountedVolume>{{pen.root, true, false, 8}} << QString() << pen.root << true;
        QTest::newRow("the drive listed, not ready")
            << in << in << pen.root << QList<MountedVolume>{{pen.root, false, false}} << QString() << pen.root
            << true;
        QTest::newRow("a drive mounted inside another, pulled out")
            << QList<MountedVolume>{disk, inner} << QList<MountedVolume>{disk, inner}
            << QStringLiteral("media/DISCO/PEN/EVENTO") << QList<MountedVolume>{disk} << QString()
            << inner.root << true;
        QTest::newRow("the folder written in, gone with the drive")
            << in << in << pen.root << in << QStringLiteral("media/PEN/NUNCA_FEITA") << pen.root << true;
        QTest::newRow("the folder written in, on the drive")
            << in << in << pen.root << in << QStringLiteral("media/PEN/EVENTO") << pen.root << false;
        QTest::newRow("the home folder, on no drive")
            << in << in << QStringLiteral("home/ana") << none << QString() << QString() << false;
        QTest::newRow("a folder beside a drive whose name begins like it")
            << in << in << QStringLiteral("media/PEN2/EVENTO") << none << QString() << QString() << false;
    }
    void driveOfAChosenFolder()
    {
        QFETCH(QList<MountedVolume>, opened);
        QFETCH(QList<MountedVolume>, chosen);
        QFETCH(QString, folder);
        QFETCH(QList<MountedVolume>, now);
        QFETCH(QString, landed);
        QFETCH(QString, drive);
        QFETCH(bool, gone);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir s(scratch.path());
        for (const char* made :
             {"media/PEN/EVENTO", "media/PEN2/EVENTO", "media/DISCO/PEN/EVENTO", "home/ana/bind/SUB"})
            QVERIFY(s.mkpath(QLatin1String(made)));
        QVERIFY(
            QFile::link(s.filePath(QStringLiteral("media/PEN")), s.filePath(QStringLiteral("home/ana/pen"))));
        QVERIFY(QFile::link(s.filePath(QStringLiteral("media/PEN/EVENTO")),
                            s.filePath(QStringLiteral("home/ana/evento-link"))));
        const auto inScratch = [&s](QList<MountedVolume> volumes) {
            for (MountedVolume& v : volumes)
                v.root = s.filePath(v.root);
            return volumes;
        };
        const auto systemsOwn = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
        platform::setMountedVolumesForTesting(inScratch(opened));
        platform::PlaceChoice choice;
        choice.choose(QString()); // the window opens with nothing chosen
        platform::setMountedVolumesForTesting(inScratch(chosen));
        choice.choose(s.filePath(folder));
        platform::setMountedVolumesForTesting(inScratch(now));
        const platform::WritePlace place = choice.place(s.filePath(folder));
        QCOMPARE(place.folder, s.filePath(folder));
        QCOMPARE(place.drive, drive.isEmpty() ? QString() : s.filePath(drive));
        const QString reason =
            platform::driveGoneReason(place, landed.isEmpty() ? QString() : s.filePath(landed));
        QVERIFY2(reason.isEmpty() != gone, qPrintable(reason));
        if (gone)
            QCOMPARE(reason,
                     QStringLiteral("a unidade %1 não está mais conectada a este computador neste local "
                                    "(o pen drive pode ter sido retirado, ou conectado de novo em outro "
                                    "local)")
                         .arg(QDir::toNativeSeparators(s.filePath(drive))));
    }

    // A chooser knows the drives of its life: a folder that was a drive's while the chooser was
    // open (the drive offered, or chosen on) is that drive's, also chosen while the drive is not
    // mounted there; every choice looks at the mounts of its moment, the same folder chosen
    // again included; a folder chosen while its drive was not in is judged by the mounts at the
    // write. The scratch folder stands for this computer's disk, a volume listed throughout.
    void aChooserKnowsTheDrivesOfItsLife_data()
    {
        QTest::addColumn<QList<MountedVolume>>("opened"); // offered as the chooser opened
        QTest::addColumn<QList<MountedVolume>>("chosen"); // as the folder is chosen
        QTest::addColumn<QList<MountedVolume>>("seen");   // offered between the choice and the write
        QTest::addColumn<QList<MountedVolume>>("now");    // at the write
        QTest::addColumn<bool>("again");                  // the folder chosen again before the write
        QTest::addColumn<QString>("drive");               // the drive the write is known on
        QTest::addColumn<bool>("gone");
        const MountedVolume disk{QString()};
        const MountedVolume pen7{QStringLiteral("media/PEN"), true, false, 7};
        const MountedVolume pen8{QStringLiteral("media/PEN"), true, false, 8};
        const QList<MountedVolume> none{disk};
        const QList<MountedVolume> in7{disk, pen7};
        const QList<MountedVolume> in8{disk, pen8};
        QTest::newRow("offered as the chooser opened, pulled out before it is chosen")
            << in7 << none << none << none << false << pen7.root << true;
        QTest::newRow("chosen on the drive, pulled out, another device plugged in")
            << in7 << in7 << none << in8 << false << pen7.root << true;
        QTest::newRow("chosen on the drive, another device plugged in, chosen again")
            << in7 << in7 << none << in8 << true << pen7.root << false;
        QTest::newRow("chosen while pulled out, plugged in again before the write")
            << in7 << none << none << in8 << false << pen7.root << false;
        QTest::newRow("chosen before the drive was plugged in, in at the write")
            << none << none << none << in7 << false << pen7.root << false;
        QTest::newRow("chosen before the drive was plugged in, plugged in and pulled out since")
            << none << none << in7 << none << false << pen7.root << true;
        QTest::newRow("chosen on this computer's disk, no drive in its life")
            << none << none << none << none << false << QString() << false;
    }
    void aChooserKnowsTheDrivesOfItsLife()
    {
        QFETCH(QList<MountedVolume>, opened);
        QFETCH(QList<MountedVolume>, chosen);
        QFETCH(QList<MountedVolume>, seen);
        QFETCH(QList<MountedVolume>, now);
        QFETCH(bool, again);
        QFETCH(QString, drive);
        QFETCH(bool, gone);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir s(scratch.path());
        QVERIFY(s.mkpath(QStringLiteral("media/PEN/EVENTO")));
        const auto inScratch = [&s](QList<MountedVolume> volumes) {
            for (MountedVolume& v : volumes)
                v.root = v.root.isEmpty() ? s.path() : s.filePath(v.root);
            return volumes;
        };
        const auto systemsOwn = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
        const QString folder = s.filePath(QStringLiteral("media/PEN/EVENTO"));
        platform::PlaceChoice choice;
        platform::setMountedVolumesForTesting(inScratch(opened));
        choice.offer(true);
        platform::setMountedVolumesForTesting(inScratch(chosen));
        choice.choose(folder);
        platform::setMountedVolumesForTesting(inScratch(seen));
        choice.offer(true);
        platform::setMountedVolumesForTesting(inScratch(now));
        if (again)
            choice.choose(folder);
        const platform::WritePlace place = choice.place(folder);
        QCOMPARE(place.drive, drive.isEmpty() ? s.path() : s.filePath(drive));
        const QString reason = platform::driveGoneReason(place);
        QVERIFY2(reason.isEmpty() != gone, qPrintable(reason));
        if (gone)
            QVERIFY2(reason.startsWith(QStringLiteral("a unidade %1 não está mais conectada")
                                           .arg(QDir::toNativeSeparators(s.filePath(drive)))),
                     qPrintable(reason));
    }

    // The system's own table of mounts, on a pen drive mounted for the test (a memory file system
    // at a folder of this computer's disk, in a mount namespace of the test's own): what is
    // mounted, pulled out and plugged in again is seen at the next ask, and told to a watch; a
    // folder chosen before its pen was plugged in, and the same folder chosen again once
    // another device is in, are written onto the pen; a refusal never names this computer's
    // own disk as a drive pulled out.
    void theSystemsMounts()
    {
        platform::setMountedVolumesForTesting(std::nullopt);
        testsupport::PenDrive pen(QStringLiteral("PEN DRIVE"));
        if (!pen.ok())
            QSKIP(qPrintable(QStringLiteral("mounts cannot be made here: ") + pen.unavailable()));
        const auto listed = [&pen] {
            for (const MountedVolume& v : platform::mountedVolumes())
                if (v.root == pen.path())
                    return true;
            return false;
        };
        platform::MountWatch watch;
        QSignalSpy changes(&watch, &platform::MountWatch::changed);
        const QString folder = QDir(pen.path()).filePath(QStringLiteral("EVENTO"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(listed());
        QVERIFY(platform::userPlaces(true).contains(pen.path()));
        platform::PlaceChoice chosenIn;
        chosenIn.choose(folder);
        QCOMPARE(chosenIn.place(folder).drive, pen.path());
        QVERIFY(platform::driveGoneReason(chosenIn.place(folder)).isEmpty());

        QVERIFY(pen.pull());
        QVERIFY(!listed());
        QVERIFY(!platform::userPlaces(true).contains(pen.path()));
        QVERIFY(changes.wait(60000));
        const QString gone =
            QStringLiteral("a unidade %1 não está mais conectada").arg(QDir::toNativeSeparators(pen.path()));
        QVERIFY(platform::driveGoneReason(chosenIn.place(folder)).startsWith(gone));
        // The folder of this computer's disk the pen left, chosen: before the pen is in again,
        // and once another device is.
        platform::PlaceChoice chosenOut;
        chosenOut.choose(pen.path());
        QVERIFY(platform::driveGoneReason(chosenOut.place(pen.path())).isEmpty());

        changes.clear();
        QVERIFY(pen.plugInAnother());
        QVERIFY(listed());
        QVERIFY(changes.wait(60000));
        const platform::WritePlace before = chosenOut.place(pen.path());
        QCOMPARE(before.drive, pen.path());
        QVERIFY2(platform::driveGoneReason(before).isEmpty(), qPrintable(platform::driveGoneReason(before)));
        // Chosen on the pen pulled out since: known as gone until it is chosen again.
        QVERIFY(platform::driveGoneReason(chosenIn.place(folder)).startsWith(gone));
        QVERIFY(QDir().mkpath(folder));
        chosenIn.choose(folder);
        QVERIFY(platform::driveGoneReason(chosenIn.place(folder)).isEmpty());

        // Pulled out during the write into a folder chosen on this computer's disk, another
        // device then plugged in there: the disk is never told as pulled out.
        platform::PlaceChoice onDisk;
        QVERIFY(pen.pull());
        onDisk.choose(pen.path());
        const platform::WritePlace disk = onDisk.place(pen.path());
        QVERIFY(pen.plugInAnother());
        const QString reason = platform::driveGoneReason(disk);
        QVERIFY2(
            !reason.contains(QStringLiteral("a unidade %1 não").arg(QDir::toNativeSeparators(disk.drive))),
            qPrintable(reason));

        // Pulled out and plugged in again, the system giving it the device number it had:
        // another mount, refused until its folder is chosen again.
        QVERIFY(pen.putBack());
        platform::PlaceChoice samePen;
        samePen.choose(folder);
        QVERIFY(platform::driveGoneReason(samePen.place(folder)).isEmpty());
        const auto deviceNumber = [&pen] {
            struct stat seen;
            return ::stat(QFile::encodeName(pen.path()).constData(), &seen) == 0 ? seen.st_dev : dev_t(0);
        };
        const dev_t number = deviceNumber();
        QVERIFY(pen.pull());
        QVERIFY(pen.putBack());
        QCOMPARE(deviceNumber(), number);
        QVERIFY(platform::driveGoneReason(samePen.place(folder)).startsWith(gone));
        samePen.choose(folder);
        QVERIFY(platform::driveGoneReason(samePen.place(folder)).isEmpty());
    }

    // What a writer wrote where its drive no longer is, removed: the files it wrote, then the
    // folders it made, each only when nothing else is in it. Nothing is told as left when
    // nothing is (also what went with the drive, no longer there); else what is left where,
    // with the system's reason.
    void removedOffTheDrive_data()
    {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("foreign"); // files of others in the folders made
        QTest::addColumn<QString>("left");        // the entry left, or none
        QTest::addColumn<int>("error");           // the system's reason for it
        QTest::newRow("its files and its folder")
            << QStringList{"EXP/A.dat", "EXP/B.dat"} << QStringList{"EXP"} << QStringList() << QString() << 0;
        QTest::newRow("gone with the drive")
            << QStringList{"NUNCA/A.dat"} << QStringList{"NUNCA"} << QStringList() << QString() << 0;
        QTest::newRow("its folder holds a file of another")
            << QStringList{"EXP/A.dat"} << QStringList{"EXP"} << QStringList{"EXP/OUTRO.dat"}
            << QStringLiteral("EXP") << int(ENOTEMPTY);
        QTest::newRow("a folder made inside another")
            << QStringList{"EXP/SUB/A.dat"} << QStringList{"EXP", "EXP/SUB"} << QStringList() << QString()
            << 0;
    }
    void removedOffTheDrive()
    {
        QFETCH(QStringList, written);
        QFETCH(QStringList, made);
        QFETCH(QStringList, foreign);
        QFETCH(QString, left);
        QFETCH(int, error);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir s(scratch.path());
        QStringList writtenPaths;
        QStringList madePaths;
        for (const QString& folder : made)
            madePaths << s.filePath(folder);
        for (const QString& file : written) {
            writtenPaths << s.filePath(file);
            if (!file.startsWith(QLatin1String("NUNCA"))) {
                QVERIFY(s.mkpath(QFileInfo(file).path()));
                QFile f(s.filePath(file));
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write("X") == 1);
            }
        }
        for (const QString& file : foreign) {
            QFile f(s.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("X") == 1);
        }
        const QString told = platform::removeOffTheDrive(writtenPaths, madePaths);
        for (const QString& path : std::as_const(writtenPaths))
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString& file : foreign)
            QVERIFY(QFileInfo::exists(s.filePath(file)));
        if (left.isEmpty()) {
            QCOMPARE(told, QString());
            for (const QString& path : std::as_const(madePaths))
                QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        } else {
            QCOMPARE(told, QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(s.filePath(left)),
                                                         platform::refusalText(error)));
        }
    }

    // A folder on this computer's own disk, as the system's list of mounts holds it: known by
    // the volume it is on, which stays mounted; a folder made in it lies on its device.
    void folderOfThisComputer()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const platform::WritePlace place = platform::WritePlace::of(scratch.path());
        QVERIFY(!place.drive.isEmpty());
        QVERIFY(place.device != 0);
        QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("W")));
        const QString reason =
            platform::driveGoneReason(place, QDir(scratch.path()).filePath(QStringLiteral("W")));
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    }

    // The machine's own places: the home folder first, and never the system's root.
    void thisMachine()
    {
        for (const bool writableOnly : {true, false}) {
            const QStringList places = platform::userPlaces(writableOnly);
            QVERIFY(!places.isEmpty());
            QCOMPARE(places.first(), QDir::homePath());
            QVERIFY2(!places.contains(QStringLiteral("/")), qPrintable(places.join(QLatin1Char(' '))));
        }
    }
};

QTEST_GUILESS_MAIN(TestUserPlaces)
#include "tst_userplaces.moc"
