#include "install/programfolder.h"
#include "install/shippedarts.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "smalldrive.h"
#include "sqlitereader.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// The installation tool, run as the scripts run it.
class TestInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesACompleteFolder();
    void neverReplacesWhatIsThere();
    void refusesMissingArguments();
    void refusesAProgramsFolderItCannotUse_data();
    void refusesAProgramsFolderItCannotUse();
    void copiesThePrograms();
    void namesWhatItCouldNotWrite_data();
    void namesWhatItCouldNotWrite();
    void fullDriveLeavesOnlyWholeFiles();
    void keepsWholePicturesRewritesCutOnes_data();
    void keepsWholePicturesRewritesCutOnes();
    void redrawsForPrintTheArtsItDrewForTheScreen_data();
    void redrawsForPrintTheArtsItDrewForTheScreen();
    void drawsWhatTheBuiltGalleryLacks();

private:
    // How the tool runs: with the test's own environment (which asks for the page arts at
    // screen resolution) or as an organiser runs it, at print resolution.
    enum class Arts { AsTheTestsAsk, ForPrint };
    // The tool's exit code; -1 when it did not end, or ended by a signal. `sizeLimit`, when
    // set, is the largest file it may write (a session's file-size limit).
    static int runInstaller(const QStringList& args, const QString& configHome, QString* errors = nullptr,
                            QString* output = nullptr, Arts arts = Arts::AsTheTestsAsk,
                            const QString& installer = {}, rlim_t sizeLimit = 0);
    // Runs the tool so that it is killed as its main thread renames its nth written file
    // into place; empty when it was killed so, else what went otherwise.
    static QString runKilledAtRename(int rename, const QStringList& args, const QString& configHome,
                                     Arts arts = Arts::AsTheTestsAsk, const QString& installer = {});
    // Runs the tool and kills it once `count` of the gallery's arts in `folder` say they
    // hold print resolution; empty when it was killed so, else what went otherwise.
    static QString runKilledAfterPrintArts(int count, const QString& folder, const QString& configHome,
                                           const QString& installer = {});
};

