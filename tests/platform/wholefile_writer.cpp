// Writes one file through the shared whole-file write, so that a test can kill it, or hold
// it, at the moment its temporary file is whole and synced and about to take the name, or
// hold it as its temporary file is made and not yet held against other processes' sweeps.
// Usage: wholefile_writer write|kill|hold|made <file> <text>
//   write: writes the file.
//   kill:  is killed (SIGKILL) where the rename would be made.
//   hold:  prints "segurando" there and renames only after a line on its input.
//   made:  prints "criado" once its first temporary file is made and takes its hold on it
//          only after a line on its input.

#include "platform/durablefile.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void waitForALine(const char* said)
{
    std::puts(said);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

class Stop : public platform::DriveCalls
{
public:
    explicit Stop(const std::string& mode) : m_mode(mode) {}
    int rename(const QString& from, const QString& to) override
    {
        if (m_mode == "kill")
            std::raise(SIGKILL);
        if (m_mode == "hold")
            waitForALine("segurando");
        return DriveCalls::rename(from, to);
    }
    bool hold(int descriptor) override
    {
        if (m_mode == "made" && !m_waited) {
            m_waited = true;
            waitForALine("criado");
        }
        return DriveCalls::hold(descriptor);
    }

private:
    std::string m_mode;
    bool m_waited = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    Stop stop(mode);
    if (mode == "kill" || mode == "hold" || mode == "made")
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
