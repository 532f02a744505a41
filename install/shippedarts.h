#pragma once

#include "install/installfile.h"

#include <QStringList>

namespace install {

// The page arts of the standard print models that ship in the folder `mod`: headers
// cab0.jpg.., covers Capa0.jpg.. in each model's cover folder, borders borda1.jpg... At
// print resolution they are copied from the gallery the build drew (setBuiltGallery), and
// drawn (pagearts.h) only where it lacks one; at screen resolution they are drawn. Number
// 0 of the headers and covers is the blank "no art" picture.
//
// The folder keeps a record of the pictures the installation wrote there, with their
// checksums (galleryrecord.h). A picture that is missing or cut short is written; one the
// installation wrote at screen resolution, still as it wrote it, is drawn again at print
// resolution by a run at print resolution; every other picture under these names (the
// organiser's own) stays as it is. The pictures written over one in place are added to
// `rewritten`, with why.
const QStringList& shippedArts();
void writeShippedArts(const QString& folder, RewrittenFiles& rewritten);
// Draws the gallery at screen resolution instead of print resolution, for program folders
// whose arts are never printed (the fixtures of tests that do not look at them).
void setDraftArts(bool draft);
// The folder of the gallery that the build drew at print resolution (valt_gallery), laid
// out as a program folder, with its record; empty for none.
void setBuiltGallery(const QString& folder);
// The same at screen resolution (valt_gallery --rascunho), taken by setDraftArts's runs.
void setBuiltDraftGallery(const QString& folder);

} // namespace install