namespace {

bool isTable(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Every file under a folder, hidden ones included, by path relative to it.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A picture as an image editor or a phone saves it.
QByteArray jpegOf(const QImage& image, int pixelsPerInch = 72)
{
    QImage copy = image;
    copy.setDotsPerMeterX(qRound(pixelsPerInch / 0.0254));
    copy.setDotsPerMeterY(qRound(pixelsPerInch / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpg").write(copy);
    return bytes;
}

// A photograph: a picture with detail everywhere, so that its image data is long.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    }
    return image;
}

// A picture as a phone saves it: its camera data (APP1) ahead of the picture holds a small
// JPEG of its own, with its own end marker.
QByteArray withCameraThumbnail(const QByteArray& jpeg)
{
    const QByteArray thumbnail = jpegOf(photo(40, 30));
    QByteArray camera = QByteArray("Exif\0\0", 6) + thumbnail;
    const int length = int(camera.size()) + 2;
    QByteArray segment("\xFF\xE1");
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(camera);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// What the outside tool `file` reads of each picture: its size in pixels and its pixels per
// inch, by path.
struct PictureInfo
{
    QSize size;
    int pixelsPerInch = 0;
};
QHash<QString, PictureInfo> picturesAsFileReadsThem(const QString& folder, const QStringList& names)
{
    QProcess file;
    file.setWorkingDirectory(folder);
    file.start(QStringLiteral("file"),
               QStringList{QStringLiteral("--separator"), QStringLiteral("|")} + names);
    if (!file.waitForFinished(60000))
        return {};
    QHash<QString, PictureInfo> out;
    static const QRegularExpression density(QStringLiteral("density (\\d+)x\\d+"));
    static const QRegularExpression size(QStringLiteral(", (\\d+)x(\\d+),"));
    for (const QString& line : QString::fromUtf8(file.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char('|'), 0, 0);
        const QRegularExpressionMatch d = density.match(line);
        const QRegularExpressionMatch s = size.match(line);
        if (d.hasMatch() && s.hasMatch())
            out.insert(name, {QSize(s.captured(1).toInt(), s.captured(2).toInt()), d.captured(1).toInt()});
    }
    return out;
}

// What `sha256sum -c` says of the gallery's record, run in the program folder: empty when
// every picture it names has the checksum it records.
QString checkRecord(const QString& folder, const QStringList& options = {})
{
    QProcess sha;
    sha.setWorkingDirectory(folder);
    sha.start(QStringLiteral("sha256sum"), QStringList{QStringLiteral("-c"), QStringLiteral("--quiet")} +
                                               options + QStringList{QStringLiteral("mod/galeria.sha256")});
    if (!sha.waitForFinished(60000))
        return QStringLiteral("sha256sum did not end");
    if (sha.exitCode() == 0)
        return {};
    return QString::fromUtf8(sha.readAllStandardOutput() + sha.readAllStandardError()).trimmed() +
           QStringLiteral(" (exit %1)").arg(sha.exitCode());
}

// How many of the gallery's arts in `folder` say they hold 300 pixels per inch or more, in
// the JFIF header their files begin with (pixels per inch, or per centimetre).
int artsAtPrintResolution(const QString& folder)
{
    int count = 0;
    for (const QString& art : install::shippedArts()) {
        QFile f(QDir(folder).filePath(art));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = f.read(16);
        if (head.size() < 16 || head.mid(6, 5) != QByteArray("JFIF\0", 5))
            continue;
        const int density = (quint8(head.at(14)) << 8) | quint8(head.at(15));
        if ((head.at(13) == 1 && density >= 300) || (head.at(13) == 2 && density * 2.54 >= 300))
            ++count;
    }
    return count;
}

} // namespace

int TestInstall::runInstaller(const QStringList& args, const QString& configHome, QString* errors,
                              QString* output, Arts arts, const QString& installer, rlim_t sizeLimit)
{
    QProcess p;
    if (sizeLimit > 0)
        testsupport::limitChildFileSize(p, sizeLimit);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    if (arts == Arts::ForPrint)
        env.remove(QStringLiteral("VALT_DRAFT_ARTS"));
    p.setProcessEnvironment(env);
    p.start(installer.isEmpty() ? qEnvironmentVariable("VALT_INSTALLER") : installer, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString TestInstall::runKilledAtRename(int rename, const QStringList& args, const QString& configHome,
                                       Arts arts, const QString& installer)
{
    QProcess killed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    if (arts == Arts::ForPrint)
        env.remove(QStringLiteral("VALT_DRAFT_ARTS"));
    // The tool kills itself as its main thread asks for that rename (tests/install/
    // killatrename.cpp): the rename is never made.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VALT_KILL_AT_RENAME));
    env.insert(QStringLiteral("VALT_KILL_AT_RENAME"), QString::number(rename));
    killed.setProcessEnvironment(env);
    killed.start(installer.isEmpty() ? qEnvironmentVariable("VALT_INSTALLER") : installer, args);
    if (!killed.waitForFinished(120000))
        return QStringLiteral("the installation did not end");
    const QByteArray output = killed.readAllStandardOutput();
    if (killed.exitStatus() != QProcess::CrashExit || output.contains("Pasta do programa gravada"))
        return QStringLiteral("the installation was not killed:\n") + QString::fromUtf8(output) +
               QString::fromUtf8(killed.readAllStandardError());
    return {};
}

QString TestInstall::runKilledAfterPrintArts(int count, const QString& folder, const QString& configHome,
                                             const QString& installer)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.remove(QStringLiteral("VALT_DRAFT_ARTS"));
    p.setProcessEnvironment(env);
    p.start(installer.isEmpty() ? qEnvironmentVariable("VALT_INSTALLER") : installer, {folder});
    if (!p.waitForStarted())
        return p.errorString();
    while (!p.waitForFinished(5)) {
        if (artsAtPrintResolution(folder) >= count) {
            p.kill();
            p.waitForFinished();
            return {};
        }
    }
    return QStringLiteral("the installation ended before %1 arts were at print resolution:\n").arg(count) +
           QString::fromUtf8(p.readAllStandardOutput());
}

void TestInstall::writesACompleteFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QCOMPARE(runInstaller({folder}, dir.filePath(QStringLiteral("config"))), 0);
    for (const auto& sub : install::programSubfolders())
        QVERIFY2(QDir(folder).exists(sub), qPrintable(sub));
    for (const char* name :
         {"bingo.txt", "bingo25.txt", "bingo24.txt", "bingo15.txt", "bingo10.txt", "RifaBase.xml",
          "Event_ger.db", "identifica.DB", "cadVendedor.db", "cart_entre.DB"})
        QVERIFY2(QFile::exists(QDir(folder).filePath(QLatin1String(name))), name);

    // Outside check of the shipped rows.
    QCOMPARE(testsupport::sqliteRows(QDir(folder).filePath(QStringLiteral("Event_ger.db")),
                                     QStringLiteral("SELECT EVENTO_GER, CAMINHO_BD FROM Event_ger")),
             QStringList{QStringLiteral("Bingo Evento Padrão|")});
    QCOMPARE(testsupport::sqliteRows(
                 QDir(folder).filePath(QStringLiteral("identifica.DB")),
                 QStringLiteral("SELECT count(*), ModeloB, typeof(Total_cart) FROM identifica")),
             QStringList{QStringLiteral("1|75x20|blob")});
}

void TestInstall::neverReplacesWhatIsThere()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QVERIFY(QDir().mkpath(folder));
    QFile mine(QDir(folder).filePath(QStringLiteral("Bingo.TXT")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("my cards");
    mine.close();
    QCOMPARE(runInstaller({folder}, dir.filePath(QStringLiteral("config"))), 0);
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("my cards"));
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("bingo.txt"))));
}

