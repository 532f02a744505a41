#pragma once

#include "platform/message.h"

#include <QString>
#include <array>
#include <functional>

namespace draw::display {

// The rules between the display's virtual globe and manual entry. The globe mode belongs
// to the round: it can be switched on only before balls were typed (or for a recorded
// round that was reactivated) and off only while no globe ball was drawn.
struct GlobeRoundState
{
    bool globeMode = false; // the round runs with the display's globe
    int globeBalls = 0;     // balls drawn by a virtual globe in the round
    int calledBalls = 0;    // balls called in the round
    bool reactivated = false;
    int totalBalls = 75;
    bool started = false; // the start button reads "Zerar"
    bool drawing = false; // a globe draw is under way
};

// Ticking or unticking "Globo Virtual": an empty message allows it; a refusal sets the
// tick box back.
platform::messages::Message globeSwitch(bool ticking, const GlobeRoundState& s);
// The notice shown when the globe was switched on.
platform::messages::Message globeOnNotice();

// "Sortear Pedra": an empty message lets the draw start.
platform::messages::Message globeDrawRefusal(const GlobeRoundState& s);

// Typing into the ball entry with the globe ticked.
QString typingWithGlobeText();
// "Excluir" of the strip with the globe ticked.
QString removeWithGlobeText();

// The balls a virtual globe drew in the running round ("S" marks), and the draw of the
// next one among those not drawn yet. `random(n)` gives 0..n-1.
class GlobeMarks
{
public:
    void clear();
    bool isDrawn(int ball) const { return ball >= 1 && ball <= 75 && m_drawn[ball]; }
    int count() const { return m_count; }
    // 0 when every ball 1..totalBalls was drawn.
    int draw(int totalBalls, const std::function<int(int)>& random);
    // Takes a drawn ball back; false when it was not drawn by a globe.
    bool takeBack(int ball);
    void mark(int ball);

private:
    std::array<bool, 76> m_drawn{};
    int m_count = 0;
};

// The globe's "Excluir Pedra" answer: -1 ends silently, a valid ball 1..totalBalls is
// returned, anything else gives the refusal (and no ball).
struct GlobeRemoval
{
    bool silent = false;
    int ball = 0;
    platform::messages::Message refusal;
};
GlobeRemoval parseGlobeRemoval(const QString& answer, int totalBalls);

} // namespace draw::display
