// Writes one file through the shared whole-file write, so that a test can kill it, or hold
// it, at the moment its temporary file is whole and synced and about to take the name.
// Usage: wholefile_writer write|kill|hold <file> <text>
//   write: writes the file.
//   kill:  is killed (SIGKILL) where the rename would be made.
//   hold:  prints "segurando" there and renames only after a line on its input.

#include "platform/durablefile.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

class StopAtRename : public platform::DriveCalls
{
public:
    explicit StopAtRename(bool kill) : m_kill(kill) {}
    bool rename(const QString& from, const QString& to, QString* reason) override
    {
        if (m_kill)
            std::raise(SIGKILL);
        std::puts("segurando");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return DriveCalls::rename(from, to, reason);
    }

private:
    bool m_kill;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    StopAtRename stop(mode == "kill");
    if (mode == "kill" || mode == "hold")
        platform::setDriveCalls(&stop);
    else if (mode != "write")
        return 2;
    QString reason;
    if (!platform::writeWholeFile(QFile::decodeName(argv[2]), QByteArray(argv[3]), {}, &reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
