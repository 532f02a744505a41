#pragma once

#include <array>

namespace draw {

// The virtual globe of the draw window: which balls of the model were drawn in this round
// and how many. A ball is drawn by retrying a uniform number from 0 to the highest ball
// until it is a ball still in the globe; no list of remaining balls is kept.
class Globe
{
public:
    explicit Globe(int totalBalls = 75) : m_total(totalBalls) {}

    int totalBalls() const { return m_total; }
    void setTotalBalls(int total) { m_total = total; }

    // PedrasMarcadas: true for "S".
    bool isDrawn(int ball) const { return ball >= 1 && ball <= 75 && m_drawn[ball]; }
    // TotalSorteadas.
    int drawnCount() const { return m_count; }
    void setDrawnCount(int count) { m_count = count; }
    bool allDrawn() const { return m_count >= m_total; }

    // Every ball back in the globe (the first turn of a round).
    void refill();
    // Draws a ball still in the globe, marks it and counts it; 0 when every ball is out.
    int draw();
    // Marks a ball drawn without counting it (a replayed round sets the count itself).
    void mark(int ball);
    // Puts a drawn ball back; false when it was not drawn.
    bool takeBack(int ball);

private:
    int m_total;
    int m_count = 0;
    std::array<bool, 76> m_drawn{};
};

} // namespace draw
