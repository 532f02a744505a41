#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// The plain text of a rich-text (RTF) document: paragraphs and line breaks as new lines,
// tabs kept, escaped characters decoded (Windows-1252 and Unicode escapes), formatting,
// font and colour tables, pictures and other destinations left out.
QString rtfToPlainText(const QByteArray& rtf);

} // namespace common
