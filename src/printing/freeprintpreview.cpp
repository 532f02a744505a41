#include "printing/freeprintpreview.h"

#include "designer/printrequest.h"
#include "platform/messages.h"
#include "platform/textprompt.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "report/preview.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <memory>
#include <optional>

namespace printing {

namespace {

// The gauge of a long print: a window over the print's window with the cards laid out,
// then the pages the preview draws, and PARAR. It shows once a step ends with more to do,
// so that a short print shows none, and hides before the preview shows.
class PrintGauge
{
public:
    explicit PrintGauge(QWidget* over) : m_over(over) {}
    report::PrepareProgress layout()
    {
        report::PrepareProgress p;
        p.step = [this](int done, int total) {
            show(QStringLiteral("Preparando as cartelas para a impressão: %1 de %2").arg(done).arg(total),
                 done, total);
        };
        p.stopRequested = [this] { return m_stopped; };
        return p;
    }
    report::PreviewProgress drawing()
    {
        report::PreviewProgress p;
        p.step = [this](int done, int total) {
            show(QStringLiteral("Montando a visualização: página %1 de %2").arg(done).arg(total), done,
                 total);
        };
        p.stopRequested = [this] { return m_stopped; };
        return p;
    }
    bool stopped() const { return m_stopped; }

private:
    void show(const QString& text, int done, int total)
    {
        if (done >= total) {
            if (m_dialog)
                m_dialog->hide();
            return;
        }
        if (!m_dialog) {
            m_dialog = std::make_unique<QProgressDialog>(m_over);
            m_dialog->setWindowTitle(QStringLiteral("Impressão de cartelas"));
            m_dialog->setCancelButtonText(QStringLiteral("PARAR"));
            m_dialog->setWindowModality(Qt::ApplicationModal);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->setMinimumDuration(0);
            // Wide enough for the gauge, and for a window manager to draw the whole title.
            m_dialog->setMinimumWidth(
                std::max(420, platform::widthForTitle(*m_dialog, m_dialog->windowTitle())));
            QObject::connect(m_dialog.get(), &QProgressDialog::canceled, [this] { m_stopped = true; });
        }
        m_dialog->setLabelText(text);
        m_dialog->setMaximum(total);
        m_dialog->setValue(done);
        if (!m_dialog->isVisible())
            m_dialog->show();
        QCoreApplication::processEvents();
    }

    QPointer<QWidget> m_over;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_stopped = false;
};

void printWith(FreeLayoutPrinter* engine, const designer::PrintRequest& request)
{
    if (!engine)
        return;
    platform::guarded([&] {
        if (request.imageMode ||
            pageMode(engine->config(), request.twoPerSheet, request.formato) == PageMode::None) {
            engine->print(request);
            return;
        }
        // The gauge and the preview stand over the window that asked for the print. A stop
        // leaves no preview and says nothing: the user asked for it.
        QWidget* const from = QApplication::activeWindow();
        PrintGauge gauge(from);
        const std::optional<report::PreparedReport> prepared = engine->print(request, gauge.layout());
        if (!prepared || gauge.stopped())
            return;
        report::preview(*prepared, from, gauge.drawing());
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
