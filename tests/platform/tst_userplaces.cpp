#include "platform/userplaces.h"

#include <QDir>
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