void TestInstall::refusesMissingArguments()
{
    QTemporaryDir dir;
    QCOMPARE(runInstaller({}, dir.path()), 2);
    // Asked for help, it says how it is called and what the draft arts switch does, and
    // writes nothing (the folder where it runs gains no "--help" folder).
    QString output;
    QCOMPARE(runInstaller({QStringLiteral("--help")}, dir.path(), nullptr, &output), 0);
    QVERIFY2(output.startsWith(QStringLiteral("uso: valt_install <pasta do programa>")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("VALT_DRAFT_ARTS")), qPrintable(output));
    QVERIFY(!QFileInfo::exists(QStringLiteral("--help")));
}

void TestInstall::refusesAProgramsFolderItCannotUse_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("folderWritten");
    QTest::newRow("--programs without its folder") << QStringList{QStringLiteral("--programs")} << 2 << false;
    QTest::newRow("misspelt option") << QStringList{QStringLiteral("--programas"), QStringLiteral("bin")} << 2
                                     << false;
    QTest::newRow("one word too many")
        << QStringList{QStringLiteral("--programs"), QStringLiteral("bin"), QStringLiteral("bin")} << 2
        << false;
    QTest::newRow("folder without programs")
        << QStringList{QStringLiteral("--programs"), QStringLiteral("vazia")} << 1 << true;
}

// A typing slip in the options, or a folder of programs that holds none, ends with a
// failure: the installation never reports success while it copied no program.
void TestInstall::refusesAProgramsFolderItCannotUse()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(bool, folderWritten);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("vazia"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    for (QString& option : options) {
        if (!option.startsWith(QLatin1String("--")))
            option = dir.filePath(option);
    }
    QString errors;
    QCOMPARE(runInstaller(QStringList{folder} + options, dir.filePath(QStringLiteral("config")), &errors),
             exitCode);
    QVERIFY(!errors.trimmed().isEmpty());
    if (exitCode == 1)
        QVERIFY2(errors.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("vazia")))),
                 qPrintable(errors));
    QCOMPARE(QFile::exists(QDir(folder).filePath(QStringLiteral("Event_ger.db"))), folderWritten);
}

