// The replacement cards of an order's block, the seller list of the order panel and its
// setting, on a small event folder.

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "sales/orders/ordersettings.h"
#include "sales/orders/replacements.h"
#include "sales/sellertables.h"
#include "sales/validation/salesfixture.h"

#include <QTest>

using namespace sales::orders;

// Test slots run by QTest; each slot with a _data twin runs once per row that the twin adds, and
// QFETCH reads that row's columns by name.
class TestOrderReplacements : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replacementsOfTheBlock_data();
    void replacementsOfTheBlock();
    void soldCard();
    void gridOfASuggestion();
    void sellerList();
    void sellerItems_data();
    void sellerItems();
    void unknownSellers_data();
    void unknownSellers();
    void sendSetting();
};

// Cards 1 to 18 of 25 prepared; 3, 7 and 12 sold.
void TestOrderReplacements::replacementsOfTheBlock_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QList<qint64>>("cards");
    // Prepared cards 1 to 18 without the sold 3, 7 and 12 leave 15 cards; 19 and 20 fall in the
    // block but are unprepared, so they are not offered.
    QTest::newRow("block 1 to 20") << qint64(1) << qint64(20)
                                   << QList<qint64>{1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18};
    // Only 12 is sold between 10 and 13, so 10, 11 and 13 remain.
    QTest::newRow("block 10 to 13") << qint64(10) << qint64(13) << QList<qint64>{10, 11, 13};
    // Every card from 19 to 25 is beyond the 18 prepared, so nothing is offered.
    QTest::newRow("unprepared only") << qint64(19) << qint64(25) << QList<qint64>{};
    QTest::newRow("sold only") << qint64(12) << qint64(12) << QList<qint64>{};
}

void TestOrderReplacements::replacementsOfTheBlock()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QList<qint64>, cards);
    salesfixture::SalesFolder f(25, 18);
    for (int sold : {3, 7, 12})
        f.sell(sold);
    // The block is passed as a {from, to} pair, both ends included.
    QCOMPARE(replacementCards(*f.db, salesfixture::kCards, {from, to}), cards);
}

void TestOrderReplacements::soldCard()
{
    salesfixture::SalesFolder f(25, 18);
    f.sell(12);
    f.sell(20); // outside the event
    QVERIFY(isSoldCard(*f.db, salesfixture::kCards, 12));
    QVERIFY(!isSoldCard(*f.db, salesfixture::kCards, 13));
    // Card 20 was marked sold but is not prepared, so it does not count as a sold card of the
    // event.
    QVERIFY(!isSoldCard(*f.db, salesfixture::kCards, 20));
    // A card number that does not exist gives false rather than an error.
    QVERIFY(!isSoldCard(*f.db, salesfixture::kCards, 99));
}

void TestOrderReplacements::gridOfASuggestion()
{
    salesfixture::SalesFolder f(25, 18);
    const auto& model = common::CardModel::byNumbers(20);
    QStringList sets;
    QVariantList params;
    // Slot s of the grid gets 3 × s in column 1, so slot 1 holds 3 and slot 20 holds 60.
    for (int slot = 1; slot <= 20; ++slot) {
        sets << QStringLiteral("\"%1\" = ?").arg(common::CardModel::slotField(slot, 1));
        params << slot * 3;
    }
    // The last parameter binds the WHERE Cartela placeholder, so only card 15 is changed.
    params << 15;
    f.db->exec(salesfixture::kCards,
               QStringLiteral("UPDATE cartelas SET %1 WHERE Cartela = ?").arg(sets.join(',')), params);
    // Numbers come back in slot order, 20 of them for this model, which is why the first is 3 and
    // the last is 60.
    const QList<int> numbers = gridNumbers(*f.db, salesfixture::kCards, model, 15);
    QCOMPARE(numbers.size(), 20);
    QCOMPARE(numbers.first(), 3);
    QCOMPARE(numbers.last(), 60);
    // A card that is not in the table gives an empty list.
    QVERIFY(gridNumbers(*f.db, salesfixture::kCards, model, 99).isEmpty());
}

