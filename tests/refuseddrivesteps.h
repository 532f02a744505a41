#pragma once

// A drive that refuses the steps that follow a commit, for the test program that includes
// this header (once): the folder's sync (fdatasync on a folder), the removal of a rollback
// journal (unlink of a "-journal" file) and the sync of a write-ahead log (fdatasync on a
// "-wal" file) fail with EIO while a refusal is armed.
// SQLite's file layer calls the system's fdatasync and unlink from its own library; the
// test program's definitions below come first (the program exports them: ENABLE_EXPORTS
// in its CMakeLists.txt) and hand every other call to the system's.

#include <atomic>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Which step of each kind is refused, counted from 1 since the refusal was armed (0: none).
struct RefusedDriveSteps
{
    std::atomic<int> folderSync{0};
    std::atomic<int> journalRemoval{0};
    std::atomic<int> logSync{0};
    std::atomic<int> folderSyncsSeen{0};
    std::atomic<int> journalRemovalsSeen{0};
    std::atomic<int> logSyncsSeen{0};
    std::atomic<int> refused{0};
};

inline RefusedDriveSteps& refusedDriveSteps()
{
    static RefusedDriveSteps steps;
    return steps;
}

// Arms the refusal of the `folderSync`th folder sync, of the `journalRemoval`th journal
// removal and of the `logSync`th sync of a write-ahead log while it lives (a commit syncs
// the folder once as its new journal is first flushed, SQLite leaving that answer aside, and
// once after the journal's removal; a commit in a write-ahead log syncs the log once).
class RefuseDriveSteps
{
public:
    RefuseDriveSteps(int folderSync, int journalRemoval, int logSync = 0)
    {
        RefusedDriveSteps& s = refusedDriveSteps();
        s.refused = 0;
        s.folderSyncsSeen = 0;
        s.journalRemovalsSeen = 0;
        s.logSyncsSeen = 0;
        s.folderSync = folderSync;
        s.journalRemoval = journalRemoval;
        s.logSync = logSync;
    }
    ~RefuseDriveSteps()
    {
        refusedDriveSteps().folderSync = 0;
        refusedDriveSteps().journalRemoval = 0;
        refusedDriveSteps().logSync = 0;
    }
    RefuseDriveSteps(const RefuseDriveSteps&) = delete;
    RefuseDriveSteps& operator=(const RefuseDriveSteps&) = delete;
    int refused() const { return refusedDriveSteps().refused; }
};

// Counts one step of a kind; true when it is the one to refuse.
inline bool refuseStep(const std::atomic<int>& chosen, std::atomic<int>& seen)
{
    if (chosen.load() == 0 || ++seen != chosen.load())
        return false;
    ++refusedDriveSteps().refused;
    return true;
}

// Whether the open file `descriptor` is a write-ahead log (its name ends in "-wal").
inline bool isWriteAheadLog(int descriptor)
{
    char name[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t n = readlink(link.c_str(), name, sizeof name);
    constexpr std::string_view kLog = "-wal";
    return n > ssize_t(kLog.size()) &&
           std::string_view(name, std::size_t(n)).substr(std::size_t(n) - kLog.size()) == kLog;
}

} // namespace testsupport

extern "C" int fdatasync(int descriptor)
{
    struct stat info;
    testsupport::RefusedDriveSteps& steps = testsupport::refusedDriveSteps();
    if (fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode) &&
        testsupport::refuseStep(steps.folderSync, steps.folderSyncsSeen)) {
        errno = EIO;
        return -1;
    }
    if (steps.logSync.load() != 0 && testsupport::isWriteAheadLog(descriptor) &&
        testsupport::refuseStep(steps.logSync, steps.logSyncsSeen)) {
        errno = EIO;
        return -1;
    }
    using Call = int (*)(int);
    static const auto system = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fdatasync"));
    return system(descriptor);
}

extern "C" int unlink(const char* name) noexcept
{
    const std::string_view file(name);
    constexpr std::string_view kJournal = "-journal";
    testsupport::RefusedDriveSteps& steps = testsupport::refusedDriveSteps();
    if (file.size() > kJournal.size() && file.substr(file.size() - kJournal.size()) == kJournal &&
        testsupport::refuseStep(steps.journalRemoval, steps.journalRemovalsSeen)) {
        errno = EIO;
        return -1;
    }
    using Call = int (*)(const char*);
    static const auto system = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "unlink"));
    return system(name);
}
