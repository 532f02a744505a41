#pragma once

// Fixtures of the conference tests: a card table of one model in a temporary folder,
// cards written with the grids a test names or with random valid grids, and an
// independent computation of the scores from the table and the called balls.

#include "common/cardmodel.h"
#include "data/database.h"
#include "data/table.h"

#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <memory>

namespace drawfixture {

using Grid = QList<int>; // the numbers of one grid in storage order

struct Card
{
    int cartela = 0;
    QList<Grid> grids; // up to three
    bool prepared = true;
    QString validado; // "Sim" or empty
    QString validTipo;
    QString qrv;
    QString lote;
    QString autDigital;
};

inline Card card(int cartela, const QList<Grid>& grids, const QString& validado = QString(),
                 const QString& validTipo = QString())
{
    Card c;
    c.cartela = cartela;
    c.grids = grids;
    c.validado = validado;
    c.validTipo = validTipo;
    return c;
}

class Bank
{
public:
    explicit Bank(int modelNumbers);
    ~Bank();
    const common::CardModel& model() const { return *m_model; }
    data::Database& database() { return *m_db; }
    data::Table& cards() { return *m_cards; }
    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const;
    QString cardFile() const { return file(m_model->cardTableFile()); }

    void add(const Card& card);
    // Cards first..first+count-1 with random valid grids of `chances` grids, all prepared;
    // every `validEvery`-th card validated with a chance type that holds its grids.
    void addRandom(int first, int count, int chances, QRandomGenerator& rng, int validEvery = 0);
    // Writes many cards in one transaction.
    void addMany(const QList<Card>& cards);

private:
    QTemporaryDir m_dir;
    const common::CardModel* m_model;
    std::unique_ptr<data::Database> m_db;
    std::unique_ptr<data::Table> m_cards;
};

// A valid random grid of the model (distinct numbers per column, ascending in a column).
Grid randomGrid(const common::CardModel& model, QRandomGenerator& rng);

// Scores computed with plain SQL over the card table: for every prepared card, the count
// of called balls each grid holds, gated as the round's settings say. Keyed by card.
struct SqlScores
{
    QMap<int, std::array<int, 3>> byCard;
};
SqlScores sqlScores(data::Table& cards, const common::CardModel& model, const QList<int>& balls, int level,
                    bool onlyValidated);

} // namespace drawfixture
