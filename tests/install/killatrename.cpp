// Loaded into the installation tool (LD_PRELOAD) by its tests: kills the tool with SIGKILL
// as its main thread asks the system for its Nth rename (VALT_KILL_AT_RENAME=N), before the
// rename is made, as a power cut at that moment would leave the folder. The same kill under
// a tracer stopped the tool at every one of its system calls, which made an installation
// several times slower; this costs one comparison a rename.
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static Rename next;
    static long left = -1;
    if (!next)
        next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (syscall(SYS_gettid) == getpid()) {
        if (left < 0) {
            const char* asked = getenv("VALT_KILL_AT_RENAME");
            left = asked ? std::atol(asked) : 0;
        }
        if (left > 0 && --left == 0)
            kill(getpid(), SIGKILL);
    }
    return next(from, to);
}
