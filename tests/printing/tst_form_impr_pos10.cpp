#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "printing/unt_form_impr_pos10.h"

#include <QTemporaryDir>
#include <QTest>

// The 60x10 print form keeps its numbers-only sheet for the whole run and prints it from
// the event's card table.
class TestFormImprPos10 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsTheRangeOfPreparedCards();
};

void TestFormImprPos10::printsTheRangeOfPreparedCards()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
    for (int k = 1; k <= 6; ++k)
        db.exec(QStringLiteral("cartelas10.db"),
                QStringLiteral(
                    "INSERT INTO cartelas10 (Cartela, Cod_barra, Codigo_cab, A1, A2, A3, A4, A5, A6, A7, A8, "
                    "A9, A10) VALUES (?, ?, ?, 1, 2, 13, 14, 25, 26, 37, 38, 49, 50)"),
                {k, common::cardtable::codBarra(k), k <= 5 ? QVariant(1) : QVariant()});

    printing::TForm_impr_pos10 form;
    QCOMPARE(printing::Form_impr_pos10, &form);
    QCOMPARE(form.QRP_MINE_1P_SN.title, QStringLiteral("Impressão de Cartela Especial 4 em 1"));

    auto stubs = [](const report::PreparedReport& r) {
        int n = 0;
        for (const auto& page : r.pages)
            n += int(page.itemsNamed(QStringLiteral("QRDB_NUM_CANHOTO")).size());
        return n;
    };
    // Card 6 is not prepared: cards 2 to 5 fill one sheet.
    const auto withStub = form.prepareNumbersOnlySheet(db, 2, 6, true);
    QCOMPARE(withStub.pages.size(), 1);
    QCOMPARE(stubs(withStub), 4);
    const auto withoutStub = form.prepareNumbersOnlySheet(db, 1, 5, false);
    QCOMPARE(withoutStub.pages.size(), 2);
    QCOMPARE(stubs(withoutStub), 0);
    // The switch stays on the form's sheet until it is set again.
    QVERIFY(!form.QRP_MINE_1P_SN.element(QStringLiteral("CJVQrDbBarCode1")).enabled);
}

QTEST_MAIN(TestFormImprPos10)
#include "tst_form_impr_pos10.moc"
