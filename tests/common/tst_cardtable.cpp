#include "cardmodelrows.h"
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TestCardTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void models_data();
    void models();
    void unknownModels_data();
    void unknownModels();
    void columnRanges_data();
    void columnRanges();
    void schema_data();
    void schema();
    void codBarra_data();
    void codBarra();
    void capacity_data();
    void capacity();
};

void TestCardTable::models_data()
{
    // The shared rows supply the modeloB text and the expected numbers, balls, file names and
    // table name that models() fetches.
    testsupport::addCardModelRows();
}

void TestCardTable::models()
{
    QFETCH(QString, modeloB);
    QFETCH(int, numbers);
    QFETCH(int, balls);
    QFETCH(QString, cardTable);
    QFETCH(QString, tabelaCartelas);
    QFETCH(QString, atRest);
    // fromModeloB returns a pointer, null for an unknown text; the later compare with the lookup
    // by displayName checks that both names lead to the very same model object.
    const common::CardModel* m = common::CardModel::fromModeloB(modeloB);
    QVERIFY(m);
    QCOMPARE(m->numbers, numbers);
    QCOMPARE(m->balls, balls);
    QCOMPARE(m->cardTableFile(), cardTable);
    QCOMPARE(m->tabelaCartelas(), tabelaCartelas);
    QCOMPARE(m->atRestFile(), atRest);
    QCOMPARE(common::CardModel::fromModeloB(m->displayName), m);
    // The per-column counts must add up to the card's numbers, e.g. 25 for the 25-number model.
    int total = 0;
    for (int n : m->perColumn)
        total += n;
    QCOMPARE(total, numbers);
}

void TestCardTable::unknownModels_data()
{
    testsupport::addUnknownModeloBRows();
}

void TestCardTable::unknownModels()
{
    QFETCH(QString, modeloB);
    // An unknown text must give a null pointer rather than some fallback model.
    QVERIFY(!common::CardModel::fromModeloB(modeloB));
}

void TestCardTable::columnRanges_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Rows pick the model by its count of numbers, and columns are numbered from 1. With 75 balls
    // each column covers 15 numbers, so column 3 runs 31 to 45; with 60 balls each covers 12, so
    // column 5 runs 49 to 60.
    QTest::newRow("75 balls, B") << 20 << 1 << 1 << 15;
    QTest::newRow("75 balls, N") << 24 << 3 << 31 << 45;
    QTest::newRow("75 balls, O") << 25 << 5 << 61 << 75;
    QTest::newRow("60 balls, first") << 10 << 1 << 1 << 12;
    QTest::newRow("60 balls, last") << 10 << 5 << 49 << 60;
}

void TestCardTable::columnRanges()
{
    QFETCH(int, model);
    QFETCH(int, column);
    QFETCH(int, low);
    QFETCH(int, high);
    const auto range = common::CardModel::byNumbers(model).columnRange(column);
    QCOMPARE(range.low, low);
    QCOMPARE(range.high, high);
}

void TestCardTable::schema_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lastGridField");
    QTest::addColumn<bool>("quinas");
    // lastGridField names the final grid column, A<numbers>C3; only the 25-number model carries
    // the quinas column CRZ2.
    QTest::newRow("75x20") << 20 << "A20C3" << false;
    QTest::newRow("75x25") << 25 << "A25C3" << true;
    QTest::newRow("75x24") << 24 << "A24C3" << false;
    QTest::newRow("75x15") << 15 << "A15C3" << false;
    QTest::newRow("60x10") << 10 << "A10C3" << false;
}

