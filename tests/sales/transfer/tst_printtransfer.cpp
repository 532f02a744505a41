// The transfer to the compact print module: what the folder holds for each model, the
// pictures under bare names, the card table cut to the prepared cards, and the refusals.

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "drivecallrecorder.h"
#include "installedcopy.h"
#include "platform/programfolder.h"
#include "platform/settings.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "refusedfilecalls.h"
#include "sales/transfer/printtransfer.h"
#include "shell/atrest.h"
#include "sqlitereader.h"
#include "stoppedprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/time.h>
#include <unistd.h>

using sales::PrintTransfer;

namespace {

QString sqlite(const QString& file, const QString& sql)
{
    return QString::fromUtf8(testsupport::runSqlite(file, sql).out).trimmed();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A pen drive under `place` that gives back one byte of a file changed: the byte at `at` of
// the temporary file of any of `names` reads back flipped once its cached pages are dropped.
class ByteChangedOnTheDrive : public testsupport::DriveCallRecorder
{
public:
    ByteChangedOnTheDrive(const QString& place, const QStringList& names, qint64 at)
        : m_place(QFileInfo(place).canonicalFilePath()), m_names(names), m_at(at)
    {}
    int dropCachedPages(int descriptor) override
    {
        const QString path = pathOf(descriptor);
        if (!path.startsWith(m_place + QLatin1Char('/')))
            return DriveCallRecorder::dropCachedPages(descriptor);
        const QString name = QFileInfo(path).fileName();
        const bool ofTheFile = std::any_of(m_names.cbegin(), m_names.cend(), [&name](const QString& file) {
            return name.startsWith(QLatin1Char('.') + file + QLatin1Char('.'));
        });
        QFile file(path);
        char byte = 0;
        if (ofTheFile && name.endsWith(QLatin1String(".parcial")) && file.open(QIODevice::ReadWrite) &&
            file.seek(m_at) && file.getChar(&byte) && file.seek(m_at))
            file.putChar(char(byte ^ 0x01));
        file.close();
        return DriveCallRecorder::dropCachedPages(descriptor);
    }

private:
    QString m_place;
    QStringList m_names;
    qint64 m_at;
};

// A pen drive that stores one byte of the card table's rewrite wrong: the first time the drive
// is asked to sync or read back a card table under `place` (under either of its `names`, a
// temporary file of it, or in a folder synced) that holds other bytes than the event's table
// `source`, the barcode "002169" in it is stored as "002179", another card's.
class RewriteChangedOnTheDrive : public testsupport::DriveCallRecorder
{
public:
    RewriteChangedOnTheDrive(const QString& place, const QStringList& names, const QByteArray& source)
        : m_place(QFileInfo(place).canonicalFilePath()), m_names(names), m_source(source)
    {}
    int sync(int descriptor) override
    {
        change(pathOf(descriptor));
        return DriveCallRecorder::sync(descriptor);
    }
    int dropCachedPages(int descriptor) override
    {
        change(pathOf(descriptor));
        return DriveCallRecorder::dropCachedPages(descriptor);
    }
    bool changed() const { return m_changed; }

private:
    bool isCardTable(const QString& name) const
    {
        for (const QString& table : m_names)
            if (name == table || (name.startsWith(QLatin1Char('.') + table + QLatin1Char('.')) &&
                                  name.endsWith(QLatin1String(".parcial"))))
                return true;
        return false;
    }
    void change(const QString& path)
    {
        if (m_changed || !path.startsWith(m_place + QLatin1Char('/')))
            return;
        QStringList tables;
        if (QFileInfo(path).isDir()) {
            for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden))
                if (isCardTable(name))
                    tables << QDir(path).filePath(name);
        } else if (isCardTable(QFileInfo(path).fileName())) {
            tables << path;
        }
        for (const QString& table : std::as_const(tables)) {
            QFile file(table);
            if (!file.open(QIODevice::ReadWrite))
                continue;
            const QByteArray bytes = file.readAll();
            const qsizetype at = bytes.indexOf("002169");
            if (bytes == m_source || at < 0)
                continue;
            m_changed = file.seek(at + 4) && file.putChar('7');
            return;
        }
    }

    QString m_place;
    QStringList m_names;
    QByteArray m_source;
    bool m_changed = false;
};

// An installed program folder with the event's tables under their working names, the
// print module's program beside it, and the raffle, ticket and label tables the transfer
// carries.
class Installation
{
public:
    explicit Installation(int modelNumbers, int cards = 20, int prepared = 10)
        : model(common::CardModel::byNumbers(modelNumbers))
    {
        platform::Settings::setStorageFolder(m_dir.filePath(QStringLiteral("settings")));
        testsupport::copyInstalledFolder(path());
        platform::setProgramFolder(path());
        shell::atrest::restoreWorkingNames(path());
        writeFile(file(PrintTransfer::programName()), "#!/bin/sh\necho print\n");
        QFile::setPermissions(file(PrintTransfer::programName()),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString cardFile = file(model.cardTableFile());
        sqlite(cardFile,
               QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c+1 FROM n WHERE c<%1) "
                              "INSERT INTO %2 (Cartela, Codigo_cab, Cod_barra, QRV) SELECT c, CASE WHEN "
                              "c<=%3 THEN 1 ELSE NULL END, printf('%06d', c), 'CS/' || c FROM n;")
                   .arg(cards)
                   .arg(QFileInfo(cardFile).completeBaseName())
                   .arg(prepared));
        // The installation's raffle and ticket tables give way to the test's own.
        for (const char* shipped : {"Rifa_cad.DB", "Rifa_rep.DB", "Bilhete.db"})
            QFile::remove(file(QString::fromLatin1(shipped)));
        sqlite(file(QStringLiteral("Rifa_cad.DB")),
               QStringLiteral(
                   "CREATE TABLE Rifa_cad (Codigo INTEGER PRIMARY KEY, Nome TEXT NOT NULL DEFAULT '', "
                   "Imagem_rifa TEXT NOT NULL DEFAULT '');"));
        sqlite(file(QStringLiteral("Rifa_rep.DB")), QStringLiteral("CREATE TABLE Rifa_rep (Lista TEXT);"));
        sqlite(file(QStringLiteral("Bilhete.db")),
               QStringLiteral(
                   "CREATE TABLE Bilhete (Codigo INTEGER PRIMARY KEY, Imagem_bilh TEXT NOT NULL DEFAULT "
                   "'');"));
        // The label sheets (DimEtiq.db) ship with the installation, one row per size.
    }

    QString path() const { return m_dir.filePath(QStringLiteral("programa")); }
    QString file(const QString& name) const { return QDir(path()).filePath(name); }
    QString picture(const QString& name, const QByteArray& bytes)
    {
        const QString p = m_dir.filePath(QStringLiteral("fotos/") + name);
        writeFile(p, bytes);
        return p;
    }
    QString target() const
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("pendrive")));
        return m_dir.filePath(QStringLiteral("pendrive"));
    }
    QString copied(const QString& name) const
    {
        return QDir(target()).filePath(PrintTransfer::kFolderName + "/" + name);
    }

    PrintTransfer::Outcome transfer(const PrintTransfer::Progress& progress = {})
    {
        PrintTransfer t({path(), path(), &model, nullptr});
        return t.run(target(), progress);
    }

    const common::CardModel& model;

