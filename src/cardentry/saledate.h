#pragma once

#include <QDate>
#include <QString>

namespace cardentry {

// The sale date of a validation with the extra fields, as both validation windows read it
// from their date box ("Data da Venda", "99/99/99", shown with its blanks as '_'): the date
// typed, pasted or chosen in its calendar. An empty box throws common::UserError asking for a
// date; a box that holds no whole date ("15/12/2_", "31/02/26", "_9/12/26" with a digit rubbed
// out) throws one naming it, so that no sale is stored without its date or on another.
QDate saleDateToStore(const QString& shown);

} // namespace cardentry
