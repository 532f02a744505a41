#include "report/preview.h"

#include "report/output.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {
PreviewHandler g_handler;
} // namespace

void setPreviewHandler(PreviewHandler handler)
{
    g_handler = std::move(handler);
}

void preview(const PreparedReport& report, QWidget* parent)
{
    if (g_handler) {
        g_handler(report);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setPageLayout(report.pageLayout);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { paintReport(report, *target); });
    dialog.exec();
}

} // namespace report
