#pragma once

// The process's own file-size limit lowered for the length of a test, without the
// superuser: no file of the process may grow past `bytes` (the soft RLIMIT_FSIZE, which
// any process may lower and raise again up to its hard limit). SIGXFSZ is ignored
// meanwhile, so that a write past the limit fails with EFBIG instead of killing the
// process. Files already larger than the limit can still be read and rewritten in place;
// they cannot grow.
//
// It is not a full drive: SQLite reports a write past the limit as SQLITE_IOERR_WRITE,
// where a drive that has no space left gives SQLITE_FULL (SmallDrive fills a real one).

#include <QProcess>
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class ProcessFileSizeLimit
{
public:
    explicit ProcessFileSizeLimit(rlim_t bytes)
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_lifted = !m_ok;
        if (!m_ok)
            return;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ProcessFileSizeLimit() { lift(); }
    ProcessFileSizeLimit(const ProcessFileSizeLimit&) = delete;
    ProcessFileSizeLimit& operator=(const ProcessFileSizeLimit&) = delete;

    // False where the limit could not be set: any process may lower its own, so a test
    // that needs it fails then rather than skip.
    bool ok() const { return m_ok; }

    // Space freed again: files may grow as before.
    void lift()
    {
        if (m_lifted)
            return;
        m_lifted = true;
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_ok = false;
    bool m_lifted = false;
};

// Starts the child of `process` with its file-size limit lowered to `bytes` and the system's
// own answer to a write past it (the signal that ends a program that does not ignore it),
// whatever this test does with that signal: the child is a program started from a session
// with that limit.
inline void limitChildFileSize(QProcess& process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
            limit.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::signal(SIGXFSZ, SIG_DFL);
    });
}

} // namespace testsupport
