#include "report/preview.h"

#include "platform/messages.h"
#include "report/output.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <optional>

namespace report {

namespace {
PreviewHandler g_handler;

// Whether the printer draws into a PDF file (a print to a file), not onto the preview's
// own pages or a printer.
bool printsToPdfFile(QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
           printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

// Prints the report into the printer's PDF file whole or not at all (writeWholePdf), with
// every setting the user gave the printer: its engine writes the hidden temporary file by its
// name, and names the user's file again afterwards. The name is given to the engine itself,
// so that the printer's output format and settings stay as they are.
platform::WriteOutcome printPdfFile(const PreparedReport& report, QPrinter& printer)
{
    const QString file = printer.outputFileName();
    QPrintEngine* engine = printer.printEngine();
    return writeWholePdf(file, [&](QFileDevice& out) {
        engine->setProperty(QPrintEngine::PPK_OutputFileName, out.fileName());
        const bool painted = paintReport(report, printer);
        engine->setProperty(QPrintEngine::PPK_OutputFileName, file);
        return painted;
    });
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
    std::optional<platform::WriteOutcome> pdf;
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
            if (printsToPdfFile(*target)) {
                pdf = printPdfFile(report, *target);
                painted = pdf->written();
                return;
            }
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
    const QString file = printer.outputFileName();
    if (pdf && !pdf->written()) {
        qWarning("%s: %s", qPrintable(file), qPrintable(pdf->reason));
        const QString kept =
            QFileInfo(file).isFile()
                ? QStringLiteral("O arquivo anterior com esse nome foi mantido como estava. ")
                : QString();
        platform::messages::error(QStringLiteral("Não foi possível gravar o arquivo %1: a impressão não foi "
                                                 "feita. Motivo: %2. %3Verifique se a pasta permite gravação "
                                                 "e se há espaço livre no disco, e imprima novamente.")
                                      .arg(QDir::toNativeSeparators(file), pdf->reason, kept),
                                  platform::messages::kValtremonia, parent);
    } else if (pdf && pdf->unconfirmed()) {
        qWarning("%s: %s", qPrintable(file), qPrintable(pdf->reason));
        platform::messages::warning(platform::unconfirmedText(file), platform::messages::kValtremonia,
                                    parent);
    } else if (!painted) {
        platform::messages::error(
            QStringLiteral("Não foi possível imprimir na impressora %1: a impressão não "
                           "foi feita. Verifique a impressora e imprima novamente.")
                .arg(printer.printerName()),
            platform::messages::kValtremonia, parent);
    }
}

} // namespace report
