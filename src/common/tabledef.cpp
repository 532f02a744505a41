/*
 * Turns a TableDef into SQLite statements. The table takes its name from the file's stem, every
 * identifier goes through quoted, and each column type maps to one SQL type with its NULL rule and
 * default.
 */
#include "common/tabledef.h"

#include <QFileInfo>

namespace common {

QString TableDef::tableName() const
{
    // completeBaseName drops only the last suffix, so cartelas25.db gives cartelas25.
    return QFileInfo(fileName).completeBaseName();
}

const ColumnDef* TableDef::column(const QString& name) const
{
    for (const auto& c : columns) {
        // The pointer points into columns; it is null when no column has the name.
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

static QString quoted(const QString& identifier)
{
    // Embedded double quotes are doubled, so a name cannot end the quoted identifier early.
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString TableDef::uniqueIndexName(const QString& column) const
{
    // The suffix tells which of the two index shapes in uniqueIndexSql the name belongs to.
    return tableName() + QStringLiteral("_") + column +
           (primaryKey.isEmpty() ? QStringLiteral("_unico") : QStringLiteral("_chave"));
}

// With key id, a blank row's second entry is its own id, so blanks never clash; a filled value
// pairs with 0, so two rows holding A both give (A, 0) and the second is refused.
QString TableDef::uniqueIndexSql(const QString& column) const
{
    // With an integer primary key, one index serves both: a blank is told apart by the
    // row's key, any other value stands alone, so a value given twice is refused while
    // the rows still without one are found through the same index.
    if (!primaryKey.isEmpty())
        return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3, (CASE WHEN %3 = '' THEN %4 "
                              "ELSE 0 END))")
            .arg(quoted(uniqueIndexName(column)), quoted(tableName()), quoted(column), quoted(primaryKey));
    // Without a primary key, the index covers only filled rows, so blanks may repeat freely.
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %3 <> ''")
        .arg(quoted(uniqueIndexName(column)), quoted(tableName()), quoted(column));
}

QString TableDef::createSql() const
{
    QStringList parts;
    for (const auto& c : columns) {
        QString def = quoted(c.name) + QLatin1Char(' ');
        switch (c.type) {
        case ColumnType::Integer:
            def += QStringLiteral("INTEGER");
            break;
        case ColumnType::AutoInc:
            def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            break;
        case ColumnType::Real:
            def += QStringLiteral("REAL");
            break;
        case ColumnType::Text:
            def += QStringLiteral("TEXT NOT NULL DEFAULT ''");
            break;
        case ColumnType::Date:
        case ColumnType::Time:
            def += QStringLiteral("TEXT");
            break;
        case ColumnType::Bool:
            def += QStringLiteral("INTEGER NOT NULL DEFAULT 0");
            break;
        case ColumnType::Blob:
            def += QStringLiteral("BLOB NOT NULL DEFAULT x''");
            break;
        }
        // An AutoInc column already declares its primary key, so it is not named the key a second
        // time.
        if (c.type != ColumnType::AutoInc && c.name.compare(primaryKey, Qt::CaseInsensitive) == 0)
            def += QStringLiteral(" PRIMARY KEY");
        parts << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableName()), parts.join(QStringLiteral(", ")));
}

} // namespace common
