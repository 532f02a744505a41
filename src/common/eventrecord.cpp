/*
 * Describes the event record identifica.DB and the event list Event_ger.db as table definitions,
 * and names the prize-name fields and the scrambled count fields so that every reader and writer
 * of the record uses one spelling.
 */
#include "common/eventrecord.h"

namespace common::eventrecord {

const QStringList& prizeFields()
{
    // The position in this list is the prize's place: at(0) names the first prize and at(14) the
    // fifteenth, spelled as the columns are, with mixed case from "Set" on.
    static const QStringList fields = {"pri",  "seg", "ter",  "qua",  "qui",   "sex",      "Set",   "Oit",
                                       "Nono", "Dez", "Onze", "Doze", "Treze", "Quatorze", "Quinze"};
    return fields;
}

const QStringList& scrambledFields()
{
    // These are exactly the ten Blob columns that definition() adds through `scrambled`: a card
    // count and a prize count for each of the five models.
    static const QStringList fields = {"Total_cart",     "Total_cart25",  "Total_cart15",   "Total_cart24",
                                       "Total_cart10",   "Total_premio",  "Total_premio15", "Total_premio25",
                                       "Total_premio24", "Total_premio10"};
    return fields;
}

TableDef definition()
{
    TableDef def;
    def.fileName = QStringLiteral("identifica.DB");
    // Columns are appended in the order of the calls below, which fixes the record's column order.
    // Prize names 1 to 12 come early, the per-model counts and states are interleaved after them,
    // and prize names 13 to 15 come only after the 75x24 columns.
    auto add = [&def](const QString& name, ColumnType type, int width = 0) {
        def.columns.append({name, type, width});
    };
    auto scrambled = [&](const QString& name) { add(name, ColumnType::Blob); };
    add(QStringLiteral("N_Bing"), ColumnType::AutoInc);
    add(QStringLiteral("CÓDIGO"), ColumnType::Integer);
    add(QStringLiteral("REALIZAR"), ColumnType::Date);
    add(QStringLiteral("HORARIO"), ColumnType::Time);
    add(QStringLiteral("ORGANIZAÇÃO"), ColumnType::Text, 150);
    add(QStringLiteral("RODAPÉ"), ColumnType::Text, 150);
    add(QStringLiteral("Valor"), ColumnType::Real);
    add(QStringLiteral("Serie"), ColumnType::Text, 10);
    add(QStringLiteral("Situacao"), ColumnType::Text, 20);
    for (int i = 0; i < 12; ++i)
        add(prizeFields().at(i), ColumnType::Text, 50);
    add(QStringLiteral("TITULO"), ColumnType::Text, 80);
    add(QStringLiteral("PROMOVIDO"), ColumnType::Text, 100);
    add(QStringLiteral("Local"), ColumnType::Text, 100);
    scrambled(QStringLiteral("Total_cart"));
    add(QStringLiteral("Art_cab"), ColumnType::Text, 150);
    add(QStringLiteral("Art_capa"), ColumnType::Text, 150);
    add(QStringLiteral("Art_borda"), ColumnType::Text, 150);
    add(QStringLiteral("Tipo_cart"), ColumnType::Text, 20);
    add(QStringLiteral("ModeloB"), ColumnType::Text, 5);
    scrambled(QStringLiteral("Total_cart25"));
    scrambled(QStringLiteral("Total_cart15"));
    add(QStringLiteral("Situacao15"), ColumnType::Text, 20);
    add(QStringLiteral("Situacao25"), ColumnType::Text, 20);
    scrambled(QStringLiteral("Total_premio"));
    scrambled(QStringLiteral("Total_premio15"));
    scrambled(QStringLiteral("Total_premio25"));
    add(QStringLiteral("Situacao24"), ColumnType::Text, 20);
    scrambled(QStringLiteral("Total_premio24"));
    scrambled(QStringLiteral("Total_cart24"));
    for (int i = 12; i < 15; ++i)
        add(prizeFields().at(i), ColumnType::Text, 50);
    add(QStringLiteral("Situacao10"), ColumnType::Text, 20);
    scrambled(QStringLiteral("Total_premio10"));
    scrambled(QStringLiteral("Total_cart10"));
    return def;
}

TableDef eventListDefinition()
{
    TableDef def;
    // The event list has three columns and no key or index: the event's name, its creation date
    // and a path of at most 30 characters.
    def.fileName = QStringLiteral("Event_ger.db");
    def.columns = {{QStringLiteral("EVENTO_GER"), ColumnType::Text, 100},
                   {QStringLiteral("DATA_CR"), ColumnType::Date, 0},
                   {QStringLiteral("CAMINHO_BD"), ColumnType::Text, 30}};
    return def;
}

} // namespace common::eventrecord