private:
    QTemporaryDir m_dir;
};

QStringList listing(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::AllDirs |
                                               QDir::NoDotAndDotDot);
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Every file under `folder` (hidden ones and those in sub-folders too) with its bytes, by
// its path inside `folder`; an empty folder as its path and a slash.
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            entries.insert(name, "-> " + QFile::encodeName(entry.symLinkTarget()));
        else if (entry.isDir())
            entries.insert(name + "/", {});
        else
            entries.insert(name, readFile(entry.filePath()));
    }
    return entries;
}

// Which file of a transfer the drive changes, and when.
enum class Changed { CardTable, Program, CardTableRewrite };

// While it lives, the system's temporary folder, where a transfer makes its work folder, is a
// folder of the test's own: the work folders there are this test's alone.
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder() : m_earlier(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~OwnTemporaryFolder() { qputenv("TMPDIR", m_earlier); }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

    QString path() const { return m_dir.path(); }
    // The work folders of transfers in it.
    QStringList workFolders() const
    {
        QStringList found;
        for (const QString& name :
             QDir(m_dir.path())
                 .entryList({QStringLiteral("valt_transferencia-*")}, QDir::Dirs | QDir::Hidden))
            found << QDir(m_dir.path()).filePath(name);
        return found;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_earlier;
};

} // namespace

class TestPrintTransfer : public QObject
{
    Q_OBJECT
private slots:
    void folderOfEachModel_data();
    void folderOfEachModel();
    void picturesUnderBareNames();
    void miniCoverGoesWithTheCover_data();
    void miniCoverGoesWithTheCover();
    void preparedCardsKept();
    void secondTransferReplacesFolder();
    void earlierFolderLeftAsideTakesItsNameBack_data();
    void earlierFolderLeftAsideTakesItsNameBack();
    void unwritablePlaceRefused();
    void folderThatCannotBeEmptiedRefused_data();
    void folderThatCannotBeEmptiedRefused();
    void ownSubFoldersGoWithTheFolder_data();
    void ownSubFoldersGoWithTheFolder();
    void linkInsideTheFolderIsNeverFollowed_data();
    void linkInsideTheFolderIsNeverFollowed();
    void missingProgramRemovesFolder();
    void abandonedWorkFoldersAreRemoved();
    void copyChangedOnTheDriveKeepsTheEarlierFolder_data();
    void copyChangedOnTheDriveKeepsTheEarlierFolder();
    void fullDriveRemovesFolderAndTellsWhatToDo();
    void refusedWriteToldInTheProgramsWords();
    void programFolderNeverEmptied();
    void readOnlyTablesGiveWritableCopies();
    void linkedFolderNeverEmptied_data();
    void linkedFolderNeverEmptied();
    void workRefusalsNameTheTemporaryFolder_data();
    void workRefusalsNameTheTemporaryFolder();
    void journalLeftBesideAFinishedTableIsRefused();
    void runningTransfersWorkFolderStays();
    void workCopiesKeepNoJournalAndNoSync();
    void drivePulledDuringTheTransfer_data();
    void drivePulledDuringTheTransfer();
    void secondTransferIntoThePlaceRefused();
    void readOnlyTemporaryFolderToldWithItsReason();
};

void TestPrintTransfer::folderOfEachModel_data()
{
    QTest::addColumn<int>("model");
    for (const auto& m : common::CardModel::all())
        QTest::newRow(qPrintable(m.displayName)) << m.numbers;
}

void TestPrintTransfer::folderOfEachModel()
{
    QFETCH(int, model);
    Installation inst(model);
    const auto outcome = inst.transfer();
    const QString s = inst.model.suffix;
    QStringList expected{"bingo" + s + ".txt", "Pos" + s + ".db", "identifica.db", "Rifa_cad.db",
                         "Rifa_rep.db", "RifaBase.xml", "Bilhete.db", "DimEtiq.DB",
                         PrintTransfer::programName(),
                         // the default raffle picture and the help manual that the installation ships
                         "SemImagem.jpg", "Ajuda.html"};
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(listing(outcome.folder), expected);
    QVERIFY(QFileInfo(inst.copied(PrintTransfer::programName())).isExecutable());
    QCOMPARE(sqlite(inst.copied("bingo" + s + ".txt"), QStringLiteral("PRAGMA integrity_check")),
             QStringLiteral("ok"));
    QCOMPARE(outcome.notice.caption, QStringLiteral("VALTREMONIA 6"));
    QVERIFY(outcome.notice.text.startsWith(
        QStringLiteral("IMPORTANTE: Para executar o programa na outra máquina")));
    QCOMPARE(readFile(inst.copied("Ajuda.html")), readFile(inst.file("Ajuda.html")));
}

