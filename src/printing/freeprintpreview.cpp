#include "printing/freeprintpreview.h"

#include "designer/printrequest.h"
#include "platform/messages.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "report/preview.h"

namespace printing {

namespace {

void printWith(FreeLayoutPrinter* engine, const designer::PrintRequest& request)
{
    if (!engine)
        return;
    platform::guarded([&] {
        const report::PreparedReport prepared = engine->print(request);
        if (!request.imageMode &&
            pageMode(engine->config(), request.twoPerSheet, request.formato) != PageMode::None)
            report::preview(prepared);
    });
}

} // namespace

void registerFreePrintHandlers()
{
    designer::setPrintHandler(20, [](const designer::PrintRequest& request) {
        printWith(Form_impr_pos ? &Form_impr_pos->engine : nullptr, request);
    });
    designer::setPrintHandler(25, [](const designer::PrintRequest& request) {
        printWith(Form_impr_pos25 ? &Form_impr_pos25->engine : nullptr, request);
    });
    designer::setPrintHandler(24, [](const designer::PrintRequest& request) {
        printWith(Form_impr_pos24 ? &Form_impr_pos24->engine : nullptr, request);
    });
    designer::setPrintHandler(15, [](const designer::PrintRequest& request) {
        printWith(Form_impr_pos15 ? &Form_impr_pos15->engine : nullptr, request);
    });
    designer::setPrintHandler(10, [](const designer::PrintRequest& request) {
        printWith(Form_impr_pos10 ? &Form_impr_pos10->engine : nullptr, request);
    });
}

} // namespace printing
