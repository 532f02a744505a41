#include "report/output.h"

#include "common/usererror.h"
#include "platform/durablefile.h"
#include "report/pagepainter.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <jpeglib.h>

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
    return paintReport(report, device, {});
}

bool paintReport(const PreparedReport& report, QPagedPaintDevice& device,
                 const std::function<bool(int drawn)>& pageDrawn)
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
        if (pageDrawn && !pageDrawn(i + 1))
            break;
    }
    return painter.end();
}

namespace {

// Whether the PDF file at `path` holds its whole document: its last lines give the offset
// of its cross-reference table ("startxref", the offset, "%%EOF"), and the table stands
// there. The writer counts every byte it gives, so a file that lost any of them (a write
// the drive cut short, or refused and then took the next) has no end, or its table
// elsewhere.
bool pdfIsWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const qint64 tailSize = qMin<qint64>(size, 1024);
    if (!file.seek(size - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize).trimmed();
    const QByteArray endMark("%%EOF");
    const QByteArray offsetMark("startxref");
    const qsizetype at = tail.lastIndexOf(offsetMark);
    if (!tail.endsWith(endMark) || at < 0)
        return false;
    const qsizetype from = at + offsetMark.size();
    bool ok = false;
    const qint64 offset = tail.mid(from, tail.size() - endMark.size() - from).trimmed().toLongLong(&ok);
    return ok && offset >= 0 && offset < size && file.seek(offset) && file.read(4) == "xref";
}

// Gathers what a writer gives into pieces before they go to `out`: the PDF writer gives a few
// dozen bytes at a time, and a system call for each costs more than drawing the page. Once
// the file takes less than a piece, every later write fails, so that the refusal shows.
class GatheredWrites : public QIODevice
{
public:
    explicit GatheredWrites(QFileDevice& out) : m_out(out)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Hands what is gathered to the file; false when it took less (now or before).
    bool passOn()
    {
        if (!m_failed && !m_gathered.isEmpty())
            m_failed = m_out.write(m_gathered) != m_gathered.size();
        m_gathered.clear();
        return !m_failed;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        m_gathered.append(data, size);
        if (m_gathered.size() >= kPiece && !passOn())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kPiece = 256 * 1024;
    QFileDevice& m_out;
    QByteArray m_gathered;
    bool m_failed = false;
};

} // namespace

platform::WriteOutcome writeWholePdf(const QString& fileName,
                                     const std::function<bool(QFileDevice& out)>& draw)
{
    using State = platform::WriteOutcome::State;
    platform::WriteOutcome outcome;
    // The whole-file write puts a file in the place of the name: a folder or a device there
    // (a printer's port, /dev/full) is no earlier PDF, and is left as it is.
    const QFileInfo target(fileName);
    if (target.exists() && !target.isSymLink() && !target.isFile()) {
        outcome.state = State::Refused;
        outcome.reason = QStringLiteral("não foi possível gravar %1: esse nome é de uma pasta ou de um "
                                        "dispositivo, não de um arquivo")
                             .arg(QDir::toNativeSeparators(fileName));
        return outcome;
    }
    bool unconfirmed = false;
    const bool written = platform::writeWholeFile(
        fileName,
        [&draw](QFileDevice& out) {
            if (draw(out) && out.error() == QFileDevice::NoError && pdfIsWhole(out.fileName()))
                return true;
            // A writer that wrote the temporary by its name (a printer's engine) keeps the
            // drive's refusal to itself: the temporary's own handle is put at the end of what
            // reached the file, where the shared write asks the system why it took no more.
            out.seek(QFileInfo(out.fileName()).size());
            return false;
        },
        {}, &outcome.reason, &unconfirmed);
    if (written)
        outcome.reason.clear();
    outcome.state = written ? State::Written : unconfirmed ? State::Unconfirmed : State::Refused;
    return outcome;
}

platform::WriteOutcome writePdf(const PreparedReport& report, const QString& fileName)
{
    return writeWholePdf(fileName, [&report](QFileDevice& out) {
        GatheredWrites gathered(out);
        QPdfWriter writer(&gathered);
        // Ten device units per page pixel: bars and modules stay whole multiples of it.
        writer.setResolution(960);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Valtremonia"));
        const bool painted = paintReport(report, writer);
        return gathered.passOn() && painted;
    });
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

#if defined(JCS_EXTENSIONS)

// The encoder's errors end the encoding through a jump back, so that no exception crosses
// the library's C code.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr) {}

// Encodes a page drawn with four bytes a pixel as a baseline JPEG of quality 90, reading
// its rows as they are drawn: no converted copy of the page is made. The settings and the
// density are those of Qt's JPEG writer, and so are the bytes. The caller frees `*out`.
bool encodeJpeg(const QImage& image, unsigned char** out, unsigned long* size)
{
    std::vector<JSAMPROW> lines(static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        lines[static_cast<size_t>(y)] = const_cast<JSAMPROW>(image.constScanLine(y));
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    error.manager.output_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    // A pixel of Format_RGB32 is the word 0xffRRGGBB in the machine's byte order.
    info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    // The density in dots per inch when that is the nearer whole figure, else per centimetre.
    const double inchX = image.dotsPerMeterX() * 2.54 / 100., inchY = image.dotsPerMeterY() * 2.54 / 100.;
    const double cmX = image.dotsPerMeterX() / 100., cmY = image.dotsPerMeterY() / 100.;
    const double diffInch = qAbs(inchX - qRound(inchX)) + qAbs(inchY - qRound(inchY));
    const double diffCm = (qAbs(cmX - qRound(cmX)) + qAbs(cmY - qRound(cmY))) * 2.54;
    if (diffInch < diffCm) {
        info.density_unit = 1;
        info.X_density = UINT16(qRound(inchX));
        info.Y_density = UINT16(qRound(inchY));
    } else {
        info.density_unit = 2;
        info.X_density = UINT16((image.dotsPerMeterX() + 50) / 100);
        info.Y_density = UINT16((image.dotsPerMeterY() + 50) / 100);
    }
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, lines.data() + info.next_scanline,
                             info.image_height - info.next_scanline);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Writes a page drawn with four bytes a pixel as a JPEG into `device`: true when the device
// took every byte, false when it took less (its words in `why`), none when the encoder is not
// at hand for such a picture (the caller then goes through Qt's writer).
std::optional<bool> writeJpegDirect(const QImage& image, QIODevice& device, const QString& name, QString* why)
{
    // Qt's writer adds a colour profile and text fields when the picture has them.
    if (image.format() != QImage::Format_RGB32 || image.colorSpace().isValid() || !image.textKeys().isEmpty())
        return std::nullopt;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeJpeg(image, &bytes, &size);
    const struct Free
    {
        unsigned char*& bytes;
        ~Free() { std::free(bytes); }
    } release{bytes};
    if (!encoded)
        throw common::UserError(
            QStringLiteral("Não foi possível gravar a imagem %1: %2")
                .arg(QDir::toNativeSeparators(name), QStringLiteral("a imagem não pôde ser codificada")));
    if (device.write(reinterpret_cast<const char*>(bytes), qint64(size)) == qint64(size))
        return true;
    if (why)
        *why = device.errorString();
    return false;
}

#else

std::optional<bool> writeJpegDirect(const QImage&, QIODevice&, const QString&, QString*)
{
    return std::nullopt;
}

#endif

// Writes the picture into `device`; false when it could not be written whole (why in `why`).
bool writeImage(const QImage& image, QIODevice& device, ImageFormat format, const QString& name, QString* why)
{
    if (format == ImageFormat::Jpeg)
        if (const std::optional<bool> direct = writeJpegDirect(image, device, name, why))
            return *direct;
    QImageWriter writer(&device,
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
    if (writer.write(rows))
        return true;
    if (why)
        *why = writer.errorString();
    return false;
}

void writeImage(const QImage& image, const QString& fileName, ImageFormat format)
{
    QFile file(fileName);
    QString why;
    if (file.open(QIODevice::WriteOnly)) {
        if (writeImage(image, file, format, fileName, &why)) {
            if (file.flush())
                return;
            why = file.errorString();
        }
    } else {
        why = file.errorString();
    }
    throw common::UserError(QStringLiteral("Não foi possível gravar a imagem %1: %2")
                                .arg(QDir::toNativeSeparators(fileName), why));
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
    QImage picture;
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
    writeImage(d->picture, fileName, d->format);
}

bool PageImageWriter::save(const PreparedPage& page, QIODevice& device, const QString& name)
{
    paintPicture(d->picture, page, d->layouts);
    return writeImage(d->picture, device, d->format, name, nullptr);
}

} // namespace report
