/*
 * Keeps cash books in one table file and their entries in another, where each entry's Cod_evento
 * holds the Codigo of its book. CashBookStore reads and writes both through m_db by file name.
 * deleteBook instead attaches the books' file to the entries' connection, so both deletes share
 * one transaction. Money is written rounded to the cent and summed as integer cents. The checks in
 * checkCashEntry and checkNewBookName are separate from the writes, so callers run them before
 * adding an entry or creating a book.
 */
#include "shell/cashbook/cashbook.h"

#include "common/tabledef.h"
#include "common/usererror.h"
#include "data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace shell {

namespace {

// Ends with a space so a WHERE clause can be appended directly. Its columns are the ones entryOf
// reads.
const QString kSelectEntries = QStringLiteral(
    "SELECT Cod_desp, Cod_evento, Categoria, Descricao, Data, Receita, Despesas FROM \"Caixa\" ");

// llround rounds halves away from zero: 19.999 gives 2000 and -0.125 gives -13.
qint64 cents(double value)
{
    return std::llround(value * 100.0);
}

// Money is stored rounded to the cent, as the money box shows it.
double money(double value)
{
    return cents(value) / 100.0;
}

// An empty column stays nullopt, so an entry tells a blank value from 0. cashTotals counts a blank
// as 0.
std::optional<double> moneyField(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

CashEntry entryOf(const QSqlRecord& r)
{
    CashEntry e;
    e.code = r.value(QStringLiteral("Cod_desp")).toLongLong();
    e.book = r.value(QStringLiteral("Cod_evento")).toLongLong();
    e.category = r.value(QStringLiteral("Categoria")).toString();
    e.description = r.value(QStringLiteral("Descricao")).toString();
    // Dates are stored as ISO text. Text that does not parse gives an invalid QDate.
    e.date = QDate::fromString(r.value(QStringLiteral("Data")).toString(), Qt::ISODate);
    e.credit = moneyField(r.value(QStringLiteral("Receita")));
    e.debit = moneyField(r.value(QStringLiteral("Despesas")));
    return e;
}

// The values of the written columns: the value goes to Receita for a credit and to
// Despesas for a debit, the other column is emptied.
QVariantList writtenValues(const CashEntryInput& input)
{
    // The four values are in the order both the INSERT and the UPDATE list their columns. The
    // unused money column gets a null double, and the texts are cut to their column widths.
    const QVariant value = money(input.value);
    const QVariant blank = QVariant(QMetaType(QMetaType::Double));
    const bool credit = input.type == CashEntryType::Credit;
    return {input.category.left(kCashCategoryWidth), input.description.left(kCashDescriptionWidth),
            credit ? value : blank, credit ? blank : value};
}

} // namespace

const QStringList& cashCategories()
{
    static const QStringList categories = {
        QStringLiteral("Ajuste de Caixa"),
        QStringLiteral("Combustível"),
        QStringLiteral("Diversos"),
        QStringLiteral("Impressão de Cartelas"),
        QStringLiteral("Pagto de Comissão"),
        QStringLiteral("Pagto de Funcionário"),
        QStringLiteral("Patrocícios/Doações"),
        QStringLiteral("Publicidade do Evento"),
        QStringLiteral("Venda de Cartelas"),
        QStringLiteral("Viagens"),
    };
    return categories;
}

common::TableDef cashBooksDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = kCashBooksFile;
    def.columns = {{QStringLiteral("Codigo"), ColumnType::AutoInc, 0},
                   {QStringLiteral("Nome_evento"), ColumnType::Text, kCashBookNameWidth}};
    return def;
}

common::TableDef cashEntriesDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = kCashEntriesFile;
    def.columns = {{QStringLiteral("Cod_desp"), ColumnType::AutoInc, 0},
                   {QStringLiteral("Cod_evento"), ColumnType::Integer, 0},
                   {QStringLiteral("Categoria"), ColumnType::Text, kCashCategoryWidth},
                   {QStringLiteral("Descricao"), ColumnType::Text, kCashDescriptionWidth},
                   {QStringLiteral("Data"), ColumnType::Date, 0},
                   {QStringLiteral("Receita"), ColumnType::Real, 0},
                   {QStringLiteral("Despesas"), ColumnType::Real, 0}};
    def.indexes = {{QStringLiteral("Cod_evento")}};
    return def;
}