// Every seller once, in code order, also with more than 255 of them.
void TestOrderReplacements::sellerList()
{
    salesfixture::SalesFolder f(5, 5);
    f.db->createTable(sales::sellersDefinition());
    const QString file = QString::fromLatin1(sales::kSellersFile);
    // One transaction around the 300 inserts, closed by the COMMIT below.
    f.db->exec(file, "BEGIN");
    // Codes are inserted from 300 down to 1, so the ascending order checked below comes from
    // sorting by code and not from insertion order.
    for (int code = 300; code >= 1; --code)
        f.db->exec(file, "INSERT INTO cadVendedor (Codvend, Nome) VALUES (?, ?)",
                   {code, QStringLiteral("VENDEDOR %1").arg(code)});
    f.db->exec(file, "COMMIT");
    const QStringList items = sales::orders::sellerItems(*f.db);
    // 300 sellers plus the leading "Não Informar" item.
    QCOMPARE(items.size(), 301);
    QCOMPARE(items.first(), QStringLiteral("Não Informar"));
    // Codes are padded to three digits before the dash.
    QCOMPARE(items.at(1), QStringLiteral("001-VENDEDOR 1"));
    QCOMPARE(items.last(), QStringLiteral("300-VENDEDOR 300"));
    // A set as large as the list proves no item appears twice.
    QCOMPARE(QSet<QString>(items.cbegin(), items.cend()).size(), 301);
    // The padded code "007" must find seller 7; the call throws if it does not.
    requireSeller(*f.db, "007");
}

void TestOrderReplacements::sellerItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // The "no seller" item gives an empty code and an empty name.
    QTest::newRow("no seller") << "Não Informar"
                               << ""
                               << "";
    QTest::newRow("seller") << "007-MARIA"
                            << "007"
                            << "MARIA";
    // Only the first dash separates the code, and the name keeps its first 25 characters, up to
    // "SILV".
    QTest::newRow("dash in the name, name cut to 25") << "012-ANA-PAULA DOS SANTOS SILVA PEREIRA"
                                                      << "012"
                                                      << "ANA-PAULA DOS SANTOS SILV";
}

void TestOrderReplacements::sellerItems()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(sellerItemCode(item), code);
    QCOMPARE(sellerItemName(item), name);
}

void TestOrderReplacements::unknownSellers_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("not registered") << "999";
    // A code with quotes and SQL text must match nothing and be refused with the same message.
    QTest::newRow("not a number") << "7' OR '1'='1";
    QTest::newRow("letters") << "ABC";
}

void TestOrderReplacements::unknownSellers()
{
    QFETCH(QString, code);
    salesfixture::SalesFolder f(5, 5);
    f.db->createTable(sales::sellersDefinition());
    f.db->exec(QString::fromLatin1(sales::kSellersFile),
               "INSERT INTO cadVendedor (Codvend, Nome) VALUES (7, 'MARIA')");
    try {
        requireSeller(*f.db, code);
        // Reached only if requireSeller returned without throwing.
        QFAIL("the seller was taken");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral("Código de Vendedor não encontrado..."));
    }
}

// "Enviar Cartela por Zap" in ConfigT.ini: off without the file, kept as 1 or 0 beside the
// display's own section.
void TestOrderReplacements::sendSetting()
{
    QTemporaryDir dir;
    // With no ConfigT.ini in the folder, the setting reads as off.
    QVERIFY(!readSendCardImage(dir.path()));
    QFile ini(dir.filePath("ConfigT.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[CONFIG]\r\nTEMPO=5\r\n");
    ini.close();
    // A file that exists but lacks the key also reads as off.
    QVERIFY(!readSendCardImage(dir.path()));
    // A false unconfirmed() means the drive confirmed the write.
    QVERIFY(!writeSendCardImage(dir.path(), true).unconfirmed());
    QVERIFY(readSendCardImage(dir.path()));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    ini.close();
    // The key goes under its own [Validar] section, with CR LF line ends like the rest of the
    // file.
    QVERIFY2(text.contains("[Validar]\r\nEnviarDirVZap=1"), text.constData());
    // The existing [CONFIG] section survives the write.
    QVERIFY(text.contains("TEMPO=5"));
    QVERIFY(!writeSendCardImage(dir.path(), false).unconfirmed());
    // Writing false stores 0, and the setting then reads as off again.
    QVERIFY(!readSendCardImage(dir.path()));
}

QTEST_GUILESS_MAIN(TestOrderReplacements)
#include "tst_orderreplacements.moc"
