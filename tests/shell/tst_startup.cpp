#include "common/scrambler.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "platform/settings.h"
#include "readonlyfolder.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/login/loginswitch.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/programlock.h"
#include "shell/tform_splash.h"
#include "smalldrive.h"
#include "testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    void secondStartIsRefused();
    void secondCopyNamesTheOpenProgram_data();
    void secondCopyNamesTheOpenProgram();
    void staleLockIsTakenOver();
    void emptyLockFile_data();
    void emptyLockFile();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void fullDriveSaysTheDiskIsFull();
    void bothNamesAreToldOnce();
    void damagedTableAtStart_data();
    void damagedTableAtStart();
    void otherScramblerKeyWritesNothing();
    void qrCodeSettingIsReadBeforeTheLoginGate();
    void heldUsersTableShowsTheSplash();
    void eventChooserLeavesTheSplashInView();
    void splashSaysWhileTheCardBankIsChecked();

private:
    // Every file of the folder with a digest of its bytes.
    static QMap<QString, QByteArray> snapshot(const QString& folder);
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

QMap<QString, QByteArray> TestStartup::snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(read(path), QCryptographicHash::Sha256));
    }
    return files;
}

void TestStartup::secondStartIsRefused()
{
    testsupport::ProgramFolder folder;
    shell::ProgramLock first(folder.path());
    first.acquire();
    QVERIFY(first.isLocked());
    const auto before = snapshot(folder.path());

    shell::ProgramLock second(folder.path());
    try {
        second.acquire();
        QFAIL("a second copy started on a locked folder");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("O Valtremonia já está aberto nesta pasta (%1). Use a janela que já está "
                                "aberta ou feche-a antes de abrir o programa novamente.")
                     .arg(QDir::toNativeSeparators(folder.path())));
    }
    QVERIFY(!second.isLocked());
    QCOMPARE(snapshot(folder.path()), before);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo.txt"))));
}

void TestStartup::secondCopyNamesTheOpenProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("main program") << "Valtremonia";
    QTest::newRow("print module") << "ValtPrint6";
}

// The refusal of a second copy names the program the organiser has open in that folder.
void TestStartup::secondCopyNamesTheOpenProgram()
{
    QFETCH(QString, program);
    testsupport::ProgramFolder folder;
    shell::ProgramLock first(folder.path(), program);
    first.acquire();
    shell::ProgramLock second(folder.path(), program);
    try {
        second.acquire();
        QFAIL("a second copy started on a locked folder");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral("O %1 já está aberto nesta pasta (%2). Use a janela que já está "
                                          "aberta ou feche-a antes de abrir o programa novamente.")
                               .arg(program, QDir::toNativeSeparators(folder.path())));
    }
}

