// The transfer window on an open event: the transfer into the chosen folder with the
// event's tables in use, a place that cannot be written, a transfer killed half-way, and a
// transfer again onto the folder the print module runs from.

#include "eventfixture.h"
#include "integritycheck.h"
#include "killedwrite.h"
#include "readonlyfolder.h"
#include "sales/transfer/printtransfer.h"
#include "sales/transfer/unt_moduloImpressao.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

using sales::PrintTransfer;
using sales::TForm_ModuloImpressao;

namespace {

class Fixture : public testsupport::Event<>
{
public:
    Fixture()
    {
        useModel(25);
        QFile program(QDir(folder.path()).filePath(PrintTransfer::programName()));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFile::ExeOwner);
        auto* t = form.tabcart;
        t->beginTransaction();
        for (int c = 1; c <= 30; ++c)
            t->exec(QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab) VALUES (?, ?)").arg(t->sqlName()),
                    {c, c <= 12 ? QVariant(1) : QVariant()});
        t->commit();
    }
};

// Every table of `folder` passes SQLite's integrity check, and no journal lies beside one.
void checkEveryTableWhole(const QDir& folder)
{
    QCOMPARE(
        folder.entryList({QStringLiteral("*-journal"), QStringLiteral("*-wal")}, QDir::Files | QDir::Hidden),
        QStringList());
    QStringList tables;
    for (const QString& name : folder.entryList(
             {QStringLiteral("*.db"), QStringLiteral("*.DB"), QStringLiteral("*.txt")}, QDir::Files))
        tables << folder.filePath(name);
    const QMap<QString, QString> checks = testsupport::integrityChecks(tables);
    for (auto it = checks.cbegin(); it != checks.cend(); ++it)
        QCOMPARE(it.value() + ' ' + QFileInfo(it.key()).fileName(), "ok " + QFileInfo(it.key()).fileName());
}

} // namespace

class TestModuloImpressao : public QObject
{
    Q_OBJECT
private slots:
    void transferWithTablesInUse();
    void unwritablePlace();
    void interruptedWriteIsRolledBackBeforeTheCopy();
    void killedHalfWayLeavesNoFolder_data();
    void killedHalfWayLeavesNoFolder();
    void againOntoThePrintModulesFolder_data();
    void againOntoThePrintModulesFolder();
    void againAfterARecreationInThePrintModule();
    void wholeTitle();
};

void TestModuloImpressao::transferWithTablesInUse()
{
    Fixture f;
    QTemporaryDir place;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    QCOMPARE(w.chosenFolder(), place.path());
    QCOMPARE(f.form.tabcart->count(), 30); // the card table is open while the window is
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("moduloimpressao")));
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Warning);
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")));
    // The folder to look for is written with this system's separator.
    QVERIFY2(f.recorder.texts().first().contains(QStringLiteral("acesse a pasta ") + QDir::separator() +
                                                 QStringLiteral("Valtremonia_Print, no Meio")),
             qPrintable(f.recorder.texts().first()));
    // The notice is the click's last step: the gauge stands as it stood under it, full.
    QCOMPARE(w.Gauge1->value(), w.Gauge1->maximum());
    // The introduction shows its every line.
    for (QLabel* text : {w.Label2, w.Label4})
        QVERIFY2(text->heightForWidth(text->width()) <= text->height(), qPrintable(text->objectName()));
    const QDir copy(QDir(place.path()).filePath(PrintTransfer::kFolderName));
    QVERIFY(copy.exists(QStringLiteral("bingo25.txt")));
    QVERIFY(!copy.exists(QStringLiteral("cartelas25.db")));
    QVERIFY(QFileInfo(copy.filePath(PrintTransfer::programName())).isExecutable());
    QVERIFY(w.BitBtn1->isEnabled());
    // The event's own tables are still there and usable.
    QCOMPARE(f.form.tabcart->count(), 30);
}

void TestModuloImpressao::unwritablePlace()
{
    Fixture f;
    QTemporaryDir place;
    testsupport::ReadOnlyFolder readOnly(place.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("VALTREMONIA 6"));
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("Não foi possivel criar a pasta")));
    QVERIFY(w.isVisible());
}

