#pragma once

#include "draw/conferenceengine.h"
#include "draw/roundstore.h"

#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace data {
class Database;
class LargeCache;
class ReadAhead;
class Table;
} // namespace data

namespace draw {

// A round of the conference: the engine in memory and its store on disk, with the
// refusals of an inclusion and a removal. Every source of balls (the window's entry, the
// draw window's globe, the full-screen display, a replayed round) goes through it.
//
// A ball is scored and made durable before anything shows it: when the write fails the
// engine takes the ball back and the error reaches the caller, so the ball stays uncalled
// and no card keeps a point of it.
class ConferenceRound
{
public:
    ConferenceRound(data::Database& db, const common::CardModel& model);
    ~ConferenceRound();

    enum class Result { Done, OutOfRange, AlreadyCalled, NotCalled };

    // Clears the prepared cards and loads them for a new round; `progress` (may be empty)
    // is called between the steps so that the window can repaint.
    void start(const RoundSettings& settings, bool showLowest, const std::function<void()>& progress = {});
    // Continues the round recorded in the journal (after a crash); false when none.
    bool resume();
    // Ends the round: the card table is brought up to date and the engine dropped.
    void reset();
    bool running() const { return bool(m_engine); }

    // The started round continues recorded round `codGrav` in its own row.
    void continueRecordedRound(qint64 codGrav) { m_store->continueRecordedRound(codGrav); }

    Result include(int ball, const QString& eventTitle);
    Result remove(int ball);
    void answerQuina(bool goOn);

    // Writes the scores to the card table (closing the window); the round stays.
    void bringCardTableUpToDate();
    // Turns the round's files back into plain files (closing the window, while the tables
    // are still open); the round stays, and its next ball writes through its logs again.
    // Throws common::UserError when the files cannot be settled.
    void settle();
    // Whether the files were settled after the round's last operation.
    bool settled() const { return m_settled; }

    ConferenceEngine* engine() const { return m_engine.get(); }
    RoundStore& store() { return *m_store; }
    const common::CardModel& model() const { return m_model; }

    // True while an operation runs; the window refuses another meanwhile.
    bool busy() const { return m_busy; }
    // True once the running round has read the card table into memory (see
    // holdCardPages()).
    bool cardPagesRead() const;

    static QString outOfRangeText(int totalBalls);
    static QString alreadyCalledText();
    static QString notCalledText();
    static QString busyText();

private:
    class BusyGuard;
    // While a round runs, the card table's connection keeps a cache that holds the whole
    // table, and the event loop's idle time reads the table into it a few milliseconds at
    // a time (nothing while an operation runs). The closing write then finds every card
    // in memory instead of reading the table from the file again.
    void holdCardPages();
    void releaseCardPages();
    void readAheadStep();

    data::Database& m_db;
    const common::CardModel& m_model;
    std::unique_ptr<RoundStore> m_store;
    std::unique_ptr<data::Table> m_cards;
    std::unique_ptr<data::LargeCache> m_cardPages;
    std::unique_ptr<data::ReadAhead> m_readAhead;
    std::unique_ptr<QTimer> m_readAheadTimer;
    std::unique_ptr<ConferenceEngine> m_engine;
    bool m_busy = false;
    bool m_settled = false;
};

} // namespace draw
