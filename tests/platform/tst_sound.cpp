#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSound : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fastTurnsPlayWithoutCrashOrHang();
};

// Sounds following each other faster than they load once crashed or hung the draw now
// and then. The program's own sounds, as the installation tool writes them, played in three
// runs of thousands of turns: each run must end, and end well.
void TestSound::fastTurnsPlayWithoutCrashOrHang()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(QProcess::execute(qEnvironmentVariable("VALT_INSTALLER"), {dir.path()}), 0);
    QStringList args = {QStringLiteral("6000")};
    for (const char* name : {"Bolagira.WAV", "Sortear.WAV", "TemGanhador.wav"}) {
        const QString file = QDir(dir.path()).filePath(QLatin1String(name));
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        args << file;
    }
    for (int run = 1; run <= 3; ++run) {
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QStringLiteral(VALT_SOUND_PLAYER), args);
        QVERIFY(player.waitForStarted());
        const bool ended = player.waitForFinished(30000);
        if (!ended)
            player.kill();
        QVERIFY2(ended, qPrintable(QStringLiteral("run %1 hung").arg(run)));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
    }
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
