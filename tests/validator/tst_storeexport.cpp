/*
 * Tests exporting the validator's store of validated cards to a removable drive, with one
 * temporary folder as the program's and another as the drive. exportFile copies the store to
 * BingoExporta/<name>.dat on the drive, beside a <name>.ini note holding the bank mark and record
 * count. When the drive, the name, the folder or an earlier file stops it, it throws
 * common::UserError with the text the user sees. Two tests read the results with Python through
 * outside::python3, so the record format and the note are checked by a reader apart from the
 * program's own. proposedName and targetPath are tested on their own.
 */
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
    void noteSaysTheBank();
    void earlierExport_data();
    void earlierExport();
    void proposedName_data();
    void proposedName();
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

// Two records go into a fresh store. One has every field filled, with accents, a cedilla and an
// apostrophe; the other has only the card, validated flag, type and date, so empty fields are
// exercised too.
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
    // The export is a byte-for-byte copy of the store file, placed under BingoExporta on the
    // drive.
    QCOMPARE(target, QDir(m_drive->path()).filePath(QStringLiteral("BingoExporta/L01.dat")));
    QCOMPARE(bytesOf(target), bytesOf(m_store->path()));
    // Beside it its note, and no temporary file left behind.
    QCOMPARE(QDir(m_drive->filePath(QStringLiteral("BingoExporta"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("L01.dat"), QStringLiteral("L01.ini")}));

    // Each record is 249 bytes: nine fields, each a length byte followed by a fixed area. The
    // areas take 10 + 3 + 50 + 60 + 30 + 15 + 10 + 12 + 50 = 240 bytes, and the 9 length bytes
    // bring it to 249. Only the first "length" bytes of an area are text, decoded as cp1252. The
    // script asserts that the file is whole records and prints each one's fields joined by "|".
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
    // The second record's four empty fields print as nothing between bars.
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()),
             QStringLiteral("12|Sim|JOÃO D'ÁVILA|RUA Ç, 5|SÃO JOSÉ/SC|48999990000|Ch2|01/02/2026|7-ANA\n"
                            "13|Sim|||||Unc|13/12/2026|\n"));
}

// The note beside an export says which card bank mark the validations were made for, read
// by an independent INI reader; the record file keeps its fixed format.
void TestStoreExport::noteSaysTheBank()
{
    // The last argument is the bank mark written into the note. configparser reads it back from
    // [EXPORTACAO] together with REGISTROS, the number of records exported (2).
    const QString target = storeexport::exportFile(m_store->path(), m_drive->path(), QStringLiteral("L01"),
                                                   false, nullptr, QStringLiteral("marca-da-semana-1"));
    QCOMPARE(bytesOf(target), bytesOf(m_store->path()));
    const char* reader = R"(
import configparser, sys
c = configparser.ConfigParser()
c.read(sys.argv[1], encoding='cp1252')
print(c['EXPORTACAO']['BANCO'], c['EXPORTACAO']['REGISTROS'])
)";
    QProcess py;
    py.start(outside::python3(), {QStringLiteral("-c"), QString::fromLatin1(reader),
                                  m_drive->filePath(QStringLiteral("BingoExporta/L01.ini"))});
    QVERIFY(py.waitForFinished());
    QCOMPARE(py.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()), QStringLiteral("marca-da-semana-1 2\n"));
}

// Each row writes an earlier L01.dat, and a note unless the bank is "-", then exports this store
// as "semana-2". The earlier file is replaced when it holds the start of these same records (1 or
// both of 2) and its note, if present, names the same bank. A note naming "semana-1", or records
// that are not this store's start, are refused. With batch control on, even a matching earlier
// export is refused, with another text.
void TestStoreExport::earlierExport_data()
{
    QTest::addColumn<int>("earlierRecords");  // the earlier file: the store's first records, or -1 for others
    QTest::addColumn<QString>("earlierBank"); // the bank its note says; "-" for no note
    QTest::addColumn<bool>("batchOn");
    QTest::addColumn<QString>("refusal"); // how the refusal begins; empty: replaced
    const QString other = QStringLiteral("Já existe na pasta %1 o arquivo L01.dat, com ");
    QTest::newRow("this store's earlier export, its first record") << 1 << "semana-2" << false << "";
    QTest::newRow("this store's earlier export, whole") << 2 << "semana-2" << false << "";
    QTest::newRow("an earlier version's export of this store") << 1 << "-" << false << "";
    QTest::newRow("this store's earlier export, batch control on")
        << 1 << "semana-2" << true << "Já existe nessa unidade que você escolheu para Gravar";
    QTest::newRow("another bank's validations")
        << 1 << "semana-1" << false << other + QStringLiteral("1 validação feita para outro banco");
    QTest::newRow("other validations, same bank")
        << -1 << "semana-2" << false
        << other + QStringLiteral("1 validação que não é o começo das validações desta exportação");
    QTest::newRow("other validations, no note")
        << -1 << "-" << false
        << other + QStringLiteral("1 validação que não é o começo das validações desta exportação");
}

