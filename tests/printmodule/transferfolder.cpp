#include "transferfolder.h"

#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "platform/application.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>

namespace testsupport {

TransferFolder::TransferFolder(int model, int prepared)
{
    const common::CardModel& m = common::CardModel::byNumbers(model);
    QDir().mkpath(path());
    const QString installed = m_program.path();
    put(data::resolvePath(installed, m.atRestFile()), m.atRestFile());
    put(data::resolvePath(installed, m.layoutTableFile()), m.layoutTableFile());
    put(data::resolvePath(installed, QStringLiteral("identifica.DB")), QStringLiteral("identifica.db"));
    // The transfer writes the raffle bank under this spelling.
    put(data::resolvePath(installed, QStringLiteral("RifaBase.xml")), QStringLiteral("Rifabase.xml"));
    for (const char* name : {"Rifa_cad.DB", "Rifa_rep.DB", "Bilhete.db", "DimEtiq.DB"}) {
        if (data::fileExists(installed, QLatin1String(name)))
            put(data::resolvePath(installed, QLatin1String(name)), QLatin1String(name));
    }
    {
        data::Database db(QStringLiteral("transferfixture"));
        db.setFolder(path());
        data::Table ident(&db, QStringLiteral("identifica.db"));
        ident.open();
        ident.updateFirstRow(
            {{QStringLiteral("ModeloB"), m.displayName},
             {m.perModelField(QStringLiteral("Total_cart")),
              common::scrambleText(QString::number(prepared), platform::Settings::scramblerKey())}});
        ident.close();
        db.disconnect();
    }
    platform::Application::setProgramFolder(path());
}

QString TransferFolder::path() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Valtremonia_Print"));
}

QString TransferFolder::file(const QString& name) const
{
    return QDir(path()).filePath(name);
}

void TransferFolder::put(const QString& source, const QString& name) const
{
    QFile::remove(file(name));
    QFile::copy(source, file(name));
    QFile(file(name))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

} // namespace testsupport
