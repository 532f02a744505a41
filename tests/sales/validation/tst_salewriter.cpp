/*
 * Checks the writing half of validation against a SalesFolder. saleValues builds one sale's column
 * map for each entry mode, and clearedValues builds the map that undoes a sale. selectCards turns
 * a parsed entry into the cards to write or throws a UserError, and runValidation writes those
 * cards one by one. runValidation reports counts, failures, the batch position and the seller
 * quota in a RunResult. The local validate helper chains parseCardEntry, selectCards and
 * runValidation with a fixed day and a secure random source; most tests go through it.
 */
#include "common/usererror.h"
#include "generation/randomsource.h"
#include "sales/validation/salewriter.h"
#include "salesfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

using namespace sales::validation;
using salesfixture::kCards;
using salesfixture::SalesFolder;

namespace {

// A fixed day keeps the date that Quick mode writes predictable.
const QDate kToday(2026, 12, 13);

// Fields full of quotes, dashes and accents, to prove they are stored as typed. The date differs
// from kToday, so the output shows which of the two a mode wrote.
SaleFields typedFields()
{
    SaleFields f;
    f.date = QDate(2026, 11, 30);
    f.buyer = QStringLiteral("JOÃO D'ÁVILA \"JJ\"");
    f.phone = QStringLiteral("(11)98765-4321");
    f.address = QStringLiteral("RUA 7 DE SETEMBRO, 10' -- ");
    f.city = QStringLiteral("SANTA BÁRBARA D'OESTE");
    f.sellerCode = QStringLiteral("7");
    f.sellerName = QStringLiteral("MARIA APARECIDA DOS SANTOS SILVA"); // 32 characters
    return f;
}

// The seller of typedFields() in the folder's seller register.
void registerTypedSeller(SalesFolder& f)
{
    f.registerSeller(7, QStringLiteral("MARIA APARECIDA DOS SANTOS SILVA"));
}

RunResult validate(SalesFolder& f, const QString& typed, RunRequest r = {})
{
    // A request without a valid day gets kToday, so callers set only the fields they test.
    if (!r.today.isValid())
        r.today = kToday;
    generation::SecureRandom random;
    // The invalidating flag changes what selection accepts: invalidationClearsTheSale selects a
    // sold card that a sale would refuse.
    const Selection s = selectCards(*f.db, kCards, parseCardEntry(typed), r.invalidating);
    return runValidation(*f.db, kCards, s.cards, r, random);
}

} // namespace

class TestSaleWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writerPerMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected");
        const int quick = int(EntryMode::Quick), extra = int(EntryMode::ExtraFields);
        // Quick mode writes today in Pago, ignoring fields.date.
        QTest::newRow("quick: today, whatever the date box") << quick << "Pago" << QVariant("2026-12-13");
        // An invalid expected value means the column must be absent from the map, not merely
        // empty.
        QTest::newRow("quick: no buyer") << quick << "Identifica" << QVariant();
        QTest::newRow("quick: no seller") << quick << "Vendedor" << QVariant();
        QTest::newRow("quick: chance") << quick << "Valid_tipo" << QVariant("Ch2");
        QTest::newRow("extra: typed date") << extra << "Pago" << QVariant("2026-11-30");
        QTest::newRow("extra: buyer as typed") << extra << "Identifica" << QVariant("JOÃO D'ÁVILA \"JJ\"");
        // Only the phone's digits are kept: "(11)98765-4321" becomes "11987654321".
        QTest::newRow("extra: phone digits") << extra << "Fone" << QVariant("11987654321");
        QTest::newRow("extra: city") << extra << "Cidade" << QVariant("SANTA BÁRBARA D'OESTE");
        // Vendedor is the code, a dash, then the 32-character name cut to its first 21 characters.
        QTest::newRow("extra: code and 21 characters of the name")
            << extra << "Vendedor" << QVariant("7-MARIA APARECIDA DOS S");
        QTest::newRow("extra: mark") << extra << "Validado" << QVariant("Sim");
    }
    void writerPerMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        const QVariantMap v =
            saleValues(EntryMode(mode), 1, typedFields(), kToday, QString(), QStringLiteral("ABCD1234"));
        if (!expected.isValid())
            QVERIFY2(!v.contains(column), qPrintable(column));
        else
            QCOMPARE(v.value(column).toString(), expected.toString());
    }

    void invalidationEmptiesElevenFields()
    {
        const QVariantMap v = clearedValues();
        // Exactly eleven columns, each present with an empty value.
        QCOMPARE(v.size(), 11);
        for (const char* c : {"Validado", "Pago", "Identifica", "Endereco", "Cidade", "Fone", "Valid_tipo",
                              "Vendedor", "Lote", "AutDigital", "Env_online"})
            QVERIFY2(v.contains(QString::fromLatin1(c)) &&
                         v.value(QString::fromLatin1(c)).toString().isEmpty(),
                     c);
    }

    // Quotes in every field are stored as typed.
    void storesQuotesAsTyped()
    {
        SalesFolder f;
        registerTypedSeller(f);
        RunRequest r;
        r.mode = EntryMode::ExtraFields;
        r.fields = typedFields();
        const RunResult res = validate(f, QStringLiteral("7"), r);
        QCOMPARE(res.written, 1);
        QCOMPARE(f.card(7, QStringLiteral("Identifica")).toString(), typedFields().buyer);
        QCOMPARE(f.card(7, QStringLiteral("Endereco")).toString(), typedFields().address);
        QCOMPARE(f.card(7, QStringLiteral("Cidade")).toString(), typedFields().city);
        // The card also receives an eight-character authorization code.
        QCOMPARE(f.card(7, QStringLiteral("AutDigital")).toString().size(), 8);
    }

    void refusedEntriesChangeNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("card 0") << "0"
                                << "Não existe a cartela 0. As cartelas começam no número 1.";
        QTest::newRow("above the bank") << "999"
                                        << "Cartela não existente";
        QTest::newRow("not prepared") << "45"
                                      << "Cartela não existente";
        QTest::newRow("range without a prepared card") << "41-50"
                                                       << "Cartela não existente";
        // The reversed range that the parser kept is refused here.
        QTest::newRow("reversed range") << "40-10"
                                        << "Cartela não existente";
        // One sold card inside a range cancels the whole range instead of being skipped.
        QTest::newRow("range holding a sold card") << "10-20"
                                                   << "Processo Cancelado.";
        QTest::newRow("a sold card") << "15"
                                     << "Cartela não Disponível para Validação";
    }
    void refusedEntriesChangeNothing()
    {
        // Fifty cards, forty prepared, card 15 already sold; every refusal below must leave that
        // single sale as the only one.
        SalesFolder f(50, 40);
        f.sell(15);
        QFETCH(QString, typed);
        try {
            selectCards(*f.db, kCards, parseCardEntry(typed), false);
            QFAIL("selected");
        } catch (const common::UserError& e) {
            QFETCH(QString, message);
            // Only the start of the message is compared, since the text may continue after it.
            QVERIFY2(e.text().startsWith(message), qPrintable(e.text()));
            // Card 0 is refused by the card entry, in the words both programs share; the
            // window shows it under "VALTREMONIA 6" as well.
            if (typed != QLatin1String("0"))
                QCOMPARE(e.caption(), QStringLiteral("VALTREMONIA 6"));
        }
        QCOMPARE(f.soldCount(), 1);
    }

    // Cards 38 to 40 outside the active event: 10 to 37 are written, after the notice.
    void rangePastThePreparedCards()
    {
        SalesFolder f(50, 37);
        // Cards 10 to 37 are the 28 prepared cards in the range; 38 to 40 are dropped. The notice
        // still quotes the typed bounds.
        const Selection s = selectCards(*f.db, kCards, parseCardEntry(QStringLiteral("10-40")), false);
        QVERIFY(s.notice.text.contains(QStringLiteral("serão validadas entre: 10 e 40\n")));
        generation::SecureRandom random;
        RunRequest r;
        r.today = kToday;
        const RunResult res = runValidation(*f.db, kCards, s.cards, r, random);
        QCOMPARE(res.written, 28);
        QCOMPARE(res.lastWritten, 37LL);
        QCOMPARE(f.soldCount(), 28);
        QVERIFY(f.card(38, QStringLiteral("Validado")).toString().isEmpty());
    }

    void rangeCardsGetCodesOfTheirOwn()
    {
        SalesFolder f;
        validate(f, QStringLiteral("1-30"));
        QSet<QString> codes;
        for (int n = 1; n <= 30; ++n)
            codes.insert(f.card(n, QStringLiteral("AutDigital")).toString());
        // Thirty distinct codes show that each card in a range draws its own code.
        QCOMPARE(codes.size(), 30);
    }

    // A card that cannot be written: the cards before it stay written and counted, the
    // card and those after it are untouched.
    void failingCardStopsTheRun()
    {
        SalesFolder f;
        Batches batches(*f.db, kCards);
        const int id = batches.create(QStringLiteral("L1"), QStringLiteral("100"));
        batches.open(id, QStringLiteral("EVENTO"), 20, 75);
        // The trigger aborts any update of card 14 with the given message, so the run fails
        // partway through the range.
        f.db->exec(kCards,
                   QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON cartelas WHEN NEW.Cartela = 14 "
                                  "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        RunRequest r;
        r.batchPanelShown = true;
        r.batch = batches.takePosition();
        const RunResult res = validate(f, QStringLiteral("10-20"), r);
        QVERIFY(res.failed);
        QCOMPARE(res.failedCard, 14LL);
        QVERIFY(res.failure.contains(QStringLiteral("disco cheio")));
        // Cards 10 to 13 were written before the failure, four in all. The fourth, card 13,
        // carries batch position L1/4, and the batch counts only those four.
        QCOMPARE(res.written, 4);
        QCOMPARE(res.lastWritten, 13LL);
        QCOMPARE(f.soldCount(), 4);
        QCOMPARE(f.card(13, QStringLiteral("Lote")).toString(), QStringLiteral("L1/4"));
        QCOMPARE(f.batch(QStringLiteral("L1"), QStringLiteral("QtValidadas")).toInt(), 4);
        QCOMPARE(f.batch(QStringLiteral("L1"), QStringLiteral("Ult_posicao")).toInt(), 5);
    }

    // The batch table gone while the window was open: the sale is refused, no card is sold
    // and no empty batch table is left in its place.
    void goneBatchTableIsNotCreated()
    {
        SalesFolder f;
        Batches batches(*f.db, kCards);
        const int id = batches.create(QStringLiteral("L1"), QStringLiteral("100"));
        batches.open(id, QStringLiteral("EVENTO"), 20, 75);
        RunRequest r;
        r.batchPanelShown = true;
        r.batch = batches.takePosition();
        const QString path = f.db->filePath(QString::fromLatin1(kBatchesFile));
        // closeFile releases the database's hold on the file before it is removed from disk.
        f.db->closeFile(QString::fromLatin1(kBatchesFile));
        QVERIFY(QFile::remove(path));
        try {
            validate(f, QStringLiteral("10"), r);
            QFAIL("a sale went on without its batch table");
        } catch (const common::UserError& e) {
            // The message carries the missing file's path with native separators and a trailing
            // space.
            QCOMPARE(e.text(),
                     QStringLiteral("Tabela não encontrada: %1. ").arg(QDir::toNativeSeparators(path)));
        }
        // The file is not recreated empty by the failed sale.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(f.soldCount(), 0);
    }

    void invalidationClearsTheSale()
    {
        SalesFolder f;
        registerTypedSeller(f);
        RunRequest r;
        r.mode = EntryMode::ExtraFields;
        r.fields = typedFields();
        validate(f, QStringLiteral("7"), r);
        // Env_online is set on the sold card so the invalidation must clear that column too.
        f.sell(7, {{QStringLiteral("Env_online"), QStringLiteral("S")}});
        RunRequest undo;
        undo.invalidating = true;
        const RunResult res = validate(f, QStringLiteral("7"), undo);
        QVERIFY2(!res.failed, qPrintable(res.failure));
        QCOMPARE(res.written, 1);
        for (const char* c : {"Validado", "Identifica", "Endereco", "Cidade", "Fone", "Valid_tipo",
                              "Vendedor", "Lote", "AutDigital", "Env_online"})
            QVERIFY2(f.card(7, QString::fromLatin1(c)).toString().isEmpty(), c);
        // Pago is checked as null rather than as empty text.
        QVERIFY(f.card(7, QStringLiteral("Pago")).isNull());
    }

    // A sale names only a seller of the register, under the register's name, whatever the
    // window's name box held; a code the register lacks sells nothing.
    void sellerOfTheRegister_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nameBox");
        QTest::addColumn<QString>("written"); // empty: refused
        QTest::newRow("in the register") << "7"
                                         << "MARIA APARECIDA DOS SANTOS SILVA"
                                         << "7-MARIA APARECIDA DOS S";
        QTest::newRow("name box left from another seller") << "7"
                                                           << "JOÃO"
                                                           << "7-MARIA APARECIDA DOS S";
        QTest::newRow("name box never filled") << "7"
                                               << ""
                                               << "7-MARIA APARECIDA DOS S";
        QTest::newRow("not in the register") << "8"
                                             << ""
                                             << "";
        QTest::newRow("not in the register, a name left") << "99"
                                                          << "MARIA"
                                                          << "";
    }
    void sellerOfTheRegister()
    {
        QFETCH(QString, code);
        QFETCH(QString, nameBox);
        QFETCH(QString, written);
        SalesFolder f;
        registerTypedSeller(f);
        RunRequest r;
        r.mode = EntryMode::ExtraFields;
        r.fields = typedFields();
        r.fields.sellerCode = code;
        r.fields.sellerName = nameBox;
        // An empty expected value marks a refusal. An unknown seller code refuses the range 7-9
        // before any card is written, so nothing is sold.
        if (written.isEmpty()) {
            try {
                validate(f, QStringLiteral("7-9"), r);
                QFAIL("the sale was made");
            } catch (const common::UserError& e) {
                QCOMPARE(e.text(), QStringLiteral("Código de Vendedor não encontrado..."));
            }
            QCOMPARE(f.soldCount(), 0);
            return;
        }
        // The name box is ignored; all three cards carry the register's name for code 7.
        QCOMPARE(validate(f, QStringLiteral("7-9"), r).written, 3);
        for (int n = 7; n <= 9; ++n)
            QCOMPARE(f.card(n, QStringLiteral("Vendedor")).toString(), written);
    }

    // The fixed seller goes with the first cards of a range and is released after them.
    void quotaReleasesTheSellerInsideARange()
    {
        SalesFolder f;
        registerTypedSeller(f);
        RunRequest r;
        r.mode = EntryMode::ExtraFields;
        r.fields = typedFields();
        // With quota 2 on the range 1-2, both cards get the seller and the second one releases it.
        // The returned quota comes back unfixed.
        r.quota = SellerQuota{true, 2};
        const RunResult res = validate(f, QStringLiteral("1-2"), r);
        QVERIFY(res.sellerReleased);
        QVERIFY(!res.quota.fixed);
        QVERIFY(!f.card(1, QStringLiteral("Vendedor")).toString().isEmpty());
        QVERIFY(!f.card(2, QStringLiteral("Vendedor")).toString().isEmpty());
        // With quota 1 on the range 3-4, the release happens inside the range: card 3 keeps the
        // seller and card 4 has none. The two-card range is not refused against the quota.
        r.quota = SellerQuota{true, 1};
        validate(f, QStringLiteral("3-4"), r);
        QVERIFY(!f.card(3, QStringLiteral("Vendedor")).toString().isEmpty());
        QVERIFY(f.card(4, QStringLiteral("Vendedor")).toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSaleWriter)
#include "tst_salewriter.moc"
