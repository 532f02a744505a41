// The transfer window on an open event: the transfer into the chosen folder with the
// event's tables in use, a place that cannot be written, a second transfer that the drive
// stops half-way, a transfer killed half-way, and a transfer again onto the folder the
// print module runs from.

#include "data/busytimeout.h"
#include "data/fileproblem.h"
#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "generation/recreation.h"
#include "immutablefile.h"
#include "integritycheck.h"
#include "killedwrite.h"
#include "mountedpen.h"
#include "pendrive.h"
#include "platform/inifile.h"
#include "platform/writeoutcome.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "sales/transfer/printtransfer.h"
#include "sales/transfer/unt_moduloImpressao.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "smalldrive.h"
#include "testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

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

// Every file and folder under `folder` with its bytes, by its path inside `folder`.
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QFile file(entry.filePath());
        entries.insert(QDir(folder).relativeFilePath(entry.filePath()) + (entry.isDir() ? "/" : ""),
                       entry.isDir() || !file.open(QIODevice::ReadOnly) ? QByteArray() : file.readAll());
    }
    return entries;
}

// tree(folder) as one line, each entry by its path and the start of its bytes' digest, for a
// child to print what it wrote and a test to tell what differs.
QByteArray treeDigest(const QString& folder)
{
    QByteArrayList lines;
    const QMap<QString, QByteArray> entries = tree(folder);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        lines << it.key().toUtf8() + ' ' +
                     QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex().left(12);
    return lines.join(" | ");
}

// What differs between two trees as treeDigest() prints them: the entries only one holds, or
// holds with other bytes.
QString treeDifference(const QByteArray& found, const QByteArray& expected)
{
    const QByteArrayList a = found.isEmpty() ? QByteArrayList() : found.split('|');
    const QByteArrayList b = expected.isEmpty() ? QByteArrayList() : expected.split('|');
    QStringList lines;
    for (const QByteArray& entry : a)
        if (!b.contains(entry))
            lines << QStringLiteral("found %1").arg(QString::fromUtf8(entry.trimmed()));
    for (const QByteArray& entry : b)
        if (!a.contains(entry))
            lines << QStringLiteral("missing %1").arg(QString::fromUtf8(entry.trimmed()));
    return lines.join('\n');
}

