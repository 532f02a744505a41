#pragma once

namespace printing {

// Makes the free-layout print forms created at start-up the designer's print handlers of
// their models (75x20, 75x25, 75x24, 75x15, 60x10): a print lays the designed layout out on the form's
// report and shows it in the preview, or, while card images are rendered, only lays it out.
// A layout that cannot be printed as designed is refused with a message before the preview.
void registerFreePrintHandlers();

} // namespace printing
