#include "generation/recreation.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "data/table.h"
#include "generation/bankmark.h"
#include "generation/cardgenerator.h"
#include "platform/durablefile.h"
#include "platform/fileattributes.h"
#include "platform/inifile.h"
#include "platform/programmode.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <limits>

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
// before it. A copy in place whose folder sync the drive refused is made; `written` says so.
// Returns why the copy was not made, in the program's words, naming the file (the table
// that could not be read or is damaged, or the drive's refusal of the copy); empty when it
// was.
QString verifiedCopy(const QString& from, const QString& to, platform::WriteOutcome* written)
{
    // A write a crash interrupted on either file is rolled back first: copied without its
    // journal, `from` would bring its half-written pages along; replaced with its journal
    // left beside it, `to` would have the old pages written back over the copy at the next
    // open.
    for (const QString& table : {from, to})
        if (const data::FileProblem problem = data::rollBackInterruptedWrite(table);
            problem != data::FileProblem::None)
            return data::problemText(problem, table);
    // The copy holds the same bytes as `from` (checked from the drive), so it is as sound.
    if (!data::fileQuickCheckOk(from))
        return data::problemText(data::FileProblem::Damaged, from);
    platform::WholeFile how;
    how.permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const platform::WriteOutcome outcome = platform::copyWhole(from, to, how);
    if (!outcome.written())
        return outcome.reason;
    if (outcome.unconfirmed() && written)
        *written = outcome;
    return {};
}

const QString kNoteSection = QStringLiteral("Recriacao");

// Writes the note of a recreation of `count` cards before anything is deleted. A note the
// drive refused stops the recreation there: without it a run cut short would be told by
// nobody. A note already there is of a recreation left unfinished: it names the bank that
// recreation was to make, which this run does not make whole unless it makes as many cards,
// so a note of as many cards or more, or of a count that cannot be read, stays as it is.
void writeNote(const QString& eventFolder, const common::CardModel& model, int count,
               RecreationResult& result)
{
    const QString tmp = QDir(eventFolder).filePath(QStringLiteral("tmp"));
    result.note = unfinishedNotePath(eventFolder, model);
    const std::optional<int> earlier = unfinishedCount(eventFolder, model);
    result.noted = !earlier ? count : *earlier > 0 ? qMax(*earlier, count) : 0;
    if (earlier && (*earlier == 0 || *earlier >= count))
        return;
    const QByteArray text = QStringLiteral("[%1]\r\nModelo=%2\r\nCartelas=%3\r\nInicio=%4\r\n")
                                .arg(kNoteSection, model.displayName)
                                .arg(count)
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                                .toLatin1();
    if (!QDir(eventFolder).mkpath(QStringLiteral("tmp")))
        throw common::UserError(
            QStringLiteral("Não foi possível criar a pasta %1. A recriação foi cancelada e nada foi apagado.")
                .arg(native(tmp)));
    result.noteWritten = platform::writeWhole(result.note, text);
    if (result.noteWritten.written())
        return;
    throw common::UserError(
        platform::refusedText(QString(), result.noteWritten.reason,
                              QStringLiteral("A recriação foi cancelada e nada foi apagado.")));
}

// Removes the note of a recreation that ended whole, or of a bank put back whole. A note
// that stays is found again by the next start, which removes it once it sees the bank whole.
void removeNote(const QString& note)
{
    if (!QFileInfo::exists(note))
        return;
    if (!QFile::remove(note) || !platform::syncFolder(QFileInfo(note).absolutePath()))
        qWarning("%s: the note of the recreation could not be removed", qPrintable(native(note)));
}

// What the bank holds of the cards 1 to `count` a recreation was to make.
struct BankState
{
    QString problem; // why the table could not be read; empty when it was
    int cards = 0;
    int chance2 = 0;
    int chance3 = 0;
};

BankState readBank(const QString& eventFolder, const common::CardModel& model, int count)
{
    BankState state;
    // The table keeps its working name after a kill and takes its at-rest name at a close.
    QString file = model.cardTableFile();
    if (!data::fileExists(eventFolder, file))
        file = model.atRestFile();
    const QString path = data::resolvePath(eventFolder, file);
    if (!QFileInfo(path).isFile()) {
        state.problem = data::problemText(data::FileProblem::Missing, path);
        return state;
    }
    if (const data::FileProblem problem = data::rollBackInterruptedWrite(path);
        problem != data::FileProblem::None) {
        state.problem = data::problemText(problem, path);
        return state;
    }
    const QString connection = QStringLiteral("recriacao-inacabada");
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        data::openExistingTable(db, path);
        QSqlQuery q =
            data::execOn(db,
                         QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN \"A1C2\" > 0 THEN 1 END), "
                                        "COUNT(CASE WHEN \"A1C3\" > 0 THEN 1 END) FROM %1 "
                                        "WHERE \"Cartela\" BETWEEN 1 AND ?")
                             .arg(data::Database::sqlName(model.cardTableFile())),
                         {count});
        if (q.next()) {
            state.cards = q.value(0).toInt();
            state.chance2 = q.value(1).toInt();
            state.chance3 = q.value(2).toInt();
        }
    } catch (const common::UserError& e) {
        state.problem = e.text().trimmed();
    }
    QSqlDatabase::removeDatabase(connection);
    return state;
}

