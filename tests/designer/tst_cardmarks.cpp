/*
 * Tests the card designer's barcode, security-element and authentication-mark helpers.
 * saveBarcodes and saveSecurity turn control values into named column values plus a refusal
 * message, and loadBarcode and loadSecurity turn a stored LayoutRow back into controls. A stored
 * barcode top is always 6 more than the shown top. The round-trip test builds and seeds a real
 * layout table in a temporary folder before LayoutStore updates and reads a row. The
 * authentication test points Settings at a temporary folder, so the state each block writes is
 * what the next freshly opened Settings reads.
 */
#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/cardmarks.h"
#include "designer/layoutseed.h"
#include "designer/layoutstore.h"
#include "platform/settings.h"

#include <QTemporaryDir>
#include <QTest>

using namespace designer;
using namespace designer::cardmarks;
using common::LayoutRowKey;

class TestCardMarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barcodeRoundTrip();
    void barcodeLoad_data();
    void barcodeLoad();
    void barcodeDefaults();
    void barcodeRefusal_data();
    void barcodeRefusal();
    void securityElement_data();
    void securityElement();
    void securitySwitchKeepsOnePosition();
    void authentication();
};

// A barcode saved at surface top 100 stores 106 and loads as 100 again, on the first row
// of the double-chance page (set C1).
void TestCardMarks::barcodeRoundTrip()
{
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    // The folder is set before the table is created and seeded, so all table files go into the
    // temporary folder.
    db.setFolder(dir.path());
    const auto& cm = common::CardModel::byNumbers(25);
    db.createTable(common::layouttable::definition(cm));
    // Seeding gives the table its rows, so the update below changes an existing row for the key.
    layoutseed::fill(db, cm);
    data::Table table(&db, cm.layoutTableFile());
    LayoutStore store(table);
    const auto key = LayoutRowKey::firstRow(3, QStringLiteral("A4"), 1);
    QCOMPARE(key.conjPr, QString("C1"));

    // Barcode 2 stays default-constructed and is checked below as unused, with Nbarra2 written as
    // 0.
    BarcodeControls one{true, "100", "420", 33};
    BarcodeControls two;
    // An empty refusal means every value was accepted and belongs in save.values.
    const auto save = saveBarcodes(one, two);
    QVERIFY(save.refusal.isEmpty());
    store.update(key, save.values);
    const auto row = store.require(key);
    // The top is stored shifted by 6 (100 → 106), while the left column and the height are stored
    // unchanged.
    QCOMPARE(row.codbarra1Lin, 106);
    QCOMPARE(row.codbarra1Col, 420);
    QCOMPARE(row.nbarra1, 33);
    QCOMPARE(row.nbarra2, 0);
    // Loading removes the shift again: 106 − 6 gives the shown "100".
    const auto loaded = loadBarcode(row, 1);
    QCOMPARE(loaded.top, QString("100"));
    QCOMPARE(loaded.left, QString("420"));
    QCOMPARE(loaded.height, 33);
    QVERIFY(!loadBarcode(row, 2).used);
}

// Stored heights 33 and 25 load as themselves, and any other positive value (here 30) shows as 25.
// Zero or a negative value marks the barcode unused with height 0.
void TestCardMarks::barcodeLoad_data()
{
    QTest::addColumn<int>("nbarra");
    QTest::addColumn<bool>("used");
    QTest::addColumn<int>("height");
    QTest::newRow("33") << 33 << true << 33;
    QTest::newRow("25") << 25 << true << 25;
    QTest::newRow("stored 30 shows 25") << 30 << true << 25;
    QTest::newRow("0 unused") << 0 << false << 0;
    QTest::newRow("negative unused") << -1 << false << 0;
}

void TestCardMarks::barcodeLoad()
{
    QFETCH(int, nbarra);
    QFETCH(bool, used);
    QFETCH(int, height);
    common::LayoutRow row;
    row.nbarra2 = nbarra;
    // The top 606 loads as "600" in every row, used or not, so the shift is undone even for an
    // unused barcode.
    row.codbarra2Lin = 606;
    const auto c = loadBarcode(row, 2);
    QCOMPARE(c.used, used);
    QCOMPARE(c.height, height);
    QCOMPARE(c.top, QString("600"));
    // With barcode 1 left empty, saving writes Nbarra2 as the shown height, so a stored 30 goes
    // back as 25.
    if (used) // a stored 30 is saved back as 25
        QCOMPARE(saveBarcodes({}, c).values.value("Nbarra2").toInt(), height);
}

