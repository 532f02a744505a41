#pragma once

namespace shell {

class TForm1Base;

// Whether the show steps of `form`'s first show are under way: the start-up, while the
// main window is not painted yet.
bool showStepsUnderWay(const TForm1Base& form);

} // namespace shell
