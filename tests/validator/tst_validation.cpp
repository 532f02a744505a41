/*
 * Tests the validator's path from typed text to stored records. Each test builds a Validation over
 * the fixture's store, batch control and seller quota, calls accept to turn the text into an
 * entry, and calls write to store it. It then checks the store's records and the counters left in
 * m_batch. init gives each test a fresh temporary folder, an opened empty store and default batch,
 * quota and sellers, so no state carries over between test functions. A refusal arrives as a
 * common::UserError, and its Portuguese text is compared whole or by its opening.
 */
#include "common/fixedrecord.h"
#include "common/usererror.h"
#include "validator/validation.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using validator::BatchControl;
using validator::SaleFields;
using validator::SellerQuota;
using validator::Validation;
using validator::ValidStore;

// One validation from the typed entry to the records in the store.
class TestValidation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void entry_data();
    void entry();
    void batchSwitchWithoutLimitRefusesTheEntry();
    void unknownPreparedCountLeavesTheRefusalToTheValidation();
    void recordsOfExtraFieldsOnAndOff();
    void fixedSeller_data();
    void fixedSeller();
    void rangeBeyondTheBatchLimitIsRefusedWhole();
    void lastCardOfTheBatchCompletesIt();

private:
    // The sellers file beside the store with seller 7 under `name`, as the validation reads it.
    void sellerSeven(const QString& name);
    // Holds the folder for the store and sellers files; init replaces it for each test, which
    // deletes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    validator::SellerFile m_sellers;
    // Opened in init on CartelasValidas.dat inside m_dir; every Validation in these tests writes
    // through it.
    std::unique_ptr<ValidStore> m_store;
    // Passed by reference into each Validation; tests read processed and the status after write,
    // so write updates this object itself.
    BatchControl m_batch;
    SellerQuota m_quota;
};

void TestValidation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<ValidStore>();
    // The report string that open returns is ignored here; a fresh folder holds no damaged store
    // to report.
    m_store->open(m_dir->filePath(QStringLiteral("CartelasValidas.dat")));
    m_batch = BatchControl();
    m_quota = SellerQuota();
    m_sellers = validator::SellerFile();
}

// Writes a sellers file holding one encoded seller record, code 7, and loads it into m_sellers. A
// Validation only sees it once its sellers pointer is set to m_sellers.
void TestValidation::sellerSeven(const QString& name)
{
    const QString path = m_dir->filePath(QStringLiteral("TabVendedor.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    common::TRegVendedorExp s;
    s.Codvend = common::sellerCodeText(7);
    s.Nome = name;
    f.write(s.encode());
    f.close();
    m_sellers.load(path);
}

// An empty message means the entry is accepted and written. written lists the card numbers
// expected in the store, in order. With preparedCount 500, "501" and "1-9999999" are refused, and
// "000123" is stored without its zeros as "123".
void TestValidation::entry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("written"); // empty: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("single") << "5" << QStringList{"5"} << QString();
    QTest::newRow("range") << "10-12" << QStringList{"10", "11", "12"} << QString();
    QTest::newRow("scanned with zeros") << "000123" << QStringList{"123"} << QString();
    QTest::newRow("zero") << "0" << QStringList()
                          << "Não existe a cartela 0. As cartelas começam no número 1.";
    QTest::newRow("no start")
        << "-5" << QStringList()
        << "Número de cartela inválido: [ -5 ]. Informe só o número da cartela, ou uma sequência "
           "com o primeiro e o último número separados por hífen. Ex.: 10-40";
    QTest::newRow("no end")
        << "10-" << QStringList()
        << "Número de cartela inválido: [ 10- ]. Informe só o número da cartela, ou uma sequência "
           "com o primeiro e o último número separados por hífen. Ex.: 10-40";
    QTest::newRow("backwards")
        << "12-10" << QStringList()
        << "A sequência [ 12-10 ] termina antes de começar. Informe primeiro o menor número e "
           "depois o maior. Ex.: 10-12";
    QTest::newRow("beyond the prepared cards")
        << "1-9999999" << QStringList()
        << "Você está tentando validar um Lote que o último número ultrapassa o "
           "Limite de cartelas Preparada para o Bingo!";
    QTest::newRow("single above the prepared cards")
        << "501" << QStringList()
        << "Você digitou uma cartela que está acima do Limite de cartelas "
           "que foi Preparada para o Evento!";
    QTest::newRow("two hyphens")
        << "1-2-3" << QStringList()
        << "Número de cartela inválido: [ 1-2-3 ]. Informe só o número da cartela, ou uma "
           "sequência com o primeiro e o último número separados por hífen. Ex.: 10-40";
}

// Both accept and write can throw, and the checks after the try hold on either path. A refused
// entry leaves the store empty and processed at 0, while "10-12" leaves three records and
// processed 3, even with the batch switch off.
void TestValidation::entry()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, written);
    QFETCH(QString, message);
    Validation v(*m_store, m_batch, m_quota);
    v.preparedCount = 500;
    QElapsedTimer clock;
    clock.start();
    try {
        const auto entry = v.accept(typed, QString());
        // With the second argument 0, the third false and empty sale fields, the record carries
        // only the card, the type and the date given last.
        v.write(entry, 0, false, {}, QDate(2026, 12, 13));
        QVERIFY2(message.isEmpty(), "accepted an entry that must be refused");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), message);
    }
    QStringList cards;
    for (const auto& r : m_store->records())
        cards << r.Cartela;
    QCOMPARE(cards, written);
    QCOMPARE(m_batch.processed, int(written.size()));
}

