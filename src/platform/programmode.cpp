/*
 * One flag, off until setPrintModule sets it, read by isPrintModule.
 */
#include "platform/programmode.h"

namespace platform {

namespace {
bool g_printModule = false;
}

void setPrintModule(bool on)
{
    g_printModule = on;
}

bool isPrintModule()
{
    return g_printModule;
}

} // namespace platform