// "nenhuma chance foi concluída", "somente a Chance 1 foi concluída" ...
QString chancesDone(const BankState& bank, int count)
{
    const int done[3] = {bank.cards, bank.chance2, bank.chance3};
    QStringList chances;
    for (int chance = 1; chance <= 3 && done[chance - 1] >= count; ++chance)
        chances << QString::number(chance);
    if (chances.isEmpty())
        return QStringLiteral("nenhuma chance foi concluída");
    if (chances.size() == 1)
        return QStringLiteral("somente a Chance 1 foi concluída");
    return QStringLiteral("somente as Chances %1 e %2 foram concluídas").arg(chances.at(0), chances.at(1));
}

// `count` is 0 for a note whose count cannot be read; the bank is then read whole. Every way
// out named is one the windows take: the recreation panel offers the noted count even from a
// smaller bank; a note of unknown size names no count, since no recreation can know it makes
// that bank whole, only F12's copy and the restore, which put a whole bank back.
QString unfinishedText(const QString& eventFolder, const common::CardModel& model, int count,
                       const BankState& bank, const QString& note)
{
    QString text = QStringLiteral("A Recriação das cartelas do modelo %1 na pasta %2 não foi concluída: o "
                                  "programa foi encerrado ou a recriação foi parada antes do fim.")
                       .arg(model.displayName, native(eventFolder));
    if (!bank.problem.isEmpty())
        text += QStringLiteral(" O banco de cartelas não pôde ser lido: %1").arg(bank.problem);
    else if (count > 0)
        text +=
            QStringLiteral(" O banco de cartelas ficou incompleto: tem %1 das %2 cartelas que a recriação "
                           "ia criar (%1 na Chance 1, %3 na Chance 2 e %4 na Chance 3), e %5. Recrie "
                           "novamente as %2 cartelas antes de usá-las: a tela de Recriação "
                           "oferece esse total mesmo com menos cartelas no banco.")
                .arg(bank.cards)
                .arg(count)
                .arg(bank.chance2)
                .arg(bank.chance3)
                .arg(chancesDone(bank, count));
    else
        text += QStringLiteral(" O arquivo %1 não diz quantas cartelas a recriação ia criar, e o banco de "
                               "cartelas pode estar incompleto: tem %2 cartelas (%2 na Chance 1, %3 na "
                               "Chance 2 e %4 na Chance 3). %5")
                    .arg(native(note))
                    .arg(bank.cards)
                    .arg(bank.chance2)
                    .arg(bank.chance3)
                    .arg(wayBackToAWholeBank(false));
    if (hasOneTimeCopy(eventFolder, model))
        text += QStringLiteral(" A base de antes da primeira recriação deste evento está guardada em %1: a "
                               "tecla F12 na tela de Recriação a restaura.")
                    .arg(native(data::resolvePath(QDir(eventFolder).filePath(QStringLiteral("tmp")),
                                                  model.atRestFile())));
    return text;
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

QString wayBackToAWholeBank(bool oneTimeCopy)
{
    if (platform::isPrintModule())
        return oneTimeCopy
                   ? QStringLiteral(
                         "Restaure a base anterior com a tecla F12, ou faça uma nova transferência "
                         "do Valtremonia para o Módulo Compacto de Impressão, antes de usar as "
                         "cartelas.")
                   : QStringLiteral("Faça uma nova transferência do Valtremonia para o Módulo Compacto de "
                                    "Impressão antes de usar as cartelas.");
    return oneTimeCopy
               ? QStringLiteral("Restaure a base anterior com a tecla F12, ou o último backup (MANUTENÇÃO), "
                                "antes de usar as cartelas.")
               : QStringLiteral("Restaure o último backup (MANUTENÇÃO) antes de usar as cartelas.");
}

bool ensureOneTimeCopy(const QString& eventFolder, const common::CardModel& model,
                       platform::WriteOutcome* written)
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
    if (const QString reason = verifiedCopy(table, copy, written); !reason.isEmpty())
        throw common::UserError(platform::refusedText(
            QStringLiteral("Não foi possível fazer a cópia de segurança da base de cartelas em %1.")
                .arg(native(copy)),
            reason, QStringLiteral("A recriação foi cancelada e nada foi apagado.")));
    return true;
}