QStringList placeListing(const QString& place)
{
    return QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A drive that moves folders as `exchange` tells: answering ENOTSUP, EINVAL (a drive that
// cannot exchange two names in one step, as a FAT pen drive), or EIO to an exchange (0: as
// the system does), and refusing with EIO the rename of the folder `refused` (when given).
class FolderMoves : public testsupport::DriveCallRecorder
{
public:
    FolderMoves(int exchange, const QString& refused) : m_exchange(exchange), m_refused(refused) {}
    int exchange(const QString& first, const QString& second) override
    {
        return m_exchange != 0 ? m_exchange : platform::DriveCalls::exchange(first, second);
    }
    int rename(const QString& from, const QString& to) override
    {
        if (!m_refused.isEmpty() && QDir::cleanPath(from) == QDir::cleanPath(m_refused))
            return EIO;
        return DriveCallRecorder::rename(from, to);
    }

private:
    int m_exchange;
    QString m_refused;
};

// A file that cannot be removed while this lives: marked immutable, as only the superuser
// can mark one (the system then refuses its removal to everyone).
class UnremovableFile
{
public:
    explicit UnremovableFile(const QString& path) : m_path(path), m_mark(path) {}
    bool ok() const { return m_mark.ok() && !QFile(m_path).remove(); }

private:
    QString m_path;
    testsupport::ImmutableFile m_mark;
};

// A table held by another program in the middle of its write: a sqlite3 process that has
// changed a row and not yet committed, its journal beside the table.
class TableInAWrite
{
public:
    TableInAWrite(const QString& table, const QString& change)
    {
        m_holder.start(QStringLiteral("sqlite3"), {table});
        m_ok = m_holder.waitForStarted() &&
               m_holder.write("BEGIN IMMEDIATE;\n" + change.toUtf8() + ";\nSELECT 'held';\n") > 0 &&
               m_holder.waitForReadyRead(10000) && QFile::exists(table + QStringLiteral("-journal"));
    }
    ~TableInAWrite()
    {
        m_holder.write("ROLLBACK;\n");
        m_holder.closeWriteChannel();
        if (!m_holder.waitForFinished(10000))
            m_holder.kill();
        m_holder.waitForFinished();
    }
    TableInAWrite(const TableInAWrite&) = delete;
    TableInAWrite& operator=(const TableInAWrite&) = delete;
    bool ok() const { return m_ok; }

private:
    QProcess m_holder;
    bool m_ok = false;
};

// How the second transfer is stopped.
enum class Refusal {
    CopySync,
    CopyRename,
    NewFolderSync,
    Exchange,
    MoveAside,
    NewName,
    FullPen,
    SizeLimit,
    LeftoverThatStays,
    TableInAWrite,
    PenPulled,
    PenPulledFromItsMountPoint,
};

// A pen drive pulled out while a copy of the transfer is renamed into place: the place
// itself is gone (moved away, here), or only the folder it was mounted on stays, empty; the
// rename fails with the drive's I/O error. The pen goes back in by putBack().
class PulledPen : public testsupport::DriveCallRecorder
{
public:
    PulledPen(const QString& place, const QString& working, bool mountPointStays)
        : m_place(place), m_working(working), m_mountPointStays(mountPointStays)
    {}
    int rename(const QString& from, const QString& to) override
    {
        if (!m_pulled && QFileInfo(to).absolutePath() == m_working) {
            m_pulled = QDir().rename(m_place, m_place + QStringLiteral("-fora")) &&
                       (!m_mountPointStays || QDir().mkdir(m_place));
            return EIO;
        }
        return DriveCallRecorder::rename(from, to);
    }
    bool putBack()
    {
        return !m_pulled || ((!m_mountPointStays || QDir().rmdir(m_place)) &&
                             QDir().rename(m_place + QStringLiteral("-fora"), m_place));
    }

private:
    QString m_place;
    QString m_working;
    bool m_mountPointStays;
    bool m_pulled = false;
};

// Clicks the row of a folder in a folder tree, once the tree has read it and brought it into
// view, as a user scrolls to it.
void clickFolder(QTreeView* tree, const QString& folder)
{
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    QTRY_VERIFY(model->index(folder).isValid());
    const QModelIndex index = model->index(folder);
    tree->scrollTo(index);
    QTRY_VERIFY(tree->visualRect(index).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

} // namespace

class TestModuloImpressao : public QObject
{
    Q_OBJECT
private slots:
    void transferWithTablesInUse();
    void unwritablePlace();
    void interruptedWriteIsRolledBackBeforeTheCopy();
    void secondTransferStoppedKeepsTheEarlierFolder_data();
    void secondTransferStoppedKeepsTheEarlierFolder();
    void secondTransferTakesTheName_data();
    void secondTransferTakesTheName();
    void oneBoxWhereTheDriveRefusesFolderSyncs();
    void chosenFolderGoneAndBackStaysChosen();
    void driveNoLongerMountedGetsNothing_data();
    void driveNoLongerMountedGetsNothing();
    void aPenOfTheWindowsLife_data();
    void aPenOfTheWindowsLife();
    void killedHalfWayKeepsAWholeFolder_data();
    void killedHalfWayKeepsAWholeFolder();
    void againOntoThePrintModulesFolder_data();
    void againOntoThePrintModulesFolder();
    void againAfterARecreationInThePrintModule();
    void unfinishedRecreationKeepsTheEarlierFolder();
    void wholeTitle();
    void treeFollowsTheChosenPlace();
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
    // The folder to look for is the one written, under the folder the user chose, as this
    // system writes paths.
    QVERIFY2(f.recorder.texts().first().contains(
                 QStringLiteral("acesse a pasta %1, no Meio")
                     .arg(QDir::toNativeSeparators(QDir(place.path()).filePath(PrintTransfer::kFolderName)))),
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
    QVERIFY2(readOnly.ok(), "the folder cannot be made read-only here");
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("VALTREMONIA 6"));
    const QString why = ::geteuid() == 0
                            ? QStringLiteral("a unidade está protegida contra gravação")
                            : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
    QVERIFY2(f.recorder.texts().first().contains(
                 QStringLiteral("Não foi possível criar a pasta da transferência em %1: %2.")
                     .arg(QDir::toNativeSeparators(place.path()), why)),
             qPrintable(f.recorder.texts().first()));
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

void TestModuloImpressao::secondTransferStoppedKeepsTheEarlierFolder_data()
{
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("told"); // the drive's reason, or what else stopped it
    QTest::addColumn<bool>("room");    // whether the box tells the room the new folder needs
    const QString driveError = QStringLiteral(
        "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");
    QTest::newRow("a copy's sync") << int(Refusal::CopySync) << driveError << false;
    QTest::newRow("a copy's rename") << int(Refusal::CopyRename) << driveError << false;
    QTest::newRow("the new folder's sync")
        << int(Refusal::NewFolderSync)
        << QStringLiteral("não confirmou a gravação da nova pasta: ") + driveError << false;
    QTest::newRow("the folders' exchange") << int(Refusal::Exchange) << driveError << false;
    QTest::newRow("the earlier folder moved aside") << int(Refusal::MoveAside) << driveError << false;
    QTest::newRow("the new folder named") << int(Refusal::NewName) << driveError << false;
    QTest::newRow("a full pen drive")
        << int(Refusal::FullPen) << QStringLiteral("não há espaço livre na unidade") << true;
    QTest::newRow("the file-size limit")
        << int(Refusal::SizeLimit) << QStringLiteral("inteiro: o arquivo passou do tamanho máximo") << false;
    QTest::newRow("a file left by a killed transfer that cannot be removed")
        << int(Refusal::LeftoverThatStays)
        << QStringLiteral("Não foi possível apagar %1, que uma transferência anterior deixou: não há "
                          "permissão")
        << false;
    QTest::newRow("a table held by another program in the middle of a write")
        << int(Refusal::TableInAWrite) << QStringLiteral("está em uso por outro programa") << false;
    QTest::newRow("a pen drive pulled out")
        << int(Refusal::PenPulled)
        << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com "
                          "defeito)")
        << false;
    // The folder the pen was mounted on stays, empty: the folder the transfer began went with
    // the drive, which is no lack of permission.
    QTest::newRow("a pen drive pulled out of the folder it was mounted on")
        << int(Refusal::PenPulledFromItsMountPoint)
        << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com "
                          "defeito)")
        << false;
}

// A transfer made once, then again onto the same place while the drive refuses a step of
// the second (or its place has no room for it, or another program holds a table it
// copies): the earlier folder stays byte for byte under its name, the incomplete one is
// gone, and one box says why, in the drive's words, and that the earlier folder is as it
// was (also when the pen drive was pulled out), naming nothing that is not there; only where
// the pen had no room does it tell what to do: the new folder is written beside the earlier
// one and needs about its size free. The gauge shows nothing of the transfer as done.
void TestModuloImpressao::secondTransferStoppedKeepsTheEarlierFolder()
{
    QFETCH(int, refusal);
    QFETCH(QString, told);
    QFETCH(bool, room);
    const auto is = [refusal](Refusal r) { return refusal == int(r); };
    Fixture f;
    QTemporaryDir scratch;
    std::optional<testsupport::SmallDrive> pen;
    QString place = scratch.path();
    if (is(Refusal::FullPen)) {
        pen.emplace(QDir(scratch.path()).filePath(QStringLiteral("pen")), QStringLiteral("64m"));
        QVERIFY2(pen->ok(), qPrintable(pen->whyNot()));
        place = pen->path();
    }
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place);
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join('|')));
    const QString earlier = QDir(place).filePath(PrintTransfer::kFolderName);
    const QString working = earlier + PrintTransfer::kWorkingSuffix;
    const QMap<QString, QByteArray> before = tree(earlier);
    QVERIFY(before.contains(PrintTransfer::programName()));
    QStringList left = {PrintTransfer::kFolderName};
    if (is(Refusal::FullPen)) {
        // Room for the earlier folder and a little more, not for a second one beside it.
        qint64 used = 0;
        for (const QByteArray& bytes : before)
            used += bytes.size();
        QVERIFY(pen->resize(QString::number((used + used / 2) / 1024 + 64) + QStringLiteral("k")));
    }
    std::optional<testsupport::RefusingDriveCalls> refusing;
    std::optional<FolderMoves> moves;
    std::optional<testsupport::ProcessFileSizeLimit> limit;
    std::optional<UnremovableFile> stays;
    std::optional<TableInAWrite> held;
    std::optional<PulledPen> pulled;
    using Step = testsupport::RefusingDriveCalls::Step;
    QString unremovable;
    if (is(Refusal::CopySync))
        refusing.emplace(Step::TemporarySync, EIO, working);
    if (is(Refusal::CopyRename))
        refusing.emplace(Step::Rename, EIO, working);
    if (is(Refusal::NewFolderSync))
        refusing.emplace(Step::FolderSync, EIO, working);
    if (is(Refusal::Exchange))
        moves.emplace(EIO, QString());
    if (is(Refusal::MoveAside))
        moves.emplace(EINVAL, earlier);
    if (is(Refusal::NewName))
        moves.emplace(EINVAL, working);
    if (is(Refusal::SizeLimit)) {
        limit.emplace(128 * 1024);
        QVERIFY(limit->ok());
    }
    if (is(Refusal::LeftoverThatStays)) {
        // What a transfer killed half-way left beside the earlier folder.
        QVERIFY(QDir().mkpath(working));
        unremovable = QDir(working).filePath(QStringLiteral("identifica.db"));
        QVERIFY(QFile::copy(QDir(earlier).filePath(QStringLiteral("identifica.db")), unremovable));
        stays.emplace(unremovable);
        QVERIFY2(stays->ok(),
                 "a file that cannot be removed cannot be made here (only the superuser can mark one)");
        told = told.arg(QDir::toNativeSeparators(unremovable));
        left << PrintTransfer::kFolderName + PrintTransfer::kWorkingSuffix;
    }
    if (is(Refusal::PenPulled) || is(Refusal::PenPulledFromItsMountPoint)) {
        pulled.emplace(place, working, is(Refusal::PenPulledFromItsMountPoint));
        // What the transfer began there went with the pen: its working folder, and the lock it
        // held the place with, both removed by the next transfer.
        left << PrintTransfer::kFolderName + QStringLiteral(".em_uso")
             << PrintTransfer::kFolderName + PrintTransfer::kWorkingSuffix;
    }
    if (is(Refusal::TableInAWrite)) {
        data::setBusyTimeoutMs(300);
        const QString table = shell::dm->Database1->filePath(QStringLiteral("identifica.DB"));
        held.emplace(table, QStringLiteral("UPDATE identifica SET REALIZAR = 'outro'"));
        QVERIFY(held->ok());
    }

    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    refusing.reset();
    moves.reset();
    limit.reset();
    held.reset();
    if (pulled) {
        QVERIFY(pulled->putBack());
        pulled.reset();
    }
    data::setBusyTimeoutMs(5000);
    QCOMPARE(w.Gauge1->value(), 0);

    QCOMPARE(f.recorder.messages.size(), 1);
    const QString text = f.recorder.texts().first();
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    QVERIFY2(text.startsWith(
                 QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi concluída")),
             qPrintable(text));
    QVERIFY2(text.contains(told), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("não permite apagar")) || is(Refusal::LeftoverThatStays),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("A pasta %1 da transferência anterior continua como estava.")
                               .arg(QDir::toNativeSeparators(earlier))),
             qPrintable(text));
    QVERIFY2(testsupport::pathsNotThere(text).isEmpty(),
             qPrintable(testsupport::pathsNotThere(text).join(' ') + '\n' + text));
    const QString roomWords =
        QStringLiteral("A nova cópia é gravada ao lado da anterior, %1, que só é substituída "
                       "quando a nova está completa e nunca é apagada sem que você peça")
            .arg(QDir::toNativeSeparators(earlier));
    QVERIFY2(text.contains(roomWords) == room, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Libere")) == room, qPrintable(text));
    QCOMPARE(tree(earlier), before);
    QVERIFY2(placeListing(place) == left, qPrintable(placeListing(place).join(QStringLiteral(", "))));
    QVERIFY(w.BitBtn1->isEnabled());

    // With the drive as it should be, the same click replaces the folder.
    stays.reset();
    if (pen)
        QVERIFY(pen->resize(QStringLiteral("64m")));
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(f.recorder.texts().size() == 1 &&
                 f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join('|')));
    // What the place holds after the retry, and where the window wrote it.
    QVERIFY2(placeListing(place) == QStringList{PrintTransfer::kFolderName},
             qPrintable(QStringLiteral("%1 holds %2; the retry wrote into %3")
                            .arg(place, placeListing(place).join(QStringLiteral(", ")), w.chosenFolder())));
    checkEveryTableWhole(QDir(earlier));
}

