// Writes the transfer settings file as the validator transfer does, so that a test can kill
// it at any of its steps.
// Usage: transfersettings_writer <file> <prepared-card count>

#include "common/usererror.h"
#include "exchangefiles/transfersettings.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    try {
        exchangefiles::transfer::write(QFile::decodeName(argv[1]), 20, QByteArray(argv[2]).toInt());
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
