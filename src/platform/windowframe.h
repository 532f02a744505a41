#pragma once

class QWidget;

namespace platform {

// Gives a window its frame (title bar and border) or takes it away, also while the window
// is on the screen. A change of a shown widget's window flags makes Qt hide it and make its
// native window again: a dialog hidden so leaves its own modal loop, and showing it again
// does not bring the loop back. Here the frame goes to the window system in place: the
// window stays shown, modal and in its loop.
void setWindowFramed(QWidget* window, bool framed);

} // namespace platform