void TestModuloImpressao::secondTransferTakesTheName_data()
{
    QTest::addColumn<int>("exchange");   // how the drive answers an exchange of two names (0: done)
    QTest::addColumn<bool>("confirmed"); // the drive syncs the place
    QTest::newRow("names exchanged in one step") << 0 << true;
    QTest::newRow("a drive that cannot exchange names") << int(EINVAL) << true;
    QTest::newRow("a system that cannot exchange names") << int(ENOTSUP) << true;
    QTest::newRow("the new name not confirmed by the drive") << 0 << false;
}

// The second transfer replaces the earlier folder, which goes once the new one has its
// name. When the drive does not confirm the new name, the folder is there all the same: the
// one box is the notice, as a warning that also says the drive did not confirm the folder.
void TestModuloImpressao::secondTransferTakesTheName()
{
    QFETCH(int, exchange);
    QFETCH(bool, confirmed);
    Fixture f;
    QTemporaryDir place;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    const QString folder = QDir(place.path()).filePath(PrintTransfer::kFolderName);
    const QMap<QString, QByteArray> first = tree(folder);
    {
        QFile stray(QDir(folder).filePath(QStringLiteral("sobra.txt")));
        QVERIFY(stray.open(QIODevice::WriteOnly));
    }
    std::optional<FolderMoves> moves;
    std::optional<testsupport::RefusingDriveCalls> unconfirmed;
    if (exchange != 0)
        moves.emplace(exchange, QString());
    if (!confirmed)
        unconfirmed.emplace(testsupport::RefusingDriveCalls::Step::FolderSync, EIO, place.path());
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    moves.reset();
    unconfirmed.reset();

    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Warning);
    const QString text = f.recorder.texts().first();
    QVERIFY2(text.startsWith(QStringLiteral("IMPORTANTE:")), qPrintable(text));
    QCOMPARE(text.contains(platform::unconfirmedText(folder)), !confirmed);
    QVERIFY2(!text.contains(PrintTransfer::kWorkingSuffix), qPrintable(text));
    QCOMPARE(tree(folder), first);
    QCOMPARE(placeListing(place.path()), QStringList{PrintTransfer::kFolderName});
}

