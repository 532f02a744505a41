#include "outsidetools.h"

#include <QDateTime>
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

QStringList decode(const QString& image)
{
    const ToolResult r = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), image});
    QStringList symbols = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    symbols.sort();
    return symbols;
}

} // namespace outside

namespace outside {

QStringList decodeRegion(const QString& pageImage, const QRectF& region, int dpi,
                         const QString& scratchFolder, double margin)
{
    static int serial = 0;
    // Regions are cut one after another from the same page: keep the page loaded.
    static QString loadedPath;
    static QDateTime loadedStamp;
    static QImage page;
    const QDateTime stamp = QFileInfo(pageImage).lastModified();
    if (loadedPath != pageImage || loadedStamp != stamp) {
        page = QImage(pageImage);
        loadedPath = pageImage;
        loadedStamp = stamp;
    }
    const double s = dpi / 96.0;
    const QRectF area = region.adjusted(-margin, -margin, margin, margin);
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
    return decode(file);
}

} // namespace outside
