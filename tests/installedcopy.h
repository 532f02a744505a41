#pragma once

// Program folders for tests, without installing each time: writing a program folder builds
// every shipped table (the raffle bank among them) and makes each durable, so a test
// process writes one once and copies it for every test. Each test still starts on the
// folder the installation writes. Core only, so that the rules' tests can use it too.

#include <QString>

namespace testsupport {

// Writes into `to` (made if missing) a copy of the program folder the installation wrote
// for this process.
void copyInstalledFolder(const QString& to);

} // namespace testsupport
