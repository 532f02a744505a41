#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// A short 16-bit mono PCM WAV of a steady tone.
QByteArray toneWav(int hertz, int milliseconds)
{
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * 3.14159265 * hertz * i / rate));
        pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        for (int b = 0; b < 4; ++b)
            wav.append(char((v >> (8 * b)) & 0xff));
    };
    auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xff)).append(char(v >> 8)); };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fastTurnsPlayWithoutCrashOrHang();
};

// Sounds following each other faster than they load once crashed or hung the draw now
// and then. Three runs of thousands of turns must each end, and end well.
void TestSound::fastTurnsPlayWithoutCrashOrHang()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<std::pair<QString, int>> sounds = {
        {"Bolagira.WAV", 300}, {"Sortear.WAV", 600}, {"07.WAV", 900}};
    for (const auto& [name, hertz] : sounds) {
        QFile f(QDir(dir.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toneWav(hertz, 400));
    }
    for (int run = 1; run <= 3; ++run) {
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QStringLiteral(VALT_SOUND_PLAYER), {dir.path(), QStringLiteral("6000")});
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
