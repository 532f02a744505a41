#include "data/refusedcommit.h"

#include "data/database.h"
#include "data/nativestatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace data {

void writeOverRefusedCommit(QSqlDatabase& connection)
{
    // Only once the refused commit is rolled back: inside a transaction still open, the
    // commit that writes over would be the caller's.
    if (!outsideTransaction(connection))
        return;
    QSqlQuery q(connection);
    if (!q.exec(QStringLiteral("PRAGMA main.journal_mode")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return;
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA main.user_version")) || !q.next())
        return;
    const int version = q.value(0).toInt();
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA main.user_version=%1").arg(version)))
        qWarning("%s: the refused commit in the write-ahead log could not be written over: %s",
                 qPrintable(tableFilePath(connection)), qPrintable(q.lastError().text()));
}

} // namespace data