void TestInstall::copiesThePrograms()
{
    // The built programs as the build leaves them: the print module and the validator beside
    // the main program, replacing an older copy in the program folder.
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"Valtremonia", "ValtPrint6", "ValidadorValt"}) {
        QFile program(QDir(bin).filePath(QLatin1String(name)));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(QByteArray("#!/bin/sh\n# ") + name + "\n");
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }
    QFile older(QDir(folder).filePath(QStringLiteral("ValidadorValt")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    QCOMPARE(
        runInstaller({folder, QStringLiteral("--programs"), bin}, dir.filePath(QStringLiteral("config"))), 0);
    QFile copied(QDir(folder).filePath(QStringLiteral("ValidadorValt")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("#!/bin/sh\n# ValidadorValt\n"));
    QVERIFY(QFileInfo(copied.fileName()).isExecutable());
    QFile printModule(QDir(folder).filePath(QStringLiteral("ValtPrint6")));
    QVERIFY(printModule.open(QIODevice::ReadOnly));
    QCOMPARE(printModule.readAll(), QByteArray("#!/bin/sh\n# ValtPrint6\n"));
    QVERIFY(QFileInfo(printModule.fileName()).isExecutable());
}

void TestInstall::namesWhatItCouldNotWrite_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("full drive") << "full";
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("program names taken by folders") << "taken";
    // A session's file-size limit below the programs' size: the tool gets the system's
    // refusal and tells it, instead of being ended by the system's signal.
    QTest::newRow("a file-size limit") << "limit";
}

// A folder that cannot take the programs: the tool says which programs and files it could
// not write and ends with a failure; whatever it leaves there is whole.
void TestInstall::namesWhatItCouldNotWrite()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(folder));
    // Programs larger than the small drive.
    for (const char* name : {"Valtremonia", "ValtPrint6"}) {
        QFile program(QDir(bin).filePath(QLatin1String(name)));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(QByteArray("#!/bin/sh\n") + QByteArray(3 << 20, '#'));
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }
    std::unique_ptr<testsupport::SmallDrive> drive;
    std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
    if (target == QLatin1String("full")) {
        drive = std::make_unique<testsupport::SmallDrive>(folder, QStringLiteral("2m"));
        if (!drive->ok())
            QSKIP(qPrintable(drive->whyNot()));
    } else if (target == QLatin1String("read-only")) {
        readOnly = std::make_unique<testsupport::ReadOnlyFolder>(folder);
        if (!readOnly->ok())
            QSKIP("the folder cannot be made read-only here");
    } else if (target == QLatin1String("taken")) {
        QVERIFY(QDir(folder).mkpath(QStringLiteral("Valtremonia")));
        QVERIFY(QDir(folder).mkpath(QStringLiteral("ValtPrint6")));
    }

    QString errors;
    QCOMPARE(runInstaller({folder, QStringLiteral("--programs"), bin}, dir.filePath(QStringLiteral("config")),
                          &errors, nullptr, Arts::AsTheTestsAsk, {},
                          target == QLatin1String("limit") ? 2 << 20 : 0),
             1);
    QVERIFY2(errors.contains(QStringLiteral("O programa Valtremonia não foi copiado.")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("O programa ValtPrint6 não foi copiado.")), qPrintable(errors));
    if (target == QLatin1String("limit")) {
        // Named once, in one sentence.
        const QString program =
            QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Valtremonia")));
        QVERIFY2(
            errors.contains(QStringLiteral("Não foi possível gravar %1 inteiro: o arquivo passou do tamanho "
                                           "máximo que a unidade ou o sistema aceita")
                                .arg(program)),
            qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("%1: não foi possível").arg(program)), qPrintable(errors));
    }
    QVERIFY(!QFileInfo(QDir(folder).filePath(QStringLiteral("Valtremonia"))).isFile());
    QVERIFY(!QFileInfo(QDir(folder).filePath(QStringLiteral("ValtPrint6"))).isFile());
    if (target == QLatin1String("read-only"))
        QVERIFY2(errors.contains(QStringLiteral("Event_ger.db")), qPrintable(errors));
    // Every table left in the folder is whole.
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
            continue;
        QCOMPARE(testsupport::sqliteRows(path, QStringLiteral("PRAGMA integrity_check")),
                 QStringList{QStringLiteral("ok")});
    }
}

