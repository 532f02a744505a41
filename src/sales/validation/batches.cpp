/*
 * Keeps the validation batches in the ControleLotes table and acts on the cards that name them. A
 * card's Lote holds a batch name, a slash and a position: loteText builds it, and batchCondition
 * matches it back in SQL without a loose prefix match. Batch rows become Batch values through
 * batchOf. clearCards, cardsOf and checkCanZeroAll work on the card file given at construction,
 * while the status changes touch only the batch table. Every refusal reaches the caller as a
 * UserError.
 */
#include "sales/validation/batches.h"

#include "common/usererror.h"
#include "data/database.h"
#include "sales/validation/salewriter.h"

#include <QSqlQuery>

namespace sales::validation {

using common::UserError;

// The widths match limits kept elsewhere: NomeEvento's 100 is the cut made in open, and NomeLote's
// 8 is wider than the four characters create allows.
common::TableDef batchesDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = QString::fromLatin1(kBatchesFile);
    def.columns = {{QStringLiteral("AutoLote"), ColumnType::AutoInc, 0},
                   {QStringLiteral("NomeEvento"), ColumnType::Text, 100},
                   {QStringLiteral("LimiteLote"), ColumnType::Integer, 0},
                   {QStringLiteral("QtValidadas"), ColumnType::Integer, 0},
                   {QStringLiteral("Status"), ColumnType::Text, 10},
                   {QStringLiteral("Ult_posicao"), ColumnType::Integer, 0},
                   {QStringLiteral("Modelobingo"), ColumnType::Integer, 0},
                   {QStringLiteral("NumBolas"), ColumnType::Integer, 0},
                   {QStringLiteral("NomeLote"), ColumnType::Text, 8}};
    def.primaryKey = QStringLiteral("AutoLote");
    return def;
}

// Example: name ABCD at position 17 gives ABCD/17; parseLimit keeps the longest such text within
// kLoteWidth.
QString loteText(const QString& name, int position)
{
    return name + QLatin1Char('/') + QString::number(position);
}

// Example: ABCD/17 gives ABCD. A Lote with no slash is taken whole as a bare batch name.
QString batchNameOf(const QString& lote)
{
    const qsizetype slash = lote.indexOf(QLatin1Char('/'));
    return slash < 0 ? lote : lote.left(slash);
}

BatchCondition batchCondition(const QString& name, const QString& column)
{
    // The column is double-quoted as an SQL identifier; the name itself only ever travels in the
    // bound params.
    const QString c = QLatin1Char('"') + column + QLatin1Char('"');
    const int n = int(name.size());
    // The name and "/", then at least one character, all of them digits.
    BatchCondition b;
    b.sql = QStringLiteral("(%1 = ? OR (substr(%1, 1, ?) = ? AND length(%1) > ? AND substr(%1, ?) NOT GLOB "
                           "'*[^0-9]*'))")
                .arg(c);
    // For name AB (n = 2) the params are AB, 3, AB/, 3, 4. AB/12 is picked: its first three
    // characters are AB/, it is longer than 3, and from character 4 on it is all digits. ABC/1
    // (prefix ABC), AB/1x (a letter in the tail) and AB/ (length 3) are not.
    b.params = {name, n + 1, name + QLatin1Char('/'), n + 1, n + 2};
    return b;
}

namespace {

const QString kFile = QString::fromLatin1(kBatchesFile);

// Fields are read by column name, so the column order of SELECT * does not matter. A NULL
// Modelobingo or NumBolas, as zeroAll leaves them, reads as 0.
Batch batchOf(const QSqlRecord& r)
{
    Batch b;
    b.id = r.value(QStringLiteral("AutoLote")).toInt();
    b.name = r.value(QStringLiteral("NomeLote")).toString();
    b.limit = r.value(QStringLiteral("LimiteLote")).toInt();
    b.count = r.value(QStringLiteral("QtValidadas")).toInt();
    b.status = r.value(QStringLiteral("Status")).toString();
    b.lastPosition = r.value(QStringLiteral("Ult_posicao")).toInt();
    b.eventName = r.value(QStringLiteral("NomeEvento")).toString();
    b.model = r.value(QStringLiteral("Modelobingo")).toInt();
    b.balls = r.value(QStringLiteral("NumBolas")).toInt();
    return b;
}

} // namespace

Batches::Batches(data::Database& db, QString cardFile) : m_db(db), m_cardFile(std::move(cardFile)) {}

QList<Batch> Batches::all()
{
    QList<Batch> list;
    // Ordered by AutoLote, so takePosition meets the batches in the order their ids were given.
    QSqlQuery q = m_db.exec(kFile, QStringLiteral("SELECT * FROM ControleLotes ORDER BY AutoLote"));
    while (q.next())
        list << batchOf(q.record());
    return list;
}

