/*
 * Qt Test cases that drive CardPreparation against a fixture bank of card rows and an event
 * record, checking which cards end up prepared (Codigo_cab=1), the status and notices returned,
 * and the scrambled totals stored for each card model. Each case builds a fresh fixture::Bank for
 * a model number, adds bare cards, may mark ranges with the local mark helper and store event
 * totals, then calls prepare or zero. The zero cases also check the bankmark file. Zero must
 * either renew the mark with reason Zeroed, or throw UserError and leave cards, sales and the mark
 * file's bytes unchanged. RefuseReadsAfter makes reads of the canonical mark path fail while it
 * lives.
 */
#include "bankfixture.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "generation/bankmark.h"
#include "generation/preparation.h"
#include "refusedfilecalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <optional>

using namespace generation;
using fixture::sqlNumber;
using fixture::sqlRows;

namespace {

// The same key scrambles the totals stored by the tests and is handed to CardPreparation and
// EventTotals::load, so scrambled columns written on either side compare equal.
constexpr quint8 kKey = common::kDefaultScramblerKey;

// "min..max/count" of the prepared cards.
QString preparedCards(fixture::Bank& bank)
{
    // MIN and MAX are NULL over no rows and would make the whole concatenation NULL, so COALESCE
    // turns an empty selection into "0..0/0"; with cards 1 to 100 marked the result is
    // "1..100/100". value(0) takes the single row the query yields.
    return sqlRows(bank.cardFile(),
                   QStringLiteral("SELECT COALESCE(MIN(Cartela),0)||'..'||COALESCE(MAX(Cartela),0)"
                                  "||'/'||COUNT(*) FROM %1 WHERE Codigo_cab=1")
                       .arg(bank.cards().sqlName()))
        .value(0);
}

// BETWEEN is inclusive, so mark(bank, 1, 100) marks 100 cards; earlier marks are never cleared, so
// successive calls add up, which the rows with holes rely on.
void mark(fixture::Bank& bank, int from, int to)
{
    bank.cards().exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1 WHERE Cartela BETWEEN ? AND ?")
                          .arg(bank.cards().sqlName()),
                      {from, to});
}

} // namespace

// Each slot with a _data companion runs once per row added there, and QFETCH reads that row's
// columns by name and type.
class TestPreparation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void prepare_data();
    void prepare();
    void newCardsStartWithZeroScores();
    void reprepareKeepsSalesAndIgnoresTheQuantity();
    void newBankMustBeZeroedFirst();
    void quantityMustBeAWholeNumber_data();
    void quantityMustBeAWholeNumber();
    void zeroClearsEveryCard();
    void zeroEndsTheBingoOnTheBank_data();
    void zeroEndsTheBingoOnTheBank();
    void hundredAndFirstRenewalDropsTheOldest();
    void markFileUnreadWhenSavedIsKept();
    void totalsOfTheModel_data();
    void totalsOfTheModel();
};