// The installation onto a drive too small for it, run twice, then once more with room: no
// run leaves a file that is not whole (every picture, sound and document is the one a whole
// installation writes, byte for byte; every table passes its integrity check; no temporary
// file stays), every file it could not write is named, and with room the folder is the
// whole installation, a picture and a sound an earlier run left cut short written again.
void TestInstall::fullDriveLeavesOnlyWholeFiles()
{
    QTemporaryDir dir;
    const QString reference = dir.filePath(QStringLiteral("inteira"));
    QCOMPARE(runInstaller({reference}, dir.filePath(QStringLiteral("config"))), 0);
    const QStringList whole = filesUnder(reference);
    qint64 total = 0;
    for (const QString& name : whole)
        total += QFileInfo(QDir(reference).filePath(name)).size();

    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QVERIFY(QDir().mkpath(folder));
    testsupport::SmallDrive drive(folder, QString::number(total / 2 / 1024) + QStringLiteral("k"));
    if (!drive.ok())
        QSKIP(qPrintable(drive.whyNot()));
    for (int run = 1; run <= 2; ++run) {
        QString errors;
        QCOMPARE(runInstaller({folder}, dir.filePath(QStringLiteral("config")), &errors), 1);
        for (const QString& name : filesUnder(folder)) {
            const QString path = QDir(folder).filePath(name);
            QVERIFY2(whole.contains(name), qPrintable(name + QStringLiteral(" is not installed")));
            if (isTable(path)) {
                QCOMPARE(testsupport::sqliteRows(path, QStringLiteral("PRAGMA integrity_check")),
                         QStringList{QStringLiteral("ok")});
            } else if (name == QLatin1String("mod/galeria.sha256")) {
                // The record of the gallery names what this run wrote: every picture it
                // names and the run left is as it records.
                QCOMPARE(checkRecord(folder, {QStringLiteral("--ignore-missing")}), QString());
            } else {
                QVERIFY2(bytesOf(path) == bytesOf(QDir(reference).filePath(name)),
                         qPrintable(name + QStringLiteral(" is cut short")));
            }
        }
        // The files missing are named (the tables by their own names, which the errors give).
        for (const QString& name : whole) {
            const QString path = QDir(folder).filePath(name);
            if (!QFileInfo::exists(path) && !isTable(QDir(reference).filePath(name)))
                QVERIFY2(errors.contains(QDir::toNativeSeparators(path)), qPrintable(name + "\n" + errors));
        }
    }
    QVERIFY(drive.resize(QString::number(total * 2 / 1024) + QStringLiteral("k")));
    // What an earlier run cut by a power cut left: a picture and a sound under their names,
    // cut short. The run with room writes them again.
    for (const QString& suffix : {QStringLiteral(".jpg"), QStringLiteral(".wav")}) {
        const auto cut = std::find_if(whole.cbegin(), whole.cend(), [&suffix](const QString& name) {
            return name.endsWith(suffix, Qt::CaseInsensitive);
        });
        QVERIFY(cut != whole.cend());
        const QByteArray bytes = bytesOf(QDir(reference).filePath(*cut));
        QFile file(QDir(folder).filePath(*cut));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    }
    QString errors;
    QCOMPARE(runInstaller({folder}, dir.filePath(QStringLiteral("config")), &errors), 0);
    QCOMPARE(filesUnder(folder), whole);
    for (const QString& name : whole) {
        const QString path = QDir(folder).filePath(name);
        if (!isTable(path))
            QVERIFY2(bytesOf(path) == bytesOf(QDir(reference).filePath(name)), qPrintable(name));
    }
}

