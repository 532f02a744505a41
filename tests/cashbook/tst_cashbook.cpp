/*
 * Tests the cash book's store over two SQLite tables, Cad_cx.db for books and Caixa.DB for
 * entries, which the Books fixture creates fresh in a temporary folder for each test. Results are
 * read back through the store's own readers (books, entries, totals) and through an outside
 * sqlite3 run (sqlRows). The outside run shows stored columns, NULLs and file integrity as another
 * program would find them. checkCashEntry is tested alone on drafts, without a store. One test
 * holds an exclusive lock on the books file from a second connection, so that a book deletion
 * fails and leaves both tables untouched.
 */
#include "common/tabledef.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/database.h"
#include "shell/cashbook/cashbook.h"
#include "sqlitereader.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace shell;

namespace {

// A program folder holding only the two cash-book tables.
struct Books
{
    // Declared first so the folder exists before the database and store are built, and, destroyed
    // last, outlives them.
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz2")};
    CashBookStore store{db};

    Books()
    {
        // The folder is set before the tables are created, so both table files land in the
        // temporary folder.
        db.setFolder(dir.path());
        db.createTable(cashBooksDefinition());
        db.createTable(cashEntriesDefinition());
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

// The rows an outside reader (sqlite3) finds.
QStringList sqlRows(const QString& file, const QString& sql)
{
    // A failed sqlite3 run yields one row starting "<erro>" with its error output, so a comparison
    // fails showing the reason instead of an empty list.
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    if (run.exitCode != 0)
        return {QStringLiteral("<erro>") + QString::fromUtf8(run.err)};
    // sqlite3 prints one row per line with columns joined by "|", the form the expected lists use;
    // empty lines are dropped.
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

CashEntryInput input(const QString& category, const QString& description, double value, CashEntryType type)
{
    return {category, description, value, type};
}

// A fixed day, so the stored Data column and the read-back date can be compared exactly.
const QDate kDay(2026, 12, 13);

} // namespace

class TestCashBook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryChecks_data();
    void entryChecks();
    void booksWithOneNameKeepTheirOwnEntries();
    void creditAndDebitColumns();
    void descriptionCutToStoredWidth();
    void bookNames();
    void totalsInCents();
    void alteringKeepsDateBookAndTakesTheType();
    void alteringAVanishedEntryWritesNothing();
    void deletingABookTakesItsEntriesOnly();
    void failedDeletionDeletesNothing();
    void categoriesAreFixedAndSorted();
};

void TestCashBook::entryChecks_data()
{
    QTest::addColumn<qint64>("book");
    QTest::addColumn<bool>("newBook");
    QTest::addColumn<QString>("category");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("notice");
    const QString cat = QStringLiteral("Diversos");
    // Book 0 stands for no open book; with newBook set it gives the not-created notice instead.
    QTest::newRow("no book open") << qint64(0) << false << cat << 5.0 << "x" << kAbraUmCaixa;
    QTest::newRow("new book not created") << qint64(0) << true << cat << 5.0 << "x" << kNovoCaixaNaoCriado;
    QTest::newRow("no category") << qint64(3) << false << "" << 5.0 << "x"
                                 << "Favor, informe a Categoria!";
    QTest::newRow("zero value") << qint64(3) << false << cat << 0.0 << "x"
                                << "Favor, Informe o Valor do Lançamento!";
    // A value under a cent counts as no value: 0.004 gets the same notice as 0.
    QTest::newRow("value below a cent") << qint64(3) << false << cat << 0.004 << "x"
                                        << "Favor, Informe o Valor do Lançamento!";
    QTest::newRow("blank description") << qint64(3) << false << cat << 5.0 << "   "
                                       << "Favor, Descreva o Lançmento!";
    // A negative value passes the check, as the empty notice shows.
    QTest::newRow("negative value accepted") << qint64(3) << false << cat << -5.0 << "estorno"
                                             << "";
    QTest::newRow("entry accepted") << qint64(3) << false << cat << 5.0 << "x"
                                    << "";
}

void TestCashBook::entryChecks()
{
    QFETCH(qint64, book);
    QFETCH(bool, newBook);
    QFETCH(QString, category);
    QFETCH(double, value);
    QFETCH(QString, description);
    QFETCH(QString, notice);
    CashEntryDraft draft{book, newBook, input(category, description, value, CashEntryType::Debit)};
    // An empty notice text means the draft is accepted.
    QCOMPARE(checkCashEntry(draft).text, notice);
}

void TestCashBook::booksWithOneNameKeepTheirOwnEntries()
{
    // Two books named alike, with an apostrophe: each keeps its entries and totals.
    Books b;
    const QString name = QStringLiteral("Bingo d'Ouro");
    // Book names need not be unique: the same name, apostrophe included, gets a new code each
    // time.
    const qint64 first = b.store.createBook(name);
    const qint64 second = b.store.createBook(name);
    QVERIFY(first != second);
    b.store.addEntry(first, input("Diversos", "primeiro", 10, CashEntryType::Credit), kDay);
    b.store.addEntry(second, input("Viagens", "segundo", 4, CashEntryType::Debit), kDay);
    b.store.addEntry(second, input("Viagens", "segundo 2", 6, CashEntryType::Debit), kDay);

    const auto books = b.store.books();
    QCOMPARE(books.size(), 2);
    QCOMPARE(books[0].name, name);
    QCOMPARE(books[1].name, name);
    QCOMPARE(b.store.entries(first).size(), 1);
    QCOMPARE(b.store.entries(second).size(), 2);
    QCOMPARE(b.store.totals(first).creditCents, 1000);
    QCOMPARE(b.store.totals(second).debitCents, 1000);
    QCOMPARE(b.store.totals(second).creditCents, 0);
    // The outside reader sees both names exactly, apostrophe intact.
    QCOMPARE(sqlRows(b.file("Cad_cx.db"), "SELECT Nome_evento FROM Cad_cx"), (QStringList{name, name}));
}

void TestCashBook::creditAndDebitColumns()
{
    // The value goes to Receita for a credit and to Despesas for a debit; the other stays
    // empty; the entry is dated the day given, stored as an ISO date.
    Books b;
    const qint64 book = b.store.createBook("Caixa");
    // 1234.567 is stored rounded to cents, 1234.57; quote() makes the empty column show as NULL
    // instead of an empty field.
    b.store.addEntry(book, input("Venda de Cartelas", "vendas", 1234.567, CashEntryType::Credit), kDay);
    b.store.addEntry(book, input("Combustível", "gasolina", 80.1, CashEntryType::Debit), kDay);
    QCOMPARE(
        sqlRows(b.file("Caixa.DB"),
                "SELECT Cod_evento, Categoria, Descricao, Data, quote(Receita), quote(Despesas) FROM Caixa"),
        (QStringList{QStringLiteral("%1|Venda de Cartelas|vendas|2026-12-13|1234.57|NULL").arg(book),
                     QStringLiteral("%1|Combustível|gasolina|2026-12-13|NULL|80.1").arg(book)}));
    const auto entries = b.store.entries(book);
    QCOMPARE(entries[0].type(), CashEntryType::Credit);
    QCOMPARE(entries[0].value(), 1234.57);
    QCOMPARE(entries[1].type(), CashEntryType::Debit);
    QCOMPARE(entries[1].date, kDay);
}

void TestCashBook::descriptionCutToStoredWidth()
{
    Books b;
    const qint64 book = b.store.createBook("Caixa");
    const QString pasted =
        QStringLiteral("Descrição colada muito longa com 'aspas' e mais texto além do limite");
    b.store.addEntry(book, input("Diversos", pasted, 1, CashEntryType::Debit), kDay);
    // The description is cut to its first 40 characters, quotes kept.
    QCOMPARE(b.store.entries(book)[0].description, pasted.left(40));
}

void TestCashBook::bookNames()
{
    Books b;
    // A blank name is refused and creates no book.
    QVERIFY_THROWS_EXCEPTION(common::UserError, b.store.createBook("   "));
    QVERIFY(b.store.books().isEmpty());
    // An over-long name is kept, cut to kCashBookNameWidth characters.
    const qint64 code = b.store.createBook(QString(120, QLatin1Char('x')));
    QCOMPARE(b.store.books()[0].code, code);
    QCOMPARE(b.store.books()[0].name.size(), kCashBookNameWidth);
}

void TestCashBook::totalsInCents()
{
    // Many cents add up exactly; negative values count with their sign.
    Books b;
    const qint64 book = b.store.createBook("Caixa");
    // Ten credits of 0.1 must total exactly 100 cents; the -0.3 credit brings it to 70, and with a
    // 20-cent debit the balance is (70 - 20) / 100 = 0.5.
    for (int i = 0; i < 10; ++i)
        b.store.addEntry(book, input("Diversos", "moeda", 0.1, CashEntryType::Credit), kDay);
    b.store.addEntry(book, input("Ajuste de Caixa", "estorno", -0.3, CashEntryType::Credit), kDay);
    b.store.addEntry(book, input("Diversos", "troco", 0.2, CashEntryType::Debit), kDay);
    const CashTotals t = b.store.totals(book);
    QCOMPARE(t.creditCents, 70);
    QCOMPARE(t.debitCents, 20);
    QCOMPARE(t.balance(), 0.5);
}

void TestCashBook::alteringKeepsDateBookAndTakesTheType()
{
    Books b;
    const qint64 book = b.store.createBook("Caixa");
    const qint64 code = b.store.addEntry(book, input("Diversos", "doação", 50, CashEntryType::Credit), kDay);
    // Altering takes the new category, description, value and type, but keeps the entry's code,
    // book and date.
    b.store.alterEntry(code, input("Patrocícios/Doações", "doação corrigida", 55, CashEntryType::Credit));
    CashEntry e = b.store.entries(book)[0];
    QCOMPARE(e.code, code);
    QCOMPARE(e.book, book);
    QCOMPARE(e.date, kDay);
    QCOMPARE(e.category, QStringLiteral("Patrocícios/Doações"));
    QCOMPARE(e.credit, std::optional<double>(55));
    QCOMPARE(e.debit, std::nullopt);
    // Switching to a debit empties the credit column and fills the debit one.
    b.store.alterEntry(code, input("Diversos", "agora débito", 7, CashEntryType::Debit));
    e = b.store.entries(book)[0];
    QCOMPARE(e.credit, std::nullopt);
    QCOMPARE(e.debit, std::optional<double>(7));
}

void TestCashBook::alteringAVanishedEntryWritesNothing()
{
    Books b;
    const qint64 book = b.store.createBook("Caixa");
    const qint64 code = b.store.addEntry(book, input("Diversos", "x", 1, CashEntryType::Debit), kDay);
    b.store.deleteEntry(code);
    // Altering a deleted entry throws and adds no row in its place: the table stays empty.
    QVERIFY_THROWS_EXCEPTION(common::UserError,
                             b.store.alterEntry(code, input("Diversos", "y", 2, CashEntryType::Debit)));
    QCOMPARE(sqlRows(b.file("Caixa.DB"), "SELECT count(*) FROM Caixa"), QStringList{"0"});
}

void TestCashBook::deletingABookTakesItsEntriesOnly()
{
    Books b;
    const qint64 gone = b.store.createBook("Primeiro");
    const qint64 kept = b.store.createBook("Segundo");
    for (int i = 0; i < 3; ++i)
        b.store.addEntry(gone, input("Diversos", "a", 1, CashEntryType::Debit), kDay);
    b.store.addEntry(kept, input("Diversos", "b", 2, CashEntryType::Credit), kDay);
    // Only entries carrying the deleted book's code go; the other book and its entry remain.
    b.store.deleteBook(gone);
    QCOMPARE(sqlRows(b.file("Cad_cx.db"), "SELECT Codigo, Nome_evento FROM Cad_cx"),
             QStringList{QStringLiteral("%1|Segundo").arg(kept)});
    QCOMPARE(sqlRows(b.file("Caixa.DB"), "SELECT Cod_evento, Descricao FROM Caixa"),
             QStringList{QStringLiteral("%1|b").arg(kept)});
    // The tables are sound after the change, to an outside reader.
    QCOMPARE(sqlRows(b.file("Caixa.DB"), "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(sqlRows(b.file("Cad_cx.db"), "PRAGMA integrity_check"), QStringList{"ok"});
}

void TestCashBook::failedDeletionDeletesNothing()
{
    // Another program holds the books' table locked: the deletion fails with the
    // database's words and the failure text, and the book keeps every entry.
    // The lock is held on purpose: the table layer's wait for it (5 s for the user) runs out
    // sooner here, on connections opened from now on.
    data::setBusyTimeoutMs(300);
    Books b;
    const qint64 book = b.store.createBook("Caixa");
    b.store.addEntry(book, input("Diversos", "a", 1, CashEntryType::Debit), kDay);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        other.setDatabaseName(b.file("Cad_cx.db"));
        // The locking connection itself never waits.
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // The exclusive transaction holds the lock over the whole deletion attempt, until the
        // rollback below.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        try {
            b.store.deleteBook(book);
            QFAIL("the deletion went through a locked table");
        } catch (const common::UserError& e) {
            // The message ends with kFalhaExclusaoCaixa, after the database's own words.
            QVERIFY2(e.text().endsWith(kFalhaExclusaoCaixa), qPrintable(e.text()));
        }
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    // Removed only once the block has destroyed the connection's handle and query, as Qt requires.
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // After the failed deletion the book and its entry are both still there.
    QCOMPARE(b.store.books().size(), 1);
    QCOMPARE(b.store.entries(book).size(), 1);
    // Once the lock is gone the deletion goes through.
    b.store.deleteBook(book);
    QVERIFY(b.store.books().isEmpty());
}

void TestCashBook::categoriesAreFixedAndSorted()
{
    const QStringList& c = cashCategories();
    // Ten categories, already in locale-aware order, each within kCashCategoryWidth characters.
    QCOMPARE(c.size(), 10);
    QStringList sorted = c;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(c, sorted);
    for (const QString& category : c)
        QVERIFY(category.size() <= kCashCategoryWidth);
}

QTEST_GUILESS_MAIN(TestCashBook)
#include "tst_cashbook.moc"
