#pragma once

#include <QString>

namespace common {
struct TableDef;
}
namespace data {
class Database;
}

namespace shell {

inline const QString kNotesFile = QStringLiteral("anot.db");

// The notes table of the program folder: one formatted memo, `Notas`, as rich text (RTF;
// notes written by earlier versions of the window may hold HTML).
common::TableDef notesDefinition();

// The installation's single note. The table holds at most one row; the first save adds it.
class NoteStore
{
public:
    explicit NoteStore(data::Database& programFolder) : m_db(programFolder) {}

    // The stored note, empty when the table has no row.
    QString load();
    bool hasRow();
    // Writes the note into the table's row, adding the row when there is none. Throws
    // common::UserError when the table cannot be written.
    void save(const QString& richText);

private:
    data::Database& m_db;
};

} // namespace shell