void TestPreparation::prepare_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("bankSize");
    // Flattened pairs such as {1, 40, 43, 100}, which marks 1..40 and 43..100 and leaves 41 and 42
    // unmarked.
    QTest::addColumn<QList<int>>("marked"); // pairs of from, to
    QTest::addColumn<QString>("prepared");  // Lbl_totalCart
    QTest::addColumn<QString>("quantity");  // Edit7
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<bool>("reprepare");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("cardsAfter"); // prepared cards afterwards: "first..last/count"
    QTest::addColumn<QString>("notice");     // start of the first notice, or empty

    // The status column holds int, so the enum values are converted here and r.status is converted
    // the same way before comparing.
    const int refused = int(PrepareResult::Status::Refused);
    const int adjusted = int(PrepareResult::Status::Adjusted);
    const int prepared = int(PrepareResult::Status::Prepared);
    QTest::newRow("first preparation") << 20 << 1000 << QList<int>{} << "0"
                                       << "100"
                                       << "5" << false << prepared << "1..100/100"
                                       << "";
    // 100 marked match the stored total of 100, so the 50 new cards follow on: 101..150, 150 in
    // all.
    QTest::newRow("fifty more") << 25 << 1000 << QList<int>{1, 100} << "100"
                                << "50"
                                << "5" << false << prepared << "1..150/150"
                                << "";
    // 102 marked against a total of 100 is still accepted as Prepared, and the 10 new cards count
    // from the stored total, giving 1..110.
    QTest::newRow("two more marked than the total") << 24 << 1000 << QList<int>{1, 102} << "100"
                                                    << "10"
                                                    << "5" << false << prepared << "1..110/110"
                                                    << "";
    QTest::newRow("two fewer marked than the total") << 15 << 1000 << QList<int>{1, 98} << "100"
                                                     << "10"
                                                     << "5" << false << prepared << "1..110/110"
                                                     << "";
    QTest::newRow("marks with a hole inside the tolerance")
        << 20 << 1000 << QList<int>{1, 40, 43, 100} << "100"
        << "10"
        << "5" << false << prepared << "1..110/110"
        << "";
    // Three more marked than the total is not tolerated: the status is Adjusted, the total becomes
    // the 103 marked, the quantity of 10 is not added, and a notice is given.
    QTest::newRow("three more marked: total follows the table") << 20 << 1000 << QList<int>{1, 103} << "100"
                                                                << "10"
                                                                << "5" << false << adjusted << "1..103/103"
                                                                << "ATENÇÃO...";
    // Marks 1..50 and 201..260 against a total of 10 leave every card from 1 to the highest mark
    // prepared, 260 in all, gap included.
    QTest::newRow("scattered marks become the first cards")
        << 10 << 1000 << QList<int>{1, 50, 201, 260} << "10"
        << "10"
        << "5" << false << adjusted << "1..260/260"
        << "ATENÇÃO...";
    QTest::newRow("more than the bank") << 20 << 1000 << QList<int>{1, 100} << "100"
                                        << "950"
                                        << "5" << false << refused << "1..100/100"
                                        << "Você informou uma quantidade superior";
    // 100 prepared plus 2147483600 is 2147483700, past the int maximum of 2147483647; the sum must
    // be refused as exceeding the bank, not wrap to a small number.
    QTest::newRow("past the largest whole number") << 20 << 1000 << QList<int>{1, 100} << "100"
                                                   << "2147483600"
                                                   << "5" << false << refused << "1..100/100"
                                                   << "Você informou uma quantidade superior";
    // 100 + 900 equals the bank size of 1000 exactly, which is accepted and prepares the whole
    // bank.
    QTest::newRow("up to the bank") << 20 << 1000 << QList<int>{1, 100} << "100"
                                    << "900"
                                    << "5" << false << prepared << "1..1000/1000"
                                    << "";
    // A prizes value of "0" refuses even a first preparation, and nothing is marked.
    QTest::newRow("no prizes") << 20 << 1000 << QList<int>{} << "0"
                               << "100"
                               << "0" << false << refused << "0..0/0"
                               << "Por favor, acesse o cadastro de bingo";
    QTest::newRow("no quantity") << 20 << 1000 << QList<int>{} << "0"
                                 << ""
                                 << "5" << false << refused << "0..0/0"
                                 << "Favor, informe uma quantidade";
    QTest::newRow("zero quantity") << 20 << 1000 << QList<int>{} << "0"
                                   << "0"
                                   << "5" << false << refused << "0..0/0"
                                   << "Favor, informe uma quantidade";
    // On re-preparation the quantity is empty and ignored; the stored total of 120 decides, so
    // cards 101..120 join the 100 marked.
    QTest::newRow("re-prepare") << 20 << 1000 << QList<int>{1, 100} << "120"
                                << ""
                                << "5" << true << prepared << "1..120/120"
                                << "";
    // A marked card past the total, 130, is kept: the total grows to 130, the status stays
    // Prepared, and a notice is still given.
    QTest::newRow("re-prepare with marks past the total")
        << 20 << 1000 << QList<int>{1, 100, 130, 130} << "120"
        << ""
        << "5" << true << prepared << "1..130/130"
        << "O Sistema não preparou";
}