void TestInstall::keepsWholePicturesRewritesCutOnes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("picture"); // empty: the shipped picture cut in half
    QTest::addColumn<bool>("kept");
    const QByteArray own = jpegOf(photo(200, 100));
    const QByteArray phone = withCameraThumbnail(jpegOf(photo(320, 240)));
    const QString raffle = QStringLiteral("Rifa/SemImagem.jpg");
    const QString cover = QStringLiteral("mod/IMG_CAPA_25/Capa3.jpg");
    QTest::newRow("bytes after the end marker") << raffle << own + "TRAILINGDATA" << true;
    QTest::newRow("phone picture: camera thumbnail, bytes after the end")
        << raffle << phone + QByteArray(300, '\0') << true;
    QTest::newRow("gallery art, bytes after the end marker") << cover << own + "TRAILINGDATA" << true;
    QTest::newRow("phone picture cut after its thumbnail's end marker")
        << raffle << phone.left(phone.size() * 3 / 4) << false;
    QTest::newRow("phone picture cut in its camera data") << raffle << phone.left(400) << false;
    QTest::newRow("shipped picture cut short") << raffle << QByteArray() << false;
    QTest::newRow("gallery art cut short") << cover << QByteArray() << false;
}

// A picture in place that holds all its format says it holds is kept byte for byte, whatever
// follows its end (phones and cameras add bytes there), and the summary says nothing was
// written; a picture cut short, whosever it is, is written again and the summary names it
// and says why.
void TestInstall::keepsWholePicturesRewritesCutOnes()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, picture);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    const QString config = dir.filePath(QStringLiteral("config"));
    QCOMPARE(runInstaller({folder}, config), 0);
    const QString path = QDir(folder).filePath(target);
    const QByteArray shipped = bytesOf(path);
    QVERIFY(shipped.startsWith("\xFF\xD8\xFF"));
    if (picture.isEmpty())
        picture = shipped.left(shipped.size() / 2);
    QVERIFY(writeBytes(path, picture));

    QString output;
    QCOMPARE(runInstaller({folder}, config, nullptr, &output), 0);
    if (kept) {
        QCOMPARE(bytesOf(path), picture);
        QVERIFY2(!output.contains(QStringLiteral("reescrito")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("nenhum arquivo novo")), qPrintable(output));
    } else {
        QCOMPARE(bytesOf(path), shipped);
        QVERIFY2(output.contains(QStringLiteral("reescrito %1: estava cortado").arg(target)),
                 qPrintable(output));
    }
}

void TestInstall::redrawsForPrintTheArtsItDrewForTheScreen_data()
{
    // 0: the installation with the switch ran to its end; else it was killed at that
    // renaming of a written file into place, in the middle of the arts.
    QTest::addColumn<int>("killedAtRename");
    // 0: the ordinary run ran to its end; else a first one was killed at that renaming, in
    // the middle of the arts, and another ran after it. Past the record written first, each
    // art it redraws is renamed into place and then the record: renaming 200 is the 100th
    // art's, 201 the record's after it.
    QTest::addColumn<int>("redrawKilledAtRename");
    // 0, or the first ordinary run was killed once that many arts were at print resolution
    // (a run that draws them does so in several threads, whose renamings the tracer does
    // not count as one).
    QTest::addColumn<int>("redrawKilledAfterArts");
    // Whether the killed ordinary run copies the arts from the gallery the build drew beside
    // the tool, or draws them (a tool without that gallery). The run that ends after it
    // copies them: what it must find is the record the killed run left, however its
    // pictures were made, and drawing the whole gallery twice took most of the suite's
    // processor time for one row.
    QTest::addColumn<bool>("builtGallery");
    QTest::newRow("whole installation") << 0 << 0 << 0 << true;
    QTest::newRow("installation killed in the middle of the arts") << 100 << 0 << 0 << true;
    QTest::newRow("redraw killed at its 100th picture") << 0 << 200 << 0 << true;
    QTest::newRow("redraw killed as it records its 100th picture") << 0 << 201 << 0 << true;
    QTest::newRow("redraw drawing the arts killed past its 100th picture") << 0 << 0 << 100 << false;
}