// A write that a crash interrupted on the event's card table is rolled back before the
// table is copied: the print module gets the cards as they were committed, never the
// half-written pages without the journal that undoes them.
void TestModuloImpressao::interruptedWriteIsRolledBackBeforeTheCopy()
{
    Fixture f;
    QTemporaryDir place;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    const QString table = shell::dm->Database1->filePath(f.form.tabcart->tableName());
    const QString sqlName = f.form.tabcart->sqlName();
    f.form.tabcart->close();
    QVERIFY(testsupport::killMidWrite(
        table, QStringLiteral("UPDATE %1 SET Identifica = 'pela metade', Endereco = hex(randomblob(600))")
                   .arg(sqlName)));
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join('|')));
    QVERIFY(!QFile::exists(table + QStringLiteral("-journal")));
    const QString copied =
        QDir(place.path()).filePath(PrintTransfer::kFolderName + QStringLiteral("/bingo25.txt"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copia"));
        db.setDatabaseName(copied);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(
            q.exec(QStringLiteral("SELECT count(*), sum(Identifica = 'pela metade') FROM %1").arg(sqlName)) &&
            q.next());
        QCOMPARE(q.value(0).toInt(), 12); // the prepared cards
        QCOMPARE(q.value(1).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copia"));
}

// The program is killed while its gauge shows a step of the transfer: after a whole
// earlier transfer, with the card table copied but not yet cut, with every file copied, and
// while the copied card table is being cut. The place then holds no "Valtremonia_Print"
// and no print module that could start from what the killed transfer left, and the next
// transfer writes a whole folder and clears what the killed one left.
void TestModuloImpressao::killedHalfWayLeavesNoFolder_data()
{
    QTest::addColumn<int>("killAt");
    QTest::newRow("card table copied") << 25;
    QTest::newRow("every file copied") << 90;
    QTest::newRow("cutting the card table") << -1;
}

void TestModuloImpressao::killedHalfWayLeavesNoFolder()
{
    QFETCH(int, killAt);
    QTemporaryDir place;
    // The killed child removes none of its temporary folders (its event, its settings, the
    // program folder it copies from): they all go into a scratch folder removed here.
    QTemporaryDir childScratch;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), childScratch.path());
    env.insert(QStringLiteral("VALT_TRANSFER_KILLED_INTO"), place.path());
    env.insert(QStringLiteral("VALT_TRANSFER_KILL_AT"), QString::number(killAt));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The event the killed transfer read from, started and closed again: its tables take
    // their at-rest names, and every one is whole.
    const QByteArray said = child.readAllStandardOutput();
    QVERIFY2(said.startsWith("EVENT "), said.constData());
    const QString event = QString::fromUtf8(said.mid(6).split('\n').first());
    const auto removeEvent = qScopeGuard([&event] { QDir(event).removeRecursively(); });
    shell::atrest::restoreWorkingNames(event);
    const shell::atrest::RenameReport names = shell::atrest::giveAtRestNames(event);
    QVERIFY2(names.clean(), qPrintable(shell::atrest::reportText(names, event)));
    QVERIFY(QFile::exists(QDir(event).filePath(QStringLiteral("bingo25.txt"))));
    checkEveryTableWhole(QDir(event));

    const QDir copy(QDir(place.path()).filePath(PrintTransfer::kFolderName));
    QVERIFY2(!copy.exists(), qPrintable(copy.entryList(QDir::Files).join(QLatin1Char(' '))));
    // What the killed transfer left holds no print module to start from it.
    QVERIFY(!QFile::exists(QDir(place.path())
                               .filePath(PrintTransfer::kFolderName + PrintTransfer::kWorkingSuffix +
                                         QLatin1Char('/') + PrintTransfer::programName())));

    Fixture f;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")));
    QVERIFY(copy.exists(QStringLiteral("bingo25.txt")));
    QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{PrintTransfer::kFolderName});
    // Every table of the new folder is whole, with no journal beside it.
    checkEveryTableWhole(copy);
}

void TestModuloImpressao::againOntoThePrintModulesFolder_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("print module open there") << true;
    QTest::newRow("print module killed there") << false;
}

// The transfer is made again onto the place where the print module was started from the
// first one. While it runs there, its folder is kept whole and the transfer is refused;
// once it no longer runs (killed: its lock is left behind), the folder is replaced.
void TestModuloImpressao::againOntoThePrintModulesFolder()
{
    QFETCH(bool, running);
    Fixture f;
    QTemporaryDir place;
    QTemporaryDir config;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    const QDir copy(QDir(place.path()).filePath(PrintTransfer::kFolderName));
    QVERIFY(copy.exists(QStringLiteral("bingo25.txt")));

    // The real print module, started from the folder as the user starts it.
    const QString program = copy.filePath(PrintTransfer::programName());
    QVERIFY(QFile::remove(program));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_PRINTMODULE"), program));
    QProcess module;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    module.setProcessEnvironment(env);
    module.setWorkingDirectory(QDir::tempPath());
    module.start(program, {});
    QVERIFY(module.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(copy.exists(QStringLiteral("cartelas25.db")), 30000);
    QVERIFY(copy.exists(QStringLiteral("Valtremonia.lck")));
    if (!running) {
        module.kill();
        QVERIFY(module.waitForFinished(30000));
    }

    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    if (!running) {
        QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")));
        QVERIFY(copy.exists(QStringLiteral("bingo25.txt")));
        QVERIFY(!copy.exists(QStringLiteral("cartelas25.db")));
        QVERIFY(!copy.exists(QStringLiteral("Valtremonia.lck")));
        return;
    }
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("VALTREMONIA 6"));
    QVERIFY2(f.recorder.texts().first().startsWith(
                 QStringLiteral("O Módulo Compacto de Impressão (ValtPrint6) está aberto na pasta")),
             qPrintable(f.recorder.texts().first()));
    // The print module's tables are still where it works on them.
    QVERIFY(copy.exists(QStringLiteral("cartelas25.db")));
    QVERIFY(copy.exists(QStringLiteral("identifica.db")));
    QVERIFY(!QFileInfo::exists(copy.path() + PrintTransfer::kWorkingSuffix));
    QCOMPARE(module.state(), QProcess::Running);
    module.terminate();
    QVERIFY(module.waitForFinished(30000));
    QCOMPARE(module.exitCode(), 0);
    // Closed, it gave its tables their at-rest names in its own folder, as usual.
    QVERIFY(copy.exists(QStringLiteral("bingo25.txt")));
    QVERIFY(!copy.exists(QStringLiteral("cartelas25.db")));

    // Now the transfer replaces the folder.
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")));
}

