#pragma once

// Runs the outside programs that check printed output: poppler's pdfinfo and pdftoppm,
// and zbarimg. They are found on PATH (scripts/deps installs them); a missing one fails
// the test that needs it.

#include <QFileInfo>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace outside {

struct ToolResult
{
    bool started = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` (looked up on PATH) with `args` and waits for it.
ToolResult run(const QString& program, const QStringList& args);
bool available(const QString& program);

// Page count and the size of the first page in points, as pdfinfo reports them.
struct PdfInfo
{
    int pages = 0;
    QSizeF pageSizePt;
};
PdfInfo pdfInfo(const QString& pdf);

// Rasterises every page of a PDF at `dpi` into PPM files in `folder` (QImage and zbarimg
// read them); returns their paths in page order.
QStringList rasterise(const QString& pdf, const QString& folder, int dpi);

// A word pdftotext reads on a page, and its box in points from the page's top left.
struct PdfWord
{
    QRectF box;
    QString text;
};

// Every word of every page of a PDF as `pdftotext -bbox` reads them, page by page, in its
// reading order: one run for the whole document where a run a cropped area parsed the
// document again for every area.
QList<QList<PdfWord>> pdfWords(const QString& pdf);

// The words of `words` that pdftotext's crop of `area` (in points) gives: those whose
// middle lies inside it, in reading order.
QStringList wordsWithin(const QList<PdfWord>& words, const QRectF& area);

// The symbols zbarimg finds in an image, as "TYPE:value" lines ("I2/5:000123",
// "QR-Code:CS/..."), sorted.
QStringList decode(const QString& image);

// The symbols of each image, in the order of `images`, from one zbarimg run over them
// all: a run per image started the program (and its image library) again for every page
// or region a test reads. Each entry is sorted as decode() gives it. Within a run zbarimg
// reads a page of many QR codes after another such page less well than on its own: pages
// like that are read one by one with decode().
QList<QStringList> decodeAll(const QStringList& images);

// One region of a rasterised page to read: `region` is in page pixels at 96 dpi, the page
// was rasterised at `dpi`, and `margin` pixels (at 96 dpi) of the page around the region
// go with it as quiet zone.
struct RegionOnPage
{
    QString pageImage;
    QRectF region;
    int dpi = 300;
    double margin = 8;
};

// The symbols zbarimg finds in each region, in the order of `regions`: every region is
// cut into its own file in `scratchFolder` (whatever of it lies off the page reads as
// white paper) and one zbarimg run reads them all. Reading each code from its own place
// shows that every code prints, not only that each value appears somewhere.
QList<QStringList> decodeRegions(const QList<RegionOnPage>& regions, const QString& scratchFolder);

// decodeRegions() for a single region.
QStringList decodeRegion(const QString& pageImage, const QRectF& region, int dpi,
                         const QString& scratchFolder, double margin = 8);

// The Python interpreter the tests read files back with. Debian's own (scripts/deps
// installs it) is taken before anything on PATH: a version manager's shim put first on
// PATH takes most of a second to start, for every file a test reads back.
inline QString python3()
{
    static const QString path = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                    ? QStringLiteral("/usr/bin/python3")
                                    : QStandardPaths::findExecutable(QStringLiteral("python3"));
    return path;
}

// Points of a length in millimetres.
inline double mmToPt(double mm)
{
    return mm * 72.0 / 25.4;
}

} // namespace outside

// Fails the test when an outside checker is missing: the checks are part of what the test
// shows, so a machine without them must not pass silently.
#define REQUIRE_TOOL(name)                                                                                   \
    do {                                                                                                     \
        if (!outside::available(QStringLiteral(name)))                                                       \
            QFAIL(name " is not on PATH (scripts/deps installs it)");                                        \
    } while (false)
