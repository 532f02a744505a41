// Prepares and writes to PDF a report of one-card pages, each with 25 number cells, the
// card number, two interleaved 2 of 5 barcodes and a QR code, and prints how fast it went.
// Usage: bench_report [pages] [output.pdf]

#include "report/output.h"
#include "report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

// Builds a one-band report whose detail band forces a new page for each row, so the page count
// equals the number of rows; every field it binds is one that cards() fills.
Report oneCardReport()
{
    Report r;
    r.title = QStringLiteral("Visualização de Cartelas");
    r.paper = Paper::A4;
    Band band(QStringLiteral("DetailBand1"), BandKind::Detail, 1122);
    band.forceNewPage = true;
    band.add(Element::dataText(QStringLiteral("DB_CART1"), QStringLiteral("Cod_barra"),
                               QRectF(60, 60, 150, 41), fontPt(QStringLiteral("Arial"), 24)));
    band.add(Element::dataText(QStringLiteral("DB_CART2"), QStringLiteral("Cod_barra"),
                               QRectF(600, 1040, 150, 41), fontPt(QStringLiteral("Arial"), 24)));
    // Number cells run down each column first: k = 7 gives column 1, row 1, a cell at (280, 370)
    // named P1_C2_A7 that reads field A7.
    for (int k = 1; k <= 25; ++k) {
        const int column = (k - 1) / 5;
        const int row = (k - 1) % 5;
        Element cell =
            Element::dataText(QStringLiteral("P1_C%1_A%2").arg(column + 1).arg(k),
                              QStringLiteral("A%1").arg(k), QRectF(200 + column * 80, 300 + row * 70, 36, 33),
                              fontPt(QStringLiteral("Arial"), 20), Qt::AlignHCenter);
        // Only the first column asks for two digits, and it is the only column whose values in
        // cards() can be below 10.
        cell.minDigits = k <= 5 ? 2 : 0;
        band.add(cell);
    }
    Element top = Element::barcode(QStringLiteral("cod_barra_cab"), QStringLiteral("Cod_barra"),
                                   QRectF(60, 110, 67, 26), 26);
    top.barLeft = 2;
    band.add(top);
    // The bottom barcode copies the top one, so it keeps its field, size and bar offset and gets
    // only a new name and position.
    Element bottom = top;
    bottom.name = QStringLiteral("cod_barra_rod");
    bottom.rect.moveTo(600, 1000);
    band.add(bottom);
    // The QR code starts with an empty rectangle and takes its size from the millimetre setting.
    Element qr = Element::qrCode(QStringLiteral("QRDB_QRC1"), QStringLiteral("QRV"), QRectF(650, 60, 0, 0));
    qr.setSizeMm(19, 19);
    band.add(qr);
    r.addBand(band);
    return r;
}

// Each row holds a six-digit Cod_barra, a QRV text and 25 numbers. Column c of a card holds values
// from c×15+1 to c×15+15, so card 1's A1 is 0×15 + 1 + (2 mod 15) = 3.
RowDataSet cards(int count)
{
    RowDataSet rows;
    for (int n = 1; n <= count; ++n) {
        QVariantMap row;
        row.insert(QStringLiteral("Cod_barra"), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
        row.insert(QStringLiteral("QRV"),
                   QStringLiteral("CS/%1%2A%3").arg(n * 7919 % 100000).arg(n % 100).arg(n % 1000));
        for (int k = 1; k <= 25; ++k)
            row.insert(QStringLiteral("A%1").arg(k), ((k - 1) / 5) * 15 + 1 + (n + k) % 15);
        rows.append(row);
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing page count defaults to 1,000; one that is zero, negative or not a number becomes
    // 1.
    const int pages = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 1000;
    QTemporaryDir dir;
    const QString pdf = args.size() > 2 ? args.at(2) : dir.filePath(QStringLiteral("bench.pdf"));

    Report report = oneCardReport();
    // Rows are built before the timer starts, so only layout and PDF writing are measured.
    const RowDataSet rows = cards(pages);

    QElapsedTimer timer;
    timer.start();
    const PreparedReport prepared = report.prepare(rows);
    const qint64 prepareMs = timer.elapsed();
    if (const QString refused = writePdf(prepared, pdf).reason; !refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        return 1;
    }
    const qint64 totalMs = timer.elapsed();

    const double seconds = totalMs / 1000.0;
    std::printf("pages:          %lld\n", static_cast<long long>(prepared.pages.size()));
    std::printf("prepare:        %.3f s\n", prepareMs / 1000.0);
    std::printf("write PDF:      %.3f s\n", (totalMs - prepareMs) / 1000.0);
    std::printf("total:          %.3f s\n", seconds);
    // The rate covers preparing and writing together; a run under a millisecond prints 0 rather
    // than dividing by zero.
    std::printf("pages/second:   %.1f\n", seconds > 0 ? prepared.pages.size() / seconds : 0.0);
    std::printf("PDF size:       %.1f KiB\n", QFileInfo(pdf).size() / 1024.0);
    return 0;
}
