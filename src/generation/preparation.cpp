#include "generation/preparation.h"

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/bankmark.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace generation {

namespace m = platform::messages;

EventTotals EventTotals::load(data::Table& eventRecord, const common::CardModel* model, quint8 key)
{
    EventTotals t;
    const QSqlRecord row = eventRecord.firstRow();
    if (row.isEmpty())
        return t;
    // The totals are counts: one that does not decode to digits stops here, before
    // anything is computed from it or stored again.
    auto scrambled = [&](const QString& field) {
        return row.indexOf(field) < 0 ? QString()
                                      : common::unscrambleCount(row.value(field).toByteArray(), key, field);
    };
    if (!model) {
        t.totalPremio = scrambled(QStringLiteral("Total_premio"));
        return t;
    }
    t.totalCart = scrambled(model->perModelField(QStringLiteral("Total_cart")));
    t.situacao = row.value(model->perModelField(QStringLiteral("Situacao"))).toString();
    t.totalPremio = scrambled(model->perModelField(QStringLiteral("Total_premio")));
    return t;
}

void EventTotals::store(data::Table& eventRecord, const common::CardModel& model, quint8 key, int total,
                        const QString& situacao)
{
    eventRecord.updateFirstRow({{model.perModelField(QStringLiteral("Total_cart")),
                                 common::scrambleText(QString::number(total), key)},
                                {model.perModelField(QStringLiteral("Situacao")), situacao}});
}

CardPreparation::CardPreparation(data::Table& cards, data::Table& eventRecord, const common::CardModel& model,
                                 quint8 key)
    : m_cards(cards), m_event(eventRecord), m_model(model), m_key(key)
{}

int preparedCards(data::Table& cards)
{
    return cards.count(QStringLiteral("\"Codigo_cab\"=?"), {1});
}

int CardPreparation::preparedCount()
{
    return preparedCards(m_cards);
}

int CardPreparation::markFirstCards(int from, int upTo)
{
    const QString table = m_cards.sqlName();
    const QString mark =
        QStringLiteral("UPDATE %1 SET \"Codigo_cab\"=1, \"PONTOS\"=0, \"PONTOS_C2\"=0, \"PONTOS_C3\"=0 "
                       "WHERE \"Cartela\" BETWEEN ? AND ?")
            .arg(table);
    m_cards.beginTransaction();
    try {
        int highestMarked = 0;
        {
            QSqlQuery q = m_cards.exec(
                QStringLiteral("SELECT COALESCE(MAX(\"Cartela\"),0) FROM %1 WHERE \"Codigo_cab\"=1")
                    .arg(table));
            if (q.next())
                highestMarked = q.value(0).toInt();
        }
        from = qMax(1, from);
        if (upTo >= from)
            m_cards.exec(mark, {from, upTo});
        // Cards below the top that are not marked join the prepared ones, so that the
        // prepared cards stay exactly 1 to T.
        const int top = qMax(upTo, highestMarked);
        if (top >= 1)
            m_cards.exec(mark + QStringLiteral(" AND (\"Codigo_cab\" IS NULL OR \"Codigo_cab\"<>1)"),
                         {1, top});
        m_cards.commit();
    } catch (...) {
        m_cards.rollback();
        throw;
    }
    return preparedCount();
}

PrepareResult CardPreparation::prepare(const PrepareRequest& request)
{
    PrepareResult r;
    const QString quantity = request.quantity.trimmed();
    if (!request.reprepare && (quantity.isEmpty() || quantity == QLatin1String("0"))) {
        r.notices.append(m::message(
            m::Kind::Plain, QStringLiteral("Favor, informe uma quantidade de cartelas a ser preparada.")));
        r.focusQuantity = true;
        return r;
    }
    const QString preparedText = request.prepared.trimmed();
    const int prepared = preparedText.toInt();
    if (preparedText == QLatin1String("-1") && request.bankSize > 0)
        throw common::UserError(QStringLiteral(
            "Favor zere a quantidade de Cartelas clicando no botão ZERAR antes de preparar novas "
            "Cartelas, ja que houve Criação de Nova Base de Cartelas!"));

    if (!request.reprepare) {
        const int marked = preparedCount();
        if (marked < prepared - 2 || marked > prepared + 2) {
            r.notices.append(m::message(
                m::Kind::Plain,
                QStringLiteral(
                    "ATENÇÃO...\r\rO sistema encontrou divergência no Total de cartelas já preparadas com "
                    "o Total do Cadastro do Bingo. O sistema vai ajustar para o Total realmente de "
                    "cartelas já preparada\r\rApós essa operação, veja o Total Real de Cartelas "
                    "preparadas e prepare mais quantas forem necessárias")));
            r.total = marked;
            // Marks scattered over the bank become the first cards up to the highest one.
            QSqlQuery q = m_cards.exec(
                QStringLiteral("SELECT COALESCE(MAX(\"Cartela\"),0) FROM %1 WHERE \"Codigo_cab\"=1")
                    .arg(m_cards.sqlName()));
            if (q.next() && q.value(0).toInt() != marked)
                r.total = markFirstCards(0, 0);
            EventTotals::store(m_event, m_model, m_key, r.total, QStringLiteral("Bingo Ativo"));
            r.status = PrepareResult::Status::Adjusted;
            return r;
        }
    }

    const QString prizes = request.prizes.trimmed();
    if (prizes.isEmpty() || prizes == QLatin1String("0")) {
        r.notices.append(m::message(
            m::Kind::Plain,
            QStringLiteral("Por favor, acesse o cadastro de bingo e cadastre os prêmios para esse "
                           "cliente. Você só poderá preparar cartelas para esse cliente, caso já tenha "
                           "cadastrado os prêmios dele.")));
        return r;
    }

    int amount = 0;
    if (!request.reprepare) {
        bool ok = false;
        amount = quantity.toInt(&ok);
        if (!ok)
            throw common::UserError(
                QStringLiteral("'%1' não é um número inteiro válido.").arg(request.quantity));
        if (amount < 0)
            throw common::UserError(
                QStringLiteral("A quantidade de cartelas a preparar não pode ser negativa."));
    }
    // Added in 64 bits: a quantity near the largest int plus the cards already prepared
    // must read as more than the bank, not wrap round to a negative total.
    const qint64 asked = request.reprepare ? qint64(prepared) : qint64(amount) + prepared;
    if (request.bankSize < asked) {
        r.notices.append(m::message(
            m::Kind::Plain,
            QStringLiteral("Você informou uma quantidade superior ao existente no banco de cartelas. Se "
                           "já existi cartela preparadas, você só pode acrescentar um certa quantidade "
                           "que não ultrapasse o limite do banco.")));
        return r;
    }
    int total = int(asked);

    const int marked = request.reprepare ? markFirstCards(1, total) : markFirstCards(prepared + 1, total);
    if (marked != total) {
        r.notices.append(m::message(
            m::Kind::Warning,
            QStringLiteral("O Sistema não preparou a quantidade correta informada.\nFavor confira o "
                           "Saldo que ficou e faça uma Nova Preparação com a quantidade ideal até "
                           "completar o Total que Deseja"),
            m::kValtremonia));
        total = marked;
    }
    EventTotals::store(m_event, m_model, m_key, total, QStringLiteral("Bingo Ativo"));
    r.status = PrepareResult::Status::Prepared;
    r.total = total;
    return r;
}

int CardPreparation::zero()
{
    // The bingo on this bank ends here: the bank takes a new mark with the clearing of its
    // sales, so that validations made for the bingo that ended are told as such at the next
    // transfer and at the validator's start, and never taken as sales of the next bingo, whose
    // cards, count and model may be exactly the same. The mark and the clearing go together:
    // a mark that cannot be written clears nothing, and a clearing that fails puts the former
    // mark back, so that the bingo still running is never told as one that ended.
    const QString kept =
        QStringLiteral("Nada foi zerado: as cartelas preparadas e as vendas continuam como estavam.");
    const common::TableDef def = common::cardtable::definition(m_model);
    QStringList sets = {QStringLiteral("\"Codigo_cab\"=NULL"), QStringLiteral("\"PONTOS\"=0"),
                        QStringLiteral("\"PONTOS_C2\"=0"), QStringLiteral("\"PONTOS_C3\"=0")};
    for (const auto& column : common::cardtable::salesColumns()) {
        const common::ColumnDef* c = def.column(column);
        const bool text = c && c->type == common::ColumnType::Text;
        sets << QLatin1Char('"') + column + (text ? QStringLiteral("\"=''") : QStringLiteral("\"=NULL"));
    }
    const QString folder = m_cards.database()->folder();
    const bankmark::Saved former = bankmark::save(folder, m_model);
    bool renewed = false;
    int cleared = 0;
    m_cards.beginTransaction();
    try {
        QSqlQuery q = m_cards.exec(
            QStringLiteral("UPDATE %1 SET %2").arg(m_cards.sqlName(), sets.join(QLatin1Char(','))));
        cleared = q.numRowsAffected();
        bankmark::renew(folder, m_model, bankmark::Reason::Zeroed, kept);
        renewed = true;
        m_cards.commit();
    } catch (const common::UserError& e) {
        m_cards.rollback();
        if (!renewed)
            throw;
        const QString notBack = bankmark::putBack(former);
        if (notBack.isEmpty())
            throw common::UserError(e.text() + QStringLiteral("\n\n") + kept);
        throw common::UserError(
            e.text() + QStringLiteral("\n\n") + kept +
            QStringLiteral("\n\nA marca anterior do banco de cartelas não pôde ser reposta (%1): as "
                           "validações deste bingo serão tidas como de um bingo encerrado até que ele "
                           "seja zerado.")
                .arg(notBack));
    } catch (...) {
        m_cards.rollback();
        if (renewed)
            (void)bankmark::putBack(former);
        throw;
    }
    EventTotals::store(m_event, m_model, m_key, 0, QStringLiteral("Inativo"));
    return cleared;
}

} // namespace generation