// Describes despesas.DB, whose columns come in a different order. Its Cod_desp is a plain integer
// and its texts have widths of 30 and 40.
common::TableDef oldExpensesDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = QStringLiteral("despesas.DB");
    def.columns = {{QStringLiteral("Cod_desp"), ColumnType::Integer, 0},
                   {QStringLiteral("Categoria"), ColumnType::Text, 30},
                   {QStringLiteral("Descricao"), ColumnType::Text, 40},
                   {QStringLiteral("Receita"), ColumnType::Real, 0},
                   {QStringLiteral("Despesas"), ColumnType::Real, 0},
                   {QStringLiteral("Data"), ColumnType::Date, 0},
                   {QStringLiteral("Cod_evento"), ColumnType::Integer, 0}};
    return def;
}

// The checks run in order and the first failure is returned. An empty Message means the draft
// passed. A value that rounds to zero cents is refused: 0.004 gives 0. The category must not be
// empty, while the description must not be blank once trimmed.
platform::messages::Message checkCashEntry(const CashEntryDraft& draft)
{
    using platform::messages::Kind;
    using platform::messages::message;
    if (draft.newBookChosen)
        return message(Kind::Plain, kNovoCaixaNaoCriado);
    if (draft.book <= 0)
        return message(Kind::Plain, kAbraUmCaixa);
    if (draft.input.category.isEmpty())
        return message(Kind::Plain, QStringLiteral("Favor, informe a Categoria!"));
    if (cents(draft.input.value) == 0)
        return message(Kind::Plain, QStringLiteral("Favor, Informe o Valor do Lançamento!"));
    if (draft.input.description.trimmed().isEmpty())
        return message(Kind::Plain, QStringLiteral("Favor, Descreva o Lançmento!"));
    return {};
}

