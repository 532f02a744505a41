/*
 * Tests the pure rules of the print choice, where each rule gets fixed inputs and its output is
 * compared with a table. formatsFor lists the page formats allowed for a chance, a prize count and
 * a card model. chanceRefusal and shortageRefusal reject a double or triple chance.
 * dispositionsFor lists the page layouts for a format. designerRefusal checks the choice of the
 * print designer, and divergenceRefusal compares two totals of cards. Chance is an index here,
 * with 0 for single, 1 for double and 2 for triple; format in dispositions is also an index, with
 * 0 for A4, 1 for A5 and 2 for P3.
 */
#include "common/cardmodel.h"
#include "generation/chancecounts.h"
#include "generation/generationchoice.h"
#include "generation/printchoice.h"

#include <QTest>

using namespace generation;
namespace m = platform::messages;

// Registers m::Kind with the meta-type system so it can be a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(m::Kind)

class TestPrintChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
    void chanceRefusals_data();
    void chanceRefusals();
    void dispositions_data();
    void dispositions();
    void designerRefusals_data();
    void designerRefusals();
    void divergence();
};

void TestPrintChoice::formats_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("formats");
    // Each list extends the one before it, so the rows show at what prize count A5 and then P3
    // drop out.
    const QStringList a4{"A4"}, a5{"A4", "A5"}, p3{"A4", "A5", "P3"};
    // The limit for A5 falls as the chance grows: single keeps A5 up to 6 prizes, double up to 5,
    // triple at 4.
    QTest::newRow("single, 6 prizes") << 0 << 6 << 20 << a5;
    QTest::newRow("single, 7 prizes") << 0 << 7 << 20 << a4;
    QTest::newRow("double, 5 prizes") << 1 << 5 << 25 << a5;
    QTest::newRow("double, 6 prizes") << 1 << 6 << 25 << a4;
    QTest::newRow("triple, 4 prizes") << 2 << 4 << 15 << a5;
    // P3 is offered for 3 prizes with models 20, 25 and 15 and any of the three chances.
    for (int model : {20, 25, 15})
        for (int chance : {0, 1, 2})
            QTest::addRow("%d numbers, chance %d, 3 prizes", model, chance) << chance << 3 << model << p3;
    // Models 24 and 10, and model number 0, never get P3 even with a single prize.
    for (int model : {24, 10})
        QTest::addRow("%d numbers, 1 prize: no P3", model) << 0 << 1 << model << a5;
    QTest::newRow("no model: no P3") << 0 << 1 << 0 << a5;
}

void TestPrintChoice::formats()
{
    QFETCH(int, chance);
    QFETCH(int, prizes);
    QFETCH(int, model);
    QFETCH(QStringList, formats);
    // The test passes the model's number through common::CardModel::find, and formatsFor gets
    // whatever that lookup returns.
    QCOMPARE(printchoice::formatsFor(chance, prizes, common::CardModel::find(model)), formats);
}

void TestPrintChoice::chanceRefusals_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("c2");
    QTest::addColumn<int>("c3");
    QTest::addColumn<int>("prepared");
    QTest::addColumn<QString>("refusal"); // start of the text, empty when accepted
    QTest::addColumn<m::Kind>("kind");
    // The limit on prizes comes first and is an Error, whatever the counts of prepared cards are.
    const QString prizes = "Não está Disponível criar Cartelas Dupla/Tripla chances com mais de 5 prêmios.";
    QTest::newRow("single, 9 prizes") << 0 << 9 << 0 << 0 << 100 << QString() << m::Kind::Plain;
    QTest::newRow("double, 6 prizes") << 1 << 6 << 100 << 100 << 100 << prizes << m::Kind::Error;
    QTest::newRow("triple, 6 prizes") << 2 << 6 << 100 << 100 << 100 << prizes << m::Kind::Error;
    // With 80 of 100 cards ready for double chance, the shortage is Plain, and its text ends with
    // 80.
    QTest::newRow("double, 80 of 100")
        << 1 << 5 << 80 << 0 << 100 << "Sera necessário criar mais cartelas para uso com Dupla chance."
        << m::Kind::Plain;
    QTest::newRow("double, 100 of 100") << 1 << 5 << 100 << 0 << 100 << QString() << m::Kind::Plain;
    // For triple chance the double-chance count is checked as well, and it is reported first: with
    // c2 at 99, the message names Dupla even though c3 is enough.
    QTest::newRow("triple, chance 2 short")
        << 2 << 5 << 99 << 100 << 100 << "Sera necessário criar mais cartelas para uso com Dupla chance."
        << m::Kind::Plain;
    QTest::newRow("triple, 70 of 100")
        << 2 << 5 << 100 << 70 << 100 << "Sera necessário criar mais cartelas para uso com Tripla chance."
        << m::Kind::Plain;
    QTest::newRow("triple, enough") << 2 << 5 << 100 << 100 << 100 << QString() << m::Kind::Plain;
}

