/*
 * Reads and writes the program folder's single note through the database's exec call. load and
 * hasRow look only at the first row by rowid. save updates that row in one statement and, when no
 * row was changed, inserts one.
 */
#include "shell/notes/notestore.h"

#include "common/tabledef.h"
#include "data/database.h"

#include <QSqlQuery>

namespace shell {

common::TableDef notesDefinition()
{
    common::TableDef def;
    def.fileName = kNotesFile;
    def.columns = {{QStringLiteral("Notas"), common::ColumnType::Text, 0}};
    return def;
}

QString NoteStore::load()
{
    QSqlQuery q = m_db.exec(kNotesFile, QStringLiteral("SELECT Notas FROM \"anot\" ORDER BY rowid LIMIT 1"));
    return q.next() ? q.value(0).toString() : QString();
}

bool NoteStore::hasRow()
{
    QSqlQuery q = m_db.exec(kNotesFile, QStringLiteral("SELECT 1 FROM \"anot\" LIMIT 1"));
    return q.next();
}

void NoteStore::save(const QString& richText)
{
    // One statement either way, so that a failure leaves the stored note as it was.
    QSqlQuery q = m_db.exec(kNotesFile,
                            QStringLiteral("UPDATE \"anot\" SET Notas = ? WHERE rowid = "
                                           "(SELECT rowid FROM \"anot\" ORDER BY rowid LIMIT 1)"),
                            {richText});
    // No row changed means the table is still empty, so the first save adds the row that later
    // saves update.
    if (q.numRowsAffected() == 0)
        m_db.exec(kNotesFile, QStringLiteral("INSERT INTO \"anot\" (Notas) VALUES (?)"), {richText});
}

} // namespace shell
