#include "draw/conferenceround.h"

#include "common/usererror.h"
#include "data/database.h"
#include "data/nativestatement.h"
#include "data/table.h"

#include <QScopeGuard>
#include <QTimer>

namespace draw {

// Held by every operation on the round, each of which may write through the round's logs:
// the files need settling again afterwards.
class ConferenceRound::BusyGuard
{
public:
    explicit BusyGuard(ConferenceRound& round) : m_busy(round.m_busy)
    {
        if (m_busy)
            throw common::UserError(busyText());
        m_busy = true;
        round.m_settled = false;
    }
    ~BusyGuard() { m_busy = false; }

private:
    bool& m_busy;
};

ConferenceRound::ConferenceRound(data::Database& db, const common::CardModel& model)
    : m_db(db), m_model(model), m_store(std::make_unique<RoundStore>(db, model)),
      m_cards(std::make_unique<data::Table>(&db, model.cardTableFile())),
      m_readAheadTimer(std::make_unique<QTimer>())
{
    // Interval 0: a step runs whenever the event loop has nothing else to do.
    m_readAheadTimer->setInterval(0);
    QObject::connect(m_readAheadTimer.get(), &QTimer::timeout, [this] { readAheadStep(); });
}

ConferenceRound::~ConferenceRound()
{
    releaseCardPages();
    // A round freed without its window's closing (the draw window frees the conference it
    // linked) settles its files here; nobody is left to tell a failure to.
    if (!m_settled) {
        try {
            m_store->settle();
        } catch (const std::exception&) {
        }
    }
}

void ConferenceRound::settle()
{
    m_store->settle();
    m_settled = true;
}

void ConferenceRound::holdCardPages()
{
    try {
        if (!m_cardPages)
            m_cardPages = std::make_unique<data::LargeCache>(*m_cards);
        m_readAhead = std::make_unique<data::ReadAhead>(*m_cards, QStringLiteral("Cartela"));
        m_readAheadTimer->start();
    } catch (const std::exception&) {
        // The card table cannot be reached now: the closing write reads it itself then,
        // and reports what keeps it from writing.
        releaseCardPages();
    }
}

void ConferenceRound::releaseCardPages()
{
    m_readAheadTimer->stop();
    m_readAhead.reset();
    m_cardPages.reset();
}

void ConferenceRound::readAheadStep()
{
    if (m_busy)
        return;
    if (!m_engine || !m_readAhead || !m_readAhead->step())
        m_readAheadTimer->stop();
}

bool ConferenceRound::cardPagesRead() const
{
    return m_readAhead && m_readAhead->done();
}

QString ConferenceRound::outOfRangeText(int totalBalls)
{
    return QStringLiteral("Pedra inválida, fora da grade(1..%1)!").arg(totalBalls);
}

QString ConferenceRound::alreadyCalledText()
{
    return QStringLiteral("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!");
}

QString ConferenceRound::notCalledText()
{
    return QStringLiteral(
        "Esta pedra não foi chamada ainda, confira realmente as pedras que já foram chamadas!");
}

QString ConferenceRound::busyText()
{
    return QStringLiteral("Aguarde: a conferência ainda está processando a operação anterior.");
}

void ConferenceRound::start(const RoundSettings& settings, bool showLowest,
                            const std::function<void()>& progress)
{
    BusyGuard guard(*this);
    // A round that cannot start holds no memory for its cards (an earlier round whose
    // write failed goes on, and keeps its own).
    auto release = qScopeGuard([this] {
        if (!m_engine)
            releaseCardPages();
    });
    if (m_engine)
        m_store->bringCardTableUpToDate(*m_engine);
    m_engine.reset();
    if (progress)
        progress();
    // One read of the prepared cards gives the round its grids and names the cards that
    // hold the last round's scores. Those are not cleared now: the engine marks them, and
    // the round's first catch-up writes them with this round's scores, so that a card is
    // rewritten once per round instead of twice.
    std::vector<int> held;
    CardSet cards = RoundStore::loadPreparedCards(*m_cards, m_model, settings.level, &held);
    if (progress)
        progress();
    m_store->startRound(settings, showLowest, &held);
    m_engine = std::make_unique<ConferenceEngine>(std::move(cards), settings, showLowest);
    m_engine->markDirty(held);
    holdCardPages();
    if (progress)
        progress();
}

bool ConferenceRound::resume()
{
    BusyGuard guard(*this);
    m_engine = m_store->resume(*m_cards);
    if (m_engine)
        holdCardPages();
    else
        releaseCardPages();
    return bool(m_engine);
}

void ConferenceRound::reset()
{
    BusyGuard guard(*this);
    if (m_engine)
        m_store->bringCardTableUpToDate(*m_engine);
    m_engine.reset();
    releaseCardPages();
}

ConferenceRound::Result ConferenceRound::include(int ball, const QString& eventTitle)
{
    BusyGuard guard(*this);
    if (!m_engine || ball < 1 || ball > m_model.balls)
        return Result::OutOfRange;
    if (m_engine->isCalled(ball))
        return Result::AlreadyCalled;
    m_engine->include(ball);
    try {
        m_store->recordBall(true, ball, *m_engine, eventTitle);
    } catch (...) {
        m_engine->remove(ball);
        throw;
    }
    return Result::Done;
}

ConferenceRound::Result ConferenceRound::remove(int ball)
{
    BusyGuard guard(*this);
    if (!m_engine || ball < 1 || ball > m_model.balls)
        return Result::OutOfRange;
    if (!m_engine->isCalled(ball))
        return Result::NotCalled;
    // The ball goes back to its place in the call order if the write fails.
    const QList<int> order = m_engine->calledBalls();
    m_engine->remove(ball);
    try {
        m_store->recordBall(false, ball, *m_engine, QString());
    } catch (...) {
        // Rebuild the call order exactly: take the later balls out and call them again.
        const int at = order.indexOf(ball);
        for (int i = order.size() - 1; i > at; --i)
            m_engine->remove(order[i]);
        for (int i = at; i < order.size(); ++i)
            m_engine->include(order[i]);
        throw;
    }
    return Result::Done;
}

void ConferenceRound::answerQuina(bool goOn)
{
    BusyGuard guard(*this);
    if (!m_engine)
        return;
    m_store->recordQuinaAnswer(goOn);
    m_engine->answerQuina(goOn);
}

void ConferenceRound::bringCardTableUpToDate()
{
    BusyGuard guard(*this);
    if (m_engine)
        m_store->bringCardTableUpToDate(*m_engine);
}

} // namespace draw