// Under a pen drive that refuses every folder sync, a second transfer cannot make its folder
// sure: the user sees one box, on the screen and no taller than a 1024 x 768 screen,
// saying what happened to the work as a whole and naming no file that is not there (not
// the files of the folder the transfer removed); the earlier folder stays.
void TestModuloImpressao::oneBoxWhereTheDriveRefusesFolderSyncs()
{
    Fixture f;
    QTemporaryDir place;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    const QString folder = QDir(place.path()).filePath(PrintTransfer::kFolderName);
    const QMap<QString, QByteArray> before = tree(folder);
    platform::messages::setSink({});
    QList<testsupport::ShownBox> boxes;
    {
        testsupport::RefusingFolderSyncs pen(place.path());
        boxes = testsupport::everyBox([&] { QTest::mouseClick(w.BitBtn1, Qt::LeftButton); },
                                      QStringLiteral("moduloimpressao-sem-confirmacao"));
    }
    QStringList texts;
    for (const testsupport::ShownBox& box : std::as_const(boxes))
        texts << box.text;
    QCOMPARE(boxes.size(), 1);
    const testsupport::ShownBox& box = boxes.first();
    QVERIFY2(box.text.contains(QStringLiteral("não foi concluída")) &&
                 box.text.contains(QStringLiteral("continua como estava")),
             qPrintable(box.text));
    QVERIFY2(testsupport::pathsNotThere(box.text).isEmpty(),
             qPrintable(testsupport::pathsNotThere(box.text).join(' ')));
    const QString where = QStringLiteral("%1,%2 %3x%4 on %5x%6")
                              .arg(box.frame.x())
                              .arg(box.frame.y())
                              .arg(box.frame.width())
                              .arg(box.frame.height())
                              .arg(box.screen.width())
                              .arg(box.screen.height());
    QVERIFY2(box.frame.width() <= 1024 && box.frame.height() <= 768, qPrintable(where));
    QVERIFY2(box.screen.contains(box.frame), qPrintable(where));
    QCOMPARE(tree(folder), before);
}

