#pragma once

#include "install/installfile.h"

#include <QStringList>

namespace install {

// The page arts of the standard print models that ship in the folder `mod`: headers
// cab0.jpg.., covers Capa0.jpg.. in each model's cover folder, borders borda1.jpg... They
// are drawn by the installation (pagearts.h), not copied. Number 0 of the headers and
// covers is the blank "no art" picture. An existing whole file is never replaced, so the
// organiser's own pictures under these names stay; one cut short is drawn again and added
// to `rewritten`, with why.
const QStringList& shippedArts();
void writeShippedArts(const QString& folder, RewrittenFiles& rewritten);
// Draws the gallery at screen resolution instead of print resolution, for program folders
// whose arts are never printed (the fixtures of tests that do not look at them).
void setDraftArts(bool draft);

} // namespace install
