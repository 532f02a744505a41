#include "common/usererror.h"
#include "report/outsidetools.h"
#include "validator/storeexport.h"
#include "validator/validstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using common::TRegCartelaValida;
namespace storeexport = validator::storeexport;

// The export to a removable drive, here a temporary folder standing for the drive.
class TestStoreExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void exportedFileReadByAnIndependentReader();
    void earlierExport_data();
    void earlierExport();
    void failedReplacementKeepsTheEarlierExport();
    void folderThatCannotBeMade();
    void noDrive();
    void names_data();
    void names();
    void driveLetterMeansItsRoot();

private:
    static QByteArray bytesOf(const QString& path);
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_drive;
    std::unique_ptr<validator::ValidStore> m_store;
};

QByteArray TestStoreExport::bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestStoreExport::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_drive = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<validator::ValidStore>();
    m_store->open(m_program->filePath(QStringLiteral("CartelasValidas.dat")));
    TRegCartelaValida a{
        QStringLiteral("12"),       QStringLiteral("Sim"),         QStringLiteral("JOÃO D'ÁVILA"),
        QStringLiteral("RUA Ç, 5"), QStringLiteral("SÃO JOSÉ/SC"), QStringLiteral("48999990000"),
        QStringLiteral("Ch2"),      QStringLiteral("01/02/2026"),  QStringLiteral("7-ANA")};
    TRegCartelaValida b{QStringLiteral("13"),  QStringLiteral("Sim"),        {}, {}, {}, {},
                        QStringLiteral("Unc"), QStringLiteral("13/12/2026"), {}};
    m_store->append({a, b});
}

