#pragma once

#include "platform/writeoutcome.h"
#include "report/preparedreport.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFileDevice;
class QIODevice;
class QPagedPaintDevice;

namespace report {

// Draws every page of a prepared report on a paged device (a printer, a PDF writer),
// whole pages from the paper's corner, scaled from 96 dpi to the device's resolution.
// False when the device cannot be painted on.
bool paintReport(const PreparedReport& report, QPagedPaintDevice& device);
// The same; after each page `pageDrawn` is told how many pages are drawn and answers whether
// to go on. Stopped, the pages drawn so far stay on the device.
bool paintReport(const PreparedReport& report, QPagedPaintDevice& device,
                 const std::function<bool(int drawn)>& pageDrawn);

// Writes the report as a PDF file, whole or not at all (writeWholePdf): a file of that name
// stays as it was until the new document is whole on the drive.
[[nodiscard]] platform::WriteOutcome writePdf(const PreparedReport& report, const QString& fileName);

// Writes a PDF file whole or not at all, through the shared whole-file write
// (platform::writeWholeFile): `draw` writes the document into the hidden temporary file it
// is given (through it, or by its name) and answers whether it drew every page. The
// temporary takes `fileName` only once it holds the whole document (its cross-reference
// table where its last lines say, and the end mark after it) and is on the drive; on any
// failure a file of that name keeps every byte it had. A folder or a device under the name
// is refused untouched. The outcome says why a write was refused, in the program's words and
// naming the file (a full drive, a file-size limit, a protected folder), or that the new
// file is in place but the drive did not confirm its name (the reason then says so for the
// log; a window tells it with platform::unconfirmedText).
[[nodiscard]] platform::WriteOutcome writeWholePdf(const QString& fileName,
                                                   const std::function<bool(QFileDevice& out)>& draw);

// One page as a 96-dpi picture of the paper's size in pixels (A4 portrait 794 x 1123),
// on white.
QImage renderPage(const PreparedPage& page);

enum class ImageFormat { Bitmap, Jpeg };

// Saves a page as a picture file: a Windows bitmap, or a baseline 24-bit colour JPEG of
// quality 90. Throws common::UserError when the file cannot be written.
void savePageImage(const PreparedPage& page, const QString& fileName, ImageFormat format = ImageFormat::Jpeg);

// Saves pages as picture files, page i to fileNames[i], each file as savePageImage writes
// it. Several threads draw, encode and write the pages at once. Throws common::UserError
// for the first page (in page order) whose file cannot be written, after the others are
// done.
void savePageImages(const QList<PreparedPage>& pages, const QStringList& fileNames,
                    ImageFormat format = ImageFormat::Jpeg);

// Saves pages as picture files one after another, each as savePageImage writes it, on the
// thread that owns it. The picture drawn on is kept from page to page: a full page is
// several megabytes, and fresh memory for every page costs more than drawing it. Threads that save pages at
// once each hold their own.
class PageImageWriter
{
public:
    explicit PageImageWriter(ImageFormat format = ImageFormat::Jpeg);
    ~PageImageWriter();
    PageImageWriter(const PageImageWriter&) = delete;
    PageImageWriter& operator=(const PageImageWriter&) = delete;

    // Throws common::UserError when the file cannot be written.
    void save(const PreparedPage& page, const QString& fileName);
    // Writes the picture into `device`, an open file of the caller's. False when the device
    // took less than it was given: the caller asks the device, or the system, why. Throws
    // common::UserError, naming `name`, when the picture cannot be encoded.
    [[nodiscard]] bool save(const PreparedPage& page, QIODevice& device, const QString& name);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace report