void TestPreparation::prepare()
{
    QFETCH(int, model);
    QFETCH(int, bankSize);
    QFETCH(QList<int>, marked);
    QFETCH(QString, prepared);
    QFETCH(QString, quantity);
    QFETCH(QString, prizes);
    QFETCH(bool, reprepare);
    QFETCH(int, status);
    QFETCH(QString, cardsAfter);
    QFETCH(QString, notice);

    fixture::Bank bank(model);
    bank.addBareCards(bankSize);
    // Pairs are read two at a time; an odd trailing value would be skipped.
    for (int i = 0; i + 1 < marked.size(); i += 2)
        mark(bank, marked[i], marked[i + 1]);
    // The stored total stands for the count shown before preparation, so it is written before
    // CardPreparation reads the event record.
    EventTotals::store(bank.eventRecord(), bank.model(), kKey, prepared.toInt(),
                       QStringLiteral("Bingo Ativo"));

    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    // Arguments are quantity, prepared total, prizes, bank size and the re-preparation flag, the
    // order used by every call in this file.
    const PrepareResult r = prep.prepare({quantity, prepared, prizes, bankSize, reprepare});
    QCOMPARE(int(r.status), status);
    QCOMPARE(preparedCards(bank), cardsAfter);
    // A notice must appear exactly when the row expects one; only the first notice's opening words
    // are checked.
    QCOMPARE(r.notices.isEmpty(), notice.isEmpty());
    if (!notice.isEmpty())
        QVERIFY2(r.notices.first().text.startsWith(notice), qPrintable(r.notices.first().text));
    const EventTotals totals = EventTotals::load(bank.eventRecord(), &bank.model(), kKey);
    // For "1..150/150" the part after '/' is "150", which must be both the stored total and
    // r.total.
    if (status != int(PrepareResult::Status::Refused)) {
        // The event's total is the number of prepared cards, stored scrambled.
        QCOMPARE(totals.totalCart, cardsAfter.section(QLatin1Char('/'), 1));
        QCOMPARE(r.total, totals.totalCart.toInt());
        QCOMPARE(totals.situacao, QStringLiteral("Bingo Ativo"));
        const QSqlRecord row = bank.eventRecord().firstRow();
        // The raw per-model column must hold the scrambled text, not plain digits.
        QCOMPARE(row.value(bank.model().perModelField("Total_cart")).toByteArray(),
                 common::scrambleText(totals.totalCart, kKey));
    } else {
        // A refusal leaves the stored total as it was; toInt turns the row's "0" or "100" into the
        // form load returns.
        QCOMPARE(totals.totalCart, QString::number(prepared.toInt()));
    }
}

// Scores are set to 7/8/9 on all 300 cards before preparing 50 more after the 100 marked.
void TestPreparation::newCardsStartWithZeroScores()
{
    fixture::Bank bank(20);
    bank.addBareCards(300);
    bank.cards().exec("UPDATE cartelas SET PONTOS=7, PONTOS_C2=8, PONTOS_C3=9");
    mark(bank, 1, 100);
    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    prep.prepare({"50", "100", "5", 300, false});
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas WHERE Cartela BETWEEN 101 AND 150 "
                                        "AND PONTOS=0 AND PONTOS_C2=0 AND PONTOS_C3=0"),
             50);
    // The cards already in play keep their scores.
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas WHERE Cartela<=100 AND PONTOS=7"),
             100);
    // Cards 151..300 were never prepared and keep a NULL Codigo_cab, so prepare writes only the
    // rows it prepares.
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas WHERE Codigo_cab IS NULL"), 150);
}

