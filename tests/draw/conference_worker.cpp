// A round run by a separate process, for the crash test: continues the round of the
// journal (or starts one), calls the given balls one by one and says "BALL n" once each
// is durable; every tenth ball it brings the card table up to date.

#include "common/cardmodel.h"
#include "data/database.h"
#include "draw/conferenceround.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    data::Database db(QStringLiteral("Trabalho"));
    db.setFolder(args[1]);
    const auto& model = common::CardModel::byNumbers(args[2].toInt());
    draw::ConferenceRound round(db, model);
    if (!round.resume())
        round.start({3, false, false}, true);
    int n = 0;
    for (const QString& b : args[3].split(QLatin1Char(','))) {
        if (round.include(b.toInt(), QStringLiteral("Crash")) != draw::ConferenceRound::Result::Done)
            continue;
        std::printf("BALL %d\n", b.toInt());
        std::fflush(stdout);
        if (++n % 10 == 0)
            round.bringCardTableUpToDate();
    }
    round.bringCardTableUpToDate();
    std::printf("DONE\n");
    std::fflush(stdout);
    return 0;
}