// A folder whose page arts were drawn for the screen (the tests' switch), some of them then
// replaced by the organiser, installed over by an ordinary run: every art the installation
// drew is drawn again at print resolution and the summary names each; the organiser's
// pictures stay byte for byte, even an edit of a screen art that keeps its size and
// resolution, or another art of the gallery saved under its name. An ordinary run killed in
// the middle of the arts and run again still knows every art it renewed for its own: the
// folder's record holds each with its checksum. A later run with the switch takes nothing
// back to the screen's resolution.
void TestInstall::redrawsForPrintTheArtsItDrewForTheScreen()
{
    QFETCH(int, killedAtRename);
    QFETCH(int, redrawKilledAtRename);
    QFETCH(int, redrawKilledAfterArts);
    QFETCH(bool, builtGallery);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(qEnvironmentVariableIsSet("VALT_DRAFT_ARTS"));
    const QStringList arts = install::shippedArts();
    if (killedAtRename == 0)
        QCOMPARE(runInstaller({folder}, config), 0);
    else
        QCOMPARE(runKilledAtRename(killedAtRename, {folder}, config), QString());
    const QHash<QString, PictureInfo> drawn = picturesAsFileReadsThem(folder, arts);
    QVERIFY(drawn.size() > 40);
    QVERIFY(killedAtRename == 0 ? drawn.size() == arts.size() : drawn.size() < arts.size());
    QCOMPARE(drawn.value(QStringLiteral("mod/cab1.jpg")).pixelsPerInch, 96);

    const QDir mod(QDir(folder).filePath(QStringLiteral("mod")));
    QHash<QString, QByteArray> organisers;
    organisers.insert(QStringLiteral("mod/cab3.jpg"), jpegOf(photo(718, 99), 96));
    QImage edited(mod.filePath(QStringLiteral("IMG_CAPA_20/Capa5.jpg")));
    QVERIFY(!edited.isNull());
    QPainter(&edited).fillRect(QRect(10, 10, 40, 20), Qt::magenta);
    organisers.insert(QStringLiteral("mod/IMG_CAPA_20/Capa5.jpg"), jpegOf(edited, 96));
    QCOMPARE(QImage::fromData(organisers.value(QStringLiteral("mod/IMG_CAPA_20/Capa5.jpg"))).size(),
             drawn.value(QStringLiteral("mod/IMG_CAPA_20/Capa5.jpg")).size);
    organisers.insert(QStringLiteral("mod/cab2.jpg"), bytesOf(mod.filePath(QStringLiteral("cab7.jpg"))));
    for (auto it = organisers.cbegin(); it != organisers.cend(); ++it)
        QVERIFY(!it.value().isEmpty() && writeBytes(QDir(folder).filePath(it.key()), it.value()));

    QString installer; // the killed run's tool; none names the tests' own, with the build's gallery beside it
    if (!builtGallery) {
        installer = dir.filePath(QStringLiteral("ferramenta"));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {qEnvironmentVariable("VALT_INSTALLER"), installer}),
                 0);
    }
    // What the ordinary run that ends finds: the arts at screen resolution, or those the
    // killed one left.
    QHash<QString, PictureInfo> found = drawn;
    if (redrawKilledAtRename > 0 || redrawKilledAfterArts > 0) {
        QCOMPARE(redrawKilledAtRename > 0
                     ? runKilledAtRename(redrawKilledAtRename, {folder}, config, Arts::ForPrint, installer)
                     : runKilledAfterPrintArts(redrawKilledAfterArts, folder, config, installer),
                 QString());
        found = picturesAsFileReadsThem(folder, arts);
        const auto renewed = std::count_if(found.cbegin(), found.cend(),
                                           [](const PictureInfo& art) { return art.pixelsPerInch >= 300; });
        QVERIFY2(renewed > 50 && renewed < arts.size() - 50, qPrintable(QString::number(renewed)));
        // The record it left holds the new checksum of every art it renewed, but for the
        // one it may have been killed between renewing and recording.
        const QString left = checkRecord(folder);
        QVERIFY2(left.count(QStringLiteral(": FAILED")) <= 1, qPrintable(left));
    }

    QString output;
    QCOMPARE(runInstaller({folder}, config, nullptr, &output, Arts::ForPrint), 0);
    const QHash<QString, PictureInfo> printed = picturesAsFileReadsThem(folder, arts);
    for (const QString& art : arts) {
        const bool theOrganisers = organisers.contains(art);
        if (theOrganisers) {
            QVERIFY2(bytesOf(QDir(folder).filePath(art)) == organisers.value(art), qPrintable(art));
        } else {
            QVERIFY2(printed.value(art).pixelsPerInch >= 300, qPrintable(art));
            QVERIFY2(printed.value(art).size.width() > 2 * drawn.value(art).size.width(), qPrintable(art));
        }
        const QString redrawn =
            QStringLiteral(
                "  reescrito %1: estava em resolução de tela, redesenhado em resolução de impressão\n")
                .arg(art);
        const bool atScreenResolution = found.contains(art) && found.value(art).pixelsPerInch < 300;
        QVERIFY2(output.contains(redrawn) == (atScreenResolution && !theOrganisers),
                 qPrintable(art + QStringLiteral("\n") + output));
    }
    // The record the folder keeps holds every picture of the installation as it is, and
    // none of the organiser's.
    QCOMPARE(checkRecord(folder), QString());
    const QByteArray record = bytesOf(mod.filePath(QStringLiteral("galeria.sha256")));
    for (const QString& art : arts) {
        QVERIFY2(record.contains("  " + art.toUtf8() + "\n") != organisers.contains(art),
                 qPrintable(art + QStringLiteral("\n") + QString::fromUtf8(record)));
    }

    QHash<QString, QByteArray> before;
    for (const QString& art : arts)
        before.insert(art, bytesOf(QDir(folder).filePath(art)));
    QCOMPARE(runInstaller({folder}, config, nullptr, &output), 0);
    QVERIFY2(!output.contains(QStringLiteral("reescrito")), qPrintable(output));
    for (const QString& art : arts)
        QVERIFY2(bytesOf(QDir(folder).filePath(art)) == before.value(art), qPrintable(art));
}

