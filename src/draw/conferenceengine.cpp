/*
 * Scores every grid of a set of bingo cards as balls are called or withdrawn, and ranks the cards
 * after each change. The constructor builds, per ball and grid, a bitset of the cards holding that
 * ball in its own column, masked by a bitset of the grids in play. include and remove walk those
 * bits to move per-grid scores and, on grid 1 of 25-number cards, per-line counts. rank then
 * rebuilds the top, lowest, winner and five-in-a-line lists and the lasting chance marks, while
 * m_dirty records which cards changed until clearDirty.
 */
#include "draw/conferenceengine.h"

#include <algorithm>
#include <bit>

namespace draw {

// The twelve five-slot lines of a 25-slot grid: five runs of consecutive slots, five of slots five
// apart, and the two diagonals through slot 13.
const int ConferenceEngine::kLineSlots[12][5] = {
    {1, 2, 3, 4, 5},      {6, 7, 8, 9, 10},    {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20},
    {21, 22, 23, 24, 25}, {1, 6, 11, 16, 21},  {2, 7, 12, 17, 22},   {3, 8, 13, 18, 23},
    {4, 9, 14, 19, 24},   {5, 10, 15, 20, 25}, {1, 7, 13, 19, 25},   {5, 9, 13, 17, 21},
};

// Grids are stored three per card, back to back, 3 * numbers bytes per card. indexOf searches
// number by binary search, so cards must be appended in ascending number order.
void CardSet::append(int cartela, const std::uint8_t* cells3, bool isValidated, SoldChance chance)
{
    number.push_back(cartela);
    grids.insert(grids.end(), cells3, cells3 + 3 * model->numbers);
    validated.push_back(isValidated ? 1 : 0);
    sold.push_back(chance);
}

ConferenceEngine::ConferenceEngine(CardSet cards, const RoundSettings& settings, bool showLowest)
    : m_cards(std::move(cards)), m_model(*m_cards.model), m_settings(settings), m_showLowest(showLowest)
{
    const int n = m_cards.size();
    // One bit per card: 130 cards need 3 words of 64 bits.
    m_words = (n + 63) / 64;
    // Bitsets for balls 0 to 75 times three grids; ball 0 is never set.
    m_index.assign(std::size_t(76) * 3 * m_words, 0);
    m_eligible.assign(std::size_t(3) * m_words, 0);
    for (auto& s : m_score)
        s.assign(n, 0);
    m_markTop.assign(n, 0);
    m_markLow.assign(n, 0);
    m_dirty.assign(n, 0);
    // Line tracking exists only for 25-number models; otherwise quina is forced off and m_lines
    // stays empty, which answerQuina checks.
    if (m_model.numbers == 25 && m_settings.quina) {
        m_lines.assign(std::size_t(n) * 12, 0);
        m_tq.assign(n, 0);
        m_uv.assign(n, 0);
    } else {
        m_settings.quina = false;
    }
    // Which column each slot belongs to, and the column of each ball.
    std::vector<int> slotColumn(m_model.numbers + 1);
    for (int s = 1; s <= m_model.numbers; ++s)
        slotColumn[s] = m_model.columnOfSlot(s);
    // If column ranges overlap, the last matching column wins.
    int ballColumn[76] = {};
    for (int b = 1; b <= m_model.balls; ++b)
        for (int c = 1; c <= 5; ++c)
            if (b >= m_model.columnRange(c).low && b <= m_model.columnRange(c).high)
                ballColumn[b] = c;
    for (int card = 0; card < n; ++card) {
        const std::uint64_t bit = std::uint64_t(1) << (card % 64);
        const int word = card / 64;
        for (int g = 1; g <= 3; ++g) {
            if (inPlay(card, g))
                m_eligible[std::size_t(g - 1) * m_words + word] |= bit;
            for (int s = 1; s <= m_model.numbers; ++s) {
                const int v = m_cards.cell(card, g, s);
                // A number outside its column's range, or outside the ball range, is left out of
                // the index and never scores.
                if (v >= 1 && v <= m_model.balls && ballColumn[v] == slotColumn[s])
                    m_index[(std::size_t(v) * 3 + (g - 1)) * m_words + word] |= bit;
            }
        }
    }
    // Initial ranking, with all scores at zero.
    rank();
}

// With onlyValidated, grid 1 competes for any validated card, grid 2 only for cards sold with
// chance 2 or 3, and grid 3 only for chance 3; grids above the round level never compete.
bool ConferenceEngine::inPlay(int card, int grid) const
{
    if (grid > m_settings.level)
        return false;
    if (!m_settings.onlyValidated)
        return true;
    if (!m_cards.validated[card])
        return false;
    const SoldChance sold = m_cards.sold[card];
    switch (grid) {
    case 1:
        return true;
    case 2:
        return sold == SoldChance::Ch2 || sold == SoldChance::Ch3;
    default:
        return sold == SoldChance::Ch3;
    }
}

int ConferenceEngine::indexOf(int cartela) const
{
    const auto it = std::lower_bound(m_cards.number.begin(), m_cards.number.end(), cartela);
    if (it == m_cards.number.end() || *it != cartela)
        return -1;
    return int(it - m_cards.number.begin());
}

bool ConferenceEngine::include(int ball)
{
    // Out-of-range or already-called balls change nothing and return false; remove likewise
    // refuses balls that were not called.
    if (ball < 1 || ball > m_model.balls || m_called[ball])
        return false;
    scoreBall(ball, +1);
    m_called[ball] = true;
    m_order.append(ball);
    rank();
    return true;
}

bool ConferenceEngine::remove(int ball)
{
    if (ball < 1 || ball > m_model.balls || !m_called[ball])
        return false;
    scoreBall(ball, -1);
    m_called[ball] = false;
    m_order.removeOne(ball);
    rank();
    return true;
}

void ConferenceEngine::scoreBall(int ball, int delta)
{
    for (int g = 0; g < 3; ++g) {
        const std::uint64_t* idx = &m_index[(std::size_t(ball) * 3 + g) * m_words];
        const std::uint64_t* eli = &m_eligible[std::size_t(g) * m_words];
        std::uint8_t* score = m_score[g].data();
        const bool quina = g == 0 && m_settings.quina;
        for (int w = 0; w < m_words; ++w) {
            // Only cards that hold the ball in this grid and have the grid in play. countr_zero
            // picks the lowest set bit and bits &= bits - 1 clears it: word 1 with bits 1010
            // visits card 65, then card 67.
            std::uint64_t bits = idx[w] & eli[w];
            while (bits) {
                const int card = w * 64 + std::countr_zero(bits);
                bits &= bits - 1;
                // A score never goes below 0, even for a removal the store replays twice.
                if (delta > 0 || score[card] > 0)
                    score[card] = std::uint8_t(score[card] + delta);
                m_dirty[card] = 1;
                // Lines are tracked on grid 1 only.
                if (quina)
                    updateQuina(card, ball, delta);
            }
        }
    }
}

void ConferenceEngine::updateQuina(int card, int ball, int delta)
{
    std::uint8_t* lines = &m_lines[std::size_t(card) * 12];
    for (int line = 0; line < 12; ++line) {
        bool holds = false;
        // A ball in slot 13 lies on four lines and moves each of them.
        for (int s : kLineSlots[line])
            if (m_cards.cell(card, 1, s) == ball)
                holds = true;
        if (!holds)
            continue;
        const int c = lines[line];
        if (delta > 0) {
            // m_tq is the card's highest line count, raised by any line that passes it; m_uv is
            // the count of the line touched last.
            const int now = c + 1;
            if (m_tq[card] < now)
                m_tq[card] = std::uint8_t(now);
            m_uv[card] = std::uint8_t(now);
            lines[line] = std::uint8_t(now);
        } else if (c > 0) {
            // On a removal, the highest count falls to c - 1 only if no other line still holds c
            // or more.
            bool alone = m_tq[card] <= c;
            for (int other = 0; other < 12 && alone; ++other)
                if (other != line && lines[other] >= c)
                    alone = false;
            if (alone)
                m_tq[card] = std::uint8_t(c - 1);
            m_uv[card] = std::uint8_t(c - 1);
            lines[line] = std::uint8_t(c - 1);
        }
    }
}

void ConferenceEngine::answerQuina(bool goOn)
{
    if (m_lines.empty())
        return;
    // Cards already reported have their highest line count reset to 0, so they are listed again
    // only when some line reaches 5 through a later ball. With goOn false, line updates stop for
    // the round.
    for (int card : m_ranking.quinaCards) {
        m_tq[card] = 0;
        m_dirty[card] = 1;
    }
    if (!goOn)
        m_settings.quina = false;
    rank();
}

void ConferenceEngine::clearDirty()
{
    std::fill(m_dirty.begin(), m_dirty.end(), 0);
}

void ConferenceEngine::markDirty(const std::vector<int>& cartelas)
{
    // Card numbers not in the set are ignored.
    for (int cartela : cartelas)
        if (const int card = indexOf(cartela); card >= 0)
            m_dirty[std::size_t(card)] = 1;
}

void ConferenceEngine::rank()
{
    const int n = m_cards.size();
    const int level = m_settings.level;
    // The lists are refilled in place: they may hold every card, and memory taken anew
    // at each ball costs more than the ranking itself.
    Ranking& r = m_ranking;
    r.top = 0;
    r.topCards.clear();
    r.lowestShown = false;
    r.lowest = 0;
    r.lowestCards.clear();
    r.winners.clear();
    r.highestQuina = 0;
    r.quinaCards.clear();

    // Top score: the greatest score of any grid (grids out of play stay 0).
    int top = 0;
    // Scores of grids out of play stay 0, so scanning all three grids gives the same maximum as
    // scanning only the competing ones.
    for (int g = 0; g < 3; ++g)
        for (std::uint8_t s : m_score[g])
            top = std::max<int>(top, s);
    r.top = top;
    for (int card = 0; card < n; ++card) {
        for (int g = 0; g < level; ++g) {
            // Each card is listed once, at its first grid reaching top; at top 0, every card with
            // a zero grid within the level is listed.
            if (m_score[g][card] == top) {
                r.topCards.push_back(card);
                break;
            }
        }
    }

    // Lowest score, over the cards and grids that compete.
    if (m_showLowest) {
        r.lowestShown = true;
        // 255 is above any score; when no card is considered, lowest is reported as 0.
        int low = 255;
        auto consider = [&low](int s) { low = std::min(low, s); };
        for (int card = 0; card < n; ++card) {
            const SoldChance sold = m_cards.sold[card];
            // With onlyValidated, grid 2 counts at level 2 only for chance-2 sales and at level 3
            // for chance 2 or 3, and grid 3 counts only at level 3 for chance 3. Otherwise only
            // grid 1 sets the minimum.
            if (m_settings.onlyValidated) {
                if (!m_cards.validated[card])
                    continue;
                consider(m_score[0][card]);
                if (level == 2 && sold == SoldChance::Ch2)
                    consider(m_score[1][card]);
                if (level == 3 && (sold == SoldChance::Ch2 || sold == SoldChance::Ch3))
                    consider(m_score[1][card]);
                if (level == 3 && sold == SoldChance::Ch3)
                    consider(m_score[2][card]);
            } else {
                consider(m_score[0][card]);
            }
        }
        r.lowest = low == 255 ? 0 : low;
        const int m = r.lowest;
        for (int card = 0; card < n; ++card) {
            const SoldChance sold = m_cards.sold[card];
            bool listed;
            if (m_settings.onlyValidated) {
                listed = m_cards.validated[card] &&
                         (m_score[0][card] == m ||
                          (level == 2 && m_score[1][card] == m && sold == SoldChance::Ch2) ||
                          (level == 3 && m_score[1][card] == m &&
                           (sold == SoldChance::Ch2 || sold == SoldChance::Ch3)) ||
                          (level == 3 && m_score[2][card] == m && sold == SoldChance::Ch3));
            } else {
                // Without onlyValidated, a card is also listed when its grid 2 equals the minimum
                // at level 2 or above.
                listed = m_score[0][card] == m || (level >= 2 && m_score[1][card] == m);
            }
            if (listed)
                r.lowestCards.push_back(card);
        }
    }

    // Chance marks from the threshold on; a mark stays once written until the next start.
    if (top >= markingThreshold(m_model)) {
        // Later grids override earlier ones, so a card whose grids 1 and 3 both hit the target is
        // marked Chance3. Unica is grid 1 of a card sold with no extra chance, at level 1.
        auto markOf = [&](int card, int target) {
            ChanceMark mark = ChanceMark::None;
            if (m_score[0][card] == target)
                mark = (m_cards.sold[card] == SoldChance::None && level == 1) ? ChanceMark::Unica
                                                                              : ChanceMark::Chance1;
            if (level >= 2 && m_score[1][card] == target)
                mark = ChanceMark::Chance2;
            if (level >= 3 && m_score[2][card] == target)
                mark = ChanceMark::Chance3;
            return mark;
        };
        for (int card : r.topCards) {
            const auto mark = std::uint8_t(markOf(card, top));
            // Marks are never cleared here, only replaced by a different non-None mark, and each
            // change marks the card dirty.
            if (mark && m_markTop[card] != mark) {
                m_markTop[card] = mark;
                m_dirty[card] = 1;
            }
        }
        if (r.lowestShown) {
            for (int card : r.lowestCards) {
                const auto mark = std::uint8_t(markOf(card, r.lowest));
                if (mark && m_markLow[card] != mark) {
                    m_markLow[card] = mark;
                    m_dirty[card] = 1;
                }
            }
        }
    }

    // A top equal to the cell count means some grid has every number called.
    if (top >= m_model.numbers)
        r.winners = r.topCards;

    if (m_settings.quina) {
        for (int card = 0; card < n; ++card)
            r.highestQuina = std::max<int>(r.highestQuina, m_tq[card]);
        // Cards are listed only at a count of exactly 5, the full line length.
        if (r.highestQuina >= 5)
            for (int card = 0; card < n; ++card)
                if (m_tq[card] == 5)
                    r.quinaCards.push_back(card);
    }
}

} // namespace draw
