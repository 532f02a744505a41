#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "data/database.h"
#include "designer/layoutseed.h"
#include "install/shippedtables.h"

#include <QFile>
#include <QHash>

namespace install {

namespace {

// Writes the shipped rows of a model's layout table. The rows are the same in every
// program folder, so the file made first is kept and copied into later folders (tests
// write many folders in one run).
void fillLayoutTable(data::Database& db, const common::CardModel& model)
{
    static QHash<int, QByteArray> made;
    const QString file = model.layoutTableFile();
    const auto it = made.constFind(model.numbers);
    if (it != made.cend()) {
        db.closeFile(file);
        QFile out(db.filePath(file));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(*it) == it->size())
            return;
    }
    designer::layoutseed::fill(db, model);
    db.closeFile(file);
    QFile in(db.filePath(file));
    if (in.open(QIODevice::ReadOnly))
        made.insert(model.numbers, in.readAll());
}

} // namespace

// The five layout tables ship with one row for every prize count, prize, page format,
// chance type and chance set, so that the designer always finds the row it opens.
QList<ShippedTable> designerTables()
{
    QList<ShippedTable> tables;
    for (const auto& model : common::CardModel::all()) {
        const common::CardModel* m = &model;
        tables.append({common::layouttable::definition(model),
                       [m](data::Database& db) { fillLayoutTable(db, *m); },
                       {}});
    }
    return tables;
}

} // namespace install