void TestStoreExport::exportedFileReadByAnIndependentReader()
{
    const QString target =
        storeexport::exportFile(m_store->path(), m_drive->path(), QStringLiteral("L01"), false);
    QCOMPARE(target, QDir(m_drive->path()).filePath(QStringLiteral("BingoExporta/L01.dat")));
    QCOMPARE(bytesOf(target), bytesOf(m_store->path()));
    QCOMPARE(QDir(m_drive->filePath(QStringLiteral("BingoExporta"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("L01.dat")}); // no temporary file left behind

    const char* reader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 249 == 0, len(data)
widths = [10, 3, 50, 60, 30, 15, 10, 12, 50]
fmt = '<' + ''.join('B%ds' % w for w in widths)
assert struct.calcsize(fmt) == 249
for i in range(len(data) // 249):
    parts = struct.unpack(fmt, data[i * 249:(i + 1) * 249])
    fields = [parts[k + 1][:parts[k]].decode('cp1252') for k in range(0, len(parts), 2)]
    print('|'.join(fields))
)";
    QProcess py;
    py.start(outside::python3(), {QStringLiteral("-c"), QString::fromLatin1(reader), target});
    QVERIFY(py.waitForFinished());
    QCOMPARE(py.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()),
             QStringLiteral("12|Sim|JOÃO D'ÁVILA|RUA Ç, 5|SÃO JOSÉ/SC|48999990000|Ch2|01/02/2026|7-ANA\n"
                            "13|Sim|||||Unc|13/12/2026|\n"));
}

void TestStoreExport::earlierExport_data()
{
    QTest::addColumn<bool>("batchOn");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("batch control off: replaced") << false << true;
    QTest::newRow("batch control on: refused") << true << false;
}

void TestStoreExport::earlierExport()
{
    QFETCH(bool, batchOn);
    QFETCH(bool, replaced);
    QDir(m_drive->path()).mkpath(QStringLiteral("BingoExporta"));
    const QString target = storeexport::targetPath(m_drive->path(), QStringLiteral("L01"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("exportação anterior");
    }
    const QByteArray before = bytesOf(target);
    try {
        storeexport::exportFile(m_store->path(), m_drive->path(), QStringLiteral("L01"), batchOn);
        QVERIFY(replaced);
    } catch (const common::UserError& e) {
        QVERIFY(!replaced);
        QVERIFY(e.text().startsWith(QStringLiteral("Já existe nessa unidade que você escolheu para Gravar")));
    }
    QCOMPARE(bytesOf(target), replaced ? bytesOf(m_store->path()) : before);
}

void TestStoreExport::failedReplacementKeepsTheEarlierExport()
{
    // The earlier "export" is a folder with a file inside: nothing can replace it.
    QDir(m_drive->path()).mkpath(QStringLiteral("BingoExporta/L02.dat"));
    QFile keep(m_drive->filePath(QStringLiteral("BingoExporta/L02.dat/dentro.txt")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    try {
        storeexport::exportFile(m_store->path(), m_drive->path(), QStringLiteral("L02"), false);
        QFAIL("export reported success");
    } catch (const common::UserError& e) {
        // The folder is named where it is, never as a bare "/BingoExporta" of no drive.
        QVERIFY2(e.text().startsWith(
                     QStringLiteral("Não foi possível gravar o arquivo L02.dat na pasta %1 da "
                                    "unidade escolhida.")
                         .arg(QDir::toNativeSeparators(m_drive->filePath(QStringLiteral("BingoExporta"))))),
                 qPrintable(e.text()));
    }
    QVERIFY(QFile::exists(keep.fileName()));
    QCOMPARE(QDir(m_drive->filePath(QStringLiteral("BingoExporta"))).entryList(QDir::Files | QDir::Hidden),
             QStringList()); // the temporary copy is gone
}

void TestStoreExport::folderThatCannotBeMade()
{
    QFile blocker(m_drive->filePath(QStringLiteral("BingoExporta")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        storeexport::exportFile(m_store->path(), m_drive->path(), QStringLiteral("L01"), false);
        QFAIL("exported");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("Não foi possível criar a pasta: %1BingoExporta na Unidade que você "
                                "informou!")
                     .arg(QDir::separator()));
    }
}

void TestStoreExport::noDrive()
{
    try {
        storeexport::exportFile(m_store->path(), QString(), QStringLiteral("L01"), false);
        QFAIL("exported");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral("Unidade para gravação não foi informada"));
    }
}

void TestStoreExport::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "CartelasValidas_01" << true;
    QTest::newRow("accents and spaces") << "Lote São João 2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("parent folder") << "../L01" << false;
    QTest::newRow("two dots") << "a..b" << false;
    QTest::newRow("slash") << "pasta/L01" << false;
    QTest::newRow("backslash") << "pasta\\L01" << false;
    QTest::newRow("drive") << "C:L01" << false;
    QTest::newRow("wildcard") << "L*" << false;
    QTest::newRow("question") << "L?" << false;
    QTest::newRow("quote") << "L\"1" << false;
    QTest::newRow("angle") << "L<1>" << false;
    QTest::newRow("pipe") << "L|1" << false;
    QTest::newRow("device name") << "con" << false;
    QTest::newRow("trailing dot") << "L01." << false;
    QTest::newRow("control character") << "L\t01" << false;
    QTest::newRow("outside windows-1252") << "Lote ✓" << false;
}

void TestStoreExport::names()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    try {
        storeexport::exportFile(m_store->path(), m_drive->path(), name, false);
        QVERIFY(accepted);
        QVERIFY(QFile::exists(storeexport::targetPath(m_drive->path(), name)));
    } catch (const common::UserError& e) {
        QVERIFY(!accepted);
        QVERIFY2(e.text().contains(QStringLiteral("não serve como nome de arquivo")), qPrintable(e.text()));
        // Nothing was written anywhere on the drive.
        QCOMPARE(QDir(m_drive->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

void TestStoreExport::driveLetterMeansItsRoot()
{
    QCOMPARE(storeexport::targetPath(QStringLiteral("E:"), QStringLiteral("L01")),
             QStringLiteral("E:/BingoExporta/L01.dat"));
}

QTEST_APPLESS_MAIN(TestStoreExport)
#include "tst_storeexport.moc"
