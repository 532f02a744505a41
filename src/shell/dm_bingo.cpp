/*
 * Builds the two named databases and three tables on them, and makes the first instance the global
 * `dm`. The event folder is resolved under the program folder; connectEventDatabase points
 * Database1 at it, and Qy_consultas runs statements there.
 */
#include "shell/dm_bingo.h"

#include "platform/application.h"

#include <QDir>

namespace shell {

Tdm* dm = nullptr;

Tdm::Tdm(QObject* parent) : QObject(parent)
{
    Database1 = new data::Database(QStringLiteral("BingoQz"), this);
    Database2 = new data::Database(QStringLiteral("BingoQz2"), this);
    TAB_GER = new data::Table(Database2, QStringLiteral("Event_ger.db"), this);
    Tab_Cartelas_Sugestao = new data::Table(Database1, QStringLiteral("cartelas25.db"), this);
    Tab_Numeros_Sugestao = new data::Table(Database1, QStringLiteral("Cartelas.db"), this);
    // Only the first module becomes the shared `dm`; later ones leave it as it is.
    if (!dm)
        dm = this;
}

Tdm::~Tdm()
{
    Database1->disconnect();
    Database2->disconnect();
    // Clears the global only when this instance is the one that set it.
    if (dm == this)
        dm = nullptr;
}

QString Tdm::programFolder() const
{
    return platform::Application::programFolder();
}

QString Tdm::eventFolder() const
{
    if (CurrentEventFolder.isEmpty())
        return programFolder();
    // For example, "BINGO_02" gives the program folder joined with BINGO_02, with redundant
    // separators removed.
    return QDir::cleanPath(QDir(programFolder()).filePath(CurrentEventFolder));
}

void Tdm::connectEventDatabase()
{
    Database1->setFolder(eventFolder());
}

QList<QSqlRecord> Tdm::Qy_consultas(const QString& tableFile, const QString& sql, const QVariantList& params)
{
    QList<QSqlRecord> rows;
    QSqlQuery q = Database1->exec(tableFile, sql, params);
    // A statement that is not a SELECT yields no rows.
    while (q.isSelect() && q.next())
        rows.append(q.record());
    return rows;
}

} // namespace shell
