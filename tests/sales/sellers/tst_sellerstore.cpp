/*
 * Tests the seller store and the money and whole-number parsing and formatting it uses, on a
 * throwaway event folder. Register builds a fresh database for each test with the sellers,
 * deliveries and event-record tables and one event title. Its add helper takes nextCode before
 * saving, deliver dates every delivery 1 Dec 2026, and rows dumps a table so refused changes can
 * be compared before and after. The tests go from formatting and parsing through codes, stored
 * text, write-offs, refusals and deletion to lookup and the write-off lists.
 */
#include "common/eventrecord.h"
#include "common/usererror.h"
#include "data/database.h"
#include "sales/sellers/money.h"
#include "sales/sellers/sellerstore.h"
#include "sales/sellertables.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace sales::sellers;

namespace {

// An event folder with an empty register, no deliveries and an event record.
struct Register
{
    QTemporaryDir dir;
    // Members are built in order, so the folder exists before the database and the database before
    // the store that is given it.
    data::Database db{QStringLiteral("BingoQz")};
    SellerStore store{db};

    Register()
    {
        // The folder is set before any table is created, so the tables land in the temporary
        // folder.
        db.setFolder(dir.path());
        db.createTable(sales::sellersDefinition());
        db.createTable(sales::deliveriesDefinition());
        db.createTable(common::eventrecord::definition());
        // The title is passed as a bound value, apostrophe included, and eventTitle reads it back.
        db.exec(QStringLiteral("identifica.DB"), QStringLiteral("INSERT INTO identifica (TITULO) VALUES (?)"),
                {QStringLiteral("BINGO DA FESTA D'ÁGUA")});
    }

    // Takes the code from nextCode before saving, so the first add in an empty register returns 1.
    int add(const QString& name)
    {
        Seller s;
        s.code = store.nextCode();
        s.nome = name;
        store.saveSeller(s);
        return s.code;
    }

    // Returns the item number addDelivery gives the new delivery.
    qint64 deliver(int code, int cards, Cents commission)
    {
        return store.addDelivery(code, {QDate(2026, 12, 1), cards, commission});
    }

    // Every row of a table file, as text, to show that a refused entry changed nothing.
    QStringList rows(const char* file)
    {
        QStringList out;
        const QString f = QString::fromLatin1(file);
        // Each row's values are turned into text and joined with '|', in the order the query
        // returns them.
        QSqlQuery q = db.exec(f, QStringLiteral("SELECT * FROM %1").arg(data::Database::sqlName(f)));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

class TestSellerStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void moneyText_data();
    void moneyText();
    void parseMoney_data();
    void parseMoney();
    void wholeNumbers_data();
    void wholeNumbers();
    void codesStartAtOneAndFollowTheLast();
    void sellerIsStoredAsTypedInCapitalsAndCut();
    void commissionWriteOffAndBalances();
    void refusedWriteOffChangesNothing_data();
    void refusedWriteOffChangesNothing();
    void refusedDeliveryChangesNothing_data();
    void refusedDeliveryChangesNothing();
    void largestCommissionIsKeptExactly();
    void rewriteKeepsTheWriteOffConsistent();
    void deletingASellerTakesItsDeliveries();
    void failedDeletionKeepsSellerAndDeliveries();
    void locate_data();
    void locate();
    void writeOffLists();
    void eventTitle();
};

void TestSellerStore::moneyText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("reais");
    // Money is held in cents. 123456789 prints as 1.234.567,89, and a negative amount puts its
    // sign before R$.
    QTest::newRow("zero") << qint64(0) << "0,00"
                          << "R$ 0,00";
    QTest::newRow("twelve cards at 5,00") << qint64(6000) << "60,00"
                                          << "R$ 60,00";
    QTest::newRow("thousands") << qint64(123456789) << "1.234.567,89"
                               << "R$ 1.234.567,89";
    QTest::newRow("negative") << qint64(-600) << "-6,00"
                              << "-R$ 6,00";
}

void TestSellerStore::moneyText()
{
    QFETCH(qint64, cents);
    QFETCH(QString, plain);
    QFETCH(QString, reais);
    QCOMPARE(sales::sellers::moneyText(cents), plain);
    QCOMPARE(moneyTextReais(cents), reais);
}

void TestSellerStore::parseMoney_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("cents");
    // "1,5" means 150 cents, a lone point with up to two digits is a decimal point, and
    // "1.234.567" is whole reais, giving 123456700 cents.
    QTest::newRow("comma") << "0,50" << true << qint64(50);
    QTest::newRow("one decimal") << "1,5" << true << qint64(150);
    QTest::newRow("grouped") << "1.234,56" << true << qint64(123456);
    QTest::newRow("prefix") << "R$ 15,00" << true << qint64(1500);
    QTest::newRow("point as decimal") << "0.50" << true << qint64(50);
    QTest::newRow("points grouping thousands") << "1.234.567" << true << qint64(123456700);
    // A point followed by four digits is neither a thousands group nor decimals.
    QTest::newRow("point grouping badly") << "12.3456" << false << qint64(0);
    QTest::newRow("whole") << "21" << true << qint64(2100);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("three decimals") << "0,505" << false << qint64(0);
    QTest::newRow("negative") << "-1,00" << false << qint64(0);
    QTest::newRow("letters") << "1,0a" << false << qint64(0);
    QTest::newRow("bad grouping") << "1.23,00" << false << qint64(0);
    // After groups of thousands, a last point followed by one or two digits marks the
    // decimals; a group never begins with 0, so a point before three digits after a lone 0
    // is neither a group nor decimals.
    QTest::newRow("thousands, then a point and one decimal") << "1.234.5" << true << qint64(123450);
    QTest::newRow("thousands, then a point and two decimals") << "1.234.56" << true << qint64(123456);
    QTest::newRow("zero, a point and three digits") << "0.500" << false << qint64(0);
    QTest::newRow("zero, a point and a zero before two digits") << "0.050" << false << qint64(0);
    QTest::newRow("zero, a comma and three digits") << "0,500" << false << qint64(0);
    QTest::newRow("a group led by a zero") << "01.234" << false << qint64(0);
    QTest::newRow("a point after thousands with no decimals") << "1.234." << false << qint64(0);
}

