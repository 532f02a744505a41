#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace common {

// Walks a rich-text (RTF) document and hands its parts to a reader: groups opening and
// closing, control words with their parameter, and the document's characters, with the
// Windows-1252 escapes as bytes and the Unicode escapes decoded (the characters that stand
// in for a Unicode escape are dropped). Destinations that hold none of the document's text
// ({\*...}, pictures, style sheets, the information group ...) are passed over whole; the
// font and colour tables are handed on, and a reader that has no use for them passes over
// them by answering true for their control word.
class RtfReader
{
public:
    virtual ~RtfReader() = default;
    virtual void groupOpened() {}
    virtual void groupClosed() {}
    // A byte of the text, to be decoded as Windows-1252.
    virtual void byte(uchar b) = 0;
    // A character given by its code (a Unicode escape, the non-breaking space).
    virtual void character(QChar c) = 0;
    // A control word; true passes over the rest of its group.
    virtual bool controlWord(const QByteArray& word, bool hasParam, int param) = 0;
};

void readRtf(const QByteArray& rtf, RtfReader& reader);

// The plain text of a rich-text (RTF) document: paragraphs and line breaks as new lines,
// tabs kept, escaped characters decoded (Windows-1252 and Unicode escapes), formatting,
// font and colour tables, pictures and other destinations left out.
QString rtfToPlainText(const QByteArray& rtf);

} // namespace common
