/*
 * Builds the card table's definition for a model, formats card numbers as the six-digit Cod_barra
 * and refuses runs that would number cards past that six-digit cap. The names, types and widths
 * listed in definition() and their order make up the table's columns.
 */
#include "common/cardtable.h"

#include "common/usererror.h"

namespace common::cardtable {

TableDef definition(const CardModel& model)
{
    TableDef def;
    def.fileName = model.cardTableFile();
    def.primaryKey = QStringLiteral("Cartela");
    auto add = [&def](const QString& name, ColumnType type, int width = 0) {
        def.columns.append({name, type, width});
    };
    add(QStringLiteral("Cartela"), ColumnType::Integer);
    // Three grids follow Cartela, each as its slots and then its score: for 75x20, A1-A20 and
    // PONTOS, then A1C2-A20C2 and PONTOS_C2, then A1C3-A20C3 and PONTOS_C3.
    for (int chance = 1; chance <= 3; ++chance) {
        for (int slot = 1; slot <= model.numbers; ++slot)
            add(CardModel::slotField(slot, chance), ColumnType::Integer);
        add(chance == 1 ? QStringLiteral("PONTOS") : QStringLiteral("PONTOS_C%1").arg(chance),
            ColumnType::Integer);
    }
    add(QStringLiteral("Codigo_cab"), ColumnType::Integer);
    add(QStringLiteral("Pago"), ColumnType::Date);
    add(QStringLiteral("Identifica"), ColumnType::Text, 50);
    add(QStringLiteral("Endereco"), ColumnType::Text, 50);
    add(QStringLiteral("Cidade"), ColumnType::Text, 30);
    add(QStringLiteral("Fone"), ColumnType::Text, 13);
    add(QStringLiteral("Validado"), ColumnType::Text, 3);
    add(QStringLiteral("Cod_barra"), ColumnType::Text, 6);
    add(QStringLiteral("Valid_tipo"), ColumnType::Text, 3);
    add(QStringLiteral("Tipo_ganha_maior"), ColumnType::Text, 8);
    add(QStringLiteral("Tipo_ganha_menor"), ColumnType::Text, 8);
    add(QStringLiteral("Vendedor"), ColumnType::Text, 30);
    add(QStringLiteral("Lote"), ColumnType::Text, 8);
    add(QStringLiteral("QRV"), ColumnType::Text, 13);
    add(QStringLiteral("Pontos_Total_Maior"), ColumnType::Integer);
    add(QStringLiteral("Pontos_Total_Menor"), ColumnType::Integer);
    add(QStringLiteral("AutDigital"), ColumnType::Text, 8);
    add(QStringLiteral("Env_online"), ColumnType::Text, 1);
    // Only the model of 25 numbers gets these fourteen Real columns, after every shared one.
    if (model.numbers == 25) {
        const QStringList quinas = {"C1", "C2", "C3", "C4",   "C5",   "L1", "L2",
                                    "L3", "L4", "L5", "CRZ1", "CRZ2", "TQ", "UV"};
        for (const auto& q : quinas)
            add(q, ColumnType::Real);
    }
    def.indexes.append({QStringLiteral("A1C2")});
    def.indexes.append({QStringLiteral("A1C3")});
    def.indexes.append({QStringLiteral("Codigo_cab")});
    // Security codes are unique among the cards that have one; the same index finds a card
    // by its code and the cards without one.
    def.uniqueWhenFilled.append(QStringLiteral("QRV"));
    return def;
}

QString codBarra(int cartela)
{
    // Pads to six digits with leading zeros: card 42 gives "000042", and card 999999 fills all
    // six.
    return QStringLiteral("%1").arg(cartela, 6, 10, QLatin1Char('0'));
}

void checkCapacity(int existing, int adding)
{
    // The sum is taken in 64 bits so that a huge `adding` cannot overflow int and slip under the
    // cap. With 999000 cards present and 1500 asked for, the message allows at most 999 more; qMax
    // keeps that figure at 0 when `existing` is already above the cap.
    if (adding < 0 || qint64(existing) + adding > kMaxCardNumber)
        throw UserError(QStringLiteral("O banco de cartelas comporta no máximo %1 cartelas. Já existem %2; "
                                       "gere no máximo mais %3.")
                            .arg(kMaxCardNumber)
                            .arg(existing)
                            .arg(qMax(0, kMaxCardNumber - existing)));
}

QStringList salesColumns()
{
    return {"Pago", "Validado",         "Identifica",       "Endereco",   "Cidade",
            "Fone", "Tipo_ganha_maior", "Tipo_ganha_menor", "Valid_tipo", "Vendedor",
            "Lote", "AutDigital",       "Env_online"};
}

} // namespace common::cardtable
