#pragma once

namespace shell {

class TForm1Base;
class TForm_splash;

// Whether the show steps of `form`'s first show are under way: the start-up, while the
// main window is not painted yet.
bool showStepsUnderWay(const TForm1Base& form);

// The splash window on the screen during `form`'s show steps, where a long step says what it
// is doing: the program's start-up splash handing over to the main window (see
// TForm_splash::handOverTo), else one shown now and kept until the show steps end, so that
// the steps share one splash. Null outside the show steps, where the main window is on the
// screen.
TForm_splash* showStepsSplash(const TForm1Base& form);

} // namespace shell
