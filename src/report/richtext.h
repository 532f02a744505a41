#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;
class QTextDocument;

namespace report {

// Formatted texts are stored as RTF (fonts, sizes, colours, bold, italic, underline,
// strike-through, paragraph alignment; characters outside ASCII as Windows-1252 or Unicode escapes). This
// is the one place where RTF meets what Qt edits and draws.

// Fills `document` with the RTF text (a text that is not RTF is taken as plain text).
void rtfToDocument(const QString& rtf, QTextDocument& document);
// The RTF of a document.
QString documentToRtf(const QTextDocument& document);
// Whether a stored text is RTF.
bool isRtf(const QString& text);

// Lays the document out at the width of `rect` (96 pixels an inch, sizes in points),
// word-wrapped, and draws it clipped to `rect`.
void drawRichText(QPainter& painter, const QRectF& rect, const QString& rtf);

} // namespace report
