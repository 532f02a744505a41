/*
 * Sets up an open event for tests and reads and writes single fields of the event record's first
 * row through a main window's tabIdent. Scrambled fields pass through the window's scrambler key
 * both ways, and useModel builds on these stores.
 */
#include "eventfixture.h"

#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "shell/atrest.h"

namespace testsupport {

OpenEvent::OpenEvent()
{
    // Runs before the data module connects, so the event's card tables are under their working
    // names when it opens them.
    shell::atrest::restoreWorkingNames(folder.path());
    module = std::make_unique<shell::Tdm>();
    module->connectEventDatabase();
}

OpenEvent::~OpenEvent() = default;

QVariant storedField(shell::TForm1Base& form, const QString& field)
{
    form.tabIdent->open();
    return form.tabIdent->firstRow().value(field);
}

void storeField(shell::TForm1Base& form, const QString& field, const QVariant& value)
{
    form.tabIdent->open();
    form.tabIdent->updateFirstRow({{field, value}});
}

QString storedScrambled(shell::TForm1Base& form, const QString& field)
{
    return common::unscrambleText(storedField(form, field).toByteArray(), form.scramblerKey());
}

void storeScrambled(shell::TForm1Base& form, const QString& field, const QString& text)
{
    storeField(form, field, common::scrambleText(text, form.scramblerKey()));
}

void useModel(shell::TForm1Base& form, int model, int prizes)
{
    const common::CardModel& m = common::CardModel::byNumbers(model);
    storeField(form, QStringLiteral("ModeloB"), m.displayName);
    // The prize count is stored as decimal text, scrambled, in the field named for this model.
    storeScrambled(form, m.perModelField(QStringLiteral("Total_premio")), QString::number(prizes));
    form.TForm1_AtivarModeloBingo();
}

} // namespace testsupport
