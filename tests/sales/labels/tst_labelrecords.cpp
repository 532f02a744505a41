/*
 * Checks the label data path: parsing a card range with a count of used positions, turning the
 * prepared cards of an event's card table into LabelRecords, the LabelSheetStore that keeps one
 * DimEtiq row per label size, and LabelSettings kept in platform settings. CardFolder builds the
 * card table in a fresh temporary database. init points settings at a temporary folder and drops
 * the two label keys, so each test starts as a first use. The store must be ensured before its
 * sheets are read or saved.
 */
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "platform/settings.h"
#include "sales/labels/labelrecords.h"
#include "sales/labels/labelsheet.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace sales::labels;

namespace {

// An event folder with the 75x20 card table: cards 1 to `cards`, those up to `prepared`
// prepared, each with a security code except the cards in `withoutCode`.
struct CardFolder
{
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    const QString table = common::CardModel::byNumbers(20).cardTableFile();

    CardFolder(int cards, int prepared, const QList<int>& withoutCode = {})
    {
        // Set before creating the table so the card table lives in the temporary directory.
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
        // Card 4, for example, gets the QRV code CS/X000004, or an empty string when listed in
        // withoutCode, and Codigo_cab 1 if 4 <= prepared, otherwise a null integer, which leaves
        // the card unprepared.
        for (int c = 1; c <= cards; ++c)
            db.exec(table,
                    QStringLiteral(
                        "INSERT INTO cartelas (Cartela, Cod_barra, QRV, Codigo_cab) VALUES (?, ?, ?, ?)"),
                    {c, common::cardtable::codBarra(c),
                     withoutCode.contains(c) ? QStringLiteral("")
                                             : QStringLiteral("CS/X%1").arg(c, 6, 10, QLatin1Char('0')),
                     c <= prepared ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))});
    }
};

} // namespace

class TestLabelRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void range_data();
    void range();
    void skippedThenPreparedCardsInOrder();
    void onlyPreparedCardsOfTheRange();
    void onlyCardTablesAreRead();
    void sheetsShipAndAreCreatedWhenMissing();
    void sheetEditsAreChecked_data();
    void sheetEditsAreChecked();
    void settingsOfAFirstUse();

private:
    // Shared by every test function; init clears only the label keys between them.
    QTemporaryDir m_settings;
};

void TestLabelRecords::init()
{
    platform::Settings::setStorageFolder(m_settings.path());
    platform::Settings s;
    s.remove(QStringLiteral("TamArtEtiq"));
    s.remove(QStringLiteral("NomeEdiSerEtiq"));
}

// Valid rows need only parse; blanks around numbers and an empty skipped count are accepted, while
// a quote, letters, a negative or empty from, from above to, or a non-numeric skipped count must
// raise UserError.
void TestLabelRecords::range_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<bool>("valid");
    QTest::newRow("design values") << "1"
                                   << "10"
                                   << "0" << true;
    QTest::newRow("blank skipped") << "5"
                                   << "5"
                                   << "" << true;
    QTest::newRow("spaces") << " 7 "
                            << " 9"
                            << " 3 " << true;
    QTest::newRow("quote in from") << "0'or'1'='1"
                                   << "10"
                                   << "0" << false;
    QTest::newRow("letters in to") << "1"
                                   << "10a"
                                   << "0" << false;
    QTest::newRow("negative") << "-1"
                              << "10"
                              << "0" << false;
    QTest::newRow("from above to") << "10"
                                   << "1"
                                   << "0" << false;
    QTest::newRow("skipped not a number") << "1"
                                          << "10"
                                          << "x" << false;
    QTest::newRow("empty from") << ""
                                << "10"
                                << "0" << false;
}

void TestLabelRecords::range()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, skipped);
    QFETCH(bool, valid);
    if (valid)
        parseLabelRange(from, to, skipped);
    else
        QVERIFY_THROWS_EXCEPTION(common::UserError, parseLabelRange(from, to, skipped));
}

// Cards 1 to 10 prepared, 3 used positions: 13 labels, three blank ones first.
void TestLabelRecords::skippedThenPreparedCardsInOrder()
{
    // Twenty cards, fifteen prepared, card 4 stored without a security code; the range asks for 1
    // to 10 after 3 used positions.
    CardFolder f(20, 15, {4});
    const QList<LabelRecord> labels = labelRecords(
        f.db, f.table, parseLabelRange(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("3")),
        QStringLiteral("A-12"), QStringLiteral("Extração Especial Noite"));
    QCOMPARE(labels.size(), 13);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(labels.at(i).blank);
        QVERIFY(labels.at(i).cartelaBarra.isEmpty());
        QVERIFY(labels.at(i).qrcode.isEmpty());
    }
    for (int c = 1; c <= 10; ++c) {
        // After the blanks at 0 to 2, card c sits at index 2 + c, so card 1 is at 3 and card 10 at
        // 12.
        const LabelRecord& l = labels.at(2 + c);
        QVERIFY(!l.blank);
        QCOMPARE(l.cartelaBarra, QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0')));
        // Card 4 was stored with an empty code, so its label carries no QR text.
        QCOMPARE(l.qrcode, c == 4 ? QString() : QStringLiteral("CS/X%1").arg(c, 6, 10, QLatin1Char('0')));
        QCOMPARE(l.nomeNu, QStringLiteral("Nº"));
        QCOMPARE(l.serie, QStringLiteral("A-12"));
        // The caption's field holds 15 characters.
        QCOMPARE(l.nomeSerie, QStringLiteral("Extração Especi"));
    }
}