// The chosen folder leaves the file system and comes back (a pen drive pulled out and put
// back in): the tree loses it, and its highlighted row moves to a neighbouring folder, yet
// the transfer still goes where the user chose, a folder clicked in the tree of the place
// offered; nothing is written beside it.
void TestModuloImpressao::chosenFolderGoneAndBackStaysChosen()
{
    Fixture f;
    testsupport::HomeFolder home;
    const QString place = QDir(home.path()).filePath(QStringLiteral("pendrive"));
    const QString neighbour = QDir(home.path()).filePath(QStringLiteral("outra"));
    QVERIFY(QDir().mkpath(place) && QDir().mkpath(neighbour));
    TForm_ModuloImpressao w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.DriveComboBox1->currentText(), home.path());
    clickFolder(w.DirectoryListBox1, place);
    QCOMPARE(w.chosenFolder(), place);
    const QPersistentModelIndex chosen = w.DirectoryListBox1->currentIndex();
    QVERIFY(chosen.isValid());
    QVERIFY(QDir().rename(place, place + QStringLiteral("-fora")));
    // The tree sees the folder go: its highlighted row is another one.
    QTRY_VERIFY_WITH_TIMEOUT(!chosen.isValid() || w.DirectoryListBox1->currentIndex() != chosen, 20000);
    QVERIFY(QDir().rename(place + QStringLiteral("-fora"), place));
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(f.recorder.texts().size() == 1 &&
                 f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join('|')));
    QVERIFY2(placeListing(place) == QStringList{PrintTransfer::kFolderName} &&
                 placeListing(neighbour).isEmpty() &&
                 !placeListing(home.path()).contains(PrintTransfer::kFolderName),
             qPrintable(QStringLiteral("the transfer wrote into %1; %2 holds %3, %4 holds %5")
                            .arg(w.chosenFolder(), place, placeListing(place).join(QStringLiteral(", ")),
                                 home.path(), placeListing(home.path()).join(QStringLiteral(", ")))));
    QVERIFY2(w.LBL_Destino->text().contains(QDir::toNativeSeparators(place)),
             qPrintable(w.LBL_Destino->text()));
}

void TestModuloImpressao::driveNoLongerMountedGetsNothing_data()
{
    QTest::addColumn<bool>("inItsTree"); // a folder of the drive clicked in its tree, else its root
    QTest::addColumn<bool>("midway");    // pulled out once the cover is on it, else before the click
    QTest::newRow("the drive's root, pulled out before the click") << false << false;
    QTest::newRow("a folder of the drive, pulled out before the click") << true << false;
    QTest::newRow("the drive's root, pulled out once the cover is on it") << false << true;
}