void TestSellerStore::parseMoney()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(qint64, cents);
    const auto parsed = sales::sellers::parseMoney(typed);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, cents);
}

void TestSellerStore::wholeNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected"); // -1: no number
    QTest::newRow("plain") << "7" << 7;
    QTest::newRow("zeros") << "007" << 7;
    QTest::newRow("spaces") << " 12 " << 12;
    QTest::newRow("sign") << "-5" << -1;
    QTest::newRow("letters") << "7a" << -1;
    QTest::newRow("quote") << "1'--" << -1;
    QTest::newRow("comma") << "1,5" << -1;
    // Eleven digits are refused as too long, even though every character is a digit.
    QTest::newRow("too long") << "12345678901" << -1;
}

void TestSellerStore::wholeNumbers()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);
    const auto n = parseWholeNumber(typed);
    QCOMPARE(n.value_or(-1), expected);
}

void TestSellerStore::codesStartAtOneAndFollowTheLast()
{
    Register r;
    // An empty register starts the codes at 1.
    QCOMPARE(r.store.nextCode(), 1);
    QCOMPARE(r.add(QStringLiteral("ANA")), 1);
    Seller far;
    far.code = 7;
    far.nome = QStringLiteral("BIA");
    r.store.saveSeller(far);
    // After code 7 is saved directly, the next code is 8.
    QCOMPARE(r.store.nextCode(), 8);
    // A gap left by a deleted seller is not filled: codes keep following the last.
    r.store.removeSeller(1);
    QCOMPARE(r.store.nextCode(), 8);
}

void TestSellerStore::sellerIsStoredAsTypedInCapitalsAndCut()
{
    Register r;
    Seller s;
    s.code = 3;
    // The name is capitalised and cut to kNameWidth characters, so "da silva" ends as "DA S". The
    // address, city and phone are compared with what was given, so they keep their case and the
    // SQL-like text stays as plain data.
    s.nome = QStringLiteral("joão d'ávila \"o rei\" da silva");
    s.endereco = QStringLiteral("Rua D'Ajuda, 1; DROP TABLE cadVendedor");
    s.cidade = QStringLiteral("Pau D'Arco/PA");
    s.fone = QStringLiteral("(91) 9 9999-0000");
    r.store.saveSeller(s);
    const auto stored = r.store.seller(3);
    QVERIFY(stored);
    QCOMPARE(stored->nome, QStringLiteral("JOÃO D'ÁVILA \"O REI\" DA S"));
    QCOMPARE(stored->nome.size(), kNameWidth);
    QCOMPARE(stored->endereco, s.endereco);
    QCOMPARE(stored->cidade, s.cidade);
    QCOMPARE(stored->fone, s.fone);

    Seller blank;
    blank.code = 4;
    // A name of only spaces is refused with a UserError, and no row is left for code 4.
    blank.nome = QStringLiteral("   ");
    QVERIFY_THROWS_EXCEPTION(common::UserError, r.store.saveSeller(blank));
    QVERIFY(!r.store.seller(4));
}

