#include "generation/recreation.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "data/table.h"
#include "generation/cardgenerator.h"
#include "platform/durablefile.h"
#include "platform/fileattributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace generation::recreation {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies `from`, which must be a sound table, to `to` through the shared whole-file write:
// the copy takes the place of `to` in one step, and only once the drive holds exactly the
// bytes of `from`; its folder is on the drive before this returns. The recreation that
// follows is committed to the drive at once, so the copy meant to undo it must be there
// before it.
bool verifiedCopy(const QString& from, const QString& to)
{
    // A write a crash interrupted on either file is rolled back first: copied without its
    // journal, `from` would bring its half-written pages along; replaced with its journal
    // left beside it, `to` would have the old pages written back over the copy at the next
    // open.
    for (const QString& table : {from, to})
        if (data::rollBackInterruptedWrite(table) != data::FileProblem::None)
            return false;
    // The copy holds the same bytes as `from` (checked from the drive), so it is as sound.
    if (!data::fileQuickCheckOk(from))
        return false;
    platform::WholeFile how;
    how.permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QString reason;
    if (!platform::copyWholeFile(from, to, how, &reason)) {
        qWarning("%s: %s", qPrintable(native(to)), qPrintable(reason));
        return false;
    }
    return true;
}

} // namespace

QString oneTimeCopyPath(const QString& eventFolder, const common::CardModel& model)
{
    return QDir(eventFolder).filePath(QStringLiteral("tmp/") + model.atRestFile());
}

bool hasOneTimeCopy(const QString& eventFolder, const common::CardModel& model)
{
    return data::fileExists(QDir(eventFolder).filePath(QStringLiteral("tmp")), model.atRestFile());
}

bool ensureOneTimeCopy(const QString& eventFolder, const common::CardModel& model)
{
    if (hasOneTimeCopy(eventFolder, model))
        return false;
    const QString table = data::resolvePath(eventFolder, model.cardTableFile());
    if (!QFileInfo(table).isFile())
        throw common::UserError(
            QStringLiteral("A tabela de cartelas %1 não foi encontrada. Nada foi apagado.")
                .arg(native(table)));
    if (!QDir(eventFolder).mkpath(QStringLiteral("tmp")))
        throw common::UserError(
            QStringLiteral("Não foi possível criar a pasta %1 para a cópia da base de cartelas. "
                           "Nada foi apagado.")
                .arg(native(QDir(eventFolder).filePath(QStringLiteral("tmp")))));
    const QString copy = oneTimeCopyPath(eventFolder, model);
    if (!verifiedCopy(table, copy))
        throw common::UserError(
            QStringLiteral(
                "Não foi possível fazer a cópia de segurança da base de cartelas em %1 (verifique o espaço "
                "livre no disco e se a pasta permite gravação). A recriação foi cancelada e nada foi "
                "apagado.")
                .arg(native(copy)));
    return true;
}

void restoreOneTimeCopy(const QString& eventFolder, const common::CardModel& model)
{
    if (!hasOneTimeCopy(eventFolder, model))
        throw common::UserError(
            QStringLiteral("Não foi possível localizar a base de dados ( %1) feita automática pelo "
                           "sistema no momento da Recriação de cartelas anteriores")
                .arg(model.atRestFile()));
    const QString copy =
        data::resolvePath(QDir(eventFolder).filePath(QStringLiteral("tmp")), model.atRestFile());
    const QString table = data::resolvePath(eventFolder, model.cardTableFile());
    const bool hidden = QFileInfo::exists(table);
    if (!verifiedCopy(copy, table))
        throw common::UserError(
            QStringLiteral(
                "A base anterior NÃO pôde ser restaurada: a cópia %1 está danificada ou a tabela %2 não "
                "pôde ser substituída. A tabela de cartelas ficou como estava.")
                .arg(native(copy), native(table)));
    if (hidden)
        platform::setHiddenSystem(table, true);
}

RecreationResult recreate(data::Table& cards, int modelNumbers, int count, RandomSource& random,
                          const RecreationHooks& hooks)
{
    RecreationResult result;
    result.deleted =
        cards.exec(QStringLiteral("DELETE FROM %1 WHERE Cartela <= ?").arg(cards.sqlName()), {count})
            .numRowsAffected();
    CardGenerator generator(cards, modelNumbers, random);
    for (int chance = 1; chance <= 3; ++chance) {
        result.lastChance = chance;
        if (hooks.beforeChance && !hooks.beforeChance(chance)) {
            result.stopped = true;
            return result;
        }
        const RunResult run = generator.run(chance, 0, count, hooks.run);
        result.cards[chance - 1] = run.done;
        if (run.stopped) {
            result.stopped = true;
            return result;
        }
    }
    return result;
}

} // namespace generation::recreation