// A pen drive mounted at a mount folder that stays when it is unmounted, chosen in "Unidade da
// Gravação", holds the transfer made onto it; then it is pulled out, before the button is
// pressed again or once that transfer has written the event's cover on it (the next step makes
// the folder of the cover's mini picture beside it). The mount folder left behind is an empty
// folder of this computer's disk: the transfer writes nothing there and says, in its one box,
// that the drive is no longer there (it is refused before anything is written, naming the
// drive), and the pen put back holds the earlier transfer as it was.
void TestModuloImpressao::driveNoLongerMountedGetsNothing()
{
    QFETCH(bool, inItsTree);
    QFETCH(bool, midway);
    Fixture f;
    testsupport::HomeFolder home;
    QTemporaryDir scratch;
    // The event's cover with its mini picture, which the transfer puts in a folder of its own.
    const QString cover = QDir(scratch.path()).filePath(QStringLiteral("artes/capa.jpg"));
    QVERIFY(QDir().mkpath(QDir(scratch.path()).filePath(QStringLiteral("artes/MINI"))));
    for (const QString& path :
         {cover, QDir(scratch.path()).filePath(QStringLiteral("artes/MINI/capa.jpg"))}) {
        QFile picture(path);
        QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write("CAPA") == 4);
    }
    f.store(QStringLiteral("Art_capa"), cover);
    testsupport::MountedPen pen(QDir(scratch.path()).filePath(QStringLiteral("PEN")));
    QVERIFY(pen.ok());
    const QString chosen = inItsTree ? QDir(pen.path()).filePath(QStringLiteral("EVENTO")) : pen.path();
    QVERIFY(QDir().mkpath(chosen));
    TForm_ModuloImpressao w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    testsupport::chooseDrive(w.DriveComboBox1, pen.path());
    if (inItsTree)
        clickFolder(w.DirectoryListBox1, chosen);
    QCOMPARE(w.chosenFolder(), chosen);
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join('|')));
    const QString earlier = QDir(chosen).filePath(PrintTransfer::kFolderName);
    const QMap<QString, QByteArray> before = tree(earlier);
    QVERIFY(before.contains(QStringLiteral("MINI/Capa.jpg")));

    // Pulled out as soon as the cover has its name in the transfer's working folder.
    class PulledAfterTheCover : public testsupport::DriveCallRecorder
    {
    public:
        explicit PulledAfterTheCover(testsupport::MountedPen& pen) : m_pen(pen) {}
        int rename(const QString& from, const QString& to) override
        {
            const int done = DriveCallRecorder::rename(from, to);
            if (done == 0 && !pulled && QFileInfo(to).fileName() == QLatin1String("Capa.jpg") &&
                QFileInfo(to).absolutePath().endsWith(PrintTransfer::kWorkingSuffix))
                pulled = m_pen.pull();
            return done;
        }
        bool pulled = false;

    private:
        testsupport::MountedPen& m_pen;
    };
    f.recorder.messages.clear();
    bool pulled = false;
    if (midway) {
        PulledAfterTheCover pulling(pen);
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        pulled = pulling.pulled;
    } else {
        pulled = pen.pull();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    }
    const QStringList mountFolder = placeListing(pen.path());
    const QStringList texts = f.recorder.texts();
    QVERIFY(pulled);

    QVERIFY2(mountFolder.isEmpty(),
             qPrintable(QStringLiteral("the mount folder of the pen pulled out holds: ") +
                        mountFolder.join(QStringLiteral(", "))));
    QVERIFY(pen.putBack());
    QCOMPARE(texts.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    const QString text = texts.first();
    if (midway) {
        QVERIFY2(text.startsWith(QStringLiteral(
                     "A transferência para o Módulo Compacto de Impressão não foi concluída")) &&
                     text.contains(QStringLiteral("será apagada na próxima transferência")) &&
                     !text.contains(QStringLiteral("foi removida")),
                 qPrintable(text));
    } else {
        QVERIFY2(
            text.startsWith(QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi "
                                           "feita: a unidade %1 não está mais conectada a este computador")
                                .arg(QDir::toNativeSeparators(pen.path()))) &&
                text.contains(QStringLiteral("Nada foi gravado")),
            qPrintable(text));
    }
    QCOMPARE(tree(earlier), before);
}

void TestModuloImpressao::aPenOfTheWindowsLife_data()
{
    testsupport::addPenRoads();
}

// A pen drive on a mount of its own (a memory file system at a folder of this computer's disk,
// which stays, empty, when the pen is pulled out), along the roads of a window open while pens
// come and go: offered as the window opened, pulled out, then picked in the list it still shows
// and "Prepara Módulo de Impressão Externa" pressed: refused naming the pen, nothing written in
// its mount folder, and the list no longer offers it; chosen and written onto, pulled out,
// another device plugged in at its folder: refused until the same pen is picked again, then
// written onto; its mount folder chosen in the home folder's tree before the pen was plugged
// in: written onto the pen, and this computer's own disk is never told as pulled out.
void TestModuloImpressao::aPenOfTheWindowsLife()
{
    QFETCH(QString, road);
    Fixture f;
    testsupport::HomeFolder home;
    const bool before = road == QLatin1String("before");
    testsupport::PenDrive pen(QStringLiteral("PEN"), before ? home.path() : QString(), !before);
    if (!pen.unavailable().isEmpty())
        QSKIP(qPrintable(QStringLiteral("mounts cannot be made here: ") + pen.unavailable()));
    TForm_ModuloImpressao w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString written = QDir(pen.path()).filePath(PrintTransfer::kFolderName);
    const auto lastText = [&f] { return f.recorder.texts().value(f.recorder.texts().size() - 1); };
    const QString gone = QStringLiteral("a unidade %1 não está mais conectada a este computador")
                             .arg(QDir::toNativeSeparators(pen.path()));
    if (road == QLatin1String("pulled")) {
        QVERIFY(pen.pull());
        QVERIFY(testsupport::keepPicture(w, road + QStringLiteral("-1-pulled")));
        // Picked before the window had a turn to see the pen go.
        testsupport::chooseDrive(w.DriveComboBox1, pen.path());
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QVERIFY2(
            lastText().startsWith(QStringLiteral("A transferência para o Módulo Compacto de Impressão não "
                                                 "foi feita: ") +
                                  gone),
            qPrintable(lastText()));
        QCOMPARE(placeListing(pen.path()), QStringList());
        // Once another place is chosen, the list offers the drives mounted now.
        testsupport::chooseDrive(w.DriveComboBox1, home.path());
        QTRY_COMPARE(w.DriveComboBox1->findText(pen.path()), -1);
        QVERIFY(testsupport::keepPicture(w, road + QStringLiteral("-2-no-longer-offered")));
        return;
    }
    if (road == QLatin1String("again")) {
        testsupport::chooseDrive(w.DriveComboBox1, pen.path());
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QVERIFY2(lastText().startsWith(QStringLiteral("IMPORTANTE:")), qPrintable(lastText()));
        QVERIFY(pen.plugInAnother());
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QVERIFY2(lastText().contains(gone) &&
                     lastText().contains(QStringLiteral("escolha de novo a pasta nela")),
                 qPrintable(lastText()));
        QCOMPARE(placeListing(pen.path()), QStringList());
        QVERIFY(testsupport::keepPicture(w, road + QStringLiteral("-1-plugged-back")));
        testsupport::pickAgain(w.DriveComboBox1);
    } else {
        clickFolder(w.DirectoryListBox1, pen.path());
        QCOMPARE(w.chosenFolder(), pen.path());
        QVERIFY(pen.plugInAnother());
    }
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QVERIFY2(lastText().startsWith(QStringLiteral("IMPORTANTE:")), qPrintable(f.recorder.texts().join('|')));
    QVERIFY(QFileInfo(written).isDir());
    QVERIFY(testsupport::keepPicture(w, road + QStringLiteral("-2-written")));
    // Written onto the pen: pulled out, it takes the folder with it.
    QVERIFY(pen.pull());
    QCOMPARE(placeListing(pen.path()), QStringList());
}