// A delivery of 50 cards at 0,50, written off with 42 sold and 15,00 paid.
void TestSellerStore::commissionWriteOffAndBalances()
{
    Register r;
    const int code = r.add(QStringLiteral("MARIA"));
    const qint64 item = r.deliver(code, 50, 50);
    auto d = r.store.delivery(item);
    QVERIFY(d);
    // Before a write-off, the commission to pay is cards × commission per card: 50 × 50 = 2500
    // cents.
    QCOMPARE(d->commissionToPay(), Cents(2500));
    QVERIFY(!d->totalVend);

    // The write-off fields are sold, return date, payment date and amount paid. 42 sold leaves 8
    // returned, earns 42 × 50 = 2100 cents and owes 2100 − 1500 = 600.
    r.store.writeOff(item, {42, QDate(2026, 12, 10), QDate(2026, 12, 11), 1500});
    d = r.store.delivery(item);
    QCOMPARE(d->totalVend.value_or(-1), 42);
    QCOMPARE(d->devolucao.value_or(-1), 8);
    QCOMPARE(d->totalComiss, Cents(2100));
    QCOMPARE(d->comisPaga, Cents(1500));
    QCOMPARE(d->dataDev, QDate(2026, 12, 10));
    QCOMPARE(d->dataPagComis, QDate(2026, 12, 11));
    QCOMPARE(d->balanceOwed(), Cents(600));
    QCOMPARE(d->salesBalance(), Cents(600));
    QCOMPARE(sales::sellers::moneyText(totalBalanceOwed(r.store.writeOffListByCode(code))),
             QStringLiteral("6,00"));
    // Stored as the money column holds it: reais with two decimals.
    QCOMPARE(r.rows(sales::kDeliveriesFile).first().section(QLatin1Char('|'), 6, 6), QStringLiteral("21"));
}

void TestSellerStore::refusedWriteOffChangesNothing_data()
{
    QTest::addColumn<int>("sold");
    QTest::addColumn<qint64>("paid");
    QTest::newRow("more sold than delivered") << 51 << qint64(0);
    QTest::newRow("negative sold") << -1 << qint64(0);
    QTest::newRow("negative payment") << 10 << qint64(-100);
}

void TestSellerStore::refusedWriteOffChangesNothing()
{
    QFETCH(int, sold);
    QFETCH(qint64, paid);
    Register r;
    const int code = r.add(QStringLiteral("MARIA"));
    const qint64 item = r.deliver(code, 50, 50);
    // A valid write-off comes first, so the refused one would have something to overwrite; the
    // snapshot is taken after it.
    r.store.writeOff(item, {40, QDate(2026, 12, 10), QDate(2026, 12, 10), 1000});
    const QStringList before = r.rows(sales::kDeliveriesFile);
    QVERIFY_THROWS_EXCEPTION(common::UserError, r.store.writeOff(item, {sold, QDate(), QDate(), paid}));
    QCOMPARE(r.rows(sales::kDeliveriesFile), before);
    // Every card sold is still accepted.
    r.store.writeOff(item, {50, QDate(), QDate(), 2500});
    QCOMPARE(r.store.delivery(item)->devolucao.value_or(-1), 0);
}

void TestSellerStore::refusedDeliveryChangesNothing_data()
{
    QTest::addColumn<int>("seller");
    QTest::addColumn<int>("cards");
    QTest::addColumn<qint64>("commission");
    // Only ANA, code 1, is registered, so 99 is unknown.
    QTest::newRow("unknown seller") << 99 << 10 << qint64(50);
    QTest::newRow("no cards") << 1 << 0 << qint64(50);
    QTest::newRow("negative cards") << 1 << -3 << qint64(50);
    QTest::newRow("negative commission") << 1 << 10 << qint64(-1);
    // 1,000,000 cards × 10,000,000 cents is 10,000,000,000,000, one cent more than kMaxCents
    // (9,999,999,999,999).
    QTest::newRow("total one cent past the largest amount") << 1 << 1000000 << qint64(10000000);
    // 999,999,999 × 9,999,999,999,999 is about 1e22, beyond qint64's 9.22e18, so a plain
    // multiplication would wrap round. The store is expected to refuse it.
    QTest::newRow("total that would wrap round") << 1 << 999999999 << qint64(9999999999999);
}