// The print module started from the transferred folder recreates its cards and F12 puts
// its bank back, which ends it: it leaves the copy it came back to in the folder "tmp" of
// its own folder. The transfer made again onto that place replaces the whole folder, tmp
// with it, and the folder it writes is whole.
void TestModuloImpressao::againAfterARecreationInThePrintModule()
{
    Fixture f;
    QTemporaryDir place;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    const QDir copy(QDir(place.path()).filePath(PrintTransfer::kFolderName));
    const QStringList written = copy.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(written.contains(QStringLiteral("bingo25.txt")));

    QTemporaryDir config;
    QTemporaryDir unused;
    QProcess module;
    module.setWorkingDirectory(QDir::tempPath());
    module.start(QStringLiteral(VALT_PRINT_GENERATION_END_WORKER),
                 {copy.path(), config.path(), QStringLiteral("restore"), unused.path()});
    QVERIFY(module.waitForFinished(60000));
    const QByteArray said = module.readAllStandardOutput() + module.readAllStandardError();
    QVERIFY2(module.exitStatus() == QProcess::NormalExit && module.exitCode() == 0, said.constData());
    QVERIFY2(said.contains("box: Base anterior restaurada"), said.constData());
    QVERIFY(QFile::exists(copy.filePath(QStringLiteral("tmp/bingo25.txt"))));

    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(f.recorder.texts().size() == 1 &&
                 f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join(QLatin1Char('|'))));
    QCOMPARE(copy.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), written);
    QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{PrintTransfer::kFolderName});
    QVERIFY(QFileInfo(copy.filePath(PrintTransfer::programName())).isExecutable());
    checkEveryTableWhole(copy);
}

// The window is as wide as its long title needs, for a window manager to draw it whole
// (it drew "VALTREMONIA 6.0 - Transferir D… ódulo Compacto de Impressão"); its contents stay
// in the window.
void TestModuloImpressao::wholeTitle()
{
    Fixture f;
    TForm_ModuloImpressao w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int needed = testsupport::widthForWholeTitle(w);
    QVERIFY2(w.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(w.width()).arg(needed)));
    for (QWidget* child : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(w.rect().contains(child->geometry()), qPrintable(child->objectName()));
    QVERIFY(testsupport::keepFramedPicture(w, QStringLiteral("moduloimpressao-title")));
}

// The child of killedHalfWayLeavesNoFolder: transfers once, then transfers again into the
// same place and is killed when the window's gauge reaches the step it is told.
static int transferUntilKilled(const QString& place, int killAt)
{
    Fixture f;
    // The kill leaves the event's folder behind, in the scratch folder the test gave: the
    // test checks it, then removes it.
    std::printf("EVENT %s\n", qPrintable(f.folder.path()));
    std::fflush(stdout);
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place);
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    if (!QFile::exists(QDir(place).filePath(PrintTransfer::kFolderName + QStringLiteral("/bingo25.txt"))))
        return 2;
    QObject::connect(w.Gauge1, &QProgressBar::valueChanged, [&w, killAt](int value) {
        const bool cutting = w.Gauge1->maximum() != 100;
        if ((killAt < 0 && cutting) || (killAt >= 0 && !cutting && value >= killAt))
            std::raise(SIGKILL);
    });
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    return 3;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString place = qEnvironmentVariable("VALT_TRANSFER_KILLED_INTO");
    if (!place.isEmpty())
        return transferUntilKilled(place, qEnvironmentVariableIntValue("VALT_TRANSFER_KILL_AT"));
    TestModuloImpressao test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_moduloimpressao.moc"
