// The main window's sellers and write-off buttons open their windows on the current event.
#include "eventfixture.h"
#include "sales/sellers/sellerstore.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TestSellerOpeners : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttonsOpenTheirWindows_data();
    void buttonsOpenTheirWindows();
};

void TestSellerOpeners::buttonsOpenTheirWindows_data()
{
    QTest::addColumn<bool>("writeOff");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("sellers") << false << "Form_vendedor"
                             << "Valtremonia [ Cadastro de Vendedores ]";
    QTest::newRow("write-off") << true << "Form_baixa"
                               << "Valtremonia [ Baixa das Cartelas Entregue aos Vendedores]";
}

void TestSellerOpeners::buttonsOpenTheirWindows()
{
    QFETCH(bool, writeOff);
    QFETCH(QString, window);
    QFETCH(QString, title);
    testsupport::StartedEvent<shell::TForm1> f;
    // The seller is saved in the event's database before the click, so the sellers window has a
    // name to show in its dbnome field.
    sales::sellers::SellerStore store(*shell::dm->Database1);
    sales::sellers::Seller s;
    s.code = 7;
    s.nome = QStringLiteral("JOÃO D'ÁVILA");
    store.saveSeller(s);
    QString seen;
    QString seenTitle;
    QString shownName;
    // The zero-delay timer fires only once an event loop runs. The click below is expected to open
    // its window modally; that window's loop runs this lambda, which records the window and closes
    // it so the click returns. If no modal widget is active at that moment, nothing is recorded
    // and the comparisons fail.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = modal->objectName();
        seenTitle = modal->windowTitle();
        if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("dbnome")))
            shownName = name->text();
        modal->close();
    });
    // Each row presses one of the two main-window buttons on the same started event.
    if (writeOff)
        f.form.TForm1_img_baixaClick();
    else
        f.form.TForm1_img_vendedoresClick();
    QCOMPARE(seen, window);
    QCOMPARE(seenTitle, title);
    if (!writeOff)
        QCOMPARE(shownName, QStringLiteral("JOÃO D'ÁVILA"));
}

QTEST_MAIN(TestSellerOpeners)
#include "tst_selleropeners.moc"
