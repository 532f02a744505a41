#pragma once

#include "common/tabledef.h"
#include "draw/conferenceengine.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace data {
class Database;
class Table;
} // namespace data

namespace draw {

// The round record `Conf_Grav.db` (one row per round) and the conference's journal
// `conf_andamento.db`, which keeps the round in progress: its settings, every called or
// removed ball and every quina answer, in order, and a mark once the card table's score
// columns hold everything before it.
//
// Each ball is one transaction over the journal and the round record together (SQLite
// commits attached files atomically), so a crash leaves a ball wholly recorded or absent.
// The card table's score, mark and quina columns are written from the engine by
// bringCardTableUpToDate() (when the window closes), and after a crash by recover(),
// which replays the journal.
class RoundStore
{
public:
    static QString roundRecordFile() { return QStringLiteral("Conf_Grav.db"); }
    static QString journalFile() { return QStringLiteral("conf_andamento.db"); }
    static common::TableDef roundRecordDefinition();
    static common::TableDef journalDefinition();

    // The rows of the round record in COD_GRAV order (none when the file does not exist).
    static QList<QSqlRecord> recordedRounds(data::Database& db);
    // Removes one round's row, or every row.
    static void deleteRecordedRound(data::Database& db, qint64 codGrav);
    static void deleteAllRecordedRounds(data::Database& db);
    // Erases the winners written on a round's row.
    static void clearRecordedWinners(data::Database& db, qint64 codGrav);

    // The cards prepared for the event (Codigo_cab 1), in card-number order, with their
    // grids 1 to `grids` (the grids a round scores; the others are left empty). When
    // `held` is given it receives, from the same read, the numbers of the cards that hold
    // something startRound() clears.
    static CardSet loadPreparedCards(data::Table& cards, const common::CardModel& model, int grids = 3,
                                     std::vector<int>* held = nullptr);

    RoundStore(data::Database& db, const common::CardModel& model);
    ~RoundStore();

    // The clock of the round record (today's date, the time of the first ball); tests set it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Starts a new journal with the round's settings, and clears the score, mark and quina
    // columns of every prepared card; one transaction.
    //
    // With `held` (the cards that hold something to clear, from loadPreparedCards) nothing
    // is written to the card table: the round's engine marks those cards dirty, so the
    // round's first catch-up writes them with the round's own scores, and a card that the
    // round does not score gets its columns cleared then. On a large bank that saves a
    // rewrite of every card between two rounds. The journal then lacks its catch-up mark
    // until that first catch-up, so a crash before it is recovered like one during the
    // round: the replay writes those cards.
    void startRound(const RoundSettings& settings, bool showLowest, const std::vector<int>* held = nullptr);

    // Makes one inclusion or removal durable: the journal row, the round row (inserted at
    // the round's first ball, with the event's title), its balls and count and, while the
    // engine has winners, CART_GANHA. `engine` already holds the ball. Throws
    // common::UserError when the write fails; nothing of the ball is kept then.
    //
    // A winners list longer than kWinnersWrittenWithBall cards is not written with the
    // ball: every change of the row rewrites it whole, so each ball would cost in
    // proportion to the winners. The journal's balls determine it, and CART_GANHA receives
    // it when the card table is brought up to date, when the files are settled and when
    // the round is resumed after a crash.
    void recordBall(bool include, int ball, const ConferenceEngine& engine, const QString& eventTitle);
    static constexpr std::size_t kWinnersWrittenWithBall = 10'000;

    // Writes a winners list that waits for the round row (see recordBall); a reader of
    // the round record calls it first. Throws common::UserError when the write fails.
    void writePendingWinners();
    bool winnersPending() const { return bool(m_pendingWinners); }

    // Makes the answer to the quina window durable.
    void recordQuinaAnswer(bool goOn);

    // Writes the engine's scores, marks and quina counters of every changed card to the
    // card table (one transaction), a winners list that waits for the round row, and
    // marks the journal as caught up.
    void bringCardTableUpToDate(ConferenceEngine& engine);

    // Turns the journal and the round record back into plain single files (when the
    // window closes; during a round they write through logs, see recordBall()). Throws
    // common::UserError when the files cannot be reached (the database disconnected, the
    // record unreadable) or the waiting winners cannot be written.
    void settle();

    // Continues a recorded round in its own row (a replayed round): the next balls update
    // row `codGrav`, and so does the replay after a crash. Throws when the row is gone.
    void continueRecordedRound(qint64 codGrav);

    // COD_GRAV of the current round's row, 0 before its first ball.
    qint64 currentRound() const { return m_codGrav; }

    // True when the journal holds balls that the card table does not show yet.
    static bool needsRecovery(data::Database& db);
    // Rebuilds the round in progress from the journal (nullptr when there is none),
    // positioned on its round row so that the next ball continues it.
    std::unique_ptr<ConferenceEngine> resume(data::Table& cards);
    // After a crash: replays the journal and brings the card table up to date.
    static void recover(data::Database& db, const common::CardModel& model);
    // At the program's start: the round files of `folder` that are still in write-ahead mode
    // (a settle refused while another program held one, a crash during a round) are turned
    // back into plain files, so that they are copied and archived as such. Their rows stay as
    // they are: a round that needs recovery is still recovered when the conference opens.
    // Returns what could not be settled, in the words of a refused settle, naming each file;
    // empty when nothing was left in that mode, or all of it is settled now.
    static QString settleFilesLeftInWriteAhead(const QString& folder);

private:
    void ensureFiles();
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    data::Database& m_db;
    const common::CardModel& m_model;
    std::function<QDateTime()> m_clock;
    qint64 m_codGrav = 0;
    std::unique_ptr<QList<int>> m_pendingWinners; // card numbers
};

} // namespace draw