void TestPrintChoice::chanceRefusals()
{
    QFETCH(int, chance);
    QFETCH(int, prizes);
    QFETCH(int, c2);
    QFETCH(int, c3);
    QFETCH(int, prepared);
    QFETCH(QString, refusal);
    QFETCH(m::Kind, kind);
    auto r = printchoice::chanceRefusal(chance, prizes);
    if (!r) {
        // The counts are asked for only once the prize limit has passed. Records and c1 are both
        // set to prepared, so only c2 and c3 can fall short.
        ChanceCounts counts;
        counts.records = counts.c1 = prepared;
        counts.c2 = c2;
        counts.c3 = c3;
        r = printchoice::shortageRefusal(chance, counts, prepared);
    }
    // An empty refusal column means the choice is accepted, so both calls must return no value.
    QCOMPARE(r.has_value(), !refusal.isEmpty());
    if (!r)
        return;
    QVERIFY2(r->text.startsWith(refusal), qPrintable(r->text));
    QCOMPARE(r->kind, kind);
    // The shortage names the count that falls short.
    if (refusal.startsWith("Sera"))
        QVERIFY(r->text.endsWith(QString::number(refusal.contains("Tripla") ? c3 : c2)));
}

void TestPrintChoice::dispositions_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("refused");
    const QStringList both{"Vertical", "Horizontal"}, horizontal{"Horizontal"};
    QTest::newRow("A4, triple") << 0 << 2 << 5 << both << false;
    QTest::newRow("A5, single") << 1 << 0 << 3 << both << false;
    // P3 allows only Horizontal, whatever the chance.
    QTest::newRow("P3, single, 3 prizes") << 2 << 0 << 3 << horizontal << false;
    QTest::newRow("P3, double, 3 prizes") << 2 << 1 << 3 << horizontal << false;
    QTest::newRow("P3, triple, 2 prizes") << 2 << 2 << 2 << horizontal << false;
    // Triple chance with 3 prizes on P3 is refused as an Error, and no disposition is offered.
    QTest::newRow("P3, triple, 3 prizes") << 2 << 2 << 3 << QStringList() << true;
}

void TestPrintChoice::dispositions()
{
    QFETCH(int, format);
    QFETCH(int, chance);
    QFETCH(int, prizes);
    QFETCH(QStringList, items);
    QFETCH(bool, refused);
    const auto d = printchoice::dispositionsFor(format, chance, prizes);
    QCOMPARE(d.items, items);
    QCOMPARE(d.refusal.has_value(), refused);
    if (refused) {
        QCOMPARE(d.refusal->kind, m::Kind::Error);
        QVERIFY(d.refusal->text.startsWith("Não é permitido usar Tripla Chance com 3 Prêmios em formato P3"));
    }
}

void TestPrintChoice::designerRefusals_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("disposition");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("totalCart");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("focus");
    using F = printchoice::DesignerCheck::Focus;
    // Each row breaks one field. The focus names the field the caller should select, and None when
    // there is nothing to focus.
    QTest::newRow("no disposition") << 0 << -1 << "A4"
                                    << "10"
                                    << "Favor, escolha uma Disposição da Página!" << int(F::None);
    QTest::newRow("no format") << 0 << 0 << ""
                               << "10"
                               << "Favor, escolha o formato..." << int(F::Format);
    QTest::newRow("no type to print")
        << -1 << 0 << "A4"
        << "10"
        << "Favor, escolha um Tipo de Cartela a ser Impressa!" << int(F::Chance);
    // totalCart is text. "0" counts as no cards prepared, and the focus goes to the quantity.
    QTest::newRow("nothing prepared")
        << 0 << 1 << "A5"
        << "0"
        << "ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma "
           "Quantidade que Deseja Usar!"
        << int(F::Quantity);
    QTest::newRow("ready") << 0 << 0 << "P3"
                           << "10" << QString() << int(F::None);
}

void TestPrintChoice::designerRefusals()
{
    QFETCH(int, chance);
    QFETCH(int, disposition);
    QFETCH(QString, format);
    QFETCH(QString, totalCart);
    QFETCH(QString, refusal);
    QFETCH(int, focus);
    GenerationChoice choice;
    choice.chance = chance;
    choice.format = format;
    choice.disposition = disposition;
    choice.totalCart = totalCart;
    const auto check = printchoice::designerRefusal(choice);
    // When there is no refusal, the text compared is an empty QString.
    QCOMPARE(check.refusal ? check.refusal->text : QString(), refusal);
    QCOMPARE(int(check.focus), focus);
    // Every refusal from the designer carries the caption m::kValtremonia6.
    if (check.refusal)
        QCOMPARE(check.refusal->caption, m::kValtremonia6);
}

void TestPrintChoice::divergence()
{
    // The totals are equal, the first as a number and the second as text, so there is no refusal.
    QVERIFY(!printchoice::divergenceRefusal(100, "100"));
    const auto r = printchoice::divergenceRefusal(98, "100");
    QVERIFY(r);
    QCOMPARE(r->kind, m::Kind::Error);
    // The text shows the database count first and the event's active total second, and starts with
    // both of them.
    QVERIFY(
        r->text.startsWith("Está havendo uma divergênia no Total de Cartelas preparada entre as do Banco de "
                           "Dados...[ 98] com o Total Ativo nesse Bingo...[ 100 ]\r\r"));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestPrintChoice)
#include "tst_printchoice.moc"
