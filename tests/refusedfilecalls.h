#pragma once

// A drive that refuses the reads of one file, or a write, for the test program that includes
// this header (once): the reads of a file fail with an error number once a given count of its
// bytes was read (a pen drive whose sector past the first ones cannot be read), or the first
// write into a file whose name ends so fails while a byte written after it is taken (a drive
// that refuses one write and takes the next). Qt reads and writes files through the system's
// read and write from its own library, SQLite writes a table's pages at their places through
// pwrite64 from its own; the test program's definitions below come first (the program exports
// them: ENABLE_EXPORTS in its CMakeLists.txt) and make every call they do not refuse through
// the system call itself.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

struct RefusedFileCalls
{
    std::atomic<bool> armed{false};
    std::mutex mutex;
    std::string readFile;    // the file whose reads fail, as the system names it
    long long readAfter = 0; // the bytes of it read before the first refusal
    long long readSoFar = 0;
    std::string writeWithin; // the first write into a file under this folder whose name
    std::string writeEnding; // ends so is refused
    bool positioned = false; // the write refused is one at a place in the file (a page), else in order
    bool writeRefused = false;
    int error = EIO;
    std::atomic<int> refused{0};
};

inline RefusedFileCalls& refusedFileCalls()
{
    static RefusedFileCalls calls;
    return calls;
}

// The name the system gives the open file `descriptor`; empty for none.
inline std::string openFileName(int descriptor)
{
    char name[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t n = ::readlink(link.c_str(), name, sizeof name);
    return n > 0 ? std::string(name, std::size_t(n)) : std::string();
}

// Arms the refusal of the reads of `file` (a full path, links resolved) once `after` of its
// bytes were read, with `error`, while it lives.
class RefuseReadsAfter
{
public:
    RefuseReadsAfter(const std::string& file, long long after, int error = EIO)
    {
        RefusedFileCalls& c = refusedFileCalls();
        const std::lock_guard lock(c.mutex);
        c.readFile = file;
        c.readAfter = after;
        c.readSoFar = 0;
        c.writeEnding.clear();
        c.error = error;
        c.refused = 0;
        c.armed = true;
    }
    ~RefuseReadsAfter() { refusedFileCalls().armed = false; }
    RefuseReadsAfter(const RefuseReadsAfter&) = delete;
    RefuseReadsAfter& operator=(const RefuseReadsAfter&) = delete;
    int refused() const { return refusedFileCalls().refused; }
};

// Arms the refusal, with `error`, of the first write into a file under the folder `within`
// (a full path, links resolved) whose name ends with `ending`, while it lives; every write
// after it is made. `positioned` refuses the first write at a place in the file (SQLite's
// write of a page) instead of the first in order (a copy's).
class RefuseFirstWrite
{
public:
    RefuseFirstWrite(const std::string& within, const std::string& ending, int error = EIO,
                     bool positioned = false)
    {
        RefusedFileCalls& c = refusedFileCalls();
        const std::lock_guard lock(c.mutex);
        c.readFile.clear();
        c.writeWithin = within + '/';
        c.writeEnding = ending;
        c.positioned = positioned;
        c.writeRefused = false;
        c.error = error;
        c.refused = 0;
        c.armed = true;
    }
    ~RefuseFirstWrite() { refusedFileCalls().armed = false; }
    RefuseFirstWrite(const RefuseFirstWrite&) = delete;
    RefuseFirstWrite& operator=(const RefuseFirstWrite&) = delete;
    int refused() const { return refusedFileCalls().refused; }
};

// Whether the write of this kind into `descriptor` is the one to refuse; the caller holds the
// calls' lock.
inline bool refusesWrite(RefusedFileCalls& c, int descriptor, bool positioned)
{
    if (c.writeEnding.empty() || c.writeRefused || c.positioned != positioned)
        return false;
    const std::string name = openFileName(descriptor);
    const std::string_view n(name);
    if (n.size() < c.writeWithin.size() + c.writeEnding.size() ||
        n.substr(0, c.writeWithin.size()) != c.writeWithin ||
        n.substr(n.size() - c.writeEnding.size()) != c.writeEnding)
        return false;
    c.writeRefused = true;
    ++c.refused;
    errno = c.error;
    return true;
}

} // namespace testsupport

extern "C" ssize_t read(int descriptor, void* buffer, size_t count)
{
    testsupport::RefusedFileCalls& c = testsupport::refusedFileCalls();
    if (c.armed.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(c.mutex);
        if (!c.readFile.empty() && testsupport::openFileName(descriptor) == c.readFile) {
            if (c.readSoFar >= c.readAfter) {
                ++c.refused;
                errno = c.error;
                return -1;
            }
            // The read stops where the refusal begins, as a drive gives what it could read.
            const long long left = c.readAfter - c.readSoFar;
            const auto n = ::syscall(SYS_read, descriptor, buffer, size_t(std::min<long long>(left, count)));
            if (n > 0)
                c.readSoFar += n;
            return ssize_t(n);
        }
    }
    return ssize_t(::syscall(SYS_read, descriptor, buffer, count));
}

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count)
{
    testsupport::RefusedFileCalls& c = testsupport::refusedFileCalls();
    if (c.armed.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(c.mutex);
        if (testsupport::refusesWrite(c, descriptor, false))
            return -1;
    }
    return ssize_t(::syscall(SYS_write, descriptor, buffer, count));
}

extern "C" ssize_t pwrite64(int descriptor, const void* buffer, size_t count, off64_t offset)
{
    testsupport::RefusedFileCalls& c = testsupport::refusedFileCalls();
    if (c.armed.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(c.mutex);
        if (testsupport::refusesWrite(c, descriptor, true))
            return -1;
    }
    return ssize_t(::syscall(SYS_pwrite64, descriptor, buffer, count, offset));
}
