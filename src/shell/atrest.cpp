#include "shell/atrest.h"

#include "data/fileresolver.h"
#include "platform/fileattributes.h"

namespace shell::atrest {

const QList<NamePair>& names()
{
    static const QList<NamePair> pairs = {
        {QStringLiteral("cartelas.db"), QStringLiteral("bingo.txt")},
        {QStringLiteral("cartelas25.db"), QStringLiteral("bingo25.txt")},
        {QStringLiteral("cartelas24.db"), QStringLiteral("bingo24.txt")},
        {QStringLiteral("cartelas15.db"), QStringLiteral("bingo15.txt")},
        {QStringLiteral("cartelas10.db"), QStringLiteral("bingo10.txt")},
        {QStringLiteral("RifaBase.db"), QStringLiteral("RifaBase.xml")},
    };
    return pairs;
}

void restoreWorkingNames(const QString& folder)
{
    for (const auto& p : names())
        data::renameNoOverwrite(folder, p.atRest, p.working);
}

void markWorkingFiles(const QString& folder)
{
    for (const auto& p : names()) {
        if (data::fileExists(folder, p.working))
            platform::setHiddenSystem(data::resolvePath(folder, p.working), true);
    }
}

void giveAtRestNames(const QString& folder)
{
    for (const auto& p : names())
        data::renameNoOverwrite(folder, p.working, p.atRest);
    for (const auto& p : names()) {
        if (data::fileExists(folder, p.atRest))
            platform::setHiddenSystem(data::resolvePath(folder, p.atRest), true);
    }
}

void restoreWorkingName(const QString& folder, const QString& workingName)
{
    for (const auto& p : names()) {
        if (p.working.compare(workingName, Qt::CaseInsensitive) == 0)
            data::renameNoOverwrite(folder, p.atRest, p.working);
    }
}

} // namespace shell::atrest