void TestSellerStore::refusedDeliveryChangesNothing()
{
    QFETCH(int, seller);
    QFETCH(int, cards);
    QFETCH(qint64, commission);
    Register r;
    r.add(QStringLiteral("ANA"));
    // One earlier delivery gives the snapshot a row that must survive the refusal.
    r.deliver(1, 10, 100);
    const QStringList before = r.rows(sales::kDeliveriesFile);
    QVERIFY_THROWS_EXCEPTION(common::UserError, r.store.addDelivery(seller, {QDate(), cards, commission}));
    QCOMPARE(r.rows(sales::kDeliveriesFile), before);
}

void TestSellerStore::largestCommissionIsKeptExactly()
{
    Register r;
    const int code = r.add(QStringLiteral("ANA"));
    // 3 × 3,333,333,333,333 is exactly kMaxCents.
    const qint64 item = r.deliver(code, 3, 3333333333333);
    QCOMPARE(r.store.delivery(item)->commissionToPay(), sales::sellers::kMaxCents);
    r.store.writeOff(item, {3, QDate(), QDate(), sales::sellers::kMaxCents});
    QCOMPARE(r.store.delivery(item)->totalComiss, sales::sellers::kMaxCents);
    QCOMPARE(r.store.delivery(item)->balanceOwed(), Cents(0));
    // Four cards would make 13,333,333,333,332 cents, past the largest amount, so the rewrite is
    // refused and the delivery keeps its 3 cards.
    QVERIFY_THROWS_EXCEPTION(common::UserError, r.store.rewriteDelivery(item, {QDate(), 4, 3333333333333}));
    QCOMPARE(r.store.delivery(item)->totalCart, 3);
}

void TestSellerStore::rewriteKeepsTheWriteOffConsistent()
{
    Register r;
    const int code = r.add(QStringLiteral("ANA"));
    const qint64 item = r.deliver(code, 50, 50);
    r.store.writeOff(item, {42, QDate(), QDate(), 1500});
    const QStringList before = r.rows(sales::kDeliveriesFile);
    // Rewriting to 41 cards is refused because 42 are already sold.
    QVERIFY_THROWS_EXCEPTION(common::UserError, r.store.rewriteDelivery(item, {QDate(2026, 12, 2), 41, 50}));
    QCOMPARE(r.rows(sales::kDeliveriesFile), before);

    // With 60 cards at 100 cents, 60 − 42 = 18 are returned and the total commission becomes 42 ×
    // 100 = 4200. The 1500 already paid is kept.
    r.store.rewriteDelivery(item, {QDate(2026, 12, 2), 60, 100});
    const auto d = r.store.delivery(item);
    QCOMPARE(d->totalCart, 60);
    QCOMPARE(d->comissao, Cents(100));
    QCOMPARE(d->devolucao.value_or(-1), 18);
    QCOMPARE(d->totalComiss, Cents(4200));
    QCOMPARE(d->dataEntrega, QDate(2026, 12, 2));
    QCOMPARE(d->comisPaga, Cents(1500));
}

void TestSellerStore::deletingASellerTakesItsDeliveries()
{
    Register r;
    const int ana = r.add(QStringLiteral("ANA"));
    const int bia = r.add(QStringLiteral("BIA"));
    // ANA gets five deliveries of 10, 20, 30, 40 and 50 cards.
    for (int i = 1; i <= 5; ++i)
        r.deliver(ana, 10 * i, 50);
    r.deliver(bia, 7, 50);
    QCOMPARE(r.store.deliveries(ana).size(), 5);
    r.store.removeSeller(ana);
    QVERIFY(!r.store.seller(ana));
    QCOMPARE(r.store.deliveries(ana).size(), 0);
    // Only BIA's delivery remains in the file.
    QCOMPARE(r.rows(sales::kDeliveriesFile).size(), 1);
    QCOMPARE(r.store.deliveries(bia).size(), 1);
}

