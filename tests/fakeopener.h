#pragma once

// A desktop's document opener for the length of a test: a program named xdg-open, put
// first on PATH, that records each file it is asked to open and then exits with a given
// code, or stays running as an opener that runs the viewer itself does. The one that stays
// is ended by its own process id when the test is done.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <sys/types.h>

namespace testsupport {

class FakeOpener
{
public:
    static constexpr int kStaysRunning = -1;

    explicit FakeOpener(int exitCode) : m_oldPath(qgetenv("PATH"))
    {
        const QString opened = m_dir.filePath(QStringLiteral("opened.txt"));
        const QString pid = m_dir.filePath(QStringLiteral("pid.txt"));
        QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(opened) + "'\n";
        if (exitCode == kStaysRunning)
            script += "echo $$ > '" + QFile::encodeName(pid) + "'\nexec sleep 60 >/dev/null 2>&1\n";
        else
            script += "exit " + QByteArray::number(exitCode) + "\n";
        QFile f(m_dir.filePath(QStringLiteral("xdg-open")));
        m_ok = m_dir.isValid() && f.open(QIODevice::WriteOnly) && f.write(script) == script.size();
        f.close();
        m_ok = m_ok && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    ~FakeOpener()
    {
        qputenv("PATH", m_oldPath);
        QFile f(m_dir.filePath(QStringLiteral("pid.txt")));
        if (f.open(QIODevice::ReadOnly)) {
            const pid_t pid = pid_t(f.readAll().trimmed().toLongLong());
            if (pid > 1)
                ::kill(pid, SIGTERM);
        }
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    bool ok() const { return m_ok; }
    // The files the opener was asked to open, in order.
    QStringList opened() const
    {
        QFile f(m_dir.filePath(QStringLiteral("opened.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
    bool m_ok = false;
};

} // namespace testsupport
