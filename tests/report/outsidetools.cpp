#include "outsidetools.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace outside {

bool available(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ToolResult run(const QString& program, const QStringList& args)
{
    ToolResult r;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return r;
    QProcess p;
    p.start(path, args);
    if (!p.waitForStarted())
        return r;
    r.started = true;
    p.waitForFinished(120000);
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

PdfInfo pdfInfo(const QString& pdf)
{
    PdfInfo info;
    const ToolResult r = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                  QRegularExpression::MultilineOption);
    const auto pm = pages.match(r.out);
    if (pm.hasMatch())
        info.pages = pm.captured(1).toInt();
    const auto sm = size.match(r.out);
    if (sm.hasMatch())
        info.pageSizePt = QSizeF(sm.captured(1).toDouble(), sm.captured(2).toDouble());
    return info;
}

QStringList rasterise(const QString& pdf, const QString& folder, int dpi)
{
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    // Plain PPM pages: a page at print resolution is tens of megabytes of pixels, and
    // compressing it to PNG only for the reader to inflate it again costs more than the
    // rasterising itself.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), pdf, prefix});
    QStringList files;
    for (const auto& name : QDir(folder).entryList({QStringLiteral("page*.ppm")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

QList<QList<PdfWord>> pdfWords(const QString& pdf)
{
    QList<QList<PdfWord>> pages;
    const ToolResult r =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (r.exitCode != 0)
        return pages;
    QXmlStreamReader xml(r.out);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(),
                                  a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().append({QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    return xml.hasError() ? QList<QList<PdfWord>>() : pages;
}

QStringList wordsWithin(const QList<PdfWord>& words, const QRectF& area)
{
    QStringList inside;
    for (const PdfWord& word : words) {
        const QPointF middle = word.box.center();
        if (middle.x() >= area.left() && middle.x() <= area.right() && middle.y() >= area.top() &&
            middle.y() <= area.bottom())
            inside << word.text;
    }
    return inside;
}

namespace {

// zbarimg's plain output for one image, a "TYPE:value" line a symbol, sorted.
QStringList decodeAlone(const QString& image)
{
    const ToolResult r = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), image});
    QStringList symbols = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    symbols.sort();
    return symbols;
}

} // namespace

QStringList decode(const QString& image)
{
    return decodeAlone(image);
}

QList<QStringList> decodeAll(const QStringList& images)
{
    QList<QStringList> symbols(images.size());
    if (images.size() <= 1) {
        if (!images.isEmpty())
            symbols[0] = decodeAlone(images[0]);
        return symbols;
    }
    const ToolResult r =
        run(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q"), QStringLiteral("--xml")} + images);
    // Each image read is a <source href='file'> holding its <symbol type='...'> elements,
    // in the order of the command line. Sources are matched to the images by name from the
    // last one matched on, so that an image named twice takes each of its sources in turn.
    // The data that zbarimg's XML gives in base64 (what it takes for binary) it leaves out:
    // an image with such a symbol is read again on its own.
    QList<bool> again(images.size(), false);
    QXmlStreamReader xml(r.out);
    qsizetype next = 0;
    qsizetype current = -1;
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("source")) {
            current = images.indexOf(a.value(QLatin1String("href")).toString(), next);
            if (current >= 0)
                next = current + 1;
        } else if (xml.name() == QLatin1String("symbol")) {
            type = a.value(QLatin1String("type")).toString();
        } else if (xml.name() == QLatin1String("data") && current >= 0) {
            if (a.value(QLatin1String("format")) == QLatin1String("base64"))
                again[current] = true;
            // As the plain output prints it: a line break in the data starts a new line.
            symbols[current] << (type + QLatin1Char(':') + xml.readElementText())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    }
    for (qsizetype i = 0; i < images.size(); ++i) {
        // zbarimg carries some state from one image to the next within a run (a page of
        // many QR codes read after another such page loses some of them), and it stops at
        // an image it cannot open: an image that reads nothing here is read again on its
        // own, as decode() reads it, so that sharing the run never reads less from an image
        // of one code than a run of its own.
        if (again[i] || symbols[i].isEmpty())
            symbols[i] = decodeAlone(images[i]);
        else
            symbols[i].sort();
    }
    return symbols;
}

QList<QStringList> decodeRegions(const QList<RegionOnPage>& regions, const QString& scratchFolder)
{
    static int serial = 0;
    QStringList files;
    files.reserve(regions.size());
    // Regions come page by page: each page is loaded once for all of its regions.
    QString loadedPath;
    QImage page;
    for (const RegionOnPage& r : regions) {
        if (r.pageImage != loadedPath) {
            page = QImage(r.pageImage);
            loadedPath = r.pageImage;
        }
        const double s = r.dpi / 96.0;
        const QRectF area = r.region.adjusted(-r.margin, -r.margin, r.margin, r.margin);
        const QRect px(qRound(area.left() * s), qRound(area.top() * s), qRound(area.width() * s),
                       qRound(area.height() * s));
        const QString file = QDir(scratchFolder).filePath(QStringLiteral("region%1.ppm").arg(++serial));
        // Whatever of the region lies off the page reads as white paper.
        QImage cut(px.size(), QImage::Format_RGB32);
        cut.fill(Qt::white);
        QPainter painter(&cut);
        painter.drawImage(QPoint(0, 0), page, px);
        painter.end();
        cut.save(file);
        files << file;
    }
    return decodeAll(files);
}

QStringList decodeRegion(const QString& pageImage, const QRectF& region, int dpi,
                         const QString& scratchFolder, double margin)
{
    return decodeRegions({{pageImage, region, dpi, margin}}, scratchFolder).value(0);
}

} // namespace outside
