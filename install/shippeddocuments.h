#pragma once

#include <QString>
#include <QStringList>

namespace install {

// Documents that ship in the program folder beside the programs (the help manual
// Ajuda.html). An existing file is never replaced.
const QStringList& shippedDocuments();
void writeShippedDocuments(const QString& folder);

} // namespace install