void restoreOneTimeCopy(const QString& eventFolder, const common::CardModel& model,
                        platform::WriteOutcome* written)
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
    // The bank put back is not the one it replaces: it takes a new mark before it is put
    // back, so that validations made for the bank it replaces are never taken for its own,
    // however the put-back ends.
    bankmark::renew(eventFolder, model, bankmark::Reason::PutBack,
                    QStringLiteral("A tabela de cartelas ficou como estava."));
    if (const QString reason = verifiedCopy(copy, table, written); !reason.isEmpty())
        throw common::UserError(
            platform::refusedText(QStringLiteral("A base anterior NÃO pôde ser restaurada."), reason,
                                  QStringLiteral("A tabela de cartelas ficou como estava.")));
    if (hidden)
        platform::setHiddenSystem(table, true);
    removeNote(unfinishedNotePath(eventFolder, model));
}

QString unfinishedNotePath(const QString& eventFolder, const common::CardModel& model)
{
    return data::resolvePath(QDir(eventFolder).filePath(QStringLiteral("tmp")),
                             QStringLiteral("Recriacao%1.ini").arg(model.suffix));
}

std::optional<int> unfinishedCount(const QString& eventFolder, const common::CardModel& model)
{
    const QString note = unfinishedNotePath(eventFolder, model);
    if (!QFileInfo(note).isFile())
        return std::nullopt;
    // A note that cannot be read, or says no positive count, is still a recreation left
    // unfinished: taken for none, its bank of 0 cards between 1 and 0 would pass for whole.
    return qMax(0, platform::IniFile(note).readInteger(kNoteSection, QStringLiteral("Cartelas")));
}

void forgetUnfinishedRecreations(const QString& eventFolder)
{
    for (const common::CardModel& model : common::CardModel::all())
        removeNote(unfinishedNotePath(eventFolder, model));
}

QString unfinishedRecreations(const QString& eventFolder)
{
    QStringList said;
    for (const common::CardModel& model : common::CardModel::all()) {
        const std::optional<int> count = unfinishedCount(eventFolder, model);
        if (!count)
            continue;
        const QString note = unfinishedNotePath(eventFolder, model);
        // A note of unknown size is told with every card of the bank, and never found whole.
        const BankState bank =
            readBank(eventFolder, model, *count > 0 ? *count : std::numeric_limits<int>::max());
        if (*count > 0 && bank.problem.isEmpty() && bank.cards == *count && bank.chance2 == *count &&
            bank.chance3 == *count) {
            removeNote(note);
            continue;
        }
        said << unfinishedText(eventFolder, model, *count, bank, note);
    }
    return said.join(QStringLiteral("\n\n"));
}

QString refusalWhileUnfinished(const QString& eventFolder, const QString& refused)
{
    const QString said = unfinishedRecreations(eventFolder);
    if (said.isEmpty())
        return {};
    return refused + QStringLiteral(":\n\n") + said +
           QStringLiteral("\n\nUma cópia deste banco de cartelas incompleto tomaria o lugar da anterior, que "
                          "pode ser a única com o banco completo. Conclua a Recriação, ou restaure a base "
                          "anterior, antes de copiá-lo.");
}

RecreationResult recreate(data::Table& cards, int modelNumbers, int count, RandomSource& random,
                          const RecreationHooks& hooks)
{
    RecreationResult result;
    writeNote(cards.database()->folder(), common::CardModel::byNumbers(modelNumbers), count, result);
    result.deleted =
        cards.exec(QStringLiteral("DELETE FROM %1 WHERE Cartela <= ?").arg(cards.sqlName()), {count})
            .numRowsAffected();
    CardGenerator generator(cards, modelNumbers, random);
    generator.setNewBankReason(bankmark::Reason::Recreation);
    // A stop confirmed after a chance's last card leaves that chance whole, and still ends
    // the recreation before the next chance; after the last chance's, the bank is whole.
    bool stopConfirmed = false;
    RunCallbacks callbacks = hooks.run;
    callbacks.confirmStop = [&hooks, &stopConfirmed](int done) {
        stopConfirmed = !hooks.run.confirmStop || hooks.run.confirmStop(done);
        return stopConfirmed;
    };
    for (int chance = 1; chance <= 3; ++chance) {
        result.lastChance = chance;
        if (hooks.beforeChance && !hooks.beforeChance(chance)) {
            result.stopped = true;
            return result;
        }
        const RunResult run = generator.run(chance, 0, count, callbacks);
        result.cards[chance - 1] = run.done;
        if (run.stopped || (stopConfirmed && chance < 3)) {
            result.stopped = true;
            return result;
        }
    }
    // Every chance is committed: this run's cards are whole. The note goes unless it names a
    // larger bank, which is still not whole, or a bank of unknown size, which no run can know
    // it made whole: only F12's copy or a restore puts such a bank back.
    if (result.noted > 0 && result.noted <= count) {
        removeNote(result.note);
        result.noteStands = false;
    }
    return result;
}

} // namespace generation::recreation
