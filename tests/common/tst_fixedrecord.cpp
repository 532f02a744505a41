/*
 * Tests the fixed-length record encoding. Each field is a length byte followed by a text area of
 * fixed width, and text is stored one byte per character in the code page. Records of both layouts
 * are compared byte for byte with hand-built arrays and then decoded back. Further tests cover the
 * damage flag when a length byte exceeds its width, the scan of a file into whole records plus
 * trailing bytes, three-digit seller codes, which texts the code page can hold, and a round trip
 * of each defined single-byte character.
 */
#include "common/ansi.h"
#include "common/fixedrecord.h"
#include "common/usererror.h"

#include <QTest>

using common::TRegCartelaValida;
using common::TRegVendedorExp;

// The fixed-record files exchanged with the validator, checked byte by byte against
// hand-written fixtures.
class TestFixedRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutOfBothFiles_data();
    void layoutOfBothFiles();
    void buyerWithAccentsAndApostrophe();
    void junkAfterTheTextIsIgnored();
    void textIsCutAtTheWidth();
    void lengthByteAboveTheWidthIsReportedNotTrusted();
    void scanKeepsWholeRecords();
    void sellerRecordBytes();
    void sellerCodeText_data();
    void sellerCodeText();
    void ansiCanHold_data();
    void ansiCanHold();
    void everyWindowsCharacterComesBack();
};

void TestFixedRecord::layoutOfBothFiles_data()
{
    QTest::addColumn<bool>("sellers");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    // Each offset is where a field's length byte sits, with the text following at offset + 1, so
    // the next field starts at offset + 1 + width: Cartela gives 0 + 1 + 10 = 11 for Validado.
    QTest::newRow("Cartela") << false << 0 << 0 << 10;
    QTest::newRow("Validado") << false << 1 << 11 << 3;
    QTest::newRow("Comprador") << false << 2 << 15 << 50;
    QTest::newRow("Endereco") << false << 3 << 66 << 60;
    QTest::newRow("Cidade") << false << 4 << 127 << 30;
    QTest::newRow("Fone") << false << 5 << 158 << 15;
    QTest::newRow("Tipo") << false << 6 << 174 << 10;
    QTest::newRow("Data") << false << 7 << 185 << 12;
    QTest::newRow("Vendedor") << false << 8 << 198 << 50;
    QTest::newRow("Codvend") << true << 0 << 0 << 3;
    QTest::newRow("Nome") << true << 1 << 4 << 50;
    QTest::newRow("Documento") << true << 2 << 55 << 30;
    QTest::newRow("Cidade (vendedor)") << true << 3 << 86 << 40;
}

