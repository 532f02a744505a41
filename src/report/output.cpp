#include "report/output.h"

#include "common/usererror.h"
#include "report/pagepainter.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <cstring>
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

// The page's pixels as rows of three bytes (red, green, blue), the layout the encoder takes
// as it is, in `rows`, which is reused when it has the page's size. Four pixels at a time
// become three words; the bytes are those of a pixel-by-pixel conversion.
void toRgb888(const QImage& image, QImage& rows)
{
    if (rows.size() != image.size() || rows.format() != QImage::Format_RGB888)
        rows = QImage(image.size(), QImage::Format_RGB888);
    rows.setDotsPerMeterX(image.dotsPerMeterX());
    rows.setDotsPerMeterY(image.dotsPerMeterY());
    const int width = image.width();
    // Red in the lowest byte, then green and blue: the order of the bytes on file.
    const auto rgb = [](quint32 p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); };
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y));
        uchar* out = rows.scanLine(y);
        int x = 0;
        for (; x + 4 <= width; x += 4, out += 12) {
            const quint32 p0 = rgb(in[x]), p1 = rgb(in[x + 1]), p2 = rgb(in[x + 2]), p3 = rgb(in[x + 3]);
            const quint32 words[3] = {qToLittleEndian(p0 | p1 << 24), qToLittleEndian(p1 >> 8 | p2 << 16),
                                      qToLittleEndian(p2 >> 16 | p3 << 8)};
            std::memcpy(out, words, sizeof words);
        }
        for (; x < width; ++x, out += 3) {
            out[0] = uchar(qRed(in[x]));
            out[1] = uchar(qGreen(in[x]));
            out[2] = uchar(qBlue(in[x]));
        }
    }
}

// Writes a picture; `rows` is scratch space for the JPEG encoder's rows, reused from page
// to page by one worker.
void writeImage(const QImage& image, const QString& fileName, ImageFormat format, QImage& rows)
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
    const bool convert = format == ImageFormat::Jpeg && image.format() == QImage::Format_RGB32;
    if (convert)
        toRgb888(image, rows);
    if (!writer.write(convert ? rows : image))
        throw common::UserError(QStringLiteral("Não foi possível gravar a imagem %1: %2")
                                    .arg(QDir::toNativeSeparators(fileName), writer.errorString()));
}

void writeImage(const QImage& image, const QString& fileName, ImageFormat format)
{
    QImage rows;
    writeImage(image, fileName, format, rows);
}

int workerCount(int pages)
{
    return qBound(1, qMin(QThread::idealThreadCount(), pages), 8);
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
    const int workers = workerCount(count);
    std::atomic<int> next{0};
    std::mutex mutex;
    int failedPage = count;
    std::exception_ptr failure;

    auto work = [&] {
        PageImageWriter writer(format);
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                writer.save(pages.at(i), fileNames.at(i));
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

struct PageImageWriter::State
{
    ImageFormat format;
    QImage picture, rows;
    TextLayouts layouts;
};

PageImageWriter::PageImageWriter(ImageFormat format) : d(std::make_unique<State>())
{
    keepPageBuffersInHeap();
    d->format = format;
}

PageImageWriter::~PageImageWriter() = default;

void PageImageWriter::save(const PreparedPage& page, const QString& fileName)
{
    paintPicture(d->picture, page, d->layouts);
    writeImage(d->picture, fileName, d->format, d->rows);
}

} // namespace report
