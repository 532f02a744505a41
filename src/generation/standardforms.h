#pragma once

#include "generation/standardreportform.h"

namespace generation {

// The report form of a card model and kind that exists now, or nullptr.
StandardReportForm* standardForm(int modelNumbers, StandardFormKind kind);
// The form, created (owned by `owner`) when it does not exist yet.
StandardReportForm* ensureStandardForm(int modelNumbers, StandardFormKind kind, QObject* owner);
// Creates the A5 single-chance, double-chance and triple-chance forms of a 75-ball model
// that do not exist yet, in that order; nothing for 60x10.
void createOnDemandForms(int modelNumbers, QObject* owner);
// Frees every A5 single-chance, double-chance and triple-chance form.
void freeOnDemandForms();

} // namespace generation
