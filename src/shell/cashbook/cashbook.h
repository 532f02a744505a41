#pragma once

#include "platform/message.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace common {
struct TableDef;
}
namespace data {
class Database;
}

namespace shell {

// The cash books of the program folder: named books (Cad_cx.db) and their entries of
// income and expense (Caixa.DB). A book is known by its code everywhere; its name is only
// what the user reads. Books of older tables may share a name; a new book may not.

inline constexpr int kCashBookNameWidth = 100;
inline constexpr int kCashDescriptionWidth = 40;
inline constexpr int kCashCategoryWidth = 30;

inline const QString kCashBooksFile = QStringLiteral("Cad_cx.db");
inline const QString kCashEntriesFile = QStringLiteral("Caixa.DB");

// The fixed, sorted list of entry categories.
const QStringList& cashCategories();

common::TableDef cashBooksDefinition();
common::TableDef cashEntriesDefinition();
// The older expenses table that ships in every event folder; nothing reads or writes it.
common::TableDef oldExpensesDefinition();

struct CashBook
{
    qint64 code = 0;
    QString name;
};

enum class CashEntryType { Credit, Debit };

struct CashEntry
{
    qint64 code = 0;
    qint64 book = 0;
    QString category;
    QString description;
    QDate date;
    std::optional<double> credit; // Receita
    std::optional<double> debit;  // Despesas

    // A row with a credit value is a credit, any other a debit.
    CashEntryType type() const { return credit ? CashEntryType::Credit : CashEntryType::Debit; }
    double value() const { return credit ? *credit : debit.value_or(0); }
};

// Totals of a book, kept in cents so that many entries add up exactly.
struct CashTotals
{
    qint64 creditCents = 0;
    qint64 debitCents = 0;

    double credit() const { return creditCents / 100.0; }
    double debit() const { return debitCents / 100.0; }
    double balance() const { return (creditCents - debitCents) / 100.0; }
};

// The totals of a list of entries; a blank value counts 0.
CashTotals cashTotals(const QList<CashEntry>& entries);

// What the entry line holds when "INCLUIR" is pressed.
struct CashEntryInput
{
    QString category;
    QString description;
    double value = 0;
    CashEntryType type = CashEntryType::Debit;
};

// The state of the window that the checks of "INCLUIR" look at.
struct CashEntryDraft
{
    qint64 book = 0;            // 0: no book open
    bool newBookChosen = false; // "NOVO CAIXA..." is the list's choice
    CashEntryInput input;
};

inline const QString kAbraUmCaixa = QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!");
inline const QString kNovoCaixaNaoCriado =
    QStringLiteral("Você escolheu a opção de NOVO CAIXA a ser criado, mas não o criou ainda, favor click "
                   "no botão CRIAR NOVO CAIXA");
inline const QString kFalhaExclusaoCaixa =
    QStringLiteral("Falha na exclusão do Evento criado na Tabela CAIXA.DB");

// Refuses a name for a new book that an existing book already has, compared without the
// blanks around it and without regard to case: the list would show two rows alike and the
// organiser could not tell which one is opened or emptied. Books that already share a name
// keep working; only a new one is refused. Throws common::UserError saying why.
void checkNewBookName(const QList<CashBook>& books, const QString& name);

// The first check of "INCLUIR" that fails, as the notice to show; an empty message when
// the entry may be written.
platform::messages::Message checkCashEntry(const CashEntryDraft& draft);

// The books and entries in the program folder's database. Every value is a bound
// parameter; failures throw common::UserError with the database's words.
class CashBookStore
{
public:
    explicit CashBookStore(data::Database& programFolder) : m_db(programFolder) {}

    // Every book in table order.
    QList<CashBook> books();
    // Adds a book named `name` (cut to the stored width) and returns its code. A blank
    // name is refused.
    qint64 createBook(const QString& name);
    // Deletes the book's entries and the book itself, both or neither. On failure throws
    // the database's words followed by kFalhaExclusaoCaixa, and nothing is deleted.
    void deleteBook(qint64 code);

    // The book's entries in table order.
    QList<CashEntry> entries(qint64 book);
    CashTotals totals(qint64 book);
    // The book's entries ordered by category, as the report prints them.
    QList<CashEntry> entriesByCategory(qint64 book);

    // Adds an entry dated `today`; returns its code.
    qint64 addEntry(qint64 book, const CashEntryInput& input, const QDate& today);
    // Rewrites one entry (its category, description, value and type), keeping its date
    // and its book. Throws when the entry no longer exists.
    void alterEntry(qint64 entryCode, const CashEntryInput& input);
    void deleteEntry(qint64 entryCode);

private:
    data::Database& m_db;
};

} // namespace shell