void TestFixedRecord::layoutOfBothFiles()
{
    QFETCH(bool, sellers);
    QFETCH(int, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    const auto& f = sellers ? TRegVendedorExp::format() : TRegCartelaValida::format();
    // The record size is the last field's offset plus its length byte and width: 198 + 1 + 50 =
    // 249, and 86 + 1 + 40 = 127 for sellers.
    QCOMPARE(f.recordSize(), sellers ? 127 : 249);
    QCOMPARE(f.offset(field), offset);
    QCOMPARE(f.width(field), width);
}

void TestFixedRecord::buyerWithAccentsAndApostrophe()
{
    TRegCartelaValida r;
    r.Cartela = QStringLiteral("123");
    r.Validado = QStringLiteral("Sim");
    r.Comprador = QStringLiteral("JOÃO D'ÁVILA");
    const QByteArray bytes = r.encode();
    QCOMPARE(bytes.size(), 249);

    // Every byte not written below, including the text areas past each stored length, must be
    // zero.
    QByteArray expected(249, '\0');
    expected[0] = 3;
    expected.replace(1, 3, "123");
    expected[11] = 3;
    expected.replace(12, 3, "Sim");
    // 12 is the count of bytes, one per character, since each accented letter takes a single byte.
    expected[15] = 12;
    expected.replace(16, 12, QByteArray("JO\xC3O D'\xC1VILA"));
    QCOMPARE(bytes, expected);
    // decode must restore an equal record, so the round trip loses neither the accents nor the
    // apostrophe.
    QCOMPARE(TRegCartelaValida::decode(bytes), r);
}

void TestFixedRecord::junkAfterTheTextIsIgnored()
{
    QByteArray bytes(249, 'X'); // leftovers of an earlier record everywhere
    // Only the length bytes are cleared, so each field starts empty while its text area keeps the
    // junk; decode must stop at each length and never read the filler.
    for (int i = 0; i < TRegCartelaValida::format().fieldCount(); ++i)
        bytes[TRegCartelaValida::format().offset(i)] = 0;
    bytes[0] = 2;
    bytes.replace(1, 2, "42");
    bytes[174] = 3;
    bytes.replace(175, 3, "Ch2");
    bool damaged = false;
    const auto r = TRegCartelaValida::decode(bytes, &damaged);
    // A length within the width is not damage, even with junk after it.
    QVERIFY(!damaged);
    QCOMPARE(r.Cartela, QStringLiteral("42"));
    QCOMPARE(r.Tipo, QStringLiteral("Ch2"));
    QCOMPARE(r.Comprador, QString());
    QCOMPARE(r.Vendedor, QString());
}

void TestFixedRecord::textIsCutAtTheWidth()
{
    TRegCartelaValida r;
    r.Cartela = QStringLiteral("123456789012");
    r.Cidade = QString(45, QLatin1Char('C'));
    const QByteArray bytes = r.encode();
    // Text that is too long is truncated, not refused: the 12-character Cartela stores 10 bytes
    // with a length byte of 10.
    QCOMPARE(int(quint8(bytes.at(0))), 10);
    QCOMPARE(bytes.mid(1, 10), QByteArray("1234567890"));
    QCOMPARE(bytes.at(11), '\0'); // the next field's length byte is untouched
    // Cidade's length byte at offset 127 is capped at its width of 30, though 45 characters were
    // given.
    QCOMPARE(int(quint8(bytes.at(127))), 30);
    QCOMPARE(TRegCartelaValida::decode(bytes).Cidade, QString(30, QLatin1Char('C')));
}

void TestFixedRecord::lengthByteAboveTheWidthIsReportedNotTrusted()
{
    TRegCartelaValida five;
    five.Cartela = QStringLiteral("5");
    five.Validado = QStringLiteral("Sim");
    QByteArray bytes = five.encode();
    bytes[11] = char(200); // Validado holds 3 characters
    bool damaged = false;
    const auto r = TRegCartelaValida::decode(bytes, &damaged);
    // The flag is set, yet the other fields still decode normally.
    QVERIFY(damaged);
    QCOMPARE(r.Cartela, QStringLiteral("5"));
    QCOMPARE(r.Validado, QStringLiteral("Sim")); // read up to the width, never beyond
}

void TestFixedRecord::scanKeepsWholeRecords()
{
    TRegCartelaValida one, two;
    one.Cartela = QStringLiteral("1");
    two.Cartela = QStringLiteral("2");
    QByteArray file = one.encode() + two.encode();
    file[249 + 15] = char(51); // Comprador of the second record: 51 > 50
    file += QByteArray(100, '\0');
    // The file holds two records plus 100 bytes, fewer than a record's 249. The scan returns both
    // records, reports the leftover as trailingBytes, and lists the second record by its index 1
    // in damagedRecords instead of dropping it.
    const auto scan = common::scanFixedRecords(TRegCartelaValida::format(), file);
    QCOMPARE(scan.records.size(), 2);
    QCOMPARE(scan.trailingBytes, qsizetype(100));
    QCOMPARE(scan.damagedRecords, QList<int>{1});
    // intact() is false here, with both a damaged record and trailing bytes present.
    QVERIFY(!scan.intact());
    // Each scanned record is the list of its field texts, index 0 being Cartela.
    QCOMPARE(scan.records.at(1).at(0), QStringLiteral("2"));
}

void TestFixedRecord::sellerRecordBytes()
{
    // Seller fields in order: Codvend, Nome, Documento, Cidade.
    const TRegVendedorExp s{QStringLiteral("007"), QStringLiteral("JOSÉ"), QStringLiteral("123.456"),
                            QStringLiteral("SÃO PAULO/SP")};
    const QByteArray bytes = s.encode();
    QByteArray expected(127, '\0');
    expected[0] = 3;
    expected.replace(1, 3, "007");
    expected[4] = 4;
    expected.replace(5, 4, QByteArray("JOS\xC9"));
    expected[55] = 7;
    expected.replace(56, 7, "123.456");
    expected[86] = 12;
    expected.replace(87, 12, QByteArray("S\xC3O PAULO/SP"));
    QCOMPARE(bytes, expected);
    QCOMPARE(TRegVendedorExp::decode(bytes), s);
}

void TestFixedRecord::sellerCodeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // empty: refused
    // Codes from 0 to 999 are zero-padded to three digits; codes outside that range must throw a
    // UserError naming both the code and the 999 limit.
    QTest::newRow("one digit") << 7 << QStringLiteral("007");
    QTest::newRow("three digits") << 999 << QStringLiteral("999");
    QTest::newRow("zero") << 0 << QStringLiteral("000");
    QTest::newRow("four digits") << 1000 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestFixedRecord::sellerCodeText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    if (text.isEmpty()) {
        try {
            common::sellerCodeText(code);
            QFAIL("a code that does not fit was accepted");
        } catch (const common::UserError& e) {
            QVERIFY(e.text().contains(QString::number(code)));
            QVERIFY(e.text().contains(QStringLiteral("999")));
        }
        return;
    }
    QCOMPARE(common::sellerCodeText(code), text);
}

void TestFixedRecord::ansiCanHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::newRow("plain") << QStringLiteral("MARIA") << true;
    QTest::newRow("accents") << QStringLiteral("JOÃO D'ÁVILA ç") << true;
    // The euro sign has a byte in the code page, while the Polish letters, the check mark and the
    // emoji do not.
    QTest::newRow("euro") << QStringLiteral("€") << true;
    QTest::newRow("polish") << QStringLiteral("Łódź") << false;
    QTest::newRow("check mark") << QStringLiteral("ok ✓") << false;
    QTest::newRow("emoji") << QStringLiteral("a 😀") << false;
}

void TestFixedRecord::ansiCanHold()
{
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QCOMPARE(common::ansiCanHold(text), holds);
}

void TestFixedRecord::everyWindowsCharacterComesBack()
{
    // Each defined byte of windows-1252 reads as the system's converter reads it and is
    // written back as the same byte.
    const common::FixedRecordFormat one{{"Campo", 1}};
    for (int b = 0x20; b < 0x100; ++b) {
        // Bytes below 0x20 are not tried, and the five skipped values are the ones the code page
        // leaves undefined.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        // A whole record of the one-field, width-1 format: a length byte of 1 followed by the byte
        // under test.
        const QByteArray record{"\x01" + QByteArray(1, char(b))};
        const QString text = one.field(record, 0);
        QCOMPARE(text, common::fromAnsi(QByteArray(1, char(b))));
        QCOMPARE(one.encode({text}), record);
    }
    // A character the code page lacks is written as '?', still counted as one byte.
    QCOMPARE(one.encode({QStringLiteral("Ł")}), QByteArray("\x01?"));
}

QTEST_APPLESS_MAIN(TestFixedRecord)
#include "tst_fixedrecord.moc"
