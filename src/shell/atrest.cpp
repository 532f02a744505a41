#include "shell/atrest.h"

#include "common/cardmodel.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "platform/fileattributes.h"

#include <QDir>
#include <QFileInfo>

namespace shell::atrest {

namespace {

// Rolls back a write that a crash interrupted in the file `name` of `folder`. False, with
// the failure recorded, when a journal still lies beside the file: the file must then
// keep its name, as SQLite finds the journal only beside that name.
bool rollBack(const QString& folder, const QString& name, RenameReport& report)
{
    if (!data::fileExists(folder, name))
        return true;
    const QString path = data::resolvePath(folder, name);
    const data::FileProblem problem = data::rollBackInterruptedWrite(path);
    if (problem == data::FileProblem::None)
        return true;
    const QString file = QFileInfo(path).fileName();
    report.failures.append(
        QStringLiteral(
            "Não foi possível desfazer a gravação interrompida de %1; ele continua com o nome %1. %2")
            .arg(file, data::problemText(problem, path)));
    return false;
}

// Renames one file and records what went wrong: a target that exists already is the
// case of both names present, anything else that keeps the file from moving a failure.
// A file with an interrupted write beside it is rolled back first, or not moved at all.
void renameOne(const QString& folder, const QString& from, const QString& to, const NamePair& pair,
               RenameReport& report)
{
    if (!data::fileExists(folder, from))
        return;
    if (!rollBack(folder, from, report))
        return;
    if (data::renameNoOverwrite(folder, from, to))
        return;
    if (data::fileExists(folder, to) &&
        QFileInfo(data::resolvePath(folder, to)) != QFileInfo(data::resolvePath(folder, from))) {
        report.bothPresent.append(pair);
        return;
    }
    report.failures.append(QStringLiteral("Não foi possível renomear %1 para %2.")
                               .arg(QFileInfo(data::resolvePath(folder, from)).fileName(), to));
}

// The folders whose tables the main window's closing put at rest for good.
QStringList& closedFolders()
{
    static QStringList folders;
    return folders;
}

QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool closedForGood(const QString& folder)
{
    return closedFolders().contains(folderKey(folder));
}

} // namespace

const QList<NamePair>& names()
{
    // The card tables in the models' order, then the raffle bank.
    static const QList<NamePair> pairs = [] {
        QList<NamePair> list;
        for (const auto& model : common::CardModel::all())
            list.append({model.cardTableFile(), model.atRestFile()});
        list.append({QStringLiteral("RifaBase.db"), QStringLiteral("RifaBase.xml")});
        return list;
    }();
    return pairs;
}

RenameReport restoreWorkingNames(const QString& folder)
{
    RenameReport report;
    if (closedForGood(folder))
        return report;
    for (const auto& p : names())
        renameOne(folder, p.atRest, p.working, p, report);
    // A program that crashed left its tables under their working names, perhaps with the
    // journal of a write it did not finish: the write is undone before anything reads them.
    for (const auto& p : names())
        rollBack(folder, p.working, report);
    return report;
}

void markWorkingFiles(const QString& folder)
{
    for (const auto& p : names()) {
        if (data::fileExists(folder, p.working))
            platform::setHiddenSystem(data::resolvePath(folder, p.working), true);
    }
}

RenameReport giveAtRestNames(const QString& folder)
{
    RenameReport report;
    for (const auto& p : names())
        renameOne(folder, p.working, p.atRest, p, report);
    for (const auto& p : names()) {
        if (data::fileExists(folder, p.atRest))
            platform::setHiddenSystem(data::resolvePath(folder, p.atRest), true);
    }
    return report;
}

RenameReport giveAtRestNamesForGood(const QString& folder)
{
    RenameReport report = giveAtRestNames(folder);
    if (!closedForGood(folder))
        closedFolders().append(folderKey(folder));
    return report;
}

void allowWorkingNamesAgain()
{
    closedFolders().clear();
}

RenameReport restoreWorkingName(const QString& folder, const QString& workingName)
{
    RenameReport report;
    if (closedForGood(folder))
        return report;
    for (const auto& p : names()) {
        if (p.working.compare(workingName, Qt::CaseInsensitive) == 0) {
            renameOne(folder, p.atRest, p.working, p, report);
            rollBack(folder, p.working, report);
        }
    }
    return report;
}

QString reportText(const RenameReport& report, const QString& folder)
{
    QStringList parts;
    if (!report.failures.isEmpty())
        parts << QStringLiteral("Na pasta %1:\n%2\nVerifique se a pasta permite gravação e se nenhum outro "
                                "programa está usando esses arquivos.")
                     .arg(QDir::toNativeSeparators(folder), report.failures.join(QLatin1Char('\n')));
    for (const auto& p : report.bothPresent) {
        parts << QStringLiteral(
                     "Na pasta %1 existem os dois arquivos %2 e %3. O programa usa %3 e não altera "
                     "nenhum dos dois; guarde uma cópia de %2 antes de decidir o que fazer com ele.")
                     .arg(QDir::toNativeSeparators(folder),
                          QFileInfo(data::resolvePath(folder, p.atRest)).fileName(),
                          QFileInfo(data::resolvePath(folder, p.working)).fileName());
    }
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace shell::atrest
