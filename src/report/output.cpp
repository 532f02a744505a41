#include "report/output.h"

#include "common/usererror.h"
#include "report/pagepainter.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <atomic>
#include <exception>
#include <mutex>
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
    TextLayouts layouts;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        painter.resetTransform();
        painter.scale(sx, sy);
        drawPage(painter, report.pages.at(i), layouts);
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

namespace {

// A page drawn on a picture of its size, which is reused when it already has that size:
// a full page is several megabytes, and fresh memory for every page costs more than
// drawing it.
void paintPicture(QImage& image, const PreparedPage& page, TextLayouts& layouts)
{
    if (image.size() != page.sizePx || image.format() != QImage::Format_RGB32) {
        image = QImage(page.sizePx, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kPixelsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page, layouts);
    painter.end();
}

void writeImage(const QImage& image, const QString& fileName, ImageFormat format)
{
    QImageWriter writer(fileName,
                        format == ImageFormat::Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
    if (format == ImageFormat::Jpeg) {
        writer.setQuality(90);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
    }
    // The encoder takes rows of three bytes a pixel as they are; it converts any other
    // picture pixel by pixel, slower than the whole picture is converted at once.
    const QImage rows = format == ImageFormat::Jpeg && image.format() == QImage::Format_RGB32
                            ? image.convertToFormat(QImage::Format_RGB888)
                            : image;
    if (!writer.write(rows))
        throw common::UserError(QStringLiteral("Não foi possível gravar a imagem %1: %2")
                                    .arg(QDir::toNativeSeparators(fileName), writer.errorString()));
}

} // namespace

QImage renderPage(const PreparedPage& page)
{
    QImage image;
    TextLayouts layouts;
    paintPicture(image, page, layouts);
    return image;
}

void savePageImage(const PreparedPage& page, const QString& fileName, ImageFormat format)
{
    writeImage(renderPage(page), fileName, format);
}

void savePageImages(const QList<PreparedPage>& pages, const QStringList& fileNames, ImageFormat format)
{
    keepPageBuffersInHeap();
    const int count = int(qMin(pages.size(), fileNames.size()));
    // Each worker takes the next page not taken yet, draws it on a picture of its own that
    // it keeps for every page it draws, and encodes and writes it. Page i always goes to
    // fileNames[i], whichever worker draws it.
    const int workers = qBound(1, qMin(QThread::idealThreadCount(), count), 8);
    std::atomic<int> next{0};
    std::mutex mutex;
    int failedPage = count;
    std::exception_ptr failure;

    auto work = [&] {
        QImage picture;
        TextLayouts layouts;
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                paintPicture(picture, pages.at(i), layouts);
                writeImage(picture, fileNames.at(i), format);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (i < failedPage) {
                    failedPage = i;
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();
    // The first page in order that could not be saved.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace report