// A lock left by a program that no longer runs (a crash, a kill) does not keep the
// organiser out.
void TestStartup::staleLockIsTakenOver()
{
    testsupport::ProgramFolder folder;
    const QString lockPath = folder.file(QString::fromLatin1(shell::ProgramLock::kFileName));
    QByteArray contents;
    {
        shell::ProgramLock mine(folder.path());
        mine.acquire();
        contents = read(lockPath);
    }
    QVERIFY(!QFile::exists(lockPath));
    // The same lock, as written by a process that has ended since.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QList<QByteArray> lines = contents.split('\n');
    QVERIFY(!lines.isEmpty());
    lines[0] = QByteArray::number(deadPid);
    touch(lockPath, lines.join('\n'));

    shell::ProgramLock next(folder.path());
    next.acquire();
    QVERIFY(next.isLocked());
    QVERIFY(read(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

void TestStartup::emptyLockFile_data()
{
    QTest::addColumn<bool>("held");
    // The program killed, or the power cut, between making its lock file and writing its
    // name in it: the organiser is not kept out for ever.
    QTest::newRow("left by a program that no longer runs") << false;
    // A program that starts, caught between those two steps.
    QTest::newRow("being made by a program that starts") << true;
}

void TestStartup::emptyLockFile()
{
    QFETCH(bool, held);
    testsupport::ProgramFolder folder;
    const QString lockPath = folder.file(QString::fromLatin1(shell::ProgramLock::kFileName));
    touch(lockPath, QByteArray());
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (held)
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The print-module transfer asks the same of a folder before it empties it.
    QCOMPARE(shell::ProgramLock::heldByRunningProgram(folder.path()), held);
    if (!held)
        touch(lockPath, QByteArray()); // left empty again for the start below
    shell::ProgramLock next(folder.path());
    try {
        next.acquire();
        QVERIFY(!held);
        QVERIFY(read(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    } catch (const common::UserError& e) {
        QVERIFY2(held, qPrintable(e.text()));
        QVERIFY(e.text().startsWith(QStringLiteral("O Valtremonia já está aberto nesta pasta")));
    }
}

void TestStartup::readOnlyFolder_data()
{
    QTest::addColumn<bool>("loginOn");
    QTest::newRow("login off") << false;
    QTest::newRow("login on") << true;
}

// A program folder that cannot be written: the start is refused in plain words, nothing is
// renamed, and the login stays as it was. A main window made there anyway tells which
// renames failed instead of reporting a missing table later.
void TestStartup::readOnlyFolder()
{
    QFETCH(bool, loginOn);
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    if (loginOn)
        shell::LoginSwitch(folder.path()).switchOn();
    const auto before = snapshot(folder.path());
    testsupport::ReadOnlyFolder readOnly(folder.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");

    shell::ProgramLock lock(folder.path());
    try {
        lock.acquire();
        QFAIL("the program started on a read-only folder");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("A pasta do programa %1 não permite gravação.")
                                         .arg(QDir::toNativeSeparators(folder.path()))),
                 qPrintable(e.text()));
    }
    QVERIFY(!lock.isLocked());

    {
        shell::Tdm dm;
        shell::TForm1 form;
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.texts().constFirst().contains(
                     QStringLiteral("Não foi possível renomear bingo.txt para cartelas.db.")),
                 qPrintable(messages.texts().constFirst()));
    }
    QCOMPARE(snapshot(folder.path()), before);
    QCOMPARE(shell::LoginSwitch(folder.path()).markerFileExists(), loginOn);
}

void TestStartup::bothNamesAreToldOnce()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    // A working copy left beside the at-rest file (a close that never happened).
    QVERIFY(
        QFile::copy(folder.file(QStringLiteral("bingo.txt")), folder.file(QStringLiteral("cartelas.db"))));
    const QByteArray atRest = read(folder.file(QStringLiteral("bingo.txt")));
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.TForm1_FormShow();
        QCOMPARE(form.TabelaCartelas, QStringLiteral("cartelas.DB"));
        QVERIFY(form.tabcart->isOpen());
        form.close();
    }
    QCOMPARE(
        messages.texts(),
        QStringList{QStringLiteral("Na pasta %1 existem os dois arquivos bingo.txt e cartelas.db. O programa "
                                   "usa cartelas.db e não altera nenhum dos dois; guarde uma cópia de "
                                   "bingo.txt antes de decidir o que fazer com ele.")
                        .arg(QDir::toNativeSeparators(folder.path()))});
    QCOMPARE(read(folder.file(QStringLiteral("bingo.txt"))), atRest);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("cartelas.db"))));
}

// A program folder on a drive with no space left: the start is refused saying the disk is
// full, not that the folder refuses writes.
void TestStartup::fullDriveSaysTheDiskIsFull()
{
    QTemporaryDir dir;
    testsupport::SmallDrive drive(dir.path(), QStringLiteral("256k"));
    if (!drive.ok())
        QSKIP(qPrintable(drive.whyNot()));
    QVERIFY(drive.fill());
    shell::ProgramLock lock(dir.path());
    try {
        lock.acquire();
        QFAIL("the program started on a full drive");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("O disco da pasta do programa %1 está cheio.")
                                         .arg(QDir::toNativeSeparators(dir.path()))) &&
                     !e.text().contains(QStringLiteral("não permite gravação")),
                 qPrintable(e.text()));
    }
    QVERIFY(!lock.isLocked());
}

void TestStartup::damagedTableAtStart_data()
{
    QTest::addColumn<QString>("atRest"); // the file as it lies while the program is closed
    QTest::addColumn<QString>("working");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cutTo");          // >= 0: the installed file cut to this size instead
    QTest::addColumn<bool>("journalFolder"); // a folder lies beside it under its journal's name
    QTest::addColumn<QString>("expected");   // %J: the journal's path
    const QString damaged =
        QStringLiteral("está danificado. Restaure os Dados com a Cópia de Segurança(Backup).");
    QTest::newRow("card table, random bytes") << "bingo.txt"
                                              << "cartelas.db" << QByteArray(4096, '\x5a') << -1 << false
                                              << "não é uma tabela do sistema: está danificado ou foi "
                                                 "substituído. Restaure os Dados com a Cópia de "
                                                 "Segurança(Backup).";
    QTest::newRow("card table, empty") << "bingo.txt"
                                       << "cartelas.db" << QByteArray() << -1 << false << damaged;
    QTest::newRow("event record, truncated") << "identifica.DB"
                                             << "identifica.DB" << QByteArray() << 4096 << false << damaged;
    QTest::newRow("event record, only its header")
        << "identifica.DB"
        << "identifica.DB" << QByteArray("SQLite format 3\0", 16) << -1 << false
        << "não é uma tabela do sistema: está danificado ou foi substituído. Restaure os Dados com a Cópia "
           "de "
           "Segurança(Backup).";
    // The table is sound: it is the journal that cannot be played back, and it is named.
    QTest::newRow("event record, a folder named as its journal")
        << "identifica.DB"
        << "identifica.DB" << QByteArray() << -1 << true
        << "tem uma gravação interrompida que não pôde ser desfeita: %J, ao lado dele, não pôde ser lido "
           "nem apagado. Veja o que é %J (deve ser o arquivo que desfaz a gravação interrompida; uma "
           "pasta ou um arquivo de outro programa com esse nome impede o uso da tabela), retire-o da "
           "pasta e abra o programa novamente.";
}