// Model 25 uses the table cartelas25; the first 60 of 120 prepared cards carry a sale and a score
// of 4.
void TestPreparation::reprepareKeepsSalesAndIgnoresTheQuantity()
{
    fixture::Bank bank(25);
    bank.addBareCards(200);
    mark(bank, 1, 120);
    bank.cards().exec("UPDATE cartelas25 SET PONTOS=4, Validado='Sim', Identifica='MARIA' WHERE Cartela<=60");
    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    // Edit7 was emptied by the preparation before.
    const PrepareResult r = prep.prepare({"", "120", "3", 200, true});
    QCOMPARE(int(r.status), int(PrepareResult::Status::Prepared));
    QCOMPARE(preparedCards(bank), QStringLiteral("1..120/120"));
    // Re-preparation resets every score to zero while the sale fields of the 60 sold cards stay.
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas25 WHERE PONTOS<>0"), 0);
    QCOMPARE(sqlNumber(bank.cardFile(),
                       "SELECT COUNT(*) FROM cartelas25 WHERE Validado='Sim' AND Identifica='MARIA'"),
             60);
}

// A stored total of "-1" makes prepare throw UserError whether or not it re-prepares, and no card
// gets marked.
void TestPreparation::newBankMustBeZeroedFirst()
{
    fixture::Bank bank(20);
    bank.addBareCards(10);
    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    QVERIFY_THROWS_EXCEPTION(common::UserError, prep.prepare({"5", "-1", "5", 10, false}));
    QVERIFY_THROWS_EXCEPTION(common::UserError, prep.prepare({"", "-1", "5", 10, true}));
    QCOMPARE(preparedCards(bank), QStringLiteral("0..0/0"));
}

// Any minus sign makes the quantity invalid, whether alone, leading or inside the digits.
void TestPreparation::quantityMustBeAWholeNumber_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::newRow("minus alone") << "-";
    QTest::newRow("negative") << "-5";
    QTest::newRow("minus inside") << "1-2";
}

void TestPreparation::quantityMustBeAWholeNumber()
{
    QFETCH(QString, quantity);
    fixture::Bank bank(20);
    bank.addBareCards(100);
    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    QVERIFY_THROWS_EXCEPTION(common::UserError, prep.prepare({quantity, "0", "5", 100, false}));
    QCOMPARE(preparedCards(bank), QStringLiteral("0..0/0"));
}

// All 5000 cards are cleared, not only the 1000 prepared, and zero returns that count; sale fields
// were filled on the first 300 to show they are emptied.
void TestPreparation::zeroClearsEveryCard()
{
    fixture::Bank bank(20);
    bank.addBareCards(5000);
    mark(bank, 1, 1000);
    bank.cards().exec("UPDATE cartelas SET PONTOS=3, PONTOS_C2=2, PONTOS_C3=1, QRV='CS/'||Cartela");
    bank.cards().exec(
        "UPDATE cartelas SET Pago='2024-05-01', Validado='Sim', Identifica='JOSE', Endereco='RUA A', "
        "Cidade='LAGES', Fone='4999', Tipo_ganha_maior='Chance 1', Tipo_ganha_menor='Única', "
        "Valid_tipo='Unc', Vendedor='ANA', Lote='L1', AutDigital='A1B2', Env_online='S' "
        "WHERE Cartela<=300");
    EventTotals::store(bank.eventRecord(), bank.model(), kKey, 1000, QStringLiteral("Bingo Ativo"));
    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    // The return value is 5000, the number of card rows in the bank.
    QCOMPARE(prep.zero(), 5000);
    QCOMPARE(
        sqlNumber(bank.cardFile(),
                  "SELECT COUNT(*) FROM cartelas WHERE Codigo_cab IS NULL AND PONTOS=0 AND PONTOS_C2=0 AND "
                  "PONTOS_C3=0 AND Pago IS NULL AND Validado='' AND Identifica='' AND Endereco='' AND "
                  "Cidade='' AND Fone='' AND Tipo_ganha_maior='' AND Tipo_ganha_menor='' AND Valid_tipo='' "
                  "AND Vendedor='' AND Lote='' AND AutDigital='' AND Env_online=''"),
        5000);
    // Grids, numbers and security codes stay.
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas WHERE A1=1 AND QRV='CS/'||Cartela AND "
                                        "Cod_barra=printf('%06d',Cartela)"),
             5000);
    // After zero the model's stored total reads "0" and its situation "Inativo".
    const EventTotals totals = EventTotals::load(bank.eventRecord(), &bank.model(), kKey);
    QCOMPARE(totals.totalCart, QStringLiteral("0"));
    QCOMPARE(totals.situacao, QStringLiteral("Inativo"));
}