// With the batch switch on and no limit set, accept refuses the entry itself before anything
// reaches write.
void TestValidation::batchSwitchWithoutLimitRefusesTheEntry()
{
    m_batch.switchOn = true;
    Validation v(*m_store, m_batch, m_quota);
    v.preparedCount = 500;
    try {
        v.accept(QStringLiteral("5"), QString());
        QFAIL("accepted");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("O Recurso de Validar Cartelas por LOTE está ativo, mas você não informou um "
                                "LIMITE LOTE!"));
    }
}

// preparedCount is left unset, so accept lets a 9,999,999-card range through, and write refuses it
// with nothing stored.
void TestValidation::unknownPreparedCountLeavesTheRefusalToTheValidation()
{
    Validation v(*m_store, m_batch, m_quota);
    const auto entry = v.accept(QStringLiteral("1-9999999"), QString());
    QCOMPARE(entry.count(), qint64(9999999));
    QVERIFY_THROWS_EXCEPTION(common::UserError, v.write(entry, 0, false, {}, QDate(2026, 12, 13)));
    QCOMPARE(m_store->recordCount(), qint64(0));
}

// Writes one card with the sale fields on and one with them off, then checks how each field is
// shaped in the stored record.
void TestValidation::recordsOfExtraFieldsOnAndOff()
{
    sellerSeven(QString(45, QLatin1Char('N')));
    Validation v(*m_store, m_batch, m_quota);
    v.preparedCount = 100;
    v.sellers = &m_sellers;
    SaleFields f;
    f.date = QDate(2026, 3, 4);
    f.buyer = QStringLiteral("JOÃO D'ÁVILA");
    f.address = QStringLiteral("RUA A, 10");
    f.city = QStringLiteral("CAMPINAS/SP");
    f.phone = QStringLiteral("(19)98765-4321");
    f.sellerCode = QStringLiteral("7");
    f.sellerName = QString(45, QLatin1Char('N'));
    // Second argument 2 with extra fields on; the record's Tipo becomes "Ch3".
    v.write(v.accept(QStringLiteral("1"), QString()), 2, true, f, QDate(2026, 12, 13));
    // Second argument 1 with extra fields off; Tipo becomes "Ch2" and the sale fields are ignored.
    v.write(v.accept(QStringLiteral("2"), QString()), 1, false, f, QDate(2026, 12, 13));
    const auto records = m_store->records();
    QCOMPARE(records.size(), 2);
    const auto& on = records.at(0);
    QCOMPARE(on.Data, QStringLiteral("04/03/2026")); // day first whatever the computer's format
    // Only the digits of the phone are kept: "(19)98765-4321" becomes "19987654321".
    QCOMPARE(on.Fone, QStringLiteral("19987654321"));
    QCOMPARE(on.Tipo, QStringLiteral("Ch3"));
    // Vendedor is the code, a hyphen and the name cut to 40 characters, so the 45-character name
    // gives 42 characters in all.
    QCOMPARE(on.Vendedor, QStringLiteral("7-") + QString(40, QLatin1Char('N')));
    QCOMPARE(on.Comprador, f.buyer);
    const auto& off = records.at(1);
    // With extra fields off, only the card, "Sim", the type and the date passed to write
    // (13/12/2026, not f.date) are filled.
    QCOMPARE(off, (common::TRegCartelaValida{QStringLiteral("2"),
                                             QStringLiteral("Sim"),
                                             {},
                                             {},
                                             {},
                                             {},
                                             QStringLiteral("Ch2"),
                                             QStringLiteral("13/12/2026"),
                                             {}}));
}

