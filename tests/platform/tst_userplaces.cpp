#include "platform/userplaces.h"

#include <QDir>
#include <QScopeGuard>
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

    // A folder chosen on a drive is written only while the drive is mounted at its root, as the
    // list of mounts says at the moment of writing; the folder being there says nothing (the
    // mount folder of a pen drive pulled out stays, empty). Which places are drives is known
    // as the chooser reads them.
    void driveOfAChosenFolder_data()
    {
        QTest::addColumn<QList<MountedVolume>>("offered"); // the volumes as the chooser read them
        QTest::addColumn<QString>("folder");               // the folder chosen
        QTest::addColumn<QList<MountedVolume>>("now");     // the volumes at the moment of writing
        QTest::addColumn<QString>("drive");                // the drive the folder was chosen on
        QTest::addColumn<bool>("gone");
        const MountedVolume pen{QStringLiteral("/media/ana/PEN")};
        const MountedVolume disk{QStringLiteral("/media/ana/DISCO")};
        const MountedVolume inner{QStringLiteral("/media/ana/DISCO/PEN")};
        const QList<MountedVolume> none;
        QTest::newRow("the home folder, on no drive")
            << QList<MountedVolume>{pen} << QStringLiteral("/home/ana/Eventos") << none << QString() << false;
        QTest::newRow("the drive's root, mounted")
            << QList<MountedVolume>{pen} << pen.root << QList<MountedVolume>{pen} << pen.root << false;
        QTest::newRow("the drive's root, pulled out")
            << QList<MountedVolume>{pen} << pen.root << none << pen.root << true;
        QTest::newRow("a folder of the drive, pulled out")
            << QList<MountedVolume>{pen} << QStringLiteral("/media/ana/PEN/EVENTO") << none << pen.root
            << true;
        QTest::newRow("the drive listed, not ready")
            << QList<MountedVolume>{pen} << pen.root << QList<MountedVolume>{{pen.root, false, false}}
            << pen.root << true;
        QTest::newRow("a drive mounted inside another, pulled out")
            << QList<MountedVolume>{disk, inner} << QStringLiteral("/media/ana/DISCO/PEN/EVENTO")
            << QList<MountedVolume>{disk} << inner.root << true;
        QTest::newRow("a folder beside a drive whose name begins like it")
            << QList<MountedVolume>{pen} << QStringLiteral("/media/ana/PEN2/EVENTO") << none << QString()
            << false;
        QTest::newRow("a folder not offered as a drive")
            << none << QStringLiteral("/media/ana/PEN") << none << QString() << false;
    }
    void driveOfAChosenFolder()
    {
        QFETCH(QList<MountedVolume>, offered);
        QFETCH(QString, folder);
        QFETCH(QList<MountedVolume>, now);
        QFETCH(QString, drive);
        QFETCH(bool, gone);
        const auto systemsOwn = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
        platform::setMountedVolumesForTesting(offered);
        const QStringList drives = platform::drivesAmong(platform::userPlaces(true));
        platform::setMountedVolumesForTesting(now);
        const platform::WritePlace place = platform::WritePlace::among(folder, drives);
        QCOMPARE(place.folder, folder);
        QCOMPARE(place.drive, drive);
        const QString reason = platform::driveGoneReason(place);
        QVERIFY2(reason.isEmpty() != gone, qPrintable(reason));
        if (gone)
            QCOMPARE(reason,
                     QStringLiteral("a unidade %1 não está mais conectada a este computador (o pen drive "
                                    "pode ter sido retirado)")
                         .arg(drive));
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
