#pragma once

// A card table of one model in a temporary folder, with cards whose numbers are easy to
// recognise: card c holds, in slot s, a number of its column derived from c and s.

#include "common/cardmodel.h"
#include "data/database.h"
#include "data/table.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

namespace fixture {

class CardTable
{
public:
    // Cards 1..count, all prepared unless listed in `unprepared`; `sold` are validated.
    CardTable(int modelNumbers, int count, const QList<int>& sold = {}, const QList<int>& unprepared = {});
    ~CardTable();
    const common::CardModel& model() const { return *m_model; }
    data::Table& cards() { return *m_cards; }
    QString folder() const { return m_dir.path(); }
    // The numbers the fixture gave card `cartela`, in slot order.
    QList<int> numbersOf(int cartela) const;
    void sell(int cartela);

private:
    QTemporaryDir m_dir;
    const common::CardModel* m_model;
    std::unique_ptr<data::Database> m_db;
    std::unique_ptr<data::Table> m_cards;
};

} // namespace fixture
