/*
 * Tests the batch rules of card validation, each test on a fresh SalesFolder. It covers creating,
 * opening, closing, zeroing and removing batches through Batches, and how a validation run stamps
 * each card with a batch name and position. The helper validateInBatch builds a RunRequest,
 * selects cards from typed entry text and calls runValidation. Unless invalidating, it first takes
 * the open batch's position, so a batch must be open before such a run. The helper refusal turns a
 * thrown common::UserError into its text, and most tests match only the start of that text.
 */
#include "common/usererror.h"
#include "generation/randomsource.h"
#include "sales/validation/batches.h"
#include "sales/validation/salewriter.h"
#include "salesfixture.h"

#include <QTest>

using namespace sales::validation;
using salesfixture::kCards;
using salesfixture::SalesFolder;

namespace {

// Builds its own Batches on the same database and cards table as the test's, so the batch the test
// opened is the one takePosition finds. Invalidating runs skip takePosition and so need no open
// batch.
RunResult validateInBatch(SalesFolder& f, const QString& typed, bool invalidating = false)
{
    Batches batches(*f.db, kCards);
    RunRequest r;
    // A fixed date keeps each run independent of the clock.
    r.today = QDate(2026, 12, 13);
    r.invalidating = invalidating;
    r.batchPanelShown = true;
    if (!invalidating)
        r.batch = batches.takePosition();
    generation::SecureRandom random;
    const Selection s = selectCards(*f.db, kCards, parseCardEntry(typed), invalidating);
    return runValidation(*f.db, kCards, s.cards, r, random);
}

// Returns an empty string when fn throws nothing, so a startsWith check on a non-empty prefix then
// fails. Any exception other than UserError passes through and fails the test.
QString refusal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const common::UserError& e) {
        return e.text();
    }
    return QString();
}

} // namespace

