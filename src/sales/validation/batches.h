#pragma once

#include "common/tabledef.h"
#include "platform/message.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace data {
class Database;
}

namespace sales::validation {

// The validation batches of the event folder: one row per named box of sold-card stubs.
inline constexpr auto kBatchesFile = "ControleLotes.db";
common::TableDef batchesDefinition();

// The widest `Lote` a card holds.
inline constexpr int kLoteWidth = 8;
inline constexpr int kBatchNameWidth = 4;

struct Batch
{
    int id = 0; // AutoLote
    QString name;
    int limit = 0;
    int count = 0;
    QString status;
    int lastPosition = 0; // Ult_posicao: the next position to give, 0 meaning 1
    QString eventName;
    int model = 0;
    int balls = 0;

    bool isOpen() const { return status.compare(QStringLiteral("Aberto"), Qt::CaseInsensitive) == 0; }
};

// The open batch's place for the next cards of a validation.
struct BatchSlot
{
    int id = 0;
    QString name;
    int count = 0;
    int limit = 0;
    int position = 1;
};

// `Lote` of a card: the batch's name, "/" and the position, without leading zeros.
QString loteText(const QString& name, int position);
// The batch a card's `Lote` names: the text before "/" (the whole text when it has none).
QString batchNameOf(const QString& lote);

// The condition that picks the cards of one batch: `Lote` is the name, "/" and digits, or
// the bare name. A batch whose name merely begins with this one is not picked. Every
// value is bound: append `params` to the statement's parameters.
struct BatchCondition
{
    QString sql;
    QVariantList params;
};
BatchCondition batchCondition(const QString& name, const QString& column = QStringLiteral("Lote"));

// The operations of the batch panel on ControleLotes.db. Refusals are thrown as
// common::UserError with the text the operator reads.
class Batches
{
public:
    Batches(data::Database& db, QString cardFile);

    QList<Batch> all();
    std::optional<Batch> find(int id);
    bool anyCounted(int model, int balls);
    bool anyCounted();

    // Before the cards of a validation are written: the first open batch. Throws the
    // "abra um Lote" message when none is open.
    BatchSlot takePosition();

    // Creation: checks the limit, the name's length, that positions up to the limit fit
    // the card's `Lote` beside the name, and that the name is new. Returns the new id.
    int create(const QString& name, const QString& limitText);
    void changeLimit(int id, const QString& limitText);

    // Opening: refused without batches, while another is open, or when it is closed.
    void checkCanOpen(int id);
    void open(int id, const QString& eventName, int model, int balls);
    void close(int id);
    void removeStatus(int id);

    // Clears the sales fields and scores of the batch's cards. Returns how many were
    // cleared; a card that could not be written is reported in `failures` and the pass
    // goes on. When a card was cleared the batch's count goes to 0.
    int clearCards(int id, QStringList* failures = nullptr);
    // "Zerar Validadas desse Lote": clears the cards, then puts the batch back at the start;
    // it is opened again only when no other batch is open (the returned message says which).
    platform::messages::Message zeroBatch(int id, QStringList* failures = nullptr);
    void remove(int id);
    // Every batch back to its created state, names and limits kept. Refused while a
    // prepared card still carries a `Lote`. Rows that fail are listed in `failures`.
    void zeroAll(QStringList* failures = nullptr);
    // The refusal of zeroAll, asked before the question.
    void checkCanZeroAll();

    // The cards of a batch, in card order: Cartela, Validado, Lote, Vendedor.
    QList<QSqlRecord> cardsOf(const QString& name);

private:
    int parseLimit(const QString& name, const QString& limitText);
    data::Database& m_db;
    QString m_cardFile;
};

} // namespace sales::validation
