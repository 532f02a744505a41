#pragma once

// Small fixtures of the generation tests: a card bank in a temporary folder, a random
// source that replays given draws, and questions put to the table through the sqlite3
// program, which knows nothing of the generator.

#include "common/cardmodel.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/gridrules.h"
#include "generation/randomsource.h"

#include <QList>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

namespace fixture {

// One empty card table of a model, with the event record beside it.
class Bank
{
public:
    explicit Bank(int modelNumbers);
    ~Bank();
    const common::CardModel& model() const { return *m_model; }
    data::Table& cards() { return *m_cards; }
    data::Table& eventRecord() { return *m_event; }
    data::Database& database() { return *m_db; }
    QString cardFile() const;
    QString folder() const { return m_dir.path(); }
    // Adds cards 1..n with nothing but their number and Cod_barra (for preparation tests).
    void addBareCards(int n);

private:
    QTemporaryDir m_dir;
    const common::CardModel* m_model;
    std::unique_ptr<data::Database> m_db;
    std::unique_ptr<data::Table> m_cards;
    std::unique_ptr<data::Table> m_event;
};

// Answers from the sqlite3 program: the first column of the first row as a number, or
// every row as text.
qint64 sqlNumber(const QString& file, const QString& sql);
QStringList sqlRows(const QString& file, const QString& sql);

// Replays the queued numbers, then draws from a seeded generator.
class ScriptedRandom : public generation::RandomSource
{
public:
    explicit ScriptedRandom(quint64 seed = 7) : m_fallback(seed) {}
    QList<int> queue;
    int outOfRange = 0; // queued numbers that fell outside the asked range
    int between(int low, int high) override;

private:
    generation::SeededRandom m_fallback;
};

// The draws that make a generator produce `grid` in columns from..to.
QList<int> drawsFor(const generation::Grid& grid, const common::CardModel& model, int from = 1, int to = 5);

// The chance grid of a card as stored.
generation::Grid storedGrid(data::Table& cards, const common::CardModel& model, int cartela, int chance = 1);

// The chance grids of the cards numbered `first` to `last` as stored, by card, read in one
// query; a card the table lacks is not there.
QMap<int, generation::Grid> storedGrids(data::Table& cards, const common::CardModel& model, int first,
                                        int last, int chance);

} // namespace fixture