// The program is killed during a second transfer onto the place of a first: while its
// gauge shows a step (with the card table copied but not yet cut, with every file copied,
// while the copied card table is being cut), as the new folder is about to take the name,
// and once it has it. The name then holds a whole folder as a transfer writes it (the
// earlier one, or the new one), what the killed transfer left beside it holds no print
// module unless it is a whole folder, and the next transfer writes a whole folder and
// clears what the killed one left.
void TestModuloImpressao::killedHalfWayKeepsAWholeFolder_data()
{
    QTest::addColumn<QString>("killAt");
    QTest::addColumn<bool>("whole"); // what the killed transfer left beside is a whole folder
    QTest::newRow("card table copied") << "25" << false;
    QTest::newRow("every file copied") << "90" << false;
    QTest::newRow("cutting the card table") << "cutting" << false;
    QTest::newRow("the new folder about to take the name") << "exchange" << true;
    QTest::newRow("the new folder named") << "named" << true;
}

void TestModuloImpressao::killedHalfWayKeepsAWholeFolder()
{
    QFETCH(QString, killAt);
    QFETCH(bool, whole);
    QTemporaryDir place;
    // The killed child removes none of its temporary folders (its event, its settings, the
    // program folder it copies from): they all go into a scratch folder removed here.
    QTemporaryDir childScratch;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), childScratch.path());
    env.insert(QStringLiteral("VALT_TRANSFER_KILLED_INTO"), place.path());
    env.insert(QStringLiteral("VALT_TRANSFER_KILL_AT"), killAt);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The event the killed transfer read from, started and closed again: its tables take
    // their at-rest names, and every one is whole.
    const QList<QByteArray> said = child.readAllStandardOutput().split('\n');
    QVERIFY2(said.size() >= 2 && said[0].startsWith("EVENT ") && said[1].startsWith("FIRST "),
             said.join('\n').constData());
    const QString event = QString::fromUtf8(said[0].mid(6));
    const QByteArray first = said[1].mid(6);
    const auto removeEvent = qScopeGuard([&event] { QDir(event).removeRecursively(); });
    shell::atrest::restoreWorkingNames(event);
    const shell::atrest::RenameReport names = shell::atrest::giveAtRestNames(event);
    QVERIFY2(names.clean(), qPrintable(shell::atrest::reportText(names, event)));
    QVERIFY(QFile::exists(QDir(event).filePath(QStringLiteral("bingo25.txt"))));
    checkEveryTableWhole(QDir(event));

    const QDir copy(QDir(place.path()).filePath(PrintTransfer::kFolderName));
    const QString working = copy.path() + PrintTransfer::kWorkingSuffix;
    QVERIFY2(treeDigest(copy.path()) == first,
             qPrintable(copy.path() + '\n' + treeDifference(treeDigest(copy.path()), first)));
    checkEveryTableWhole(copy);
    if (whole) {
        // The new folder not yet named, or the earlier one under the name it left for the new
        // one: either is whole.
        QVERIFY2(treeDigest(working) == first,
                 qPrintable(QStringLiteral("%1 (the place holds %2; the child said %3)\n")
                                .arg(working, placeListing(place.path()).join(QStringLiteral(", ")),
                                     QString::fromUtf8(said.mid(2).join(' '))) +
                            treeDifference(treeDigest(working), first)));
    } else {
        // What the killed transfer left holds no print module to start from it.
        QVERIFY(!QFile::exists(QDir(working).filePath(PrintTransfer::programName())));
    }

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

