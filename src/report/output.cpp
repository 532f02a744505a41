#include "report/output.h"

#include "common/usererror.h"
#include "report/pagepainter.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

namespace {

// The PDF engine, which also prints on Linux, reads each finished page into a buffer of
// several megabytes before compressing it. With glibc's default thresholds that buffer is
// mapped and handed back to the kernel for every page, which costs far more than drawing
// the page; keeping it in the heap makes long prints several times faster without
// changing a byte of their output.
void keepPageBuffersInHeap()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

} // namespace

bool paintReport(const PreparedReport& report, QPagedPaintDevice& device)
{
    keepPageBuffersInHeap();
    device.setPageLayout(report.pageLayout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double sx = device.logicalDpiX() / kPixelsPerInch;
    const double sy = device.logicalDpiY() / kPixelsPerInch;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        painter.resetTransform();
        painter.scale(sx, sy);
        drawPage(painter, report.pages.at(i));
    }
    return painter.end();
}

void writePdf(const PreparedReport& report, const QString& fileName)
{
    QPdfWriter writer(fileName);
    // Ten device units per page pixel: bars and modules stay whole multiples of it.
    writer.setResolution(960);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Valtremonia"));
    if (!paintReport(report, writer))
        throw common::UserError(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(fileName)));
}

QImage renderPage(const PreparedPage& page)
{
    QImage image(page.sizePx, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(kPixelsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    drawPage(painter, page);
    painter.end();
    return image;
}

namespace {

void writeImage(const QImage& image, const QString& fileName, ImageFormat format)
{
    QImageWriter writer(fileName,
                        format == ImageFormat::Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
    if (format == ImageFormat::Jpeg) {
        writer.setQuality(90);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    }
    if (!writer.write(image))
        throw common::UserError(QStringLiteral("Não foi possível gravar a imagem %1: %2")
                                    .arg(QDir::toNativeSeparators(fileName), writer.errorString()));
}

} // namespace

void savePageImage(const PreparedPage& page, const QString& fileName, ImageFormat format)
{
    writeImage(renderPage(page), fileName, format);
}

void savePageImages(const QList<PreparedPage>& pages, const QStringList& fileNames, ImageFormat format)
{
    const int count = int(qMin(pages.size(), fileNames.size()));
    // Encoding a picture takes longer than drawing it: the drawn pages wait in a short queue
    // for the encoders, so that only a few full-page pictures are held at a time.
    const int encoders = qBound(1, QThread::idealThreadCount() - 1, 8);
    const std::size_t limit = std::size_t(2 * encoders);
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, QImage>> queue;
    bool drawn = false;
    std::optional<common::UserError> failure;

    auto encode = [&] {
        for (;;) {
            std::pair<int, QImage> job;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !queue.empty() || drawn; });
                if (queue.empty())
                    return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            changed.notify_all();
            try {
                writeImage(job.second, fileNames.at(job.first), format);
            } catch (const common::UserError& e) {
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = e;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < encoders; ++i)
        threads.emplace_back(encode);
    for (int i = 0; i < count; ++i) {
        QImage image = renderPage(pages.at(i));
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return queue.size() < limit; });
        queue.emplace_back(i, std::move(image));
        lock.unlock();
        changed.notify_all();
    }
    {
        const std::lock_guard lock(mutex);
        drawn = true;
    }
    changed.notify_all();
    for (auto& t : threads)
        t.join();
    if (failure)
        throw *failure;
}

} // namespace report
