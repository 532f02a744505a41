#pragma once

#include "common/cardmodel.h"
#include "draw/conferencerules.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace draw {

// The cards prepared for the event, as a round needs them: their numbers, their grids
// (0 for an empty cell) and the two sale fields that gate the points.
struct CardSet
{
    const common::CardModel* model = nullptr;
    std::vector<int> number;             // Cartela, ascending
    std::vector<std::uint8_t> grids;     // per card 3 * model->numbers cells: grid 1, 2, 3
    std::vector<std::uint8_t> validated; // 1 when Validado is "Sim"
    std::vector<SoldChance> sold;

    int size() const { return int(number.size()); }
    int cell(int card, int grid, int slot) const // grid 1..3, slot 1..numbers
    {
        return grids[std::size_t(card) * 3 * model->numbers + std::size_t(grid - 1) * model->numbers + slot -
                     1];
    }
    void append(int cartela, const std::uint8_t* cells3, bool isValidated, SoldChance chance);
};

// The ranking after a ball: the top score and its cards, the lowest score and its cards
// (when the fewest-points list is on), the winners and the quina cards. Cards are
// indexes into the CardSet, in card-number order.
struct Ranking
{
    int top = 0;
    std::vector<int> topCards;
    bool lowestShown = false;
    int lowest = 0;
    std::vector<int> lowestCards;
    std::vector<int> winners;    // the top cards once the top score is a full card
    int highestQuina = 0;        // highest quina count over the cards in play (quina on)
    std::vector<int> quinaCards; // cards whose highest line count is 5
};

// The conference of one round, in memory: scores per grid, the quina line counters of
// 75x25, the chance marks and the called balls. Every operation is plain computation; the
// round store makes it durable and the window shows it.
//
// Scoring uses one bit set per ball and grid of the cards that hold the ball in the
// ball's column, masked by the cards whose grid is in play, so that a ball touches only
// the cards that hold it.
class ConferenceEngine
{
public:
    ConferenceEngine(CardSet cards, const RoundSettings& settings, bool showLowest);

    const CardSet& cards() const { return m_cards; }
    const RoundSettings& settings() const { return m_settings; }
    int winningScore() const { return m_model.numbers; }

    // Refusals are for the caller (it checks the ball's range and state first); these
    // return false when the ball is out of range, already called (include) or not called
    // (remove), and change nothing then.
    bool include(int ball);
    bool remove(int ball);
    bool isCalled(int ball) const { return ball >= 1 && ball <= 75 && m_called[ball]; }
    const QList<int>& calledBalls() const { return m_order; }
    int lastBall() const { return m_order.isEmpty() ? 0 : m_order.last(); }

    // The answer to the quina window: the cards at a quina start again from 0; with
    // `goOn` false the counters stop being kept (the quina box is unticked).
    void answerQuina(bool goOn);
    bool quinaOn() const { return m_settings.quina; }

    // Ranking and marks after the last change (include, remove, answerQuina).
    const Ranking& ranking() const { return m_ranking; }

    int score(int card, int grid) const { return m_score[grid - 1][card]; }
    ChanceMark markTop(int card) const { return ChanceMark(m_markTop[card]); }
    ChanceMark markLowest(int card) const { return ChanceMark(m_markLow[card]); }
    // 75x25 counters: line 0..11 (C1..C5, L1..L5, CRZ1, CRZ2), TQ and UV.
    int lineCount(int card, int line) const
    {
        return m_lines.empty() ? 0 : m_lines[std::size_t(card) * 12 + line];
    }
    int tq(int card) const { return m_tq.empty() ? 0 : m_tq[card]; }
    int uv(int card) const { return m_uv.empty() ? 0 : m_uv[card]; }
    bool keepsQuinaCounters() const { return !m_lines.empty(); }

    // Cards whose stored columns differ from the card table since the last clearDirty().
    const std::vector<std::uint8_t>& dirty() const { return m_dirty; }
    void clearDirty();
    // Marks the cards with these numbers as differing from the card table (they hold an
    // earlier round's scores), so that the next catch-up writes them.
    void markDirty(const std::vector<int>& cartelas);

    // The card index of a card number, or -1.
    int indexOf(int cartela) const;

    // The line fields of each of the twelve quina lines of 75x25 (slots 1..25).
    static const int kLineSlots[12][5];

private:
    void scoreBall(int ball, int delta);
    void updateQuina(int card, int ball, int delta);
    void rank();
    bool inPlay(int card, int grid) const;

    CardSet m_cards;
    const common::CardModel& m_model;
    RoundSettings m_settings;
    bool m_showLowest;
    int m_words = 0;
    std::vector<std::uint64_t> m_index;    // [ball 1..75][grid 0..2][word]
    std::vector<std::uint64_t> m_eligible; // [grid][word]
    std::vector<std::uint8_t> m_score[3];
    std::vector<std::uint8_t> m_markTop, m_markLow;
    std::vector<std::uint8_t> m_lines, m_tq, m_uv;
    std::vector<std::uint8_t> m_dirty;
    bool m_called[76] = {};
    QList<int> m_order;
    Ranking m_ranking;
};

} // namespace draw