// A damaged event record or card table is named at start-up, with the advice to restore
// the backup; the file stays as it was and the login gate still runs.
void TestStartup::damagedTableAtStart()
{
    QFETCH(QString, atRest);
    QFETCH(QString, working);
    QFETCH(QByteArray, bytes);
    QFETCH(int, cutTo);
    QFETCH(bool, journalFolder);
    QFETCH(QString, expected);
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    if (journalFolder) {
        bytes = read(folder.file(atRest));
        QVERIFY(QDir().mkdir(folder.file(working) + QStringLiteral("-journal")));
        expected.replace(QStringLiteral("%J"),
                         QDir::toNativeSeparators(folder.file(working) + QStringLiteral("-journal")));
    } else if (cutTo >= 0) {
        bytes = read(folder.file(atRest));
        QVERIFY(bytes.size() > cutTo);
        bytes.truncate(cutTo);
    }
    touch(folder.file(atRest), bytes);
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        QVERIFY(!messages.messages.isEmpty());
        const QString text = messages.texts().constFirst();
        QCOMPARE(text, QStringLiteral("O arquivo %1 ").arg(QDir::toNativeSeparators(folder.file(working))) +
                           expected);
        QCOMPARE(read(folder.file(working)), bytes);
        QCOMPARE(form.LoginAceito, quint8(1));
        form.close();
    }
}

// Totals scrambled under another key decode to garbage: the program says the key differs
// and neither shows nor stores the garbage.
void TestStartup::otherScramblerKeyWritesNothing()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    shell::Tdm dm;
    shell::TForm1 form;
    const quint8 otherKey = quint8(form.scramblerKey() + 1);
    form.tabIdent->updateFirstRow(
        {{QStringLiteral("Total_cart"), common::scrambleText(QStringLiteral("120"), otherKey)}});
    form.tabIdent->close();
    dm.Database1->closeFile(QStringLiteral("identifica.DB"));
    const QByteArray before = read(folder.file(QStringLiteral("identifica.DB")));
    form.show();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.texts().constFirst().contains(QStringLiteral("ChaveEmbaralhar")),
             qPrintable(messages.texts().constFirst()));
    QVERIFY(messages.texts().constFirst().contains(QStringLiteral("Nada foi gravado.")));
    QCOMPARE(form.TotalCartelas, QString());
    form.close();
    QCOMPARE(read(folder.file(QStringLiteral("identifica.DB"))), before);
}

// The QR-code setting holds for the whole session even when the login gate stops the show
// steps (login on, the users table gone).
void TestStartup::qrCodeSettingIsReadBeforeTheLoginGate()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder messages;
    {
        platform::Settings settings;
        settings.writeString(QStringLiteral("USARQRCODE"), QStringLiteral("N"));
    }
    shell::LoginSwitch(folder.path()).switchOn();
    QVERIFY(QFile::remove(folder.file(QStringLiteral("CadastroLogin.DB"))));
    shell::Tdm dm;
    shell::TForm1 form;
    form.show();
    QCOMPARE(form.UsarQRCode, QStringLiteral("N"));
    QCOMPARE(form.DesativausodeQRCODE1->text(), QStringLiteral("Ativar uso de QRCODE"));
    QCOMPARE(form.LoginAceito, quint8(0));
}

// Another program holds the users table while the program starts with the login on: the
// splash window is on screen while the gate waits for the table, and the gate's message
// follows without the full wait of every read.
void TestStartup::heldUsersTableShowsTheSplash()
{
    testsupport::ProgramFolder folder;
    shell::LoginSwitch(folder.path()).switchOn();
    QProcess holder;
    holder.start(QStringLiteral("sqlite3"), {folder.file(QStringLiteral("CadastroLogin.DB"))});
    QVERIFY(holder.waitForStarted());
    holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    while (!holder.canReadLine())
        QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    testsupport::MessageRecorder messages;
    messages.answers = {false};
    // Looks at the screen whenever the event loop runs.
    bool splashSeen = false;
    QTimer look;
    look.setInterval(0);
    connect(&look, &QTimer::timeout, [&splashSeen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            splashSeen = splashSeen || (qobject_cast<shell::TForm_splash*>(w) && w->isVisible());
    });
    look.start();
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        look.stop();
        QVERIFY(splashSeen);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.texts().constFirst().startsWith(
                     QStringLiteral("Não foi possível ler o arquivo de usuários")),
                 qPrintable(messages.texts().constFirst()));
        QCOMPARE(form.LoginAceito, quint8(0));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<shell::TForm_splash*>(w) && w->isVisible()));
        form.close();
    }
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished());
}

