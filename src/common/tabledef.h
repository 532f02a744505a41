#pragma once

#include <QList>
#include <QString>

namespace common {

// The kinds of column a table file of the system holds.
enum class ColumnType {
    Integer, // whole number; may be NULL (blank)
    AutoInc, // row number given by the table
    Real,    // floating-point number or money; may be NULL
    Text,    // text of at most `width` characters, NOT NULL DEFAULT ''
    Date,    // ISO "YYYY-MM-DD" text, NULL when blank
    Time,    // "HH:MM:SS" text, NULL when blank
    Bool,    // 0 or 1
    Blob,    // bytes: scrambled values, pictures
};

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0; // characters, for Text
};

// The definition of one table file: its file name (which also spells a new file) and its
// columns in table order. The table inside the file is named after the file's stem.
struct TableDef
{
    QString fileName;
    QList<ColumnDef> columns;
    QString primaryKey;         // column of the primary key, or empty
    QList<QStringList> indexes; // further (non-unique) indexes
    // Columns whose non-empty values are unique in the table (a blank may repeat). With
    // an integer primary key, the column's unique index is also the index that finds its
    // values and its blanks; no other index on it is needed.
    QStringList uniqueWhenFilled;

    QString tableName() const;                          // the file's stem: "cartelas25"
    const ColumnDef* column(const QString& name) const; // case-insensitive
    QString createSql() const;
    // The statement that creates, when missing, the unique index of one column of
    // uniqueWhenFilled, and that index's name.
    QString uniqueIndexSql(const QString& column) const;
    QString uniqueIndexName(const QString& column) const;
};

} // namespace common
