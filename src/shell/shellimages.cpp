#include "shell/shellimages.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be called outside any namespace.
static void registerShellImages()
{
    Q_INIT_RESOURCE(shell_images);
}

namespace shell {

void initShellImages()
{
    static const bool registered = (registerShellImages(), true);
    Q_UNUSED(registered);
}

} // namespace shell