// Two raffle models with pictures, a ticket with its own picture and one with the default
// art, one layout background and one label background take one counter in that order.
void TestPrintTransfer::picturesUnderBareNames()
{
    Installation inst(25);
    const QString r1 = inst.picture("rifa um.jpg", "R1");
    const QString r2 = inst.picture("rifa2.jpg", "R2");
    const QString b1 = inst.picture("bilhete.jpg", "B1");
    const QString fundo = inst.picture("fundo.jpg", "F1");
    const QString etiqueta = inst.picture("etiqueta.jpg", "E1");
    const QString borda = inst.picture("borda.jpg", "BORDA");
    writeFile(inst.file("mod/Art_ingresso.jpg"), "DEFAULT");
    writeFile(inst.file("rifa/SemImagem.jpg"), "SEM");
    sqlite(inst.file("Rifa_cad.DB"), QStringLiteral("INSERT INTO Rifa_cad VALUES (1, 'A', '%1'), (2, 'B', "
                                                    "'/nao/existe.jpg'), (3, 'C', '%2');")
                                         .arg(r1, r2));
    sqlite(inst.file("Bilhete.db"),
           QStringLiteral("INSERT INTO Bilhete VALUES (1, '%1'), (2, 'Art_ingresso.jpg');").arg(b1));
    sqlite(inst.file("pos25.db"),
           QStringLiteral("UPDATE pos25 SET Imagem_fundo='%1' WHERE rowid=(SELECT MIN(rowid) "
                          "FROM pos25);")
               .arg(fundo));
    sqlite(inst.file("DimEtiq.db"),
           QStringLiteral("UPDATE DimEtiq SET ImgMarcD='%1' WHERE TamArt=2;").arg(etiqueta));
    sqlite(
        inst.file("identifica.DB"),
        QStringLiteral("UPDATE identifica SET Art_borda='%1', Art_capa='/nao/existe/capa.jpg', Art_cab='';")
            .arg(borda));

    inst.transfer();

    QCOMPARE(readFile(inst.copied("ImagemDaRifa1.jpg")), QByteArray("R1"));
    QCOMPARE(readFile(inst.copied("ImagemDaRifa2.jpg")), QByteArray("R2"));
    QCOMPARE(readFile(inst.copied("ImagemDoBilhete3.jpg")), QByteArray("B1"));
    QCOMPARE(readFile(inst.copied("ImagemDoBilhete4.jpg")), QByteArray("DEFAULT"));
    QCOMPARE(readFile(inst.copied("imagem_fundo5.jpg")), QByteArray("F1"));
    QCOMPARE(readFile(inst.copied("ImagemEtiqueta6.jpg")), QByteArray("E1"));
    QCOMPARE(readFile(inst.copied("SemImagem.jpg")), QByteArray("SEM"));
    QCOMPARE(readFile(inst.copied("Borda.jpg")), QByteArray("BORDA"));
    QVERIFY(!QFile::exists(inst.copied("Capa.jpg")));

    QCOMPARE(sqlite(inst.copied("Rifa_cad.db"),
                    "SELECT group_concat(Imagem_rifa, '|') FROM (SELECT Imagem_rifa "
                    "FROM Rifa_cad ORDER BY Codigo)"),
             QStringLiteral("ImagemDaRifa1.jpg|/nao/existe.jpg|ImagemDaRifa2.jpg"));
    QCOMPARE(sqlite(inst.copied("Bilhete.db"),
                    "SELECT group_concat(Imagem_bilh, '|') FROM (SELECT Imagem_bilh "
                    "FROM Bilhete ORDER BY Codigo)"),
             QStringLiteral("ImagemDoBilhete3.jpg|ImagemDoBilhete4.jpg"));
    QCOMPARE(sqlite(inst.copied("Pos25.db"), "SELECT Imagem_fundo FROM pos25 WHERE Imagem_fundo<>''"),
             QStringLiteral("imagem_fundo5.jpg"));
    QCOMPARE(sqlite(inst.copied("DimEtiq.DB"), "SELECT group_concat(ImgMarcD, '|') FROM DimEtiq"),
             QStringLiteral("|ImagemEtiqueta6.jpg|"));
    QCOMPARE(sqlite(inst.copied("identifica.db"),
                    "SELECT Art_borda || '|' || Art_capa || '|' || Art_cab FROM "
                    "identifica"),
             QStringLiteral("Borda.jpg||"));
    // The event's own tables are untouched.
    QCOMPARE(sqlite(inst.file("Rifa_cad.DB"), "SELECT Imagem_rifa FROM Rifa_cad WHERE Codigo=1"), r1);
}

void TestPrintTransfer::miniCoverGoesWithTheCover_data()
{
    QTest::addColumn<bool>("withMini");
    QTest::newRow("gallery cover with its mini picture") << true;
    QTest::newRow("organiser's own cover") << false;
}

// The four-in-one sheet prints its mini card on MINI/<cover> beside the cover: the print
// module's folder holds the cover as Capa.jpg, so its mini picture goes as MINI/Capa.jpg.
void TestPrintTransfer::miniCoverGoesWithTheCover()
{
    QFETCH(bool, withMini);
    Installation inst(25);
    const QString cover = inst.picture("capas/Capa3.jpg", "COVER");
    if (withMini)
        inst.picture("capas/MINI/Capa3.jpg", "MINI COVER");
    sqlite(inst.file("identifica.DB"), QStringLiteral("UPDATE identifica SET Art_capa='%1';").arg(cover));

    inst.transfer();

    QCOMPARE(readFile(inst.copied("Capa.jpg")), QByteArray("COVER"));
    QCOMPARE(QFileInfo::exists(inst.copied("MINI/Capa.jpg")), withMini);
    if (withMini)
        QCOMPARE(readFile(inst.copied("MINI/Capa.jpg")), QByteArray("MINI COVER"));
    // A second transfer replaces the folder, its MINI folder with it.
    try {
        inst.transfer();
    } catch (const common::UserError& e) {
        QFAIL(qPrintable(e.text()));
    }
    QCOMPARE(QFileInfo::exists(inst.copied("MINI/Capa.jpg")), withMini);
}

void TestPrintTransfer::preparedCardsKept()
{
    Installation inst(20, 10000, 3000);
    const auto outcome = inst.transfer();
    QCOMPARE(outcome.keptCards, 3000);
    QCOMPARE(outcome.removedCards, 7000);
    const QString copy = inst.copied("bingo.txt");
    QCOMPARE(sqlite(copy, "SELECT COUNT(*) || ' ' || MIN(Cartela) || ' ' || MAX(Cartela) FROM cartelas"),
             QStringLiteral("3000 1 3000"));
    QCOMPARE(sqlite(copy, "PRAGMA integrity_check"), QStringLiteral("ok"));
    QVERIFY(!QFile::exists(inst.copied("cartelas.db")));
    // The event keeps its whole bank.
    QCOMPARE(sqlite(inst.file("cartelas.db"), "SELECT COUNT(*) FROM cartelas"), QStringLiteral("10000"));
}

void TestPrintTransfer::secondTransferReplacesFolder()
{
    Installation inst(15);
    inst.transfer();
    writeFile(inst.copied("sobra.txt"), "x");
    inst.transfer();
    QVERIFY(!QFile::exists(inst.copied("sobra.txt")));
    QVERIFY(QFile::exists(inst.copied("bingo15.txt")));
}

void TestPrintTransfer::earlierFolderLeftAsideTakesItsNameBack_data()
{
    QTest::addColumn<bool>("programThere");
    QTest::newRow("the next transfer stops") << false;
    QTest::newRow("the next transfer is done") << true;
}

// A transfer killed between moving the earlier folder aside and naming the new one (on a
// drive that cannot exchange two names in one step) leaves the earlier folder aside, a
// whole new one under the working name, and none under the folder's name. The next
// transfer gives the earlier folder its name back before anything else: one that stops
// leaves it as it was, one that is done replaces it; either way nothing else is left.
void TestPrintTransfer::earlierFolderLeftAsideTakesItsNameBack()
{
    QFETCH(bool, programThere);
    Installation inst(25);
    const QString folder = inst.transfer().folder;
    const QMap<QString, QByteArray> earlier = tree(folder);
    const QString aside = folder + PrintTransfer::kAsideSuffix;
    const QString working = folder + PrintTransfer::kWorkingSuffix;
    QVERIFY(QDir().rename(folder, aside));
    QVERIFY(QDir().mkpath(working));
    writeFile(QDir(working).filePath("identifica.db"), "new");
    writeFile(QDir(aside).filePath("tmp/bingo25.txt"), "recreation");
    const QMap<QString, QByteArray> left = tree(aside);
    if (!programThere)
        QVERIFY(QFile::remove(inst.file(PrintTransfer::programName())));
    QString text;
    try {
        inst.transfer();
    } catch (const common::UserError& e) {
        text = e.text();
    }
    QCOMPARE(text.isEmpty(), programThere);
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
    QCOMPARE(tree(folder), programThere ? earlier : left);
}