// Each row sets a quota fixed to seller 7 and validates its entries in turn. sellers is the
// expected Vendedor of every stored card, where an empty string means the seller had already been
// cleared.
void TestValidation::fixedSeller_data()
{
    QTest::addColumn<int>("quota");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("sellers"); // seller of each written card, in order
    QTest::addColumn<QString>("refused");     // the entry refused, if any
    QTest::newRow("three cards, one by one")
        << 3 << QStringList{"1", "2", "3", "4"} << QStringList{"7-ANA", "7-ANA", "7-ANA", ""} << QString();
    // Only a range whose last card exceeds its first by more than one meets the count.
    QTest::newRow("range of two, quota of one")
        << 1 << QStringList{"10-11"} << QStringList{"7-ANA", "7-ANA"} << QString();
    // The three-card range exceeds the quota of two and is refused, so no card is stored at all.
    QTest::newRow("range of three over a quota of two")
        << 2 << QStringList{"10-12"} << QStringList{} << "10-12";
    QTest::newRow("range equal to the quota")
        << 3 << QStringList{"10-12", "13"} << QStringList{"7-ANA", "7-ANA", "7-ANA", ""} << QString();
    // After atLeastOneCard, a quota of zero still gives the first card to the seller and then ends
    // the quota.
    QTest::newRow("quota of zero counts one")
        << 0 << QStringList{"1", "2"} << QStringList{"7-ANA", ""} << QString();
}

// write returns true once the seller's quota is used up. The loop then clears the code and name,
// so later entries are stored with an empty Vendedor. Any refusal must be the row's refused entry,
// and its text must name seller ANA.
void TestValidation::fixedSeller()
{
    QFETCH(int, quota);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sellers);
    QFETCH(QString, refused);
    m_quota.fixed = true;
    m_quota.quota = quota;
    m_quota.atLeastOneCard(); // as ticking the box does
    sellerSeven(QStringLiteral("ANA"));
    Validation v(*m_store, m_batch, m_quota);
    v.preparedCount = 100;
    v.sellers = &m_sellers;
    SaleFields f;
    f.date = QDate(2026, 12, 13);
    f.sellerCode = QStringLiteral("7");
    f.sellerName = QStringLiteral("ANA");
    for (const QString& typed : entries) {
        try {
            // The seller's name is passed to accept as well, and the refusal text quotes it.
            const auto entry = v.accept(typed, f.sellerName);
            // As the window does: a used-up seller is cleared for the next validation.
            if (v.write(entry, 0, true, f, QDate(2026, 12, 13)))
                f.sellerCode.clear(), f.sellerName.clear();
        } catch (const common::UserError& e) {
            QCOMPARE(typed, refused);
            QVERIFY(e.text().startsWith(
                QStringLiteral("Você fixou uma quantidade de cartelas a Validar exclusivo a "
                               "esse Vendedor ( ANA )")));
        }
    }
    QStringList written;
    for (const auto& r : m_store->records())
        written << r.Vendedor;
    QCOMPARE(written, sellers);
}

// With limit 10 and 8 processed, only 2 more cards fit. The three-card range is refused whole,
// leaving processed at 8 and the store empty, and the two-card range then brings processed to 10
// and completes the batch.
void TestValidation::rangeBeyondTheBatchLimitIsRefusedWhole()
{
    m_batch.switchOn = true;
    m_batch.limit = 10;
    m_batch.processed = 8;
    m_batch.status = BatchControl::Status::Aberto;
    Validation v(*m_store, m_batch, m_quota);
    v.preparedCount = 100;
    try {
        v.write(v.accept(QStringLiteral("20-22"), QString()), 0, false, {}, QDate(2026, 12, 13));
        QFAIL("range beyond the limit written");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("só aceita mais 2 cartela(s)")), qPrintable(e.text()));
    }
    QCOMPARE(m_store->recordCount(), qint64(0));
    QCOMPARE(m_batch.processed, 8);
    v.write(v.accept(QStringLiteral("20-21"), QString()), 0, false, {}, QDate(2026, 12, 13));
    QCOMPARE(m_batch.processed, 10);
    QCOMPARE(m_batch.statusText(), QStringLiteral("Concluído"));
}

// The tenth card of a limit of 10 completes the batch. The status turns red and carries a closed
// refusal, and the next card is refused, so the store keeps its single record.
void TestValidation::lastCardOfTheBatchCompletesIt()
{
    m_batch.switchOn = true;
    m_batch.limit = 10;
    m_batch.processed = 9;
    m_batch.status = BatchControl::Status::Aberto;
    Validation v(*m_store, m_batch, m_quota);
    v.preparedCount = 100;
    v.write(v.accept(QStringLiteral("1"), QString()), 0, false, {}, QDate(2026, 12, 13));
    QCOMPARE(m_batch.statusText(), QStringLiteral("Concluído"));
    QVERIFY(m_batch.statusIsRed());
    QVERIFY(m_batch.closedRefusal().has_value());
    try {
        v.write(v.accept(QStringLiteral("2"), QString()), 0, false, {}, QDate(2026, 12, 13));
        QFAIL("eleventh card written");
    } catch (const common::UserError& e) {
        QVERIFY(
            e.text().startsWith(QStringLiteral("O Total de Cartelas procesadas pra o LIMITE do Lote ja foi "
                                               "Concluída.")));
    }
    QCOMPARE(m_store->recordCount(), qint64(1));
}

QTEST_APPLESS_MAIN(TestValidation)
#include "tst_validation.moc"
