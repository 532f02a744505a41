#pragma once

#include "report/band.h"
#include "report/element.h"
#include "report/report.h"

#include <QRectF>
#include <QString>

// The pieces the system's list reports (sellers, deliveries, sales, cash book, validated
// cards, batches) are made of: Arial captions and fields centred on their line, the A4
// portrait page with 10 mm margins, and the foot of every page with the program's name
// and the page number.
namespace report::list {

// The printable width of A4 portrait with 10 mm margins, in 96-dpi pixels.
constexpr double kA4Width = 718;

// A fixed text in Arial, vertically centred in its rectangle.
Element caption(const QString& name, const QString& text, const QRectF& rect, double points, bool bold,
                Qt::Alignment alignment = Qt::AlignLeft);
// A record field in Arial, vertically centred in its rectangle.
Element field(const QString& name, const QString& fieldName, const QRectF& rect, double points,
              bool bold = false, Qt::Alignment alignment = Qt::AlignLeft);
// The sum of a record field, bold, right-aligned, shown through a display mask.
Element sum(const QString& name, const QString& fieldName, const QRectF& rect, double points,
            const QString& mask);

// An A4 portrait report with 10 mm margins that prints its frame also without records.
Report a4(const QString& name, const QString& title, int columns = 1);

// The foot of every page: a rule across the page, "SOFTWARE GERADOR: ..." on the left and
// "Página: n" on the right, both `textHeight` pixels high.
Band programFooter(double textHeight);

} // namespace report::list