// The definition becomes a real SQLite table whose columns and types readers rely on.
void TestCardTable::schema()
{
    QFETCH(int, model);
    QFETCH(QString, lastGridField);
    QFETCH(bool, quinas);
    const auto& m = common::CardModel::byNumbers(model);
    const auto def = common::cardtable::definition(m);
    QCOMPARE(def.fileName, m.cardTableFile());
    // The database file lives under the temporary directory and goes away with it when dir leaves
    // scope.
    QTemporaryDir dir;
    {
        // db and q live in this inner block so that they are gone before removeDatabase runs,
        // because Qt warns and keeps the connection while handles to it still exist.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
        db.setDatabaseName(dir.filePath(def.fileName));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(def.createSql()));
        // table_info yields one row per column: index 1 is the name, 2 the declared type and 5 the
        // position in the primary key, above zero for key columns.
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(def.tableName())));
        QMap<QString, QString> types;
        QMap<QString, bool> pk;
        while (q.next()) {
            types.insert(q.value(1).toString(), q.value(2).toString());
            pk.insert(q.value(1).toString(), q.value(5).toInt() > 0);
        }
        QVERIFY(pk.value(QStringLiteral("Cartela")));
        QCOMPARE(types.value(QStringLiteral("A1")), QStringLiteral("INTEGER"));
        QCOMPARE(types.value(lastGridField), QStringLiteral("INTEGER"));
        // No grid column past the model's count may exist, e.g. no A26 for the 25-number model.
        QVERIFY(!types.contains(QStringLiteral("A%1").arg(model + 1)));
        QCOMPARE(types.value(QStringLiteral("PONTOS_C3")), QStringLiteral("INTEGER"));
        QCOMPARE(types.value(QStringLiteral("Codigo_cab")), QStringLiteral("INTEGER"));
        QCOMPARE(types.value(QStringLiteral("Cod_barra")), QStringLiteral("TEXT"));
        QCOMPARE(types.value(QStringLiteral("QRV")), QStringLiteral("TEXT"));
        QCOMPARE(types.contains(QStringLiteral("CRZ2")), quinas);
        // The lookup finds the Cod_barra column even when asked for in lower case, and its width
        // matches the six digits that codBarra produces.
        QCOMPARE(def.column(QStringLiteral("cod_barra"))->width, 6);
        // A blank text is always '' and a blank number NULL.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO \"%1\" (Cartela) VALUES (1)").arg(def.tableName())));
        QVERIFY(q.exec(QStringLiteral("SELECT Validado, A1C2 FROM \"%1\"").arg(def.tableName())));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString(""));
        QVERIFY(q.value(1).isNull());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));
}

void TestCardTable::codBarra_data()
{
    QTest::addColumn<int>("cartela");
    QTest::addColumn<QString>("expected");
    // Card numbers are zero-padded to six digits, so 7 becomes "000007"; six-digit numbers pass
    // unchanged.
    QTest::newRow("7") << 7 << "000007";
    QTest::newRow("123456") << 123456 << "123456";
    QTest::newRow("999999") << 999999 << "999999";
}

void TestCardTable::codBarra()
{
    QFETCH(int, cartela);
    QFETCH(QString, expected);
    QCOMPARE(common::cardtable::codBarra(cartela), expected);
}

void TestCardTable::capacity_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("adding");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty bank") << 0 << 1000 << false;
    // existing plus adding may reach 999999 exactly: 999000 + 999 passes, while 999000 + 1000 =
    // 1000000 is refused.
    QTest::newRow("up to the last number") << 999000 << 999 << false;
    QTest::newRow("one past") << 999000 << 1000 << true;
    QTest::newRow("full bank") << 999999 << 1 << true;
}

void TestCardTable::capacity()
{
    QFETCH(int, existing);
    QFETCH(int, adding);
    QFETCH(bool, refused);
    bool thrown = false;
    try {
        common::cardtable::checkCapacity(existing, adding);
    } catch (const common::UserError& e) {
        thrown = true;
        // The refusal message must name the 999999 limit.
        QVERIFY(e.text().contains(QStringLiteral("999999")));
    }
    QCOMPARE(thrown, refused);
}

QTEST_GUILESS_MAIN(TestCardTable)
#include "tst_cardtable.moc"
