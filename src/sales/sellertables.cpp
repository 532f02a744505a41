/*
 * Builds the table definitions of the seller register and of the card deliveries. Each names its
 * file from the header's constants, lists its columns with a type and a length, and names its
 * primary key. The deliveries definition also indexes Codvend, the seller code that ties each
 * delivery row to a seller row.
 */
#include "sales/sellertables.h"

namespace sales {

common::TableDef sellersDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = QString::fromLatin1(kSellersFile);
    // Only the text columns carry a width; integer columns take 0.
    def.columns = {{QStringLiteral("Codvend"), ColumnType::Integer, 0},
                   {QStringLiteral("Nome"), ColumnType::Text, 50},
                   {QStringLiteral("Endereço"), ColumnType::Text, 40},
                   {QStringLiteral("Bairro"), ColumnType::Text, 40},
                   {QStringLiteral("Cidade"), ColumnType::Text, 40},
                   {QStringLiteral("Documento"), ColumnType::Text, 40},
                   {QStringLiteral("Fone"), ColumnType::Text, 20}};
    def.primaryKey = QStringLiteral("Codvend");
    return def;
}

common::TableDef deliveriesDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = QString::fromLatin1(kDeliveriesFile);
    // Itens is the auto-incremented key, so one seller may hold any number of delivery rows.
    def.columns = {{QStringLiteral("Itens"), ColumnType::AutoInc, 0},
                   {QStringLiteral("Codvend"), ColumnType::Integer, 0},
                   {QStringLiteral("DataEntrega"), ColumnType::Date, 0},
                   {QStringLiteral("Total_cart"), ColumnType::Integer, 0},
                   {QStringLiteral("Comissao"), ColumnType::Real, 0},
                   {QStringLiteral("Total_vend"), ColumnType::Integer, 0},
                   {QStringLiteral("Total_comiss"), ColumnType::Real, 0},
                   {QStringLiteral("Devolucao"), ColumnType::Integer, 0},
                   {QStringLiteral("Data_dev"), ColumnType::Date, 0},
                   {QStringLiteral("Cod_bingo"), ColumnType::Integer, 0},
                   {QStringLiteral("Data_pag_comis"), ColumnType::Date, 0},
                   {QStringLiteral("Comis_paga"), ColumnType::Real, 0}};
    def.primaryKey = QStringLiteral("Itens");
    // Codvend is indexed because deliveries are looked up by seller rather than by their own key.
    def.indexes = {{QStringLiteral("Codvend")}};
    return def;
}

} // namespace sales
