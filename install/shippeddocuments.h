#pragma once

#include "install/installfile.h"

#include <QString>
#include <QStringList>

namespace install {

// Documents that ship in the program folder beside the programs (the help manual
// Ajuda.html). A document that differs from the shipped one is written again and added to
// `rewritten`, with why.
const QStringList& shippedDocuments();
void writeShippedDocuments(const QString& folder, RewrittenFiles& rewritten);

} // namespace install