// A place that cannot be written: the box says why in the system's words (a protected
// drive for the superuser's read-only mount, a folder without permission for another user),
// naming the place, and nothing is written.
void TestPrintTransfer::unwritablePlaceRefused()
{
    Installation inst(20);
    testsupport::ReadOnlyFolder readOnly(inst.target());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    try {
        inst.transfer();
        QFAIL("the transfer went on");
    } catch (const common::UserError& e) {
        const QString why = ::geteuid() == 0
                                ? QStringLiteral("a unidade está protegida contra gravação")
                                : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
        QVERIFY2(
            e.text().startsWith(
                QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi concluída")) &&
                e.text().contains(QStringLiteral("Não foi possível criar a pasta da transferência em %1: %2.")
                                      .arg(QDir::toNativeSeparators(inst.target()), why)) &&
                e.text().contains(QStringLiteral("Nenhuma pasta Valtremonia_Print foi gravada")),
            qPrintable(e.text()));
        QCOMPARE(e.caption(), QStringLiteral("VALTREMONIA 6"));
    }
    QVERIFY(!QFileInfo::exists(inst.copied(QString())));
}

// The earlier folder (or the working folder a killed transfer left) holds a folder the
// system did not write, or a folder inside the one a recreation in the print module keeps
// its copy in: the transfer refuses before it removes anything, naming that folder, and
// both folders are left as they were.
void TestPrintTransfer::folderThatCannotBeEmptiedRefused_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("named");
    const QString earlier = PrintTransfer::kFolderName;
    const QString working = PrintTransfer::kFolderName + PrintTransfer::kWorkingSuffix;
    QTest::newRow("a folder put there by hand") << earlier << QStringList{"guardado/foto.jpg"} << "guardado";
    QTest::newRow("lists saved by the print module's raffles")
        << earlier << QStringList{"Rifa/Lista1.rif"} << "Rifa";
    QTest::newRow("a folder inside the recreation's copy folder")
        << earlier << QStringList{"tmp/bingo.txt", "tmp/antigas/bingo.txt"} << "tmp/antigas";
    QTest::newRow("a folder in the working folder a killed transfer left")
        << working << QStringList{"identifica.db", "guardado/foto.jpg"} << "guardado";
}

void TestPrintTransfer::folderThatCannotBeEmptiedRefused()
{
    QFETCH(QString, folderName);
    QFETCH(QStringList, files);
    QFETCH(QString, named);
    Installation inst(20);
    inst.transfer();
    const QString folder = QDir(inst.target()).filePath(folderName);
    for (const QString& file : files)
        writeFile(QDir(folder).filePath(file), file.toUtf8());
    const QMap<QString, QByteArray> before = tree(inst.target());
    try {
        inst.transfer();
        QFAIL("the transfer went on");
    } catch (const common::UserError& e) {
        QCOMPARE(e.caption(), QStringLiteral("VALTREMONIA 6"));
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(QDir(folder).filePath(named)) + ",") &&
                     e.text().contains(QStringLiteral("Nada foi apagado")),
                 qPrintable(e.text()));
    }
    QCOMPARE(tree(inst.target()), before);
}

// A recreation in the print module keeps the card table as it was before in the folder
// "tmp" of its own folder (see tst_moduloimpressao for the one the print module leaves);
// that folder, the cover's mini picture folder and an empty folder go with the folder the
// transfer replaces, and what replaces it is the folder a first transfer writes.
void TestPrintTransfer::ownSubFoldersGoWithTheFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("the recreation's copy") << QStringList{"tmp/bingo.txt"} << QStringList{};
    QTest::newRow("the recreation's copy and a temporary its kill left")
        << QStringList{"tmp/bingo.txt", "tmp/.bingo.txt.0badf00d.parcial"} << QStringList{};
    QTest::newRow("empty folders") << QStringList{} << QStringList{"Rifa", "tmp"};
    QTest::newRow("every sub-folder the system writes")
        << QStringList{"tmp/bingo.txt", "MINI/Capa.jpg"} << QStringList{"Rifa"};
}

void TestPrintTransfer::ownSubFoldersGoWithTheFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    Installation inst(20);
    const QMap<QString, QByteArray> first = tree(inst.transfer().folder);
    for (const QString& file : files)
        writeFile(inst.copied(file), file.toUtf8());
    for (const QString& folder : folders)
        QVERIFY(QDir().mkpath(inst.copied(folder)));
    try {
        inst.transfer();
    } catch (const common::UserError& e) {
        QFAIL(qPrintable(e.text()));
    }
    QCOMPARE(tree(inst.copied(QString())), first);
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
}

// A link among the earlier folder's entries, under the name of a sub-folder the system
// writes or any other, is removed as a link: the folder it leads to keeps its files.
void TestPrintTransfer::linkInsideTheFolderIsNeverFollowed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tmp") << "tmp";
    QTest::newRow("MINI") << "MINI";
    QTest::newRow("another name") << "fotos";
}

void TestPrintTransfer::linkInsideTheFolderIsNeverFollowed()
{
    QFETCH(QString, name);
    Installation inst(20);
    const QMap<QString, QByteArray> first = tree(inst.transfer().folder);
    QTemporaryDir other;
    writeFile(QDir(other.path()).filePath("bingo.txt"), "keep");
#ifdef Q_OS_WIN
    QSKIP("Windows makes shortcuts, not links, of a folder");
#endif
    QVERIFY2(QFile::link(other.path(), inst.copied(name)), "the link could not be made");
    try {
        inst.transfer();
    } catch (const common::UserError& e) {
        QFAIL(qPrintable(e.text()));
    }
    QCOMPARE(tree(inst.copied(QString())), first);
    QCOMPARE(readFile(QDir(other.path()).filePath("bingo.txt")), QByteArray("keep"));
}

void TestPrintTransfer::missingProgramRemovesFolder()
{
    Installation inst(24);
    QFile::remove(inst.file(PrintTransfer::programName()));
    try {
        inst.transfer();
        QFAIL("the transfer went on");
    } catch (const common::UserError& e) {
        QVERIFY(e.text().contains(PrintTransfer::programName()));
        QVERIFY(e.text().contains(QStringLiteral("foi removida")));
    }
    QVERIFY(!QFileInfo::exists(inst.copied(QString())));
}

