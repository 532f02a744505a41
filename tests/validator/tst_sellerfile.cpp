/*
 * Tests how the validator loads TabVendedor.dat, a file of seller records written with
 * TRegVendedorExp::encode. It checks lookups by a typed code compared as a number, the list sorted
 * by code with a name search over it, a file cut in the middle of a record, a missing file and the
 * one-line text of a seller. init writes three sellers out of code order before each test, so the
 * sorting can be seen.
 */
#include "common/fixedrecord.h"
#include "validator/sellerfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using common::TRegVendedorExp;
using validator::SellerFile;

// The sellers file as the validator reads it: lookups by code as a number, the list order,
// the search by name and damaged files.
class TestSellerFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void findByCode_data();
    void findByCode();
    void listOrderAndNameSearch();
    void truncatedFileKeepsWholeRecords();
    void missingFile();
    void recordText();

private:
    void write(const QByteArray& bytes);
    QString path() const { return m_dir->filePath(QStringLiteral("TabVendedor.dat")); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_three;
};

// Builds a record with accented text (Ã, É), so the record format's encoding and decoding of such
// letters is exercised. The document and city are the same for every seller.
static TRegVendedorExp seller(const char* code, const char* name)
{
    TRegVendedorExp s;
    s.Codvend = QLatin1String(code);
    s.Nome = QString::fromUtf8(name);
    s.Documento = QStringLiteral("DOC");
    s.Cidade = QStringLiteral("SÃO PAULO/SP");
    return s;
}

void TestSellerFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Written as 012, 007, 100, so byCode has to reorder them to 007, 012, 100.
    m_three =
        seller("012", "ZÉLIA").encode() + seller("007", "MARIA").encode() + seller("100", "MARCOS").encode();
    write(m_three);
}

void TestSellerFile::write(const QByteArray& bytes)
{
    QFile f(path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The typed code is read as a number: "7" and "0007" both reach "007". Text that is not a number,
// and a number no seller has, find nothing.
void TestSellerFile::findByCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name"); // empty: none
    QTest::newRow("without zeros") << "7"
                                   << "MARIA";
    QTest::newRow("with zeros") << "0007"
                                << "MARIA";
    QTest::newRow("three digits") << "100"
                                  << "MARCOS";
    QTest::newRow("absent") << "8"
                            << "";
    QTest::newRow("not a number") << "abc"
                                  << "";
    QTest::newRow("above the file's codes") << "1000"
                                            << "";
}

void TestSellerFile::findByCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    SellerFile sellers;
    sellers.load(path());
    const auto found = sellers.find(typed);
    QCOMPARE(found.has_value(), !name.isEmpty());
    if (found)
        QCOMPARE(found->Nome, name);
}

// findByName returns an index into the list passed: the first match in code order, regardless of
// case and with accents. "mar" stops at MARIA (0) before MARCOS (2), and "zé" finds ZÉLIA (1). An
// empty text gives 0 and no match gives -1.
void TestSellerFile::listOrderAndNameSearch()
{
    SellerFile sellers;
    sellers.load(path());
    const auto list = sellers.byCode();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).Codvend, QStringLiteral("007"));
    QCOMPARE(list.at(2).Codvend, QStringLiteral("100"));
    QCOMPARE(SellerFile::findByName(list, QStringLiteral("mar")), 0);
    QCOMPARE(SellerFile::findByName(list, QStringLiteral("marc")), 2);
    QCOMPARE(SellerFile::findByName(list, QStringLiteral("zé")), 1);
    QCOMPARE(SellerFile::findByName(list, QString()), 0);
    QCOMPARE(SellerFile::findByName(list, QStringLiteral("x")), -1);
}

void TestSellerFile::truncatedFileKeepsWholeRecords()
{
    // Cuts the file after 127 * 2 + 40 bytes, which the test expects to leave two whole records
    // and part of a third. The two are kept, and damage() says what is wrong and how many were
    // read.
    write(m_three.left(127 * 2 + 40));
    SellerFile sellers;
    sellers.load(path());
    QVERIFY(sellers.exists());
    QCOMPARE(sellers.sellers().size(), 2);
    QVERIFY2(
        sellers.damage().startsWith(QStringLiteral("O arquivo de vendedores TabVendedor.dat está danificado "
                                                   "(o arquivo termina no meio de um registro)")),
        qPrintable(sellers.damage()));
    QVERIFY(sellers.damage().contains(QStringLiteral("Foram lidos 2 vendedores")));
    QCOMPARE(QFileInfo(path()).size(), qint64(127 * 2 + 40)); // read only: the file stays as it was
}

// A missing file is not damage: exists() is false, damage() stays empty and lookups find nothing.
void TestSellerFile::missingFile()
{
    QFile::remove(path());
    SellerFile sellers;
    sellers.load(path());
    QVERIFY(!sellers.exists());
    QVERIFY(sellers.damage().isEmpty());
    QVERIFY(!sellers.find(QStringLiteral("7")));
}

// The record text is the code, a hyphen and the name cut to 40 characters, so 45 N's come out as
// 40.
void TestSellerFile::recordText()
{
    QCOMPARE(SellerFile::recordText(QStringLiteral("07"), QString(45, QLatin1Char('N'))),
             QStringLiteral("07-") + QString(40, QLatin1Char('N')));
}

QTEST_APPLESS_MAIN(TestSellerFile)
#include "tst_sellerfile.moc"