class TestValidationBatches : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A batch of limit 3 receiving 1-5: three stubs, the batch closes, 4 and 5 stay unsold.
    void batchClosesAtItsLimit()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        // The name is given in lower case, yet the stubs read L01A/1, so stored names are
        // upper-cased.
        const int id = b.create(QStringLiteral("l01a"), QStringLiteral("3"));
        b.open(id, QStringLiteral("BINGO"), 20, 75);
        // With limit 3, cards 1, 2 and 3 take positions 1 to 3 and the batch closes. lastWritten
        // is therefore 3, and cards 4 and 5 stay unvalidated.
        const RunResult res = validateInBatch(f, QStringLiteral("1-5"));
        QVERIFY(res.batchClosed);
        QCOMPARE(res.lastWritten, 3LL);
        QCOMPARE(f.card(1, QStringLiteral("Lote")).toString(), QStringLiteral("L01A/1"));
        QCOMPARE(f.card(3, QStringLiteral("Lote")).toString(), QStringLiteral("L01A/3"));
        QVERIFY(f.card(4, QStringLiteral("Validado")).toString().isEmpty());
        QCOMPARE(b.find(id)->status, QStringLiteral("Fechado"));
        QCOMPARE(b.find(id)->count, 3);
        // After three stubs lastPosition is 4: it holds the next position to hand out, not the
        // last one used.
        QCOMPARE(b.find(id)->lastPosition, 4);
        QCOMPARE(b.find(id)->model, 20);
    }

    // Giving a card back returns the count only: the next stub takes a free position.
    void giveBackKeepsThePosition()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        const int first = b.create(QStringLiteral("L01A"), QStringLiteral("3"));
        b.open(first, QStringLiteral("BINGO"), 20, 75);
        validateInBatch(f, QStringLiteral("1-3"));
        // Another batch is under the cursor: the count goes back to the card's own batch.
        const int second = b.create(QStringLiteral("L02A"), QStringLiteral("3"));
        // Invalidating card 2 drops the first batch's count from 3 to 2 and leaves lastPosition at
        // 4. The second batch, though newer, gains nothing.
        validateInBatch(f, QStringLiteral("2"), true);
        QCOMPARE(b.find(first)->count, 2);
        QCOMPARE(b.find(first)->lastPosition, 4);
        QCOMPARE(b.find(second)->count, 0);
        // The batch closed itself on its third stub, so its status must be cleared before it can
        // be opened again.
        b.removeStatus(first);
        b.open(first, QStringLiteral("BINGO"), 20, 75);
        validateInBatch(f, QStringLiteral("9"));
        // The freed position 2 is not reused: card 9 gets the stored next position, 4.
        QCOMPARE(f.card(9, QStringLiteral("Lote")).toString(), QStringLiteral("L01A/4"));
        QCOMPARE(f.card(3, QStringLiteral("Lote")).toString(), QStringLiteral("L01A/3"));
    }

    // Positions pushed past the limit by given-back cards never reach the card cut short:
    // such a card is refused and stays unsold.
    void positionThatDoesNotFitIsRefused()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        const int id = b.create(QStringLiteral("ABCD"), QStringLiteral("999"));
        b.open(id, QStringLiteral("BINGO"), 20, 75);
        // Sets the next position directly, as given-back cards would. Card 1 then takes 999, and
        // card 2 would need 1000.
        f.db->exec(QStringLiteral("ControleLotes.db"),
                   QStringLiteral("UPDATE ControleLotes SET Ult_posicao = 999 WHERE AutoLote = ?"), {id});
        const RunResult res = validateInBatch(f, QStringLiteral("1-2"));
        QCOMPARE(f.card(1, QStringLiteral("Lote")).toString(), QStringLiteral("ABCD/999"));
        // The run reports the card that does not fit instead of throwing, and the count stays at
        // 1, for card 1 alone.
        QVERIFY(res.failed);
        QCOMPARE(res.failedCard, 2LL);
        QVERIFY(res.failure.contains(QStringLiteral("não cabe")));
        QVERIFY(f.card(2, QStringLiteral("Validado")).toString().isEmpty());
        QCOMPARE(b.find(id)->count, 1);
    }

    void limitChangeIsChecked()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        const int id = b.create(QStringLiteral("L01A"), QStringLiteral("10"));
        // For the four-character name, a limit of 5000 is refused while 150 fits.
        QVERIFY(refusal([&] {
                    b.changeLimit(id, QStringLiteral("5000"));
                }).startsWith(QStringLiteral("O LIMITE 5000")));
        b.changeLimit(id, QStringLiteral("150"));
        QCOMPARE(b.find(id)->limit, 150);
    }

    void conditionPicksOneBatch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<qint64>>("cards");
        // Cards: 1 L1/1, 2 L1/2, 3 L10/1, 4 L_1/1, 5 LA1/1, 6 "L1", 7 L1/X, 8 L1/
        QTest::newRow("L1") << "L1" << QList<qint64>{1, 2, 6};
        QTest::newRow("L10") << "L10" << QList<qint64>{3};
        // Underscore and percent match only themselves, not as SQL LIKE wildcards.
        QTest::newRow("underscore is no wildcard") << "L_1" << QList<qint64>{4};
        QTest::newRow("LA1") << "LA1" << QList<qint64>{5};
        QTest::newRow("percent is no wildcard") << "L%" << QList<qint64>{};
    }
    void conditionPicksOneBatch()
    {
        SalesFolder f;
        // Card i+1 gets lotes[i], matching the stamp list in the data comment.
        const QStringList lotes = {"L1/1", "L1/2", "L10/1", "L_1/1", "LA1/1", "L1", "L1/X", "L1/"};
        for (int i = 0; i < lotes.size(); ++i)
            f.sell(i + 1, {{QStringLiteral("Lote"), lotes.at(i)}});
        Batches b(*f.db, kCards);
        QList<qint64> got;
        QFETCH(QString, name);
        for (const QSqlRecord& r : b.cardsOf(name))
            got << r.value(QStringLiteral("Cartela")).toLongLong();
        QFETCH(QList<qint64>, cards);
        QCOMPARE(got, cards);
    }

    void creationRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("message");
        // An empty limit and a limit of 0 give the same message.
        QTest::newRow("no limit") << "L02"
                                  << ""
                                  << "É obrigatório informar um LIMITE!";
        QTest::newRow("limit 0") << "L02"
                                 << "0"
                                 << "É obrigatório informar um LIMITE!";
        QTest::newRow("long name") << "L0001"
                                   << "10"
                                   << "Limite de caracteres é e 4 para o nome do Lote!";
        QTest::newRow("same name") << "L01A"
                                   << "10"
                                   << "Já existe um Lote criado com Esse Nome. Favor mude o nome!";
        // L01A already exists, yet the limit message comes back, so the fit check runs before the
        // name check.
        QTest::newRow("positions do not fit") << "L01A"
                                              << "1000"
                                              << "O LIMITE 1000 não cabe";
        // A decimal written with a comma is not taken as a number.
        QTest::newRow("not a number") << "L03"
                                      << "1,5"
                                      << "O LIMITE do Lote deve ser um número";
    }
    void creationRefusals()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        // Creates L01A first so the same-name row clashes. After every refusal only this one batch
        // may remain.
        b.create(QStringLiteral("L01A"), QStringLiteral("999"));
        QFETCH(QString, name);
        QFETCH(QString, limit);
        const QString text = refusal([&] { b.create(name, limit); });
        QFETCH(QString, message);
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QCOMPARE(b.all().size(), 1);
        // A short name takes a longer limit.
        b.create(QStringLiteral("A"), QStringLiteral("999999"));
    }

    void openingRules()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        // With no batches at all, opening is refused.
        QVERIFY(refusal([&] { b.checkCanOpen(0); }).startsWith(QStringLiteral("Não exite Lotes Criados")));
        const int one = b.create(QStringLiteral("L1"), QStringLiteral("10"));
        const int two = b.create(QStringLiteral("L2"), QStringLiteral("10"));
        b.open(one, QStringLiteral("BINGO"), 20, 75);
        // Only one batch may be open at a time.
        QVERIFY(refusal([&] {
                    b.open(two, QStringLiteral("BINGO"), 20, 75);
                }).startsWith(QStringLiteral("Você possui Lote(s) aberto(s).")));
        b.close(one);
        b.close(two);
        // A closed batch stays unopenable until removeStatus clears its status.
        QVERIFY(refusal([&] {
                    b.open(two, QStringLiteral("BINGO"), 20, 75);
                }).startsWith(QStringLiteral("Esse Lote já foi Fechado.")));
        b.removeStatus(two);
        b.open(two, QStringLiteral("BINGO"), 20, 75);
        QVERIFY(b.find(two)->isOpen());
        // takePosition picks the one open batch.
        QCOMPARE(b.takePosition().id, two);
    }

    void validatingWithoutAnOpenBatchIsRefused()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        b.create(QStringLiteral("L1"), QStringLiteral("10"));
        QVERIFY(refusal([&] {
                    // The batch exists but is not open, so taking a position is refused.
                    b.takePosition();
                }).startsWith(QStringLiteral("Você ativou o recurso de Validar")));
    }

    // Zeroing L1 beside an open L2: L1's cards are cleared, L10's kept, and L1 is left
    // without status rather than opened as a second batch.
    void zeroingBesideAnOpenBatch()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        const int l1 = b.create(QStringLiteral("L1"), QStringLiteral("2"));
        const int l10 = b.create(QStringLiteral("L10"), QStringLiteral("5"));
        b.open(l1, QStringLiteral("BINGO"), 20, 75);
        validateInBatch(f, QStringLiteral("1-2"));
        b.open(l10, QStringLiteral("BINGO"), 20, 75);
        validateInBatch(f, QStringLiteral("3-4"));
        // Points are set on card 1 so the test can check that zeroBatch resets them to 0.
        f.db->exec(kCards, QStringLiteral("UPDATE cartelas SET PONTOS = 5 WHERE Cartela = 1"));
        // L10 is open, so the zeroed L1 is left without status instead of being opened beside it.
        const auto msg = b.zeroBatch(l1);
        QVERIFY(msg.text.contains(QStringLiteral("ficou sem STATUS")));
        QVERIFY(f.card(1, QStringLiteral("Validado")).toString().isEmpty());
        QCOMPARE(f.card(1, QStringLiteral("PONTOS")).toInt(), 0);
        // The card stamped L10/1 keeps its stamp, because zeroing L1 matches the name exactly.
        QCOMPARE(f.card(3, QStringLiteral("Lote")).toString(), QStringLiteral("L10/1"));
        QCOMPARE(b.find(l1)->status, QString());
        QCOMPARE(b.find(l1)->count, 0);
        QVERIFY(b.find(l10)->isOpen());
        // Alone, the zeroed batch opens again.
        b.close(l10);
        // With no other batch open, the zeroed batch is opened and the plain success text is
        // returned.
        QCOMPARE(b.zeroBatch(l10).text, QStringLiteral("Cartelas do Lote Zeradas com Sucesso!"));
        QVERIFY(b.find(l10)->isOpen());
    }

    void removingABatchClearsItsCards()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        const int id = b.create(QStringLiteral("B2"), QStringLiteral("5"));
        b.open(id, QStringLiteral("BINGO"), 20, 75);
        validateInBatch(f, QStringLiteral("1-2"));
        // Removing the batch also clears its sold cards, bringing the sold count to 0.
        b.remove(id);
        QCOMPARE(f.soldCount(), 0);
        QVERIFY(b.all().isEmpty());
    }

    void zeroAllNeedsTheCardsCleared()
    {
        SalesFolder f;
        Batches b(*f.db, kCards);
        const int id = b.create(QStringLiteral("B2"), QStringLiteral("5"));
        b.open(id, QStringLiteral("BINGO"), 20, 75);
        validateInBatch(f, QStringLiteral("1"));
        // zeroAll is refused while any card still carries a Lote. Blanking that column lets it
        // proceed.
        QVERIFY(refusal([&] { b.zeroAll(); }).startsWith(QStringLiteral("Você precisa Zerar")));
        f.db->exec(kCards, QStringLiteral("UPDATE cartelas SET Lote = ''"));
        b.zeroAll();
        // zeroAll keeps the name and limit but resets count, status and model.
        const Batch z = *b.find(id);
        QCOMPARE(z.name, QStringLiteral("B2"));
        QCOMPARE(z.limit, 5);
        QCOMPARE(z.count, 0);
        QCOMPARE(z.status, QString());
        QCOMPARE(z.model, 0);
    }
};

QTEST_GUILESS_MAIN(TestValidationBatches)
#include "tst_validationbatches.moc"