void TestCardMarks::barcodeDefaults()
{
    // Empty or zero fields are replaced on switching on: barcode 1 gets top 30, left 200 and
    // height 33, and barcode 2 gets top 600, left 250 and height 25. A "000" top counts as empty.
    // The "kept" control shows that filled fields stay as typed.
    BarcodeControls one{false, "", "0", 0};
    switchBarcodeOn(one, 1);
    QCOMPARE(one.top, QString("30"));
    QCOMPARE(one.left, QString("200"));
    QCOMPARE(one.height, 33);
    BarcodeControls two{false, "000", "", 0};
    switchBarcodeOn(two, 2);
    QCOMPARE(two.top, QString("600"));
    QCOMPARE(two.left, QString("250"));
    QCOMPARE(two.height, 25);
    BarcodeControls kept{false, "90", "91", 25};
    switchBarcodeOn(kept, 1);
    QCOMPARE(kept.top, QString("90"));
    QCOMPARE(kept.height, 25);
}

// Heights are checked in order. A missing height on barcode 1 writes nothing, while a missing
// height on barcode 2 still writes barcode 1's three columns.
void TestCardMarks::barcodeRefusal_data()
{
    QTest::addColumn<int>("height1");
    QTest::addColumn<int>("height2");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("both fine") << 33 << 25 << ""
                               << QStringList{"Codbarra1_Col", "Codbarra1_Lin", "Codbarra2_Col",
                                              "Codbarra2_Lin", "Nbarra1",       "Nbarra2"};
    QTest::newRow("barcode 1 without height writes nothing")
        << 0 << 25 << "Favor, informe a opção ALTURA desejada ( 33 ou 25 ) do Código de Barra 1"
        << QStringList{};
    QTest::newRow("barcode 2 without height keeps barcode 1")
        << 33 << 0 << "Favor, informe a opção ALTURA desejada ( 33 ou 25 ) do Código de Barra 2"
        << QStringList{"Codbarra1_Col", "Codbarra1_Lin", "Nbarra1"};
}

void TestCardMarks::barcodeRefusal()
{
    QFETCH(int, height1);
    QFETCH(int, height2);
    QFETCH(QString, refusal);
    QFETCH(QStringList, written);
    const auto save = saveBarcodes({true, "10", "20", height1}, {true, "30", "40", height2});
    QCOMPARE(save.refusal, refusal);
    QStringList keys = save.values.keys();
    // Sorting makes the comparison independent of the order in which the keys come back.
    keys.sort();
    QCOMPARE(keys, written);
}

// Tipo_Seg "Q" loads as a QR code and "C" as text. Anything else loads as neither and saves as "".
// A QR size other than 85 or 72 shows as 72.
void TestCardMarks::securityElement_data()
{
    QTest::addColumn<QString>("tipoSeg");
    QTest::addColumn<int>("tamQrv");
    QTest::addColumn<bool>("qr");
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("savedTipo");
    QTest::newRow("QR 85") << "Q" << 85 << true << false << 85 << "Q";
    QTest::newRow("QR 72") << "Q" << 72 << true << false << 72 << "Q";
    QTest::newRow("QR other size shows 72") << "Q" << 0 << true << false << 72 << "Q";
    QTest::newRow("text") << "C" << 0 << false << true << 0 << "C";
    QTest::newRow("neither") << "" << 85 << false << false << 0 << "";
    QTest::newRow("unknown is neither") << "X" << 85 << false << false << 0 << "";
}

void TestCardMarks::securityElement()
{
    QFETCH(QString, tipoSeg);
    QFETCH(int, tamQrv);
    QFETCH(bool, qr);
    QFETCH(bool, text);
    QFETCH(int, size);
    QFETCH(QString, savedTipo);
    common::LayoutRow row;
    row.tipoSeg = tipoSeg;
    row.tamQrv = tamQrv;
    row.qrvCsCol = 682;
    row.qrvCsLin = 34;
    const auto c = loadSecurity(row);
    QCOMPARE(c.qr, qr);
    QCOMPARE(c.text, text);
    QCOMPARE(c.qrSize, size);
    // The row leaves tamFonteCs at its default, and every case still loads font 10.
    QCOMPARE(c.csFont, 10);
    const auto save = saveSecurity(c);
    QVERIFY(save.refusal.isEmpty());
    QCOMPARE(save.values.value("Tipo_Seg").toString(), savedTipo);
    // Tam_QRV is written only for a QR code and TamFonte_CS only for text. The shared position is
    // written for either.
    QCOMPARE(save.values.contains("Tam_QRV"), qr);
    QCOMPARE(save.values.contains("TamFonte_CS"), text);
    if (qr || text)
        QCOMPARE(save.values.value("QRV_CS_Col").toInt(), 682);
}