// With two events the chooser comes up at start-up over the splash, which the program
// shows first: the splash stays on the screen whole beside the chooser, not hidden under
// it as an empty frame, and is back in the middle of the screen once an event is chosen.
void TestStartup::eventChooserLeavesTheSplashInView()
{
    testsupport::ProgramFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("BINGO_02")));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("eventos"));
        db.setDatabaseName(folder.file(QStringLiteral("Event_ger.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO Event_ger VALUES ('Festa Junina', '2026-06-24', 'BINGO_02')")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("eventos"));

    testsupport::MessageRecorder messages;
    shell::TForm_splash splash;
    splash.showOnScreen();
    const QPoint centred = splash.pos();
    QRect splashSeen;
    QRect chooserSeen;
    QTimer::singleShot(0, [&] {
        QWidget* chooser = QApplication::activeModalWidget();
        QVERIFY(chooser);
        chooserSeen = chooser->frameGeometry();
        splashSeen = splash.isVisible() ? splash.frameGeometry() : QRect();
        chooser->close();
    });
    shell::Tdm dm;
    shell::TForm1 form;
    QVERIFY(!chooserSeen.isEmpty());
    QVERIFY(!splashSeen.isEmpty());
    QVERIFY2(!chooserSeen.intersects(splashSeen),
             qPrintable(QStringLiteral("chooser %1,%2 %3x%4 over the splash %5,%6")
                            .arg(chooserSeen.x())
                            .arg(chooserSeen.y())
                            .arg(chooserSeen.width())
                            .arg(chooserSeen.height())
                            .arg(splashSeen.x())
                            .arg(splashSeen.y())));
    const QRect screen = splash.screen()->availableGeometry();
    QVERIFY(screen.contains(chooserSeen) && screen.contains(splashSeen));
    QCOMPARE(splash.pos(), centred);
}

namespace {

// Keeps each text the splash window's step line shows as it is painted: what a person at
// the screen sees, also while no event loop runs.
class PaintedSteps : public QObject
{
public:
    PaintedSteps() { qApp->installEventFilter(this); }
    ~PaintedSteps() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("LBL_ETAPA") &&
            qobject_cast<shell::TForm_splash*>(watched->parent())) {
            const QString text = static_cast<QLabel*>(watched)->text();
            if (texts.isEmpty() || texts.constLast() != text)
                texts << text;
        }
        return false;
    }
};

} // namespace

// The start-up checks the card bank before the main window is painted; on a large bank
// that takes a while, and the splash window stays on screen meanwhile and says what the
// program is doing: reading the bank (how far), then checking it. It is gone once the main
// window shows.
void TestStartup::splashSaysWhileTheCardBankIsChecked()
{
    testsupport::ProgramFolder folder;
    // Some 1.5 MB of cards: the bank is read in more than one piece.
    const QString bankError = testsupport::fillCardBank(folder.file(QStringLiteral("bingo.txt")), 6000);
    QVERIFY2(bankError.isEmpty(), qPrintable(bankError));
    QVERIFY(QFileInfo(folder.file(QStringLiteral("bingo.txt"))).size() > 1024 * 1024);

    testsupport::MessageRecorder messages;
    PaintedSteps painted;
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        QCOMPARE(messages.texts(), QStringList());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<shell::TForm_splash*>(w) && w->isVisible()));
        form.close();
    }
    // The share read grows up to the whole bank, then the check itself.
    const QString reading = QStringLiteral("Lendo o banco de cartelas (cartelas.db): ");
    QVERIFY2(painted.texts.size() >= 3 && painted.texts.constFirst().isEmpty(),
             qPrintable(painted.texts.join(QLatin1Char('|'))));
    int before = -1;
    for (qsizetype i = 1; i + 1 < painted.texts.size(); ++i) {
        const QString& text = painted.texts.at(i);
        QVERIFY2(text.startsWith(reading) && text.endsWith(QLatin1Char('%')), qPrintable(text));
        const int percent = text.mid(reading.size()).chopped(1).toInt();
        QVERIFY2(percent > before && percent < 100, qPrintable(text));
        before = percent;
    }
    QVERIFY(before >= 0);
    QCOMPARE(painted.texts.constLast(), QStringLiteral("Conferindo o banco de cartelas (cartelas.db)..."));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