// A transfer killed before its end leaves its work folder, with copies of the event's
// tables, in the system's temporary folder: the next transfer removes those no running
// transfer holds, and leaves a running one's.
void TestPrintTransfer::abandonedWorkFoldersAreRemoved()
{
    const QDir temp(QDir::tempPath());
    const auto workFolder = [&](const QString& name) {
        const QString path = temp.filePath(QStringLiteral("valt_transferencia-") + name);
        writeFile(QDir(path).filePath(QStringLiteral("bingo.txt")), QByteArray(4096, 'x'));
        return path;
    };
    // Killed with its lock: the lock names a process that is gone.
    const QString killed = workFolder(QStringLiteral("killed"));
    writeFile(QDir(killed).filePath(QStringLiteral(".em_uso")),
              "2147483647\nValtremonia\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Killed before it took its lock, twenty minutes ago.
    const QString old = workFolder(QStringLiteral("unlocked"));
    const struct timeval before[2] = {{::time(nullptr) - 1200, 0}, {::time(nullptr) - 1200, 0}};
    QCOMPARE(::utimes(QFile::encodeName(old).constData(), before), 0);
    // Running now (its lock held), and one just made that takes its lock next.
    const QString running = workFolder(QStringLiteral("running"));
    QLockFile held(QDir(running).filePath(QStringLiteral(".em_uso")));
    QVERIFY(held.tryLock(0));
    const QString fresh = workFolder(QStringLiteral("fresh"));
    const auto cleanup = qScopeGuard([&] {
        held.unlock();
        for (const QString& path : {killed, old, running, fresh})
            QDir(path).removeRecursively();
    });

    Installation inst(20);
    inst.transfer();

    QVERIFY2(!QFileInfo::exists(killed), qPrintable(killed));
    QVERIFY2(!QFileInfo::exists(old), qPrintable(old));
    QVERIFY(QFileInfo::exists(QDir(running).filePath(QStringLiteral("bingo.txt"))));
    QVERIFY(QFileInfo::exists(QDir(fresh).filePath(QStringLiteral("bingo.txt"))));
    // The transfer's own lock is no table: it stays out of the folder it wrote, and goes with
    // its work folder.
    QVERIFY(!QFileInfo::exists(inst.copied(QStringLiteral(".em_uso"))));
}

void TestPrintTransfer::copyChangedOnTheDriveKeepsTheEarlierFolder_data()
{
    QTest::addColumn<int>("changed"); // the file changed, and when
    QTest::addColumn<qint64>("at");   // the byte changed, from the start; -1 the last one
    QTest::newRow("the card table, a byte of its header") << int(Changed::CardTable) << qint64(20);
    QTest::newRow("the print module's program, its last byte") << int(Changed::Program) << qint64(-1);
    // The card table is cut to the prepared cards after it is copied: a byte of what the cut
    // wrote (card 2169's barcode) stored wrong by the drive is found as well.
    QTest::newRow("the card table, a page its cut rewrote") << int(Changed::CardTableRewrite) << qint64(-1);
}

// A pen drive that gives back other bytes than were written to it (one byte, anywhere in a
// file of several mebibytes, or in what the transfer wrote to a table after copying it) stops
// the transfer, naming the file: what the drive holds is not what the transfer meant, and the
// earlier folder stays as it was.
void TestPrintTransfer::copyChangedOnTheDriveKeepsTheEarlierFolder()
{
    QFETCH(int, changed);
    QFETCH(qint64, at);
    const bool program = Changed(changed) == Changed::Program;
    Installation inst(20, 2500, 2200);
    const QByteArray bytes = QByteArray("#!/bin/sh\n") + QByteArray(3 * 1024 * 1024, '#') + "\necho print\n";
    writeFile(inst.file(PrintTransfer::programName()), bytes);
    const QString folder = inst.transfer().folder;
    const QMap<QString, QByteArray> earlier = tree(folder);
    const QString named = program ? PrintTransfer::programName() : inst.model.atRestFile();
    QVERIFY(earlier.contains(named));
    // The card table goes to the drive under its working name or its at-rest one.
    const QStringList names = program ? QStringList{named} : QStringList{inst.model.cardTableFile(), named};
    QString text;
    {
        std::optional<ByteChangedOnTheDrive> copied;
        std::optional<RewriteChangedOnTheDrive> rewritten;
        if (Changed(changed) == Changed::CardTableRewrite)
            rewritten.emplace(inst.target(), names, readFile(inst.file(inst.model.cardTableFile())));
        else
            copied.emplace(inst.target(), names, at >= 0 ? at : bytes.size() - 1);
        try {
            inst.transfer();
        } catch (const common::UserError& e) {
            text = e.text();
        }
        if (rewritten)
            QVERIFY2(rewritten->changed(), "the drive found no rewritten card table to change");
    }
    QVERIFY2(text.contains(QStringLiteral("Não foi possível gravar %1: o arquivo gravado não confere com o "
                                          "original ao ser relido")
                               .arg(named)),
             qPrintable(text));
    QCOMPARE(tree(folder), earlier);
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
}

// A file of the transfer reaches the file-size limit: the organiser is told in Portuguese
// what failed and why, and that the incomplete folder was removed, without the advice to
// free space, which would not help; no folder is left for the print module to take as a
// whole card set, and with the limit lifted the same transfer writes the folder.
void TestPrintTransfer::fullDriveRemovesFolderAndTellsWhatToDo()
{
    Installation inst(20);
    // The program, copied last, is the one file larger than the pen drive takes (the raffle
    // bank the installation ships is the next largest).
    writeFile(inst.file(PrintTransfer::programName()),
              QByteArray("#!/bin/sh\n") + QByteArray(2560 * 1024, '#') + "\necho print\n");
    QString text;
    {
        testsupport::ProcessFileSizeLimit full(2048 * 1024);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        try {
            inst.transfer();
        } catch (const common::UserError& e) {
            text = e.text();
        }
    }
    QVERIFY2(text.startsWith(QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi "
                                            "concluída")) &&
                 text.contains(PrintTransfer::programName()) &&
                 text.contains(QStringLiteral("foi removida")) &&
                 text.contains(QStringLiteral("o arquivo passou do tamanho máximo")) &&
                 !text.contains(QStringLiteral("espaço")),
             qPrintable(text));
    QCOMPARE(listing(inst.target()), QStringList());
    inst.transfer();
    QVERIFY(QFile::exists(inst.copied(PrintTransfer::programName())));
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
}

