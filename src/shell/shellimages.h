#pragma once

namespace shell {

// Registers the pictures of the shared windows (":/shell/images/..."), which live in a
// static library; every window that shows one calls it before building its widgets.
void initShellImages();

} // namespace shell