void TestLabelRecords::onlyPreparedCardsOfTheRange()
{
    // Thirty cards with 1 to 12 prepared: from the range 8 to 25 only 8 to 12 come back, in card
    // order.
    CardFolder f(30, 12);
    const auto labels = labelRecords(f.db, f.table, {8, 25, 0}, QString(), QStringLiteral("Série"));
    QStringList numbers;
    for (const LabelRecord& l : labels)
        numbers << l.cartelaBarra;
    QCOMPARE(numbers, (QStringList{"000008", "000009", "000010", "000011", "000012"}));
    QVERIFY(labelRecords(f.db, f.table, {13, 30, 0}, QString(), QString()).isEmpty());
    // Only the blank positions when no card of the range is prepared.
    QCOMPARE(labelRecords(f.db, f.table, {13, 30, 2}, QString(), QString()).size(), 2);
}

void TestLabelRecords::onlyCardTablesAreRead()
{
    // A table file other than a card table is refused, while cartelas.DB reads all three prepared
    // cards.
    CardFolder f(3, 3);
    QVERIFY_THROWS_EXCEPTION(common::UserError, labelRecords(f.db, QStringLiteral("cadVendedor.db"),
                                                             {1, 3, 0}, QString(), QString()));
    QCOMPARE(labelRecords(f.db, QStringLiteral("cartelas.DB"), {1, 3, 0}, QString(), QString()).size(), 3);
}

void TestLabelRecords::sheetsShipAndAreCreatedWhenMissing()
{
    // A fresh database has no sheet file until ensure creates it with the shipped rows: size 1
    // with 4 columns, 2 with 3, 3 with 2.
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    LabelSheetStore store(db);
    QVERIFY(!db.exists(QString::fromLatin1(kLabelSheetFile)));
    store.ensure();
    QVERIFY(db.exists(QString::fromLatin1(kLabelSheetFile)));
    QSqlQuery q = db.exec(QString::fromLatin1(kLabelSheetFile),
                          QStringLiteral("SELECT TamArt, NumCol FROM DimEtiq ORDER BY TamArt"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    QCOMPARE(rows, (QStringList{"1:4", "2:3", "3:2"}));

    // A size that lost its row gets the shipped one back; the others keep their edits.
    LabelSheet medium = store.sheet(LabelSize::Medium);
    medium.numCol = 5;
    // A path with a quote and an accented letter checks that save keeps the text unchanged.
    medium.imgMarcD = QStringLiteral("C:/Imagens/D'Ávila fundo.jpg");
    store.save(medium);
    // Row 3 holds the large size, shipped with 2 columns.
    db.exec(QString::fromLatin1(kLabelSheetFile), QStringLiteral("DELETE FROM DimEtiq WHERE TamArt = 3"));
    store.ensure();
    QCOMPARE(store.sheet(LabelSize::Medium).numCol, 5);
    QCOMPARE(store.sheet(LabelSize::Medium).imgMarcD, medium.imgMarcD);
    QCOMPARE(store.sheet(LabelSize::Large).numCol, 2);
}

// Every row is an edit that save must refuse: 1 or 6 columns, a zero height, a negative left
// margin, a margin of 210 or a height of 280.
void TestLabelRecords::sheetEditsAreChecked_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("margin");
    QTest::newRow("one column") << 1 << 30.0 << 5.0;
    QTest::newRow("six columns") << 6 << 30.0 << 5.0;
    QTest::newRow("no height") << 3 << 0.0 << 5.0;
    QTest::newRow("negative margin") << 3 << 30.0 << -1.0;
    QTest::newRow("margins wider than the sheet") << 3 << 30.0 << 210.0;
    QTest::newRow("label taller than the sheet") << 3 << 280.0 << 5.0;
}

void TestLabelRecords::sheetEditsAreChecked()
{
    QFETCH(int, columns);
    QFETCH(double, height);
    QFETCH(double, margin);
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    LabelSheetStore store(db);
    store.ensure();
    LabelSheet s = store.sheet(LabelSize::Small);
    s.numCol = columns;
    s.altura = height;
    s.margPagEsq = margin;
    QVERIFY_THROWS_EXCEPTION(common::UserError, store.save(s));
    // The refused save leaves the stored small sheet at its shipped 4 columns.
    QCOMPARE(store.sheet(LabelSize::Small).numCol, 4);
}

// Reading on a first use reports size 0, not stored, and writes the default caption Série back to
// settings; closing then stores size 0 whatever index was chosen.
void TestLabelRecords::settingsOfAFirstUse()
{
    {
        platform::Settings settings;
        const LabelSettings opened = LabelSettings::read(settings);
        QCOMPARE(opened.sizeIndex, 0);
        QVERIFY(!opened.sizeStored);
        QCOMPARE(opened.seriesCaption, QStringLiteral("Série"));
        QCOMPARE(settings.readString(QStringLiteral("NomeEdiSerEtiq")), QStringLiteral("Série"));
        // The first use stores the small size whatever was chosen.
        LabelSettings::writeSizeOnClose(settings, opened, 2);
        QCOMPARE(settings.readInteger(QStringLiteral("TamArtEtiq"), -1), 0);
    }
    // A new Settings object shows the size was persisted; now that one is stored, closing with
    // index 2 stores 2.
    platform::Settings settings;
    const LabelSettings again = LabelSettings::read(settings);
    QVERIFY(again.sizeStored);
    LabelSettings::writeSizeOnClose(settings, again, 2);
    QCOMPARE(LabelSettings::read(settings).sizeIndex, 2);
}

QTEST_GUILESS_MAIN(TestLabelRecords)
#include "tst_labelrecords.moc"