// The drive refuses one write of a copy with an I/O error and takes the byte written after
// it: the box tells the refusal in the program's words, naming the file, never in the system
// library's English; the earlier folder stays.
void TestPrintTransfer::refusedWriteToldInTheProgramsWords()
{
    Installation inst(20);
    const QString folder = inst.transfer().folder;
    const QMap<QString, QByteArray> earlier = tree(folder);
    QString text;
    {
        testsupport::RefuseFirstWrite refused(QFileInfo(inst.target()).canonicalFilePath().toStdString(),
                                              ".parcial", EIO);
        try {
            inst.transfer();
        } catch (const common::UserError& e) {
            text = e.text();
        }
        QCOMPARE(refused.refused(), 1);
    }
    QVERIFY2(
        text.startsWith(QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi "
                                       "concluída:\n\nNão foi possível gravar ")) &&
            text.contains(QStringLiteral(" inteiro: a unidade acusou um erro de gravação (ela pode ter sido "
                                         "desconectada ou estar com defeito).")) &&
            !text.contains(QStringLiteral("Input/output error")),
        qPrintable(text));
    QCOMPARE(tree(folder), earlier);
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
}

void TestPrintTransfer::programFolderNeverEmptied()
{
    Installation inst(20);
    QTemporaryDir outer;
    const QString program = QDir(outer.path()).filePath(PrintTransfer::kFolderName);
    QVERIFY(QDir().mkpath(program));
    writeFile(QDir(program).filePath("identifica.db"), "data");
    const auto& model = common::CardModel::byNumbers(20);
    PrintTransfer t({program, program, &model, nullptr});
    QVERIFY_THROWS_EXCEPTION(common::UserError, t.run(outer.path()));
    QCOMPARE(readFile(QDir(program).filePath("identifica.db")), QByteArray("data"));
}

// Event tables marked read-only (restored from a read-only medium) are read for the copy;
// the copies are rewritten and cut as usual and stay writable for the print module.
void TestPrintTransfer::readOnlyTablesGiveWritableCopies()
{
    Installation inst(20, 30, 12);
    const QString borda = inst.picture("borda.jpg", "BORDA");
    const QString rifa = inst.picture("rifa.jpg", "R1");
    const QString etiqueta = inst.picture("etiqueta.jpg", "E1");
    sqlite(inst.file("identifica.DB"), QStringLiteral("UPDATE identifica SET Art_borda='%1';").arg(borda));
    sqlite(inst.file("Rifa_cad.DB"), QStringLiteral("INSERT INTO Rifa_cad VALUES (1, 'A', '%1');").arg(rifa));
    sqlite(inst.file("DimEtiq.db"),
           QStringLiteral("UPDATE DimEtiq SET ImgMarcD='%1' WHERE TamArt=1;").arg(etiqueta));
    const QStringList tables = QDir(inst.path()).entryList({"*.db"}, QDir::Files);
    QVERIFY(tables.size() >= 6);
    for (const QString& t : tables)
        QVERIFY(QFile::setPermissions(inst.file(t), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const auto outcome = inst.transfer();

    QCOMPARE(outcome.keptCards, 12);
    QCOMPARE(sqlite(inst.copied("identifica.db"), "SELECT Art_borda FROM identifica"),
             QStringLiteral("Borda.jpg"));
    QCOMPARE(sqlite(inst.copied("Rifa_cad.db"), "SELECT Imagem_rifa FROM Rifa_cad"),
             QStringLiteral("ImagemDaRifa1.jpg"));
    QCOMPARE(sqlite(inst.copied("DimEtiq.DB"), "SELECT ImgMarcD FROM DimEtiq WHERE TamArt=1"),
             QStringLiteral("ImagemEtiqueta2.jpg"));
    for (const QString& name : listing(outcome.folder)) {
        if (name.endsWith(".db", Qt::CaseInsensitive) || name == "bingo.txt" || name == "RifaBase.xml")
            QVERIFY2(QFile::permissions(QDir(outcome.folder).filePath(name)) & QFile::WriteOwner,
                     qPrintable(name));
    }
    // The event's own tables are left as they were.
    QVERIFY(!(QFile::permissions(inst.file("identifica.DB")) & QFile::WriteOwner));
    QCOMPARE(sqlite(inst.file("identifica.DB"), "SELECT Art_borda FROM identifica"), borda);
}

// An earlier "Valtremonia_Print", or the working folder a killed transfer left, that is a
// link to another folder: the transfer refuses before deleting anything there.
void TestPrintTransfer::linkedFolderNeverEmptied_data()
{
    QTest::addColumn<bool>("toProgram");
    QTest::addColumn<QString>("name");
    QTest::newRow("link to the program folder") << true << PrintTransfer::kFolderName;
    QTest::newRow("link to the user's folder") << false << PrintTransfer::kFolderName;
    QTest::newRow("working folder linked to the user's folder")
        << false << PrintTransfer::kFolderName + PrintTransfer::kWorkingSuffix;
}

void TestPrintTransfer::linkedFolderNeverEmptied()
{
    QFETCH(bool, toProgram);
    QFETCH(QString, name);
    Installation inst(20);
    QTemporaryDir other;
    writeFile(QDir(other.path()).filePath("carta.txt"), "keep");
    const QString pointed = toProgram ? inst.path() : other.path();
    const QString link = QDir(inst.target()).filePath(name);
#ifdef Q_OS_WIN
    QSKIP("Windows makes shortcuts, not links, of a folder");
#endif
    QVERIFY2(QFile::link(pointed, link), "the link could not be made");
    try {
        inst.transfer();
        QFAIL("the transfer went on");
    } catch (const common::UserError& e) {
        QCOMPARE(e.caption(), QStringLiteral("VALTREMONIA 6"));
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(link)), qPrintable(e.text()));
    }
    QVERIFY(QFile::exists(inst.file("identifica.DB")));
    QVERIFY(QFile::exists(inst.file(inst.model.cardTableFile())));
    QCOMPARE(readFile(QDir(other.path()).filePath("carta.txt")), QByteArray("keep"));
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestPrintTransfer::workRefusalsNameTheTemporaryFolder_data()
{
    QTest::addColumn<bool>("aPage"); // a page SQLite writes in the work copy, else the copy itself
    QTest::addColumn<int>("error");
    QTest::newRow("the card table's work copy, no room") << false << int(ENOSPC);
    QTest::newRow("the card table's work copy, refused by the disk") << false << int(EIO);
    QTest::newRow("a page of the card table's work copy, no room") << true << int(ENOSPC);
    QTest::newRow("a page of the card table's work copy, refused by the disk") << true << int(EIO);
}

// The tables are finished in a work folder of this computer's temporary folder before they go
// to the pen drive: when this computer's disk refuses that work (no room left, a failing disk),
// the box says so, naming the temporary folder, and where it had no room the room the work
// needs there (about twice the card table), never sending the user to free room on the pen,
// which has it; the earlier folder stays as it was.
void TestPrintTransfer::workRefusalsNameTheTemporaryFolder()
{
    QFETCH(bool, aPage);
    QFETCH(int, error);
    Installation inst(20, 300, 200);
    const QString folder = inst.transfer().folder;
    const QMap<QString, QByteArray> earlier = tree(folder);
    OwnTemporaryFolder temp;
    QString text;
    {
        testsupport::RefuseFirstWrite refused(QFileInfo(temp.path()).canonicalFilePath().toStdString(),
                                              inst.model.cardTableFile().toStdString(), error, aPage);
        try {
            inst.transfer();
        } catch (const common::UserError& e) {
            text = e.text();
        }
        QCOMPARE(refused.refused(), 1);
    }
    QVERIFY2(text.startsWith(QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi "
                                            "concluída")),
             qPrintable(text));
    const QString where =
        QStringLiteral("na pasta temporária %1 deste computador, onde a transferência prepara "
                       "as tabelas antes de gravá-las no local escolhido")
            .arg(QDir::toNativeSeparators(temp.path()));
    QVERIFY2(text.contains(where), qPrintable(text));
    if (error == ENOSPC) {
        const QString room =
            QLocale(QLocale::Portuguese, QLocale::Brazil)
                .formattedDataSize(2 * QFileInfo(inst.file(inst.model.cardTableFile())).size(), 1,
                                   QLocale::DataSizeTraditionalFormat);
        QVERIFY2(text.contains(
                     QStringLiteral("Não há espaço livre ") + where +
                     QStringLiteral(": ela precisa ter livre cerca de %1, o dobro da tabela de cartelas. "
                                    "Libere espaço no disco deste computador")
                         .arg(room)),
                 qPrintable(text));
    }
    // Nothing sends the user to the pen drive, nor to a disk the words leave unnamed.
    QVERIFY2(!text.contains(QStringLiteral("Libere espaço na unidade")) &&
                 !text.contains(QStringLiteral("pen drive")) &&
                 !text.contains(QStringLiteral("o disco está cheio")),
             qPrintable(text));
    QCOMPARE(tree(folder), earlier);
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
    QCOMPARE(temp.workFolders(), QStringList());
}