// A recreation cut short left its note and a bank without its chances 2 and 3; F5's window,
// opened as F5 opens it, is asked for the transfer again: it is refused with what the start
// tells of the bank, and the earlier folder stays byte for byte, alone in its place.
void TestModuloImpressao::unfinishedRecreationKeepsTheEarlierFolder()
{
    Fixture f;
    QTemporaryDir place;
    const auto transfer = [&place] {
        QTimer::singleShot(0, [&place] {
            auto* w = qobject_cast<TForm_ModuloImpressao*>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->setChosenFolder(place.path());
            QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
            w->close();
        });
        sales::openTransferWindow(nullptr);
    };
    transfer();
    QVERIFY2(f.recorder.texts().size() == 1 &&
                 f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")),
             qPrintable(f.recorder.texts().join(QLatin1Char('|'))));
    const QString earlier = QDir(place.path()).filePath(PrintTransfer::kFolderName);
    const QMap<QString, QByteArray> before = tree(earlier);
    QVERIFY(before.contains(QStringLiteral("bingo25.txt")));

    const common::CardModel& model = common::CardModel::byNumbers(25);
    const QString note = generation::recreation::unfinishedNotePath(shell::dm->eventFolder(), model);
    QVERIFY(QDir().mkpath(QFileInfo(note).absolutePath()));
    QVERIFY(!platform::IniFile(note)
                 .writeInteger(QStringLiteral("Recriacao"), QStringLiteral("Cartelas"), 30)
                 .unconfirmed());
    f.recorder.messages.clear();
    transfer();
    QCOMPARE(f.recorder.messages.size(), 1);
    const QString text = f.recorder.texts().first();
    QVERIFY2(
        text.startsWith(QStringLiteral("A transferência para o Módulo Compacto de Impressão NÃO foi feita")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("(30 na Chance 1, 0 na Chance 2 e 0 na Chance 3)")),
             qPrintable(text));
    QCOMPARE(tree(earlier), before);
    QCOMPARE(placeListing(place.path()), QStringList{PrintTransfer::kFolderName});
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

// The child of killedHalfWayKeepsAWholeFolder: transfers once, then transfers again into
// the same place and is killed when the window's gauge reaches the step it is told, or at
// the exchange of the folders' names (before it is made), or at the sync of the place
// after it.
static int transferUntilKilled(const QString& place, const QString& killAt)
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
    const QString folder = QDir(place).filePath(PrintTransfer::kFolderName);
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("bingo25.txt"))))
        return 2;
    std::printf("FIRST %s\n", treeDigest(folder).constData());
    std::fflush(stdout);

    class KillingDriveCalls : public testsupport::DriveCallRecorder
    {
    public:
        KillingDriveCalls(const QString& killAt, const QString& place)
            : m_killAt(killAt), m_place(QFileInfo(place).canonicalFilePath())
        {}
        int exchange(const QString& first, const QString& second) override
        {
            // The names it was about to exchange, for the test to tell where it wrote.
            std::printf("EXCHANGE %s %s\n", qPrintable(first), qPrintable(second));
            std::fflush(stdout);
            if (m_killAt == QLatin1String("exchange"))
                std::raise(SIGKILL);
            const int done = platform::DriveCalls::exchange(first, second);
            m_exchanged = done == 0;
            return done;
        }
        int sync(int descriptor) override
        {
            if (m_killAt == QLatin1String("named") && m_exchanged && pathOf(descriptor) == m_place)
                std::raise(SIGKILL);
            return DriveCallRecorder::sync(descriptor);
        }

    private:
        QString m_killAt;
        QString m_place;
        bool m_exchanged = false;
    } calls(killAt, place);
    bool atStep = false;
    const int step = killAt.toInt(&atStep);
    QObject::connect(w.Gauge1, &QProgressBar::valueChanged, [&w, &killAt, atStep, step](int value) {
        const bool cutting = w.Gauge1->maximum() != 100;
        if ((killAt == QLatin1String("cutting") && cutting) || (atStep && !cutting && value >= step))
            std::raise(SIGKILL);
    });
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    return 3;
}

// The tree under "Unidade" shows the folders of the place chosen above it, the home folder
// when the window opens, never the whole file system from its root.
void TestModuloImpressao::treeFollowsTheChosenPlace()
{
    testsupport::HomeFolder home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("PEN/EVENTO")));
    TForm_ModuloImpressao w;
    w.show();
    QCOMPARE(w.DriveComboBox1->currentText(), home.path());
    const auto shownRoot = [&w] {
        return static_cast<QFileSystemModel*>(w.DirectoryListBox1->model())
            ->filePath(w.DirectoryListBox1->rootIndex());
    };
    QCOMPARE(shownRoot(), home.path());
    QCOMPARE(w.chosenFolder(), home.path());
    QCOMPARE(w.LBL_Destino->text(),
             QStringLiteral("Será gravada em:\n%1")
                 .arg(QDir::toNativeSeparators(QDir(home.path()).filePath(PrintTransfer::kFolderName))));
    // A folder of the place chosen in the tree with the keyboard.
    w.DirectoryListBox1->setFocus();
    QTRY_VERIFY(w.DirectoryListBox1->model()->rowCount(w.DirectoryListBox1->rootIndex()) > 0);
    QTest::keyClick(w.DirectoryListBox1, Qt::Key_Down);
    QTRY_COMPARE(w.chosenFolder(), QDir(home.path()).filePath(QStringLiteral("PEN")));
    QCOMPARE(shownRoot(), home.path());
    // The place chosen again above it: the place itself, the tree still its own.
    w.DriveComboBox1->setFocus();
    QTest::keyClick(w.DriveComboBox1, Qt::Key_F4);
    QTRY_VERIFY(w.DriveComboBox1->view()->isVisible());
    QTest::keyClick(w.DriveComboBox1->view(), Qt::Key_Return);
    QCOMPARE(w.chosenFolder(), home.path());
    QCOMPARE(shownRoot(), home.path());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString place = qEnvironmentVariable("VALT_TRANSFER_KILLED_INTO");
    if (!place.isEmpty())
        return transferUntilKilled(place, qEnvironmentVariable("VALT_TRANSFER_KILL_AT"));
    TestModuloImpressao test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_moduloimpressao.moc"
