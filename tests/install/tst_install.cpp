#include "install/programfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The installation tool, run as the scripts run it.
class TestInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesACompleteFolder();
    void neverReplacesWhatIsThere();
    void refusesMissingArguments();
    void copiesThePrograms();

private:
    static int runInstaller(const QStringList& args, const QString& configHome);
};

int TestInstall::runInstaller(const QStringList& args, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("VALT_INSTALLER"), args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitCode();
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
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QDir(folder).filePath(QStringLiteral("Event_ger.db")),
                                             QStringLiteral("SELECT EVENTO_GER, CAMINHO_BD FROM Event_ger")});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(),
             QStringLiteral("Bingo Evento Padrão|"));
    sqlite.start(QStringLiteral("sqlite3"),
                 {QDir(folder).filePath(QStringLiteral("identifica.DB")),
                  QStringLiteral("SELECT count(*), ModeloB, typeof(Total_cart) FROM identifica")});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), QStringLiteral("1|75x20|blob"));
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

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