// A rollback journal beside a table the work folder finished is a write that did not end
// there: the table is not carried with it (the print module would take the journal for a
// crashed write of its own and play it back), the transfer stops naming the table and the
// temporary folder, and the earlier folder stays as it was.
void TestPrintTransfer::journalLeftBesideAFinishedTableIsRefused()
{
    Installation inst(20, 300, 200);
    const QString folder = inst.transfer().folder;
    const QMap<QString, QByteArray> earlier = tree(folder);
    OwnTemporaryFolder temp;
    bool left = false;
    QString text;
    try {
        // Once the card table is cut, the last of the tables' work.
        inst.transfer([&](int value, int maximum) {
            const QStringList work = temp.workFolders();
            if (left || maximum == 100 || value == 0 || work.size() != 1)
                return;
            QFile journal(QDir(work.first()).filePath(QStringLiteral("identifica.db-journal")));
            left = journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(512, '\xd9')) == 512;
        });
    } catch (const common::UserError& e) {
        text = e.text();
    }
    QVERIFY(left);
    QVERIFY2(
        text.contains(QStringLiteral("A tabela identifica.db não terminou de ser gravada. Isso aconteceu na "
                                     "pasta temporária %1 deste computador")
                          .arg(QDir::toNativeSeparators(temp.path()))),
        qPrintable(text));
    QCOMPARE(tree(folder), earlier);
    QCOMPARE(listing(inst.target()), QStringList{PrintTransfer::kFolderName});
}

// A transfer runs (held here, stopped in its child process once its work folder is made) while
// another one starts and sweeps the temporary folder of what killed transfers left: the running
// one's work folder stays, however old it looks, and the held transfer, let go, ends whole.
void TestPrintTransfer::runningTransfersWorkFolderStays()
{
    Installation inst(20, 300, 200);
    OwnTemporaryFolder temp;
    QTemporaryDir otherPen;
    QProcess held;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VALT_TRANSFER_HELD_FROM"), inst.path());
    environment.insert(QStringLiteral("VALT_TRANSFER_HELD_INTO"), otherPen.path());
    held.setProcessEnvironment(environment);
    held.start(QCoreApplication::applicationFilePath(), {});
    const auto ended = qScopeGuard([&held] {
        if (held.state() != QProcess::NotRunning) {
            held.kill();
            held.waitForFinished();
        }
    });
    QByteArray said;
    while (!said.contains("HELD\n") && held.waitForReadyRead(30000))
        said += held.readAllStandardOutput();
    QVERIFY2(said.contains("HELD\n"), said.constData());
    // Stopped: its lock is held by a process that lives.
    QVERIFY(testsupport::waitUntilStopped(held.processId()));
    const QStringList work = temp.workFolders();
    QCOMPARE(work.size(), 1);
    // Older than a work folder a transfer has just made before it takes its lock.
    const struct timeval longAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QCOMPARE(::utimes(QFile::encodeName(work.first()).constData(), longAgo), 0);

    inst.transfer();
    QVERIFY2(QFileInfo(work.first()).isDir(), qPrintable(work.first()));

    QCOMPARE(::kill(held.processId(), SIGCONT), 0);
    QVERIFY(held.waitForFinished(60000));
    said += held.readAllStandardOutput();
    QVERIFY2(said.endsWith("DONE\n"), said.constData());
    QCOMPARE(held.exitCode(), 0);
    QVERIFY(QFile::exists(QDir(otherPen.path()).filePath(PrintTransfer::kFolderName + "/bingo.txt")));
}

// The tables worked on in the transfer's work folder are copies of this computer's that go when
// the transfer ends: their connections keep no rollback journal and ask the drive for no sync
// (the finished copy is written whole and checked afterwards). The event's own tables keep
// theirs: a journal for every write, and each commit on the drive (the EXTRA level).
void TestPrintTransfer::workCopiesKeepNoJournalAndNoSync()
{
    OwnTemporaryFolder temporary;
    Installation inst(20, 200, 100);
    QStringList seen; // each open work copy's journal mode and sync level, at each step of the gauge
    inst.transfer([&](int, int) {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase c = QSqlDatabase::database(name, false);
            if (!c.isOpen() || !c.databaseName().contains(temporary.path()))
                continue;
            QSqlQuery q(c);
            QStringList settings;
            for (const char* pragma : {"PRAGMA journal_mode", "PRAGMA synchronous"})
                settings << (q.exec(QLatin1String(pragma)) && q.next() ? q.value(0).toString()
                                                                       : QStringLiteral("<erro>"));
            seen << settings.join(QLatin1Char(' '));
        }
    });
    QVERIFY(!seen.isEmpty());
    seen.removeDuplicates();
    QCOMPARE(seen, QStringList{QStringLiteral("off 0")});

    data::Database event(QStringLiteral("BingoQz"));
    event.setFolder(inst.path());
    QSqlQuery q(event.connection(inst.model.cardTableFile()));
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
    QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("3"));
}

void TestPrintTransfer::drivePulledDuringTheTransfer_data()
{
    QTest::addColumn<int>("at"); // the gauge's value at which the drive goes
    QTest::newRow("at the gauge's first move") << 0;
    QTest::newRow("as the gauge nears its end") << 90;
}