std::optional<Batch> Batches::find(int id)
{
    QSqlQuery q = m_db.exec(kFile, QStringLiteral("SELECT * FROM ControleLotes WHERE AutoLote = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return batchOf(q.record());
}

bool Batches::anyCounted(int model, int balls)
{
    // An existence test: LIMIT 1 stops at the first batch of this model and ball count that has
    // validated cards.
    return m_db
        .exec(kFile,
              QStringLiteral("SELECT 1 FROM ControleLotes WHERE QtValidadas > 0 AND Modelobingo = ? AND "
                             "NumBolas = ? LIMIT 1"),
              {model, balls})
        .next();
}

bool Batches::anyCounted()
{
    return m_db.exec(kFile, QStringLiteral("SELECT 1 FROM ControleLotes WHERE QtValidadas > 0 LIMIT 1"))
        .next();
}

// Nothing is written here; the slot only reports where the next card goes. A lastPosition of 0, as
// create and zeroBatch leave it, becomes position 1.
BatchSlot Batches::takePosition()
{
    for (const Batch& b : all()) {
        if (!b.isOpen())
            continue;
        BatchSlot s;
        s.id = b.id;
        s.name = b.name;
        s.count = b.count;
        s.limit = b.limit;
        s.position = b.lastPosition == 0 ? 1 : b.lastPosition;
        return s;
    }
    throw UserError(
        QStringLiteral("Você ativou o recurso de Validar Cartelas Agrupando em Lotes, mas não abriu "
                       "nenhum Lote para o processo. Favor abra um Lote!"));
}

int Batches::parseLimit(const QString& name, const QString& limitText)
{
    const QString t = limitText.trimmed();
    bool ok = false;
    const int limit = t.toInt(&ok);
    // A blank text, "0", or any text that reads as 0 (such as 00) gets the required-limit message.
    // Non-numbers and negatives get the whole-number message next.
    if (t.isEmpty() || t == QStringLiteral("0") || (ok && limit == 0))
        throw UserError(QStringLiteral("É obrigatório informar um LIMITE!"));
    if (!ok || limit < 0)
        throw UserError(QStringLiteral("O LIMITE do Lote deve ser um número inteiro de cartelas."));
    // The card keeps name + "/" + position in its Lote: the last position must fit beside
    // the name, or two stubs would read alike.
    if (name.size() + 1 + QString::number(limit).size() > kLoteWidth)
        throw UserError(
            QStringLiteral("O LIMITE %1 não cabe com o nome do Lote [ %2 ]: a posição da cartela no "
                           "Lote ficaria cortada. Informe um LIMITE de até %3 cartelas.")
                .arg(limit)
                .arg(name)
                .arg(QString(int(kLoteWidth - 1 - name.size()), QLatin1Char('9'))));
    return limit;
}

int Batches::create(const QString& typedName, const QString& limitText)
{
    // The name is trimmed and upper-cased before any check, so abcd and ABCD collide in the
    // duplicate test.
    const QString name = typedName.trimmed().toUpper();
    if (limitText.trimmed().isEmpty() || limitText.trimmed() == QStringLiteral("0"))
        throw UserError(QStringLiteral("É obrigatório informar um LIMITE!"));
    // Length is tested before emptiness: a blank name passes here and is caught by the next test.
    if (name.size() > kBatchNameWidth)
        throw UserError(QStringLiteral("Limite de caracteres é e 4 para o nome do Lote!"));
    if (name.isEmpty())
        throw UserError(QStringLiteral("Informe o Nome do Lote!"));
    const int limit = parseLimit(name, limitText);
    if (m_db.exec(kFile, QStringLiteral("SELECT NomeLote FROM ControleLotes WHERE NomeLote = ?"), {name})
            .next())
        throw UserError(QStringLiteral("Já existe um Lote criado com Esse Nome. Favor mude o nome!"));
    // A new batch starts with no event, no status, count 0 and position 0, which reads as 1.
    // Modelobingo and NumBolas are not written here; open sets them.
    QSqlQuery q =
        m_db.exec(kFile,
                  QStringLiteral("INSERT INTO ControleLotes (NomeEvento, LimiteLote, QtValidadas, Status, "
                                 "Ult_posicao, NomeLote) VALUES ('', ?, 0, '', 0, ?)"),
                  {limit, name});
    return q.lastInsertId().toInt();
}

void Batches::changeLimit(int id, const QString& limitText)
{
    // An unknown id is ignored. The new limit is checked against the stored name, not against the
    // count already validated.
    const auto b = find(id);
    if (!b)
        return;
    const int limit = parseLimit(b->name, limitText);
    m_db.exec(kFile, QStringLiteral("UPDATE ControleLotes SET LimiteLote = ? WHERE AutoLote = ?"),
              {limit, id});
}

void Batches::checkCanOpen(int id)
{
    // The checks run in order: the id must exist, no batch at all may be open (the one asked for
    // included), and it must not be closed. An empty status passes.
    const auto b = find(id);
    if (!b)
        throw UserError(
            QStringLiteral("Não exite Lotes Criados. Caso queira usar agrupamento de cartelas por "
                           "lotes, você terá Criar Lotes!"));
    if (m_db.exec(kFile, QStringLiteral("SELECT Status FROM ControleLotes WHERE Status = 'Aberto'")).next())
        throw UserError(
            QStringLiteral("Você possui Lote(s) aberto(s).\n\nNão se pode abrir um Novo Lote se ainda "
                           "existir algum lote Aberto. Favor localize o Lote e Feche-o!"));
    if (b->status == QStringLiteral("Fechado"))
        throw UserError(
            QStringLiteral("Esse Lote já foi Fechado. Caso queira reabrí-lo você terá que clicar com o "
                           "botão Direito no Lote na lista acima e escolher a opção RETIRAR STATUS DO "
                           "LOTE antes."));
}

void Batches::open(int id, const QString& eventName, int model, int balls)
{
    checkCanOpen(id);
    // Stamps the event's model and ball count on the batch, which anyCounted later matches. The
    // event name is cut to the column's 100 characters.
    m_db.exec(kFile,
              QStringLiteral("UPDATE ControleLotes SET Status = 'Aberto', Modelobingo = ?, NumBolas = ?, "
                             "NomeEvento = ? WHERE AutoLote = ?"),
              {model, balls, eventName.left(100), id});
}

void Batches::close(int id)
{
    m_db.exec(kFile, QStringLiteral("UPDATE ControleLotes SET Status = 'Fechado' WHERE AutoLote = ?"), {id});
}

void Batches::removeStatus(int id)
{
    // An empty status is neither open nor closed, so checkCanOpen accepts the batch again.
    m_db.exec(kFile, QStringLiteral("UPDATE ControleLotes SET Status = '' WHERE AutoLote = ?"), {id});
}

int Batches::clearCards(int id, QStringList* failures)
{
    const auto b = find(id);
    if (!b)
        return 0;
    const QString table = data::Database::sqlName(m_cardFile);
    const BatchCondition cond = batchCondition(b->name);
    QList<qint64> cards;
    {
        QSqlQuery q = m_db.exec(m_cardFile,
                                QStringLiteral("SELECT Cartela FROM %1 WHERE %2 AND %3 ORDER BY Cartela")
                                    .arg(table, cond.sql, preparedCondition()),
                                cond.params);
        while (q.next())
            cards << q.value(0).toLongLong();
    }
    QStringList sets;
    QVariantList values;
    const QVariantMap cleared = clearedValues();
    // The SET list holds the fields clearedValues gives, each bound as a parameter, plus the three
    // score columns set to zero. One statement then serves every card.
    for (auto it = cleared.begin(); it != cleared.end(); ++it) {
        sets << QStringLiteral("\"%1\" = ?").arg(it.key());
        values << it.value();
    }
    sets << QStringLiteral("PONTOS = 0") << QStringLiteral("PONTOS_C2 = 0")
         << QStringLiteral("PONTOS_C3 = 0");
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE Cartela = ?").arg(table, sets.join(QStringLiteral(", ")));
    // Every card is cleared inside one transaction: a batch of many thousand cards is one
    // write of the card table, not one synchronous commit per card. A card that cannot be
    // cleared is undone alone (its savepoint) and reported; the others are kept.
    const QString failure = QStringLiteral("Houve ao zerar essas validações desse Lote. ");
    int done = 0;
    QSqlDatabase c = m_db.connection(m_cardFile);
    try {
        // BEGIN IMMEDIATE takes the write lock at once. If that fails, nothing was touched and 0
        // is returned.
        data::execOn(c, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const UserError& e) {
        if (failures)
            *failures << failure + e.text();
        return 0;
    }
    try {
        for (qint64 card : std::as_const(cards)) {
            // Each card has its own savepoint. A failed update is rolled back to it and then
            // released, so the outer transaction stays open for the next card.
            data::execOn(c, QStringLiteral("SAVEPOINT card"));
            try {
                data::execOn(c, sql, QVariantList(values) << card);
                ++done;
            } catch (const UserError& e) {
                data::execOn(c, QStringLiteral("ROLLBACK TO card"));
                if (failures)
                    *failures << failure + e.text();
            }
            data::execOn(c, QStringLiteral("RELEASE card"));
        }
        data::execOn(c, QStringLiteral("COMMIT"));
    } catch (const UserError& e) {
        // A failure outside one card's update (a savepoint command or COMMIT) abandons the whole
        // pass: all of it is rolled back, and 0 is returned even for cards already counted in
        // done.
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        if (failures)
            *failures << failure + e.text();
        return 0;
    }
    // The count is reset on the batch table, after the card transaction and only when some card
    // was cleared.
    if (done > 0)
        m_db.exec(kFile, QStringLiteral("UPDATE ControleLotes SET QtValidadas = 0 WHERE AutoLote = ?"), {id});
    return done;
}

platform::messages::Message Batches::zeroBatch(int id, QStringList* failures)
{
    using platform::messages::Kind;
    const int done = clearCards(id, failures);
    // When no card was cleared, the batch row is left as it was.
    if (done == 0)
        return platform::messages::message(
            Kind::Information, QStringLiteral("Nenhuma cartela validada foi encontrada nesse Lote."),
            platform::messages::kValtremonia);
    const bool otherOpen =
        m_db.exec(kFile,
                  QStringLiteral("SELECT 1 FROM ControleLotes WHERE Status = 'Aberto' AND AutoLote <> ?"),
                  {id})
            .next();
    // Reopening this batch while another is open would break the single-open rule that
    // checkCanOpen keeps, so its status is emptied instead.
    if (otherOpen) {
        m_db.exec(
            kFile,
            QStringLiteral("UPDATE ControleLotes SET Status = '', Ult_posicao = 0, QtValidadas = 0 WHERE "
                           "AutoLote = ?"),
            {id});
        return platform::messages::message(
            Kind::Information,
            QStringLiteral(
                "Cartelas do Lote Zeradas com Sucesso!\n\nComo já existe outro Lote Aberto, este Lote "
                "ficou sem STATUS: feche o Lote aberto antes de abrir este novamente."),
            platform::messages::kValtremonia);
    }
    // With no other batch open, this one is opened again with its position and count back at the
    // start.
    m_db.exec(
        kFile,
        QStringLiteral("UPDATE ControleLotes SET Status = 'Aberto', Ult_posicao = 0, QtValidadas = 0 WHERE "
                       "AutoLote = ?"),
        {id});
    return platform::messages::message(Kind::Information,
                                       QStringLiteral("Cartelas do Lote Zeradas com Sucesso!"),
                                       platform::messages::kValtremonia);
}

void Batches::remove(int id)
{
    // Card failures are not collected here. The row is deleted even when some of its cards kept
    // their values.
    clearCards(id);
    m_db.exec(kFile, QStringLiteral("DELETE FROM ControleLotes WHERE AutoLote = ?"), {id});
}

void Batches::checkCanZeroAll()
{
    const QString table = data::Database::sqlName(m_cardFile);
    // Any card matching preparedCondition that still carries a non-empty Lote refuses the reset.
    if (m_db.exec(m_cardFile, QStringLiteral("SELECT Cartela FROM %1 WHERE %2 AND Lote <> '' LIMIT 1")
                                  .arg(table, preparedCondition()))
            .next())
        throw UserError(QStringLiteral("Você precisa Zerar a quantidade de cartelas Preparada do evento "
                                       "anterior e Criar a nova quantidade "
                                       "que vai usar nesse próximo evento ( vá em Gerar/Imprimir ), para em "
                                       "seguida, vir aqui e Zerar todos "
                                       "Lotes!"));
}

void Batches::zeroAll(QStringList* failures)
{
    checkCanZeroAll();
    // Each batch is updated on its own, so a failing row is listed and the rest still go on. Model
    // and balls become NULL, which batchOf reads as 0.
    for (const Batch& b : all()) {
        try {
            m_db.exec(
                kFile,
                QStringLiteral("UPDATE ControleLotes SET Ult_posicao = 0, QtValidadas = 0, Status = '', "
                               "NomeEvento = '', NumBolas = NULL, Modelobingo = NULL WHERE AutoLote = ?"),
                {b.id});
        } catch (const UserError& e) {
            if (failures)
                *failures << e.text() +
                                 QStringLiteral(
                                     "Houve uma falha na tentativa de Zerar todos os Lotes do Evento. "
                                     "Favor repita o processo, mas antes, saia do programa. Caso persista "
                                     "o erro, tente zerar um a um ou contate o suporte!\n\nDetalhe do "
                                     "Erro: ") +
                                 e.text();
        }
    }
}

QList<QSqlRecord> Batches::cardsOf(const QString& name)
{
    const BatchCondition cond = batchCondition(name);
    QList<QSqlRecord> rows;
    // Unlike clearCards, not limited by preparedCondition. Rows come ordered by card, then by
    // Lote.
    QSqlQuery q =
        m_db.exec(m_cardFile,
                  QStringLiteral("SELECT Cartela, Validado, Lote, Vendedor FROM %1 WHERE %2 ORDER BY "
                                 "Cartela, Lote")
                      .arg(data::Database::sqlName(m_cardFile), cond.sql),
                  cond.params);
    while (q.next())
        rows << q.record();
    return rows;
}

} // namespace sales::validation