void TestSellerStore::failedDeletionKeepsSellerAndDeliveries()
{
    Register r;
    const int ana = r.add(QStringLiteral("ANA"));
    for (int i = 1; i <= 5; ++i)
        r.deliver(ana, 10, 50);
    // The seller's row refuses to go after its deliveries went.
    r.db.exec(QString::fromLatin1(sales::kSellersFile),
              QStringLiteral(
                  "CREATE TRIGGER keep BEFORE DELETE ON cadVendedor BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const QStringList before = r.rows(sales::kDeliveriesFile);
    // The deliveries were deleted before the seller's row was refused. The unchanged rows show
    // that their deletion did not last either.
    QVERIFY_THROWS_EXCEPTION(common::UserError, r.store.removeSeller(ana));
    QVERIFY(r.store.seller(ana));
    QCOMPARE(r.rows(sales::kDeliveriesFile), before);
    // The deliveries file is no longer attached: the next deletion works once allowed.
    r.db.exec(QString::fromLatin1(sales::kSellersFile), QStringLiteral("DROP TRIGGER keep"));
    r.store.removeSeller(ana);
    QVERIFY(r.rows(sales::kDeliveriesFile).isEmpty());
}

void TestSellerStore::locate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found"); // 0: none
    QTest::addColumn<bool>("nameNotFound");
    // A number is looked up as a code, so leading zeros don't matter. An unknown code finds
    // nothing without counting as a name not found.
    QTest::newRow("code") << "7" << 7 << false;
    QTest::newRow("code with zeros") << "007" << 7 << false;
    QTest::newRow("unknown code is no news") << "99" << 0 << false;
    // Text is matched against the start of a name, ignoring case. "ma" fits both MARIA and MARCOS,
    // and code 2 is expected.
    QTest::newRow("beginning of a name") << "ma" << 2 << false;
    // Lowercase accented text with an apostrophe still matches the capitalised name.
    QTest::newRow("accented, apostrophe") << "joão d'á" << 7 << false;
    QTest::newRow("middle of a name") << "ria" << 0 << true;
    // A quoted SQL-like string is only text that matches no name.
    QTest::newRow("quote") << "x' or '1'='1" << 0 << true;
}

void TestSellerStore::locate()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    QFETCH(bool, nameNotFound);
    Register r;
    for (const auto& [code, name] : {std::pair{1, "ANA"}, {2, "MARIA"}, {3, "MARCOS"}, {7, "JOÃO D'ÁVILA"}}) {
        Seller s;
        s.code = code;
        s.nome = QString::fromUtf8(name);
        r.store.saveSeller(s);
    }
    const LocateResult result = r.store.locate(typed);
    QCOMPARE(result.code.value_or(0), found);
    QCOMPARE(result.nameNotFound, nameNotFound);
}

void TestSellerStore::writeOffLists()
{
    Register r;
    Seller joao;
    joao.code = 7;
    joao.nome = QStringLiteral("JOÃO D'ÁVILA");
    r.store.saveSeller(joao);
    const int ana = r.add(QStringLiteral("ANA"));
    const qint64 j1 = r.deliver(7, 50, 50);
    r.deliver(7, 20, 100);
    const qint64 a1 = r.deliver(ana, 30, 50);
    // j1 owes 2100 − 1500 = 600. a1 sold 30 at 50 with nothing paid, so it owes 1500. The unsold
    // JOÃO delivery owes nothing.
    r.store.writeOff(j1, {42, QDate(), QDate(), 1500});
    r.store.writeOff(a1, {30, QDate(), QDate(), 0});

    const QList<Delivery> byName = r.store.writeOffListByName(QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(byName.size(), 2);
    for (const Delivery& d : byName) {
        QCOMPARE(d.codvend, 7);
        QCOMPARE(d.nome, QStringLiteral("JOÃO D'ÁVILA"));
    }
    QCOMPARE(totalBalanceOwed(byName), Cents(600));
    QCOMPARE(r.store.writeOffListByCode(7).size(), 2);
    QVERIFY(r.store.writeOffListByCode(99).isEmpty());
    // Names are matched whole, so part of a name gives an empty list.
    QVERIFY(r.store.writeOffListByName(QStringLiteral("JOÃO D'")).isEmpty());

    const QList<Delivery> all = r.store.writeOffListAll();
    QCOMPARE(all.size(), 3);
    QCOMPARE(totalBalanceOwed(all), Cents(600 + 1500));
    // ANA, with code 8, comes before JOÃO with code 7, so the names are not in code order; kTodos
    // ends the list.
    QCOMPARE(r.store.namesForChooser(),
             (QStringList{QStringLiteral("ANA"), QStringLiteral("JOÃO D'ÁVILA"), kTodos}));
}

void TestSellerStore::eventTitle()
{
    Register r;
    // The title is the one Register inserted into the event record.
    QCOMPARE(r.store.eventTitle(), QStringLiteral("BINGO DA FESTA D'ÁGUA"));
}

QTEST_GUILESS_MAIN(TestSellerStore)
#include "tst_sellerstore.moc"
