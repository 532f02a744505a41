#pragma once

// Program folders for tests, without installing each time: writing a program folder builds
// every shipped table (the raffle bank among them) and draws the page arts, so a run of the
// suite writes one before its first test (VALT_TEST_INSTALLED_FOLDER), a test process
// started alone writes one of its own, and each copies it for every test. Each test still
// starts on the folder the installation writes. Core only, so that the rules' tests can
// use it too.

#include <QString>

namespace testsupport {

// Writes into `to` (made if missing) a copy of the program folder the installation wrote
// for this run or this process.
void copyInstalledFolder(const QString& to);

// Has this process's own installations write the page arts as the tests' installation tool
// does: at screen resolution, copied from the gallery the build drew beside that tool
// (VALT_INSTALLER) instead of drawn again. Without it an installation in a test process
// redraws every art at print resolution over a folder drawn for the screen.
void installArtsAsTheTestsToolDoes();

} // namespace testsupport