void TestCardMarks::securitySwitchKeepsOnePosition()
{
    common::LayoutRow row;
    row.tipoSeg = "Q";
    row.tamQrv = 85;
    row.qrvCsCol = 500;
    row.qrvCsLin = 70;
    row.tamFonteCs = 12;
    // Switching from QR to text keeps the one shared position (500) and the stored text font (12).
    auto c = loadSecurity(row);
    setText(c, true);
    QVERIFY(!c.qr);
    const auto save = saveSecurity(c);
    QCOMPARE(save.values.value("QRV_CS_Col").toInt(), 500);
    QCOMPARE(save.values.value("TamFonte_CS").toInt(), 12);

    SecurityControls empty;
    // Switching QR on in empty controls fills top 30, left 200 and size 85.
    setQr(empty, true);
    QCOMPARE(empty.qrTop, QString("30"));
    QCOMPARE(empty.qrLeft, QString("200"));
    QCOMPARE(empty.qrSize, 85);
    empty.qrSize = 0;
    QCOMPARE(saveSecurity(empty).refusal,
             QString("Favor, informe a opção ALTURA desejada ( 85 ou 72 ) do QRCODE"));
    // A refused save writes no values at all.
    QVERIFY(saveSecurity(empty).values.isEmpty());
    empty.qrSize = 85;
    empty.qrTop = "abc";
    // A top that is not a number is thrown as a UserError rather than returned as a refusal.
    QVERIFY_THROWS_EXCEPTION(common::UserError, saveSecurity(empty));
}

// The authentication mark's states through openings and the two menu entries.
void TestCardMarks::authentication()
{
    QTemporaryDir dir;
    // Settings are redirected to the temporary folder, and the empty folder set at the end undoes
    // this before the directory goes away.
    platform::Settings::setStorageFolder(dir.filePath("registro"));
    {
        platform::Settings settings(platform::Settings::Key::Program);
        // A first opening with no stored values writes C.A 0 and MostrarAUT 1 and starts hidden.
        auto s = openAuthentication(settings);
        QVERIFY(!s.shown);
        QCOMPARE(settings.readInteger("C.A", -1), 0);
        QCOMPARE(settings.readInteger("MostrarAUT", -1), 1);
        QCOMPARE(s.menuCaption, QString("Mostrar o Código da Autenticação da Validação"));
        s = switchAuthentication(settings, s);
        QVERIFY(s.shown);
        QVERIFY(s.menuChecked);
        QCOMPARE(settings.readInteger("C.A", -1), 1);
        // With MostrarAUT 1 the sample carries the "Aut:" prefix, and switching the name off
        // writes MostrarAUT 0 and drops the prefix.
        QCOMPARE(s.sampleCaption, QString("Aut:0000000000"));
        QCOMPARE(s.nameCaption, QString("Ocultar o nome AUT na Impressão"));
        s = switchAutName(settings, s);
        QCOMPARE(s.sampleCaption, QString("0000000000"));
        QCOMPARE(s.nameCaption, QString("Mostrar o nome AUT na Impressão"));
        QCOMPARE(settings.readInteger("MostrarAUT", -1), 0);
    }
    {
        platform::Settings settings(platform::Settings::Key::Program);
        // A new Settings object reads the values persisted by the block above, so the mark opens
        // shown without the name.
        auto s = openAuthentication(settings);
        QVERIFY(s.shown);
        QCOMPARE(s.sampleCaption, QString("0000000000"));
        s = switchAutName(settings, s);
        QCOMPARE(s.sampleCaption, QString("Aut0000000000"));
        s = switchAuthentication(settings, s);
        QVERIFY(!s.shown);
        QCOMPARE(s.menuCaption, QString("Mostrar o Código da Autenticação da Validação"));
        QCOMPARE(settings.readInteger("C.A", -1), 0);
    }
    {
        platform::Settings settings(platform::Settings::Key::Program);
        // A stored C.A of 7, neither 0 nor 1, opens hidden.
        settings.writeInteger("C.A", 7);
        QVERIFY(!openAuthentication(settings).shown);
    }
    platform::Settings::setStorageFolder(QString());
}

QTEST_GUILESS_MAIN(TestCardMarks)
#include "tst_cardmarks.moc"
