// Prints 1,000 prepared cards on a standard model (one card a page, header, border and
// cover arts on) to PDF and prints pages per second beside the report layer's bare rate:
// the same page count with one plain text per page.
// Usage: bench_standardprint [cards] [output.pdf]

#include "generation/standardlayout.h"
#include "generation/standardprint.h"
#include "report/output.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using namespace generation;

namespace {

QImage art(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(color, 4));
    p.drawRoundedRect(QRectF(QPointF(2, 2), size - QSizeF(4, 4)), 10, 10);
    return image;
}

// The system's load average, where the system reports it.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(not available)");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    const QString pdf =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("standard.pdf"));
    const auto& model = common::CardModel::byNumbers(20);

    QList<QVariantMap> cards;
    for (int n = 1; n <= count; ++n) {
        QVariantMap card{{"Cartela", n}, {"Cod_barra", QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))}};
        for (int s = 1; s <= 20; ++s) {
            const auto range = model.columnRange(model.columnOfSlot(s));
            card.insert(common::CardModel::slotField(s, 1), range.low + (n + s) % 15);
        }
        cards << card;
    }
    const QVariantMap event{{"TITULO", "BINGO DE TESTE"},
                            {"PROMOVIDO", "Comunidade"},
                            {"Local", "Salão"},
                            {"Valor", 10.0},
                            {"pri", "Moto"},
                            {"seg", "TV"},
                            {"ter", "Celular"}};
    EventArts arts;
    arts.header = art(QSize(718, 99), Qt::blue);
    arts.cover = art(QSize(217, 201), Qt::red);
    arts.border = art(QSize(718, 880), Qt::darkGreen);

    // The machine may be shared: each figure is the best of a few runs, and the load
    // average is printed beside them. The first run also pays for loading the font
    // database, which a running program has done long before it prints; it is shown apart.
    const int runs = 3;
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    qint64 bestMs = -1, bestPrepareMs = 0, firstMs = 0;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        StandardReport standard = buildStandardReport(StandardFamily::A4Single, 3, model);
        const auto prepared = prepareStandardPrint(standard, cards, event, arts);
        const qint64 prepareMs = timer.elapsed();
        if (const QString refused = report::writePdf(prepared, pdf).reason; !refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        const qint64 totalMs = timer.elapsed();
        pages = int(prepared.pages.size());
        if (run == 0)
            firstMs = totalMs;
        if (bestMs < 0 || totalMs < bestMs) {
            bestMs = totalMs;
            bestPrepareMs = prepareMs;
        }
    }

    report::Report bare;
    report::Band band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 100);
    band.forceNewPage = true;
    band.add(report::Element::dataText(QStringLiteral("t"), QStringLiteral("Cod_barra"),
                                       QRectF(60, 60, 150, 30), report::fontPt(QStringLiteral("Arial"), 20)));
    bare.addBand(band);
    qint64 bareMs = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (const QString refused = report::writePdf(bare.prepare(report::RowDataSet(cards)),
                                                     dir.filePath(QStringLiteral("bare.pdf")))
                                        .reason;
            !refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        const qint64 ms = timer.elapsed();
        if (bareMs < 0 || ms < bareMs)
            bareMs = ms;
    }

    std::printf(
        "standard model QR_IMP_COLOR_A3, arts on: %d pages in %lld ms (prepare %lld ms), %.0f pages/s\n",
        pages, bestMs, bestPrepareMs, pages * 1000.0 / std::max<qint64>(1, bestMs));
    std::printf("  first run, with the font database loaded on first use: %lld ms\n", firstMs);
    std::printf("report layer bare:                       %d pages in %lld ms, %.0f pages/s\n", count, bareMs,
                count * 1000.0 / std::max<qint64>(1, bareMs));
    std::printf("best of %d runs each\n", runs);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