void TestPreparation::zeroEndsTheBingoOnTheBank_data()
{
    // The failure keys are matched below to set up a folder, a trigger, 300 NUL bytes or refused
    // reads.
    QTest::addColumn<QString>("failure"); // what goes wrong; empty: nothing
    QTest::addColumn<QString>("refusal"); // what the refusal holds
    const QString nothing =
        QStringLiteral("Nada foi zerado: as cartelas preparadas e as vendas continuam como estavam.");
    QTest::newRow("the mark renewed") << QString() << QString();
    QTest::newRow("a mark that cannot be written") << "folder" << nothing;
    QTest::newRow("a clearing that fails") << "clearing" << QStringLiteral("a tabela não aceita");
    QTest::newRow("a damaged mark file") << "damaged" << QStringLiteral("está danificado");
    QTest::newRow("an unreadable mark file") << "unreadable" << QStringLiteral("não pôde ser lido");
}

// The bingo on a bank ends with "Zerar": the bank takes a new mark, whose renewal names the
// "Zerar", while more cards prepared before it keep the mark. The mark and the clearing go
// together: a mark that cannot be written, a mark file whose former marks cannot be read, or
// a clearing that fails refuses the "Zerar" with the reason, every sale and prepared card left
// as it was and the bank still under its former mark, the mark file as it was.
void TestPreparation::zeroEndsTheBingoOnTheBank()
{
    QFETCH(QString, failure);
    QFETCH(QString, refusal);
    fixture::Bank bank(20);
    bank.addBareCards(800);
    CardPreparation prep(bank.cards(), bank.eventRecord(), bank.model(), kKey);
    // First preparation from a total of 0; the mark is created afterwards, so the second
    // preparation runs under an existing mark and must leave it unchanged.
    QCOMPARE(prep.prepare({"500", "0", "5", 800, false}).total, 500);
    const QString bingo = bankmark::ensure(bank.folder(), bank.model());
    QCOMPARE(prep.prepare({"300", "500", "5", 800, false}).total, 800);
    QCOMPARE(bankmark::read(bank.folder(), bank.model()), bingo);
    // Three sold cards, whose Validado must survive any refused zero.
    bank.cards().exec("UPDATE cartelas SET Pago='2026-12-10', Validado='Sim', Identifica='JOSE' "
                      "WHERE Cartela IN (11,22,33)");
    const QString markFile = bankmark::path(bank.folder(), bank.model());
    if (failure == QLatin1String("folder")) {
        // A folder in the mark file's place: no file can be written there.
        QVERIFY(QFile::remove(markFile));
        // With a directory at the mark path, opening it for writing fails while the path still
        // exists.
        QVERIFY(QDir().mkpath(markFile));
    } else if (failure == QLatin1String("clearing")) {
        // The trigger aborts any UPDATE on cartelas with its message, so the clearing fails after
        // the mark has been dealt with.
        bank.cards().exec("CREATE TRIGGER recusa BEFORE UPDATE ON cartelas "
                          "BEGIN SELECT RAISE(ABORT, 'a tabela não aceita'); END");
    } else if (failure == QLatin1String("damaged")) {
        QFile f(markFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300, '\0'));
    }
    // Snapshot of the mark file's bytes; in the folder case the open fails and the snapshot is
    // empty, matching the read afterwards.
    const QByteArray markBefore = [&] {
        QFile f(markFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The drive refuses every read of the mark file (a sector gone bad), though it opens.
    std::optional<testsupport::RefuseReadsAfter> unreadable;
    if (failure == QLatin1String("unreadable"))
        unreadable.emplace(QFileInfo(markFile).canonicalFilePath().toStdString(), 0);
    if (!failure.isEmpty()) {
        try {
            prep.zero();
            QFAIL("the bingo was zeroed");
        } catch (const common::UserError& e) {
            QVERIFY2(e.text().contains(refusal), qPrintable(e.text()));
            // Messages about a damaged or unreadable file must name it with native separators.
            if (failure == QLatin1String("damaged") || failure == QLatin1String("unreadable"))
                QVERIFY2(e.text().contains(QDir::toNativeSeparators(markFile)), qPrintable(e.text()));
        }
        if (unreadable) {
            // Proves that a read was really refused, then releases the guard so the comparison
            // below can read the file.
            QVERIFY(unreadable->refused() > 0);
            unreadable.reset();
        }
        QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas WHERE Validado='Sim'"), 3);
        QCOMPARE(preparedCards(bank), QStringLiteral("1..800/800"));
        // When only the clearing fails, the mark file stays readable: its current mark is still
        // the old one and no renewal ends it.
        if (failure == QLatin1String("clearing")) {
            QCOMPARE(bankmark::read(bank.folder(), bank.model()), bingo);
            QVERIFY(!bankmark::renewalEnding(bank.folder(), bank.model(), bingo));
        }
        QFile f(markFile);
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), markBefore);
        return;
    }
    // Success path: the new mark differs from the old, the renewal ending the old mark has reason
    // Zeroed and a time within ten minutes of now, and nothing ends the new mark yet.
    prep.zero();
    const QString next = bankmark::read(bank.folder(), bank.model());
    QVERIFY(!next.isEmpty() && next != bingo);
    const auto ended = bankmark::renewalEnding(bank.folder(), bank.model(), bingo);
    QVERIFY(ended);
    QCOMPARE(ended->reason, bankmark::Reason::Zeroed);
    QVERIFY(qAbs(ended->when.secsTo(QDateTime::currentDateTime())) < 600);
    QVERIFY(!bankmark::renewalEnding(bank.folder(), bank.model(), next));
}

