#include "drawscreen/screenpoll.h"

#include "data/fileresolver.h"
#include "draw/drawfile/drawfile.h"
#include "draw/drawfile/orderedjson.h"

#include <QFile>

namespace drawscreen {

namespace {

const QString kSixty = QStringLiteral("60 x 10");
const QString kSixSpaces = QStringLiteral("      ");

// The five objects the screen reads; a file without any of them is not (yet) a draw file.
struct FileObjects
{
    const drawfile::OrderedJson* round = nullptr;
    const drawfile::OrderedJson* action = nullptr;
    const drawfile::OrderedJson* balls = nullptr;
    const drawfile::OrderedJson* winners = nullptr;
    const drawfile::OrderedJson* oneShort = nullptr;
};

std::optional<FileObjects> objectsOf(const drawfile::OrderedJson& root)
{
    if (!root.isObject())
        return std::nullopt;
    FileObjects o;
    o.round = root.member(QStringLiteral("informarDadosRodada"));
    o.action = root.member(QStringLiteral("AcaoExecutar"));
    o.balls = root.member(QStringLiteral("PedrasSorteadas"));
    o.winners = root.member(QStringLiteral("CartelasGanhadoras"));
    o.oneShort = root.member(QStringLiteral("CartelasPorUmaP"));
    for (const auto* object : {o.round, o.action, o.balls, o.winners, o.oneShort})
        if (!object || !object->isObject())
            return std::nullopt;
    if (o.round->size() < 5)
        return std::nullopt;
    // Every value the screen reads is a text: a list, an object, a number or null in its
    // place is a damaged file, refused whole like a cut one, so the board is never half
    // taken from it.
    for (int i = 2; i < 5; ++i)
        if (!o.round->valueAt(i).isString())
            return std::nullopt;
    if (o.action->size() > 0 && !o.action->valueAt(0).isString())
        return std::nullopt;
    for (const auto* texts : {o.balls, o.winners})
        for (int i = 0; i < texts->size(); ++i)
            if (!texts->valueAt(i).isString())
                return std::nullopt;
    return o;
}

} // namespace

QString drawFileName()
{
    return drawfile::networkFileName();
}

QString winnerInformation(const QString& value)
{
    QString shown = value.trimmed();
    if (shown.startsWith(QLatin1Char('/')))
        shown.remove(0, 1);
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    return shown.trimmed();
}

PollResult ScreenPoll::poll(const QByteArray& bytes)
{
    PollResult unchanged = current;
    unchanged.read = false;
    unchanged.enlarge.reset();
    unchanged.raiseWinners = false;
    unchanged.hideWinners = false;
    if (bytes.trimmed().isEmpty())
        return unchanged;
    bool ok = false;
    // The file is UTF-8 as the main program writes it: names and cities come back intact.
    const drawfile::OrderedJson root = drawfile::parse(bytes, &ok);
    if (!ok)
        return unchanged;
    const auto objects = objectsOf(root);
    if (!objects)
        return unchanged;

    PollResult r;
    r.read = true;

    // The round's facts by position: called count, remaining count, model.
    const auto& round = *objects->round;
    r.statistics.called = round.valueAt(2).text();
    r.statistics.remaining = round.valueAt(3).text();
    ModeloLido = round.valueAt(4).text();
    // The board follows the file's model, also when it changes after the start.
    TotalBolasTela = ModeloLido == kSixty ? 60 : 75;
    r.totalBalls = TotalBolasTela;
    const QString action = objects->action->size() > 0 ? objects->action->valueAt(0).text() : QString();

    // The whole board from the file at every poll: a ball removed and another included
    // between two polls leaves no stale ball lit.
    const auto& balls = *objects->balls;
    const int n = balls.size();
    if (n < QtdPedrasLidas) {
        GanhadorasAvisadas = 0;
        QtdGanhadorasAvisadas = 0;
    }
    QtdPedrasLidas = n;
    for (int i = 0; i < n; ++i) {
        const QString text = balls.valueAt(i).text();
        bool isNumber = false;
        const int ball = text.trimmed().toInt(&isNumber);
        if (!isNumber || ball < 1 || ball > TotalBolasTela)
            continue;
        const bool last = i == n - 1;
        r.balls[ball] = last ? PollResult::Yellow : PollResult::Lime;
        if (last) {
            if (ball != UltimaPedraAmpliada && action == QLatin1String("Ins"))
                r.enlarge = text;
            UltimaPedraAmpliada = ball;
        }
    }

    // Winners: the grid, and the list rebuilt from the file at every poll.
    const auto& winners = *objects->winners;
    const int w = winners.size();
    for (int i = 0; i < w; ++i)
        r.winners.append({winners.nameAt(i), winnerInformation(winners.valueAt(i).text())});
    if (w > 0) {
        r.statistics.caption = QStringLiteral("Ganhadoras");
        r.statistics.count = QString::number(w);
        for (const auto& winner : r.winners)
            r.statistics.items << kSixSpaces + winner.first;
    } else {
        const auto& oneShort = *objects->oneShort;
        r.statistics.count = QString::number(oneShort.size());
        for (int i = 0; i < oneShort.size(); ++i)
            r.statistics.items << oneShort.nameAt(i);
    }

    // The winners panel: raised once for each new number of winners; closed by the
    // operator it stays closed until that number changes.
    if (w != QtdGanhadorasAvisadas)
        GanhadorasAvisadas = 0;
    if (w > 0 && GanhadorasAvisadas == 0) {
        if (!winnersPanelShown) {
            r.raiseWinners = true;
            winnersPanelShown = true;
        }
        GanhadorasAvisadas = 1;
        QtdGanhadorasAvisadas = w;
    }
    if (w == 0 && winnersPanelShown) {
        // The winning ball was taken back: no winner to show any more.
        r.hideWinners = true;
        winnersPanelShown = false;
    }

    current = r;
    return r;
}

PollResult ScreenPoll::pollFolder(const QString& folder)
{
    QFile file(data::resolvePath(folder, drawFileName()));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        PollResult unchanged = current;
        unchanged.read = false;
        unchanged.enlarge.reset();
        unchanged.raiseWinners = false;
        unchanged.hideWinners = false;
        return unchanged;
    }
    return poll(file.readAll());
}

void ScreenPoll::winnersPanelClosed()
{
    winnersPanelShown = false;
    GanhadorasAvisadas = 1;
}

PollResult ScreenPoll::clear()
{
    GanhadorasAvisadas = 0;
    QtdGanhadorasAvisadas = 0;
    QtdPedrasLidas = 0;
    PollResult r;
    r.read = true;
    r.totalBalls = TotalBolasTela;
    r.hideWinners = winnersPanelShown;
    winnersPanelShown = false;
    current = r;
    return r;
}

} // namespace drawscreen
