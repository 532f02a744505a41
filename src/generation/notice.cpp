/*
 * Shows a notice by calling the message helper that matches its kind; every kind except Plain also
 * passes the caption.
 */
#include "generation/notice.h"

namespace generation {

void Notice::show(QWidget* parent) const
{
    namespace m = platform::messages;
    switch (kind) {
    case m::Kind::Plain:
        // A Plain notice takes no caption.
        m::showMessage(text, parent);
        break;
    case m::Kind::Information:
        m::information(text, caption, parent);
        break;
    case m::Kind::Warning:
        m::warning(text, caption, parent);
        break;
    case m::Kind::Error:
        m::error(text, caption, parent);
        break;
    case m::Kind::Question:
        m::question(text, caption, parent);
        break;
    }
}

} // namespace generation
