#include "report/preview.h"

#include "platform/messages.h"
#include "report/output.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {
PreviewHandler g_handler;

// A PDF written to the end carries the end-of-file mark in its last bytes: a disk that
// filled up, or a file that could not be written, leaves it out.
bool pdfFileIsWhole(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).contains("%%EOF");
}
} // namespace

void setPreviewHandler(PreviewHandler handler)
{
    g_handler = std::move(handler);
}

void preview(const PreparedReport& report, QWidget* parent)
{
    preview(report, parent, PreviewProgress());
}

void preview(const PreparedReport& report, QWidget* parent, const PreviewProgress& progress)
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
    // The preview draws its pages through the same signal; the last drawing before the
    // dialog is accepted is the print itself.
    bool painted = true;
    bool first = true;
    bool stopped = false;
    const int total = int(report.pages.size());
    // The first drawing is the preview's own, made before the window shows: it is the one
    // told step by step. A stop there keeps the window from showing and closes it.
    auto pageDrawn = [&](int drawn) {
        if (progress.pagesPerStep <= 0 || drawn >= total || drawn % progress.pagesPerStep != 0)
            return true;
        if (progress.step)
            progress.step(drawn, total);
        stopped = progress.stopRequested && progress.stopRequested();
        return !stopped;
    };
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        if (!first) {
            painted = paintReport(report, *target);
            return;
        }
        first = false;
        painted = paintReport(report, *target, pageDrawn);
        if (!stopped && progress.step)
            progress.step(total, total);
        if (stopped) {
            dialog.setAttribute(Qt::WA_DontShowOnScreen);
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    if (dialog.exec() != QDialog::Accepted || stopped)
        return;
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (!file.isEmpty() && (!painted || !pdfFileIsWhole(file))) {
        platform::messages::error(QStringLiteral("Não foi possível gravar o arquivo %1: a impressão não foi "
                                                 "feita. Verifique se a pasta permite gravação e se há "
                                                 "espaço livre no disco, e imprima novamente.")
                                      .arg(QDir::toNativeSeparators(file)),
                                  platform::messages::kValtremonia, parent);
    } else if (!painted) {
        platform::messages::error(
            QStringLiteral("Não foi possível imprimir na impressora %1: a impressão não "
                           "foi feita. Verifique a impressora e imprima novamente.")
                .arg(printer.printerName()),
            platform::messages::kValtremonia, parent);
    }
}

} // namespace report
