#include "platform/windowframe.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void setWindowFramed(QWidget* window, bool framed)
{
    const Qt::WindowFlags now = window->windowFlags();
    const Qt::WindowFlags flags = framed ? now & ~Qt::FramelessWindowHint : now | Qt::FramelessWindowHint;
    if (flags == now)
        return;
    QWindow* native = window->windowHandle();
    if (!native) {
        // No native window yet: the flags are read when it is made.
        window->setWindowFlags(flags);
        return;
    }
    window->overrideWindowFlags(flags);
    native->setFlags(flags);
}

} // namespace platform
