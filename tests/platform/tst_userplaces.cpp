#include "platform/userplaces.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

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
