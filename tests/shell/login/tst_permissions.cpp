// The permission rule of the guarded features.
#include "common/usererror.h"
#include "shell/login/permissions.h"

#include <QTest>

using namespace shell;

class TestPermissions : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void refusalText();
};

// Each row gives a stored value and what the general rule and the sellers rule must answer for it;
// among these rows the two rules part only on two blanks, which the general rule allows and the
// sellers rule refuses.
void TestPermissions::rule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("sellers");
    QTest::newRow("login off: 1") << "1" << true << true;
    QTest::newRow("empty (never set)") << "" << true << true;
    QTest::newRow("two blanks") << "  " << true << false;
    QTest::newRow("refused: 0") << "0" << false << false;
    QTest::newRow("1 with a blank") << "1 " << false << false;
    QTest::newRow("other text") << "S" << false << false;
    QTest::newRow("11") << "11" << false << false;
}

void TestPermissions::rule()
{
    QFETCH(QString, value);
    QFETCH(bool, general);
    QFETCH(bool, sellers);
    QCOMPARE(permissionAllows(value), general);
    QCOMPARE(sellersPermissionAllows(value), sellers);
}

// A refusal is a common::UserError whose text is the shared refusal message; the general check on
// a refused value must also leave the caption empty.
void TestPermissions::refusalText()
{
    try {
        checkPermission("0");
        QFAIL("a refused value must raise");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!"));
        QVERIFY(e.caption().isEmpty()); // the application's own error box
    }
    try {
        checkSellersPermission("  ");
        QFAIL("blanks refuse the sellers feature");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), kPermissionRefused);
    }
    // Allowed values must return without raising; an exception here fails the test.
    checkPermission("  ");
    checkSellersPermission("");
}

QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