// The installation tool copies the gallery the build drew at print resolution, kept beside
// it; a picture missing there, or damaged, it draws itself, the same picture byte for byte,
// so that a damaged file of the build's gallery is never spread.
void TestInstall::drawsWhatTheBuiltGalleryLacks()
{
    const QString built =
        QFileInfo(qEnvironmentVariable("VALT_INSTALLER")).dir().filePath(QStringLiteral("galeria"));
    QVERIFY2(QFileInfo::exists(QDir(built).filePath(QStringLiteral("mod/galeria.sha256"))),
             qPrintable(built));
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("ferramenta"));
    QVERIFY(QDir().mkpath(tool));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                               {QStringLiteral("-a"), qEnvironmentVariable("VALT_INSTALLER"), built, tool}),
             0);
    const QString gallery = QDir(tool).filePath(QStringLiteral("galeria"));
    const QByteArray cut = bytesOf(QDir(gallery).filePath(QStringLiteral("mod/cab2.jpg")));
    QVERIFY(writeBytes(QDir(gallery).filePath(QStringLiteral("mod/cab2.jpg")), cut.left(cut.size() / 2)));
    QVERIFY(QFile::remove(QDir(gallery).filePath(QStringLiteral("mod/IMG_CAPA_15/Capa4.jpg"))));

    const QString folder = dir.filePath(QStringLiteral("Valtremonia"));
    QCOMPARE(runInstaller({folder}, dir.filePath(QStringLiteral("config")), nullptr, nullptr, Arts::ForPrint,
                          QDir(tool).filePath(QFileInfo(qEnvironmentVariable("VALT_INSTALLER")).fileName())),
             0);
    for (const QString& art : install::shippedArts())
        QVERIFY2(bytesOf(QDir(folder).filePath(art)) == bytesOf(QDir(built).filePath(art)), qPrintable(art));
    QCOMPARE(checkRecord(folder), QString());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