// Week 2's export under the name week 1's was kept under: a file holding other validations
// than these (another bingo's, or not the start of these) is never replaced, and the refusal
// names a free name; an earlier export of these same validations is replaced.
void TestStoreExport::earlierExport()
{
    QFETCH(int, earlierRecords);
    QFETCH(QString, earlierBank);
    QFETCH(bool, batchOn);
    QFETCH(QString, refusal);
    QDir(m_drive->path()).mkpath(QStringLiteral("BingoExporta"));
    const QString target = storeexport::targetPath(m_drive->path(), QStringLiteral("L01"));
    const QString note = m_drive->filePath(QStringLiteral("BingoExporta/L01.ini"));
    // For -1 this prefix is not used: the file gets a single unrelated record, card 40, instead.
    QByteArray earlier = bytesOf(m_store->path()).left(earlierRecords * TRegCartelaValida::kSize);
    if (earlierRecords < 0) {
        TRegCartelaValida other;
        other.Cartela = QStringLiteral("40");
        other.Validado = QStringLiteral("Sim");
        other.Tipo = QStringLiteral("Unc");
        earlier = other.encode();
    }
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    if (earlierBank != QLatin1String("-")) {
        QFile f(note);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[EXPORTACAO]\r\nBANCO=" + earlierBank.toLatin1() + "\r\n");
    }
    const QByteArray noteBefore = bytesOf(note);
    try {
        storeexport::exportFile(m_store->path(), m_drive->path(), QStringLiteral("L01"), batchOn, nullptr,
                                QStringLiteral("semana-2"));
        // Reaching here means the export went through, so the row must expect no refusal, and the
        // store must now lie whole over the earlier file with the note naming the new bank.
        QVERIFY(refusal.isEmpty());
        QCOMPARE(bytesOf(target), bytesOf(m_store->path()));
        QVERIFY(bytesOf(note).contains("BANCO=semana-2"));
        return;
    } catch (const common::UserError& e) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(e.text()));
        // Refusals that name the folder carry %1, filled with the drive's BingoExporta path in
        // native separators. The batch-on text has no %1 and is matched as given.
        QVERIFY2(e.text().startsWith(refusal.contains(QLatin1String("%1"))
                                         ? refusal.arg(QDir::toNativeSeparators(
                                               m_drive->filePath(QStringLiteral("BingoExporta"))))
                                         : refusal),
                 qPrintable(e.text()));
        // Without batch control the refusal also offers a free name, L02 here, since only L01
        // exists in the folder.
        if (!batchOn)
            QVERIFY2(e.text().contains(QStringLiteral("o nome L02 está livre")), qPrintable(e.text()));
    }
    // Refused: the earlier file and its note as they were.
    QCOMPARE(bytesOf(target), earlier);
    QCOMPARE(bytesOf(note), noteBefore);
}

// The name the export window proposes: the name last used while its file holds these
// validations, else the first free one after it.
void TestStoreExport::proposedName_data()
{
    QTest::addColumn<QStringList>("taken"); // names whose files hold other validations
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("proposed");
    // A free last name is proposed as it is. When it is taken, a trailing number is counted up
    // past every taken name, keeping its zero padding: "semana1" goes to "semana2", and with "_01"
    // and "_02" taken the result is "_03". A name with no number gets "_02".
    QTest::newRow("free") << QStringList() << "semana1"
                          << "semana1";
    QTest::newRow("taken, numbered") << QStringList{"semana1"} << "semana1"
                                     << "semana2";
    QTest::newRow("taken, zero-padded")
        << QStringList{"CartelasValidas_01", "CartelasValidas_02"} << "CartelasValidas_01"
        << "CartelasValidas_03";
    QTest::newRow("taken, no number") << QStringList{"semana"} << "semana"
                                      << "semana_02";
}

void TestStoreExport::proposedName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, last);
    QFETCH(QString, proposed);
    QDir(m_drive->path()).mkpath(QStringLiteral("BingoExporta"));
    // Each taken name gets a file one record long filled with 'x', so it holds validations other
    // than this store's.
    for (const QString& name : taken) {
        QFile f(storeexport::targetPath(m_drive->path(), name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(TRegCartelaValida::kSize, 'x'));
    }
    QCOMPARE(storeexport::proposedName(m_drive->path(), last, m_store->path(), QStringLiteral("semana-2")),
             proposed);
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
    // Listing files only leaves out the L02.dat folder, so an empty list means no file was left
    // behind.
    QVERIFY(QFile::exists(keep.fileName()));
    QCOMPARE(QDir(m_drive->filePath(QStringLiteral("BingoExporta"))).entryList(QDir::Files | QDir::Hidden),
             QStringList()); // the temporary copy is gone
}

// A plain file named BingoExporta stands where the folder has to be made, so it cannot be created.
// This message names the folder as a separator plus BingoExporta, without the drive's path.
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

// An empty drive path is refused with its own message.
void TestStoreExport::noDrive()
{
    try {
        storeexport::exportFile(m_store->path(), QString(), QStringLiteral("L01"), false);
        QFAIL("exported");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral("Unidade para gravação não foi informada"));
    }
}

// Names are refused when they could reach outside BingoExporta (separators, "..", a drive prefix)
// or when Windows file names cannot hold them. That covers wildcards, quotes, angle brackets,
// pipes, a device name such as "con", a trailing dot and control characters. Blank names and
// characters windows-1252 cannot store are refused too, while accents and inner spaces pass.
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

// A bare drive letter is taken as that drive's root, giving "E:/BingoExporta/L01.dat" rather than
// a path relative to the drive's current folder.
void TestStoreExport::driveLetterMeansItsRoot()
{
    QCOMPARE(storeexport::targetPath(QStringLiteral("E:"), QStringLiteral("L01")),
             QStringLiteral("E:/BingoExporta/L01.dat"));
}

QTEST_APPLESS_MAIN(TestStoreExport)
#include "tst_storeexport.moc"