// A transfer onto a pen drive whose folder was chosen while it was mounted; the pen leaves the
// list of mounts while the transfer writes: the transfer is refused naming the drive, never
// told done, the earlier folder stays as it was and nothing of this transfer stays in the place.
void TestPrintTransfer::drivePulledDuringTheTransfer()
{
    QFETCH(int, at);
    Installation inst(20);
    // The place stands for a pen drive mounted there.
    const QString pen = inst.target();
    platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{{pen}});
    const auto systemsOwn = qScopeGuard([] { platform::setMountedVolumesForTesting(std::nullopt); });
    inst.transfer();
    const QStringList earlier = listing(QDir(pen).filePath(PrintTransfer::kFolderName));
    writeFile(inst.copied(QStringLiteral("anterior.txt")), "da transferência anterior");
    const platform::WritePlace place = platform::WritePlace::of(pen);
    QCOMPARE(place.drive, pen);
    bool gone = false;
    const auto pull = [&](int value, int) {
        if (!gone && value >= at) {
            gone = true;
            platform::setMountedVolumesForTesting(QList<platform::MountedVolume>{});
        }
    };
    try {
        PrintTransfer({inst.path(), inst.path(), &inst.model, nullptr}).run(place, pull);
        QFAIL("the transfer was told done");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().startsWith(
                     QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi "
                                    "feita: a unidade %1 não está mais conectada a este computador")
                         .arg(QDir::toNativeSeparators(pen))),
                 qPrintable(e.text()));
    }
    QVERIFY(gone);
    QCOMPARE(listing(pen), QStringList{PrintTransfer::kFolderName});
    QStringList kept = earlier;
    kept << QStringLiteral("anterior.txt");
    kept.sort(Qt::CaseInsensitive);
    QCOMPARE(listing(QDir(pen).filePath(PrintTransfer::kFolderName)), kept);
}

// Two transfers into one place, a moment apart (two events' programs, or two computers on one
// shared folder): the first, held in its child process once its working folder is made, holds
// the place; the second is refused in words and touches nothing; the first, let go, ends done
// with a folder wholly its own.
void TestPrintTransfer::secondTransferIntoThePlaceRefused()
{
    Installation first(20, 300, 200);
    Installation second(15);
    QProcess held;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VALT_TRANSFER_HELD_FROM"), first.path());
    environment.insert(QStringLiteral("VALT_TRANSFER_HELD_INTO"), second.target());
    held.setProcessEnvironment(environment);
    held.start(QCoreApplication::applicationFilePath(), {});
    const auto ended = qScopeGuard([&held] {
        if (held.state() != QProcess::NotRunning) {
            held.kill();
            held.waitForFinished();
        }
    });
    QByteArray said;
    while (!said.contains("HELD\n") && held.waitForReadyRead(30000))
        said += held.readAllStandardOutput();
    QVERIFY2(said.contains("HELD\n"), said.constData());
    // Stopped by its own hand, as it says HELD just before: a SIGCONT sent before the stop
    // would be lost and leave it stopped for good.
    QVERIFY(testsupport::waitUntilStopped(held.processId()));
    const QString working =
        QDir(second.target()).filePath(PrintTransfer::kFolderName + PrintTransfer::kWorkingSuffix);
    QVERIFY(QFileInfo(working).isDir());
    const QStringList place = listing(second.target());
    const QStringList begun = listing(working);

    try {
        second.transfer();
        QFAIL("the second transfer went on");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("outra transferência está gravando Valtremonia_Print nesta "
                                                  "pasta agora")),
                 qPrintable(e.text()));
    }
    QCOMPARE(listing(second.target()), place);
    QCOMPARE(listing(working), begun);

    QCOMPARE(::kill(held.processId(), SIGCONT), 0);
    QVERIFY(held.waitForFinished(60000));
    said += held.readAllStandardOutput();
    QVERIFY2(said.endsWith("DONE\n"), said.constData());
    const QString s = first.model.suffix;
    QStringList own{"bingo" + s + ".txt", "Pos" + s + ".db", "identifica.db",
                    "Rifa_cad.db",        "Rifa_rep.db",     "RifaBase.xml",
                    "Bilhete.db",         "DimEtiq.DB",      PrintTransfer::programName(),
                    "SemImagem.jpg",      "Ajuda.html"};
    own.sort(Qt::CaseInsensitive);
    QCOMPARE(listing(QDir(second.target()).filePath(PrintTransfer::kFolderName)), own);
    QCOMPARE(listing(second.target()), QStringList{PrintTransfer::kFolderName});
}

// The temporary folder of this computer, where the tables are finished, refuses the work folder:
// the box says why in the system's words, naming the folder, and the earlier folder stays.
void TestPrintTransfer::readOnlyTemporaryFolderToldWithItsReason()
{
    Installation inst(20);
    const QString folder = inst.transfer().folder;
    const QMap<QString, QByteArray> earlier = tree(folder);
    OwnTemporaryFolder temp;
    testsupport::ReadOnlyFolder readOnly(temp.path());
    if (!readOnly.ok())
        QSKIP(qPrintable(readOnly.whyNot()));
    QString text;
    try {
        inst.transfer();
    } catch (const common::UserError& e) {
        text = e.text();
    }
    const QString why = ::geteuid() == 0
                            ? QStringLiteral("a unidade está protegida contra gravação")
                            : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
    QVERIFY2(text.contains(
                 QStringLiteral("Não foi possível criar uma pasta de trabalho em %1, neste computador: %2.")
                     .arg(QDir::toNativeSeparators(temp.path()), why)),
             qPrintable(text));
    QCOMPARE(tree(folder), earlier);
}

// The child of runningTransfersWorkFolderStays: a transfer of the program folder `from` into
// `into` that stops its process once its gauge first moves (its work folder made), says HELD
// before, and at its end DONE or REFUSED with the text it was refused with.
static int transferHeldAtItsStart(const QString& from, const QString& into)
{
    const auto& model = common::CardModel::byNumbers(20);
    bool held = false;
    try {
        PrintTransfer({from, from, &model, nullptr}).run(into, [&held](int, int) {
            if (held)
                return;
            held = true;
            std::printf("HELD\n");
            std::fflush(stdout);
            std::raise(SIGSTOP);
        });
    } catch (const common::UserError& e) {
        std::printf("REFUSED %s\n", qPrintable(QString(e.text()).replace('\n', ' ')));
        return 1;
    }
    std::printf("DONE\n");
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString from = qEnvironmentVariable("VALT_TRANSFER_HELD_FROM");
    if (!from.isEmpty())
        return transferHeldAtItsStart(from, qEnvironmentVariable("VALT_TRANSFER_HELD_INTO"));
    TestPrintTransfer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_printtransfer.moc"