QList<CashBook> CashBookStore::books()
{
    QList<CashBook> out;
    QSqlQuery q = m_db.exec(kCashBooksFile,
                            QStringLiteral("SELECT Codigo, Nome_evento FROM \"Cad_cx\" ORDER BY Codigo"));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

// Compares the name as it would be stored (cut to width, then trimmed) with each trimmed book
// name, ignoring case, so " Festa " and "festa" clash.
void checkNewBookName(const QList<CashBook>& books, const QString& name)
{
    const QString wanted = name.left(kCashBookNameWidth).trimmed();
    for (const CashBook& book : books) {
        if (book.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            throw common::UserError(
                QStringLiteral("Já existe um Caixa com o nome [ %1 ]. Dê outro nome ao novo Caixa, para "
                               "que se saiba qual deles abrir ou excluir.")
                    .arg(book.name.trimmed()));
    }
}

// Rejects only a blank name. The name is stored cut to width but not trimmed, and the new Codigo
// comes back as the insert id.
qint64 CashBookStore::createBook(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw common::UserError(QStringLiteral("Favor, Descreva o Nome do Evento do Bingo!"));
    QSqlQuery q = m_db.exec(kCashBooksFile, QStringLiteral("INSERT INTO \"Cad_cx\" (Nome_evento) VALUES (?)"),
                            {name.left(kCashBookNameWidth)});
    return q.lastInsertId().toLongLong();
}

void CashBookStore::deleteBook(qint64 code)
{
    // Both files change in one transaction of the entries' connection, with the books'
    // file attached: a failure leaves the book with all its entries.
    QSqlDatabase db;
    // A failure to open the connection is reported with the same suffix as every other failure
    // here.
    try {
        db = m_db.connection(kCashEntriesFile);
    } catch (const common::UserError& e) {
        throw common::UserError(e.text() + kFalhaExclusaoCaixa);
    }
    // Returns an empty text on success or the driver's error text, without throwing, so the caller
    // chooses what to undo and in what order.
    auto run = [&db](const QString& sql, const QVariantList& params = {}) {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        for (const auto& p : params)
            q.addBindValue(p);
        ok = ok && q.exec();
        return ok ? QString() : q.lastError().databaseText();
    };
    const QString booksPath = m_db.filePath(kCashBooksFile);
    // The books' file is attached under the schema name livros, which the second DELETE uses.
    QString failure = run(QStringLiteral("ATTACH DATABASE ? AS livros"), {data::existingFileUri(booksPath)});
    if (!failure.isEmpty())
        throw common::UserError(
            QStringLiteral("Não foi possível abrir a tabela %1: %2. ").arg(kCashBooksFile, failure) +
            kFalhaExclusaoCaixa);
    // BEGIN IMMEDIATE takes the write lock before anything is deleted. The entries go first, then
    // the book, and each step runs only if the one before succeeded.
    failure = run(QStringLiteral("BEGIN IMMEDIATE"));
    if (failure.isEmpty())
        failure = run(QStringLiteral("DELETE FROM main.\"Caixa\" WHERE Cod_evento = ?"), {code});
    if (failure.isEmpty())
        failure = run(QStringLiteral("DELETE FROM livros.\"Cad_cx\" WHERE Codigo = ?"), {code});
    if (!failure.isEmpty()) {
        // The rollback restores any entries already deleted. These cleanup results are ignored,
        // since the first failure is the one reported.
        run(QStringLiteral("ROLLBACK"));
        run(QStringLiteral("DETACH DATABASE livros"));
        throw common::UserError(QStringLiteral("Erro ao excluir o caixa: %1. ").arg(failure) +
                                kFalhaExclusaoCaixa);
    }
    // The commit as every table write makes it: one the drive does not confirm is done (and
    // told), one it refuses is rolled back and told in the file's words.
    try {
        data::commitOn(db, QString(), QStringLiteral("Erro ao excluir o caixa."));
    } catch (const common::UserError& e) {
        // The detach also runs on this path, because attaching the name livros again while it is
        // still attached fails in SQLite.
        run(QStringLiteral("DETACH DATABASE livros"));
        throw common::UserError(e.text() + QLatin1Char(' ') + kFalhaExclusaoCaixa);
    }
    run(QStringLiteral("DETACH DATABASE livros"));
}

// Entries come in code order. entriesByCategory groups them by category, then by code.
QList<CashEntry> CashBookStore::entries(qint64 book)
{
    QList<CashEntry> out;
    QSqlQuery q = m_db.exec(
        kCashEntriesFile, kSelectEntries + QStringLiteral("WHERE Cod_evento = ? ORDER BY Cod_desp"), {book});
    while (q.next())
        out.append(entryOf(q.record()));
    return out;
}

QList<CashEntry> CashBookStore::entriesByCategory(qint64 book)
{
    QList<CashEntry> out;
    QSqlQuery q = m_db.exec(
        kCashEntriesFile,
        kSelectEntries + QStringLiteral("WHERE Cod_evento = ? ORDER BY Categoria, Cod_desp"), {book});
    while (q.next())
        out.append(entryOf(q.record()));
    return out;
}

// Entries of 0.1 and 0.2 add up as 10 + 20 = 30 cents exactly.
CashTotals cashTotals(const QList<CashEntry>& entries)
{
    CashTotals t;
    for (const CashEntry& e : entries) {
        t.creditCents += cents(e.credit.value_or(0));
        t.debitCents += cents(e.debit.value_or(0));
    }
    return t;
}

CashTotals CashBookStore::totals(qint64 book)
{
    return cashTotals(entries(book));
}

// The parameters are the book, the category, the description, Receita, Despesas and the date,
// matching the column list. The date is written as ISO text, the format entryOf reads.
qint64 CashBookStore::addEntry(qint64 book, const CashEntryInput& input, const QDate& today)
{
    QVariantList params = {book};
    params << writtenValues(input) << today.toString(Qt::ISODate);
    QSqlQuery q =
        m_db.exec(kCashEntriesFile,
                  QStringLiteral("INSERT INTO \"Caixa\" (Cod_evento, Categoria, Descricao, Receita, "
                                 "Despesas, Data) VALUES (?, ?, ?, ?, ?, ?)"),
                  params);
    return q.lastInsertId().toLongLong();
}

// Only the category, description and money columns change; the book and date stay. If no row
// matches, the entry is gone and nothing is written.
void CashBookStore::alterEntry(qint64 entryCode, const CashEntryInput& input)
{
    QVariantList params = writtenValues(input);
    params << entryCode;
    QSqlQuery q = m_db.exec(kCashEntriesFile,
                            QStringLiteral("UPDATE \"Caixa\" SET Categoria = ?, Descricao = ?, Receita = ?, "
                                           "Despesas = ? WHERE Cod_desp = ?"),
                            params);
    if (q.numRowsAffected() != 1)
        throw common::UserError(QStringLiteral(
            "O lançamento que estava sendo alterado não existe mais no caixa. Nada foi gravado."));
}

// A code that no longer exists deletes nothing and raises no error here.
void CashBookStore::deleteEntry(qint64 entryCode)
{
    m_db.exec(kCashEntriesFile, QStringLiteral("DELETE FROM \"Caixa\" WHERE Cod_desp = ?"), {entryCode});
}

} // namespace shell
