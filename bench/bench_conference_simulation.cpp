// How many calls a round takes until the first full card: for each model, banks of 100
// and 1,000 prepared single-chance cards made by the card-bank generator, many rounds of
// random balls scored by the conference engine; prints the mean number of calls.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/table.h"
#include "draw/conferenceengine.h"
#include "draw/roundstore.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = 500;
    std::printf("Calls until the first full card (mean of %d rounds of random balls, single chance)\n",
                rounds);
    std::printf("%-7s %12s %12s\n", "model", "100 cards", "1000 cards");
    // The fixed seed makes the shuffles repeat from run to run; one generator serves all models,
    // so each model's ball orders depend on the models before it.
    QRandomGenerator rng(1234);
    for (const auto& model : common::CardModel::all()) {
        QTemporaryDir dir;
        data::Database db(QStringLiteral("Simula%1").arg(model.numbers));
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(model));
        data::Table cards(&db, model.cardTableFile());
        generation::SeededRandom random(model.numbers);
        // The 1,000 cards are made once per model; both bank sizes below reuse them.
        generation::CardGenerator(cards, model.numbers, random).run(1, 0, 1000);
        double means[2] = {};
        int column = 0;
        for (int prepared : {100, 1000}) {
            // Code 1 goes on cards 1 to `prepared` and NULL on the rest, so the first pass loads
            // 100 cards and the second resets all 1,000.
            cards.exec(QStringLiteral("UPDATE %1 SET Codigo_cab=CASE WHEN Cartela<=? THEN 1 ELSE NULL END")
                           .arg(cards.sqlName()),
                       {prepared});
            const draw::CardSet set = draw::RoundStore::loadPreparedCards(cards, model);
            QList<int> balls;
            for (int b = 1; b <= model.balls; ++b)
                balls << b;
            long total = 0;
            for (int r = 0; r < rounds; ++r) {
                // A fresh engine each round, so no ball called in an earlier round counts.
                draw::ConferenceEngine engine(set, {1, false, false}, false);
                std::shuffle(balls.begin(), balls.end(), rng);
                int calls = 0;
                for (int b : balls) {
                    engine.include(b);
                    ++calls;
                    // The ball that makes the first winner is counted; a round with no winner
                    // counts every ball, model.balls.
                    if (!engine.ranking().winners.empty())
                        break;
                }
                total += calls;
            }
            // For example, a total of 20,000 calls over 500 rounds gives a mean of 40.0.
            means[column++] = double(total) / rounds;
        }
        std::printf("%-7s %12.1f %12.1f\n", qPrintable(model.displayName), means[0], means[1]);
        // The table is closed before the database disconnects, while this model's temporary folder
        // still exists.
        cards.close();
        db.disconnect();
    }
    return 0;
}
