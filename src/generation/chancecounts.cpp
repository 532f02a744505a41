#include "generation/chancecounts.h"

#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/table.h"
#include "generation/cardgenerator.h"

namespace generation {

namespace m = platform::messages;

ChanceCounts ChanceCounts::read(data::Table& cards)
{
    // Each count on its own, so that each goes through an index (A1C2, A1C3, the key):
    // one pass that tests the fields of every card reads the whole bank, which takes
    // about half a second at a million cards. The cards numbered above 0 are counted as
    // all but those at or below it, which the key finds at once.
    QSqlQuery q = cards.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1), "
                                            "(SELECT COUNT(*) FROM %1 WHERE \"Cartela\"<=0), "
                                            "(SELECT COUNT(*) FROM %1 WHERE \"A1C2\">0), "
                                            "(SELECT COUNT(*) FROM %1 WHERE \"A1C3\">0)")
                                 .arg(cards.sqlName()));
    ChanceCounts c;
    if (q.next()) {
        c.records = q.value(0).toInt();
        c.c1 = c.records - q.value(1).toInt();
        c.c2 = q.value(2).toInt();
        c.c3 = q.value(3).toInt();
    }
    return c;
}

std::optional<platform::messages::Message> checkGenerationRequest(const ChanceCounts& counts, int chance,
                                                                  int amount, int modelNumbers)
{
    if (counts.c1 <= 0 && chance != 1)
        return m::message(
            m::Kind::Error,
            QStringLiteral("Será necessário 1º criar Cartelas Tipo Tradicional. Marque essa opção!"));
    if (counts.c1 > 0 && chance == 2 && qint64(amount) + counts.c2 > counts.c1)
        return m::message(
            m::Kind::Plain,
            QStringLiteral("A Chance Dupla deverá ter uma quantidade de cartelas menor ou igual à Chance "
                           "Única existente. Não pode a quantidade de Cartelas em Chance Dupla ser maior "
                           "que a Chance Única, para funcionar corretamente!"));
    if (counts.c1 > 0 && chance == 3 &&
        (qint64(amount) + counts.c3 > counts.c1 || qint64(amount) + counts.c3 > counts.c2))
        return m::message(
            m::Kind::Plain,
            QStringLiteral("A Chance Tripla deverá ter uma quantidade de cartelas menor ou igual à Chance "
                           "Única e Chance Dupla existente. Não pode a quantidade de Cartelas em Chance "
                           "Tripla ser maior que a Chance Única, nem maior que a Chance Dupla, para "
                           "funcionar corretamente!"));
    if (amount <= 0)
        return m::message(
            m::Kind::Warning,
            QStringLiteral("Por favor, preencha o campo 'ACrescentar'! com um valor maior que zero(0)"),
            m::kValtremonia60);
    if (chance == 1) {
        try {
            common::cardtable::checkCapacity(counts.c1, amount);
        } catch (const common::UserError& e) {
            return m::message(m::Kind::Error, e.text());
        }
    }
    if (modelNumbers != 0) {
        const GridRules& rules = GridRules::forModel(modelNumbers);
        const int used = counts.ofChance(chance);
        if (qint64(used) + amount > rules.cardsPerChance)
            return m::message(m::Kind::Plain, chanceLimitText(rules, chance, used));
    }
    return std::nullopt;
}

} // namespace generation
