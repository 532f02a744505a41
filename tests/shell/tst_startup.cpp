#include "data/fileresolver.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Start-up and closing of the main program on a program folder written by the
// installation tool: the at-rest names, the databases and the settings defaults.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void atRestNames_data();
    void atRestNames();
    void startAndCloseRenameTheTables();
    void firstRunCreatesTheSettings();
    void missingEventListIsReported();

private:
    static void touch(const QString& path, const QByteArray& content);
    static QByteArray read(const QString& path);
};

void TestStartup::touch(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray TestStartup::read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestStartup::atRestNames_data()
{
    QTest::addColumn<QString>("atRestOnDisk");  // empty: none
    QTest::addColumn<QString>("workingOnDisk"); // empty: none
    QTest::addColumn<QString>("workingAfterStart");
    QTest::addColumn<QString>("atRestAfterClose");
    QTest::newRow("only the at-rest file") << "bingo15.txt"
                                           << ""
                                           << "rest"
                                           << "rest";
    QTest::newRow("only the working file") << ""
                                           << "cartelas15.db"
                                           << "work"
                                           << "work";
    QTest::newRow("both") << "bingo15.txt"
                          << "cartelas15.db"
                          << "work"
                          << "rest";
    QTest::newRow("neither") << ""
                             << ""
                             << ""
                             << "";
    QTest::newRow("mixed case on disk") << "Bingo15.TXT"
                                        << ""
                                        << "rest"
                                        << "rest";
}

// Renames move the bytes and nothing else, never over an existing file.
void TestStartup::atRestNames()
{
    QFETCH(QString, atRestOnDisk);
    QFETCH(QString, workingOnDisk);
    QFETCH(QString, workingAfterStart);
    QFETCH(QString, atRestAfterClose);
    QTemporaryDir dir;
    if (!atRestOnDisk.isEmpty())
        touch(dir.filePath(atRestOnDisk), "rest");
    if (!workingOnDisk.isEmpty())
        touch(dir.filePath(workingOnDisk), "work");

    shell::atrest::restoreWorkingNames(dir.path());
    shell::atrest::markWorkingFiles(dir.path());
    QCOMPARE(QString::fromLatin1(read(data::resolvePath(dir.path(), QStringLiteral("cartelas15.db")))),
             workingAfterStart);

    shell::atrest::giveAtRestNames(dir.path());
    QCOMPARE(QString::fromLatin1(read(data::resolvePath(dir.path(), QStringLiteral("bingo15.txt")))),
             atRestAfterClose);
    // With both present, neither rename happens and both files stay for the next start.
    if (!atRestOnDisk.isEmpty() && !workingOnDisk.isEmpty())
        QVERIFY(data::fileExists(dir.path(), QStringLiteral("cartelas15.db")));
}

void TestStartup::startAndCloseRenameTheTables()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo.txt"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("RifaBase.xml"))));
    {
        shell::Tdm dm;
        shell::TForm1 form;
        QCOMPARE(form.creationError(), QString());
        QCOMPARE(form.windowTitle(), QStringLiteral("VALTREMONIA 6.0.9"));
        QCOMPARE(form.size(), QSize(1018, 689));
        for (const auto& p : shell::atrest::names()) {
            QVERIFY2(QFile::exists(folder.file(p.working)), qPrintable(p.working));
            QVERIFY(!QFile::exists(folder.file(p.atRest)));
        }
        QCOMPARE(dm.Database1->folder(), folder.path());
        QCOMPARE(dm.Database2->folder(), folder.path());
        QVERIFY(dm.TAB_GER->isOpen());

        form.TForm1_FormShow();
        QCOMPARE(int(form.ModeloAtual), 20);
        QCOMPARE(form.TabelaCartelas, QStringLiteral("cartelas.DB"));
        QVERIFY(form.tabcart->isOpen());
        QCOMPARE(form.TotalCartelas, QStringLiteral("0"));

        form.close();
        QVERIFY(!form.tabcart->isOpen());
    }
    for (const auto& p : shell::atrest::names()) {
        QVERIFY2(QFile::exists(folder.file(p.atRest)), qPrintable(p.atRest));
        QVERIFY(!QFile::exists(folder.file(p.working)));
    }
}

void TestStartup::firstRunCreatesTheSettings()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    shell::Tdm dm;
    shell::TForm1 form;
    form.TForm1_FormShow();
    platform::Settings settings;
    QVERIFY(settings.contains(QStringLiteral("MENOSPONTOS")));
    QCOMPARE(settings.readInteger(QStringLiteral("MENOSPONTOS"), -1), 0);
    QCOMPARE(settings.readString(QStringLiteral("UsarQRCode")), QStringLiteral("S"));
    QCOMPARE(form.UsarQRCode, QStringLiteral("S"));
}

void TestStartup::missingEventListIsReported()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Event_ger.db"))));
    shell::Tdm dm;
    shell::TForm1 form;
    QVERIFY(form.creationError().endsWith(
        QStringLiteral("Reinstale o programa ou Restaure os Dados com a Cópia de Segurança(Backup)")));
    QVERIFY(form.creationError().contains(QStringLiteral("Event_ger.db")));
    QCOMPARE(messages.texts(), QStringList{form.creationError()});
    // The remaining creation steps were skipped: the tables keep their at-rest names.
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo.txt"))));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
