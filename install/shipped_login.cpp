#include "install/shippedtables.h"

namespace install {

namespace {

// The users table of the access control. It ships empty: while it has no rows and the
// login is off, nobody is asked to log in and every feature is allowed.
//
// The level and the permission values are scrambled bytes (BLOB); the password is the text
// of a salted, memory-hard hash, never the password itself. The columns marked "not used"
// keep their place so that every copy of the table has the same layout.
common::TableDef usersDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = QStringLiteral("CadastroLogin.DB");
    def.columns = {
        {QStringLiteral("AutoCodUsu"), ColumnType::AutoInc, 0},
        {QStringLiteral("ControlePorUsu"), ColumnType::Text, 1}, // not used
        {QStringLiteral("NomeUsu"), ColumnType::Text, 40},
        {QStringLiteral("NivelUsu"), ColumnType::Blob, 15},
        {QStringLiteral("Senha"), ColumnType::Text, 128},
        {QStringLiteral("Bloq_CadUsu"), ColumnType::Blob, 2}, // not used
        {QStringLiteral("Bloq_CadBingo"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_CadRifa"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_Bilhete"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_CadVend"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_GerarImp"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_Confer"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_Personal"), ColumnType::Blob, 2}, // not used
        {QStringLiteral("Bloq_Caixa"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_baixaCart"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_GerarEvento"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_TelaSort"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_Validar"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_ImportValid"), ColumnType::Blob, 2},
        {QStringLiteral("Bloq_Outro1"), ColumnType::Blob, 2}, // not used
    };
    def.indexes = {{QStringLiteral("NomeUsu")}};
    return def;
}

} // namespace

QList<ShippedTable> loginTables()
{
    return {{usersDefinition(), {}, {}}};
}

} // namespace install