// The mark file keeps the newest 100 marks: the 101st renewal drops the oldest, and the bank's
// own mark, with the renewals that led to it, stays.
// A mark file the drive would not read when it was saved before a "Zerar" is kept as it is when
// the "Zerar" is put back, never removed as if there had been none.
void TestPreparation::markFileUnreadWhenSavedIsKept()
{
    fixture::Bank bank(20);
    bank.addBareCards(10);
    bankmark::ensure(bank.folder(), bank.model());
    const QString markFile = bankmark::path(bank.folder(), bank.model());
    QFile f(markFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // save runs while reads are refused; putBack then reports the unread file and must leave its
    // bytes exactly as they were.
    bankmark::Saved saved;
    {
        const testsupport::RefuseReadsAfter unreadable(QFileInfo(markFile).canonicalFilePath().toStdString(),
                                                       0);
        saved = bankmark::save(bank.folder(), bank.model());
        QVERIFY(unreadable.refused() > 0);
    }
    const QString notBack = bankmark::putBack(saved);
    QVERIFY2(notBack.contains(QStringLiteral("não pôde ser lido")), qPrintable(notBack));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestPreparation::hundredAndFirstRenewalDropsTheOldest()
{
    fixture::Bank bank(20);
    // One NewBank renewal plus 100 more makes 101 marks; odd i gives Zeroed and even i gives
    // Restore, so the last renewal, at i=99, is Zeroed.
    QStringList marks = {bankmark::renew(bank.folder(), bank.model(), bankmark::Reason::NewBank)};
    for (int i = 0; i < 100; ++i)
        marks << bankmark::renew(bank.folder(), bank.model(),
                                 i % 2 ? bankmark::Reason::Zeroed : bankmark::Reason::Restore);
    QCOMPARE(bankmark::read(bank.folder(), bank.model()), marks.last());
    QFile f(bankmark::path(bank.folder(), bank.model()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // Only the first of the 101 marks is dropped; the other 100 are all still in the file.
    QVERIFY(!text.contains(marks.first()));
    for (qsizetype i = 1; i < marks.size(); ++i)
        QVERIFY2(text.contains(marks[i]), qPrintable(QString::number(i)));
    // The oldest mark is no longer known; the next one is ended by the one after it.
    QVERIFY(!bankmark::renewalsSince(bank.folder(), bank.model(), marks.first()));
    // From marks[1] the renewals are marks[2] through marks[100], which is 99.
    const auto fromSecond = bankmark::renewalsSince(bank.folder(), bank.model(), marks[1]);
    QVERIFY(fromSecond);
    QCOMPARE(fromSecond->size(), 99);
    // marks[99] is ended only by the last renewal, made at i=99 and so with reason Zeroed.
    const auto beforeLast = bankmark::renewalsSince(bank.folder(), bank.model(), marks[99]);
    QVERIFY(beforeLast);
    QCOMPARE(beforeLast->size(), 1);
    QCOMPARE(beforeLast->first().reason, bankmark::Reason::Zeroed);
    QCOMPARE(bankmark::renewalsSince(bank.folder(), bank.model(), marks.last())->size(), 0);
}

void TestPreparation::totalsOfTheModel_data()
{
    // The field names show that model 20 uses the unsuffixed columns while 15 and 10 use columns
    // with their number as suffix.
    QTest::addColumn<int>("model"); // 0: none of the five
    QTest::addColumn<QString>("totalCart");
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("totalPremio");
    QTest::newRow("75x20") << 20 << "200"
                           << "Bingo Ativo"
                           << "4";
    QTest::newRow("75x15") << 15 << "150"
                           << "Inativo"
                           << "2";
    QTest::newRow("60x10") << 10 << "100"
                           << "Bingo Ativo"
                           << "1";
    // With no model, the cart total and situation fall back to "0" and "Inativo", while the prize
    // total still comes from the unsuffixed column.
    QTest::newRow("no model") << 0 << "0"
                              << "Inativo"
                              << "4";
}

void TestPreparation::totalsOfTheModel()
{
    QFETCH(int, model);
    QFETCH(QString, totalCart);
    QFETCH(QString, situacao);
    QFETCH(QString, totalPremio);
    fixture::Bank bank(20);
    // Counts are stored scrambled with kKey; situations are written as plain text.
    auto s = [](const char* v) { return common::scrambleText(QString::fromLatin1(v), kKey); };
    bank.eventRecord().updateFirstRow({{"Total_cart", s("200")},
                                       {"Situacao", "Bingo Ativo"},
                                       {"Total_premio", s("4")},
                                       {"Total_cart15", s("150")},
                                       {"Situacao15", "Inativo"},
                                       {"Total_premio15", s("2")},
                                       {"Total_cart10", s("100")},
                                       {"Situacao10", "Bingo Ativo"},
                                       {"Total_premio10", s("1")}});
    const EventTotals t =
        EventTotals::load(bank.eventRecord(), model ? &common::CardModel::byNumbers(model) : nullptr, kKey);
    QCOMPARE(t.totalCart, totalCart);
    QCOMPARE(t.situacao, situacao);
    QCOMPARE(t.totalPremio, totalPremio);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestPreparation)
#include "tst_preparation.moc"
